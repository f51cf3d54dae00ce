// libFuzzer target for the script parser: the input is parsed and bound as statements and as an expression.
#include "platform/script/Parser.h"

#include <cstdint>

using namespace platform::script;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size > (1 << 20))
        return 0;
    const QString source = QString::fromUtf8(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const auto isGlobal = [](const QString& key) { return key == QStringLiteral("response"); };
    for (const Parser::Mode mode : {Parser::Mode::Statements, Parser::Mode::Expression}) {
        Parser parser(source, mode);
        const std::unique_ptr<Unit> unit = parser.parse(isGlobal);
        if (!unit && parser.errorNumber() == 0)
            __builtin_trap(); // a refused script always says why
    }
    return 0;
}
