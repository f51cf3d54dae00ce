// libFuzzer target for formulas: the input, split at new lines, goes into cells of a small book (a line starting
// with a digit as a value, any other as a formula), which is then recalculated and copied.
#include "platform/sheet/Book.h"
#include "platform/sheet/SheetError.h"

#include <cstdint>

using namespace platform::sheet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size > (1 << 16))
        return 0;
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(bytes), qsizetype(size)).split(u'\n');
    Book book;
    book.addSheet(QStringLiteral("Two"));
    for (qsizetype i = 0; i < lines.size() && i < 16; ++i) {
        const int row = int(i % 4) + 1;
        const int col = int(i / 4) + 1;
        try {
            if (!lines[i].isEmpty() && lines[i].front().isDigit())
                book.setValue(1, row, col, Value::fromNumber(lines[i].toDouble()));
            else
                book.setFormula(1 + int(i % 2), row, col, lines[i]);
        } catch (const SheetError&) {
        }
    }
    book.recalc();
    try {
        book.evaluate(lines.front());
    } catch (const SheetError&) {
    }
    const Clip clip = book.copy(1, Area::range(1, 1, 4, 4));
    book.paste(clip, 2, 3, 3);
    book.recalc();
    return 0;
}
