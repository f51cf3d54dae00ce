/*
 * Converts between a font as a plain value and a shared, changeable font object; create and clone
 * both fill a new object through setSpec, so changing a copy leaves its source alone.
 */
#include "platform/print/PrintFont.h"

namespace platform::print {

size_t qHash(const FontSpec& font, size_t seed) noexcept
{
    // One bit per flag: bold with underline gives 1 + 4 = 5.
    const int flags = int(font.bold) | int(font.italic) << 1 | int(font.underline) << 2 | int(font.strikethrough) << 3;
    // Size enters in whole hundredths, 10.5 as 1050, so equal fonts hash alike.
    return qHashMulti(seed, font.name, qint64(font.size * 100), flags);
}

PrintFont::PrintFont(QObject* parent) : QObject(parent) {}

std::shared_ptr<PrintFont> PrintFont::create(const FontSpec& spec)
{
    auto font = std::make_shared<PrintFont>();
    font->setSpec(spec);
    return font;
}

FontSpec PrintFont::spec() const
{
    return FontSpec{Name, Size, Bold, Italic, Underline, Strikethrough};
}

void PrintFont::setSpec(const FontSpec& spec)
{
    Name = spec.name;
    Size = spec.size;
    Bold = spec.bold;
    Italic = spec.italic;
    Underline = spec.underline;
    Strikethrough = spec.strikethrough;
}

std::shared_ptr<PrintFont> PrintFont::clone() const
{
    return create(spec());
}

} // namespace platform::print
