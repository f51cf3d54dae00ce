/*
 * Implements the functions and constants that scripts use by name without declaring them:
 * conversions, text, arrays, math, formatting, dialogs, running code held in text, and creating
 * objects. The functions share one signature and are listed in kBuiltins with their argument
 * limits; findBuiltin and findConstant look up a lower-case key in tables built on first use.
 * Errors leave a function through fail with a ScriptErrors code. Conversions that depend on a
 * region read scriptRegion(), which is set per thread, while the random state and the locale id
 * belong to the interpreter, so two interpreters do not share them.
 */
#include "platform/script/Builtins.h"

#include "platform/script/ClassInstance.h"
#include "platform/script/ErrObject.h"
#include "platform/script/FastVariant.h"
#include "platform/script/RegExpObject.h"
#include "platform/script/ScriptErrors.h"
#include "platform/script/ScriptUi.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/DynamicObject.h"
#include "platform/com/Clock.h"
#include "platform/com/VariantArray.h"
#include "platform/com/VariantOps.h"

#include <QtCore/QHash>

#include <bit>
#include <cmath>

using namespace Qt::StringLiterals;

namespace platform::script {

// Adds the date functions to the same table; the Tables constructor calls it after entering
// kBuiltins.
void registerDateBuiltins(QHash<QString, const BuiltinDef*>& table);

namespace {

using com::CStr;

using builtin::fail;
using builtin::has;
using builtin::intArg;
using builtin::val;

// Mode 0 is binary and 1 is text, with binary when the argument is left out. Any other number is
// an error, including 2, even though vbDatabaseCompare is defined as a constant.
com::CompareMode compareArg(const ArgList& a, size_t i)
{
    const qint32 mode = intArg(a, i, 0);
    if (mode != 0 && mode != 1)
        fail(ScriptErrors::InvalidProcedureCall);
    return mode == 1 ? com::CompareMode::Text : com::CompareMode::Binary;
}

Qt::CaseSensitivity sensitivity(com::CompareMode mode)
{
    return mode == com::CompareMode::Text ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// For arguments where Null is an error. Functions that answer Null with Null test for it
// themselves and call CStr directly.
QString text(const QVariant& v)
{
    if (com::isNull(v))
        fail(ScriptErrors::InvalidUseOfNull);
    return CStr(v, scriptRegion());
}

// Accepts the three forms in which an array can arrive: the script's own array type and two Qt
// lists that host code may hand over. Nothing follows the last fail, so this relies on fail not
// returning.
com::VariantArray arrayOf(const QVariant& v)
{
    const int t = v.typeId();
    if (t == qMetaTypeId<com::VariantArray>())
        return v.value<com::VariantArray>();
    if (t == QMetaType::QVariantList)
        return com::VariantArray::fromList(v.toList());
    if (t == QMetaType::QStringList) {
        QVariantList items;
        for (const QString& s : v.toStringList())
            items.push_back(s);
        return com::VariantArray::fromList(items);
    }
    fail(ScriptErrors::TypeMismatch);
}

// Wraps the texts as variants one by one, because script array elements are variants.
QVariant stringArray(const QStringList& parts)
{
    QVariantList items;
    items.reserve(parts.size());
    for (const QString& s : parts)
        items.push_back(s);
    return QVariant::fromValue(com::VariantArray::fromList(items));
}

// --- Conversions ---

QVariant fCStr(Interpreter&, ArgList& a) { return text(val(a, 0)); }
// fromValue keeps the exact C++ type that the conversion returns. The type matters to scripts,
// since VarType and TypeName report it and Hex picks its width by it.
QVariant fCInt(Interpreter&, ArgList& a) { return QVariant::fromValue(com::CInt(val(a, 0), scriptRegion())); }
QVariant fCLng(Interpreter&, ArgList& a) { return QVariant::fromValue(com::CLng(val(a, 0), scriptRegion())); }
QVariant fCDbl(Interpreter&, ArgList& a) { return QVariant(com::CDbl(val(a, 0), scriptRegion())); }
QVariant fCSng(Interpreter&, ArgList& a) { return QVariant(com::CSng(val(a, 0), scriptRegion())); }
QVariant fCBool(Interpreter&, ArgList& a) { return QVariant(com::CBool(val(a, 0), scriptRegion())); }
QVariant fCByte(Interpreter&, ArgList& a) { return QVariant::fromValue(com::CByte(val(a, 0), scriptRegion())); }
QVariant fCCur(Interpreter&, ArgList& a) { return QVariant::fromValue(com::CCur(val(a, 0), scriptRegion())); }
QVariant fCDate(Interpreter&, ArgList& a) { return QVariant::fromValue(com::CDate(val(a, 0), scriptRegion())); }

// --- Text ---

QVariant fLen(Interpreter&, ArgList& a)
{
    // Strings take a short path without conversion. Other values are measured by their text, so
    // Len(123) is 3, and the count is in UTF-16 units.
    const QVariant& v = val(a, 0);
    if (fast::is<QString>(v))
        return fast::make<qint32>(qint32(fast::get<QString>(v).size()));
    if (com::isNull(v))
        return com::NullValue();
    return QVariant::fromValue(qint32(CStr(v).size()));
}

QVariant fLeft(Interpreter&, ArgList& a)
{
    // The length is checked before the text is tested for Null, so a negative length is an error
    // even for Null. A length beyond the end gives the whole text.
    const qint32 n = com::CLng(val(a, 1), scriptRegion());
    if (n < 0)
        fail(ScriptErrors::InvalidProcedureCall);
    if (com::isNull(val(a, 0)))
        return com::NullValue();
    return CStr(val(a, 0)).left(n);
}

QVariant fRight(Interpreter&, ArgList& a)
{
    const qint32 n = com::CLng(val(a, 1), scriptRegion());
    if (n < 0)
        fail(ScriptErrors::InvalidProcedureCall);
    if (com::isNull(val(a, 0)))
        return com::NullValue();
    return CStr(val(a, 0)).right(n);
}

// Script positions start at 1 and Qt's at 0, hence start - 1: Mid("abcdef", 2, 3) takes three
// characters from index 1, "bcd". A start past the end gives empty text.
QVariant fMid(Interpreter&, ArgList& a)
{
    const qint32 start = com::CLng(val(a, 1), scriptRegion());
    // Here -1 tells QString::mid to take the rest. A script that passes -1 itself is refused
    // below, because the test there asks whether the argument was given.
    const qint32 length = has(a, 2) ? com::CLng(val(a, 2), scriptRegion()) : -1;
    if (start < 1 || (has(a, 2) && length < 0))
        fail(ScriptErrors::InvalidProcedureCall);
    if (com::isNull(val(a, 0)))
        return com::NullValue();
    return CStr(val(a, 0)).mid(start - 1, length);
}

QVariant fInStr(Interpreter&, ArgList& a)
{
    // With three or more arguments the first is the start position and the texts move up by one,
    // so a compare mode can be given only together with a start.
    size_t first = 0;
    qint32 start = 1;
    if (a.size() >= 3) {
        start = com::CLng(val(a, 0), scriptRegion());
        first = 1;
        if (start < 1)
            fail(ScriptErrors::InvalidProcedureCall);
    }
    const com::CompareMode mode = compareArg(a, first + 2);
    if (com::isNull(val(a, first)) || com::isNull(val(a, first + 1)))
        return com::NullValue();
    const QString s = CStr(val(a, first));
    const QString find = CStr(val(a, first + 1));
    // This comes before the empty search test, so searching an empty text gives 0 even for an
    // empty search text.
    if (start > s.size())
        return QVariant::fromValue(qint32(0));
    if (find.isEmpty())
        return QVariant::fromValue(start);
    // A miss is -1 in Qt and becomes 0 here. InStr(3, "abcabc", "a") searches from index 2, hits
    // index 3 and returns 4.
    return QVariant::fromValue(qint32(s.indexOf(find, start - 1, sensitivity(mode)) + 1));
}

// The start is the position where a match must end at the latest, counted from the left; -1 stands
// for the end of the text.
QVariant fInStrRev(Interpreter&, ArgList& a)
{
    if (com::isNull(val(a, 0)) || com::isNull(val(a, 1)) || (has(a, 2) && com::isNull(val(a, 2))))
        fail(ScriptErrors::InvalidUseOfNull);
    const QString s = CStr(val(a, 0));
    const QString find = CStr(val(a, 1));
    const qint32 start = intArg(a, 2, -1);
    if (start == 0 || start < -1)
        fail(ScriptErrors::InvalidProcedureCall);
    const com::CompareMode mode = compareArg(a, 3);
    const qint32 from = start == -1 ? qint32(s.size()) : start;
    if (from > s.size())
        return QVariant::fromValue(qint32(0));
    if (find.isEmpty())
        return QVariant::fromValue(from);
    // The last index where a match can begin and still end within `from`. InStrRev("abcabc", "bc",
    // 5) gives 5 - 2 = 3, so the hit at index 4 is passed over and the one at index 1 returns 2.
    const qsizetype lastStart = qsizetype(from) - find.size();
    // A negative index must not reach lastIndexOf, which would count it from the end of the text.
    if (lastStart < 0)
        return QVariant::fromValue(qint32(0));
    return QVariant::fromValue(qint32(s.lastIndexOf(find, lastStart, sensitivity(mode)) + 1));
}

// Any Null among the three texts is an error here, unlike in InStr, which answers with Null.
QVariant fReplace(Interpreter&, ArgList& a)
{
    if (com::isNull(val(a, 0)) || com::isNull(val(a, 1)) || com::isNull(val(a, 2)))
        fail(ScriptErrors::InvalidUseOfNull);
    const QString s = CStr(val(a, 0));
    const QString find = CStr(val(a, 1));
    const QString with = CStr(val(a, 2));
    const qint32 start = intArg(a, 3, 1);
    const qint32 count = intArg(a, 4, -1);
    if (start < 1 || count < -1)
        fail(ScriptErrors::InvalidProcedureCall);
    const Qt::CaseSensitivity cs = sensitivity(compareArg(a, 5));
    // The result starts at `start`, as the language returns it.
    const QString rest = s.mid(start - 1);
    // An empty search text would hit at every position without moving forward, and the loop below
    // would not end.
    if (find.isEmpty() || count == 0)
        return rest;
    QString out;
    qsizetype pos = 0;
    qint32 done = 0;
    // A count of -1 replaces without limit. The search goes on behind each hit in the source, so
    // inserted text is not searched again: Replace("aaa", "aa", "b") gives "ba".
    while (count < 0 || done < count) {
        const qsizetype hit = rest.indexOf(find, pos, cs);
        if (hit < 0)
            break;
        out += QStringView(rest).mid(pos, hit - pos);
        out += with;
        pos = hit + find.size();
        ++done;
    }
    out += QStringView(rest).mid(pos);
    return out;
}

// Strips the space character alone; QString::trimmed would also remove tabs and line breaks. The
// tests on b < e keep a text of nothing but spaces from running past its ends.
QString trimmed(const QString& s, bool left, bool right)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    if (left)
        while (b < e && s[b] == u' ')
            ++b;
    if (right)
        while (e > b && s[e - 1] == u' ')
            --e;
    return s.mid(b, e - b);
}

QVariant fTrim(Interpreter&, ArgList& a)
{
    return com::isNull(val(a, 0)) ? com::NullValue() : QVariant(trimmed(CStr(val(a, 0)), true, true));
}
QVariant fLTrim(Interpreter&, ArgList& a)
{
    return com::isNull(val(a, 0)) ? com::NullValue() : QVariant(trimmed(CStr(val(a, 0)), true, false));
}
QVariant fRTrim(Interpreter&, ArgList& a)
{
    return com::isNull(val(a, 0)) ? com::NullValue() : QVariant(trimmed(CStr(val(a, 0)), false, true));
}
// QString::toUpper and toLower take no locale, so the script's region does not change the result.
QVariant fUCase(Interpreter&, ArgList& a)
{
    return com::isNull(val(a, 0)) ? com::NullValue() : QVariant(CStr(val(a, 0)).toUpper());
}
QVariant fLCase(Interpreter&, ArgList& a)
{
    return com::isNull(val(a, 0)) ? com::NullValue() : QVariant(CStr(val(a, 0)).toLower());
}

// Longer texts than this are refused, as the language runs out of string space.
constexpr qint32 kMaxTextLength = 1 << 28;

QVariant fSpace(Interpreter&, ArgList& a)
{
    const qint32 n = com::CLng(val(a, 0), scriptRegion());
    if (n < 0)
        fail(ScriptErrors::InvalidProcedureCall);
    // Checked before the text is built, so a huge count fails as a script error and not as a
    // failed allocation. A count equal to the limit is still allowed.
    if (n > kMaxTextLength)
        fail(ScriptErrors::OutOfStringSpace);
    return QString(n, u' ');
}

// Declared ahead because String needs ansiChar, whose table stands further down with Chr and Asc.
QChar ansiChar(qint32 code);
qint32 ansiCode(QChar c);

QVariant fString(Interpreter&, ArgList& a)
{
    const qint32 n = com::CLng(val(a, 0), scriptRegion());
    if (n < 0)
        fail(ScriptErrors::InvalidProcedureCall);
    if (n > kMaxTextLength)
        fail(ScriptErrors::OutOfStringSpace);
    const QVariant& c = val(a, 1);
    if (com::isNull(c))
        return com::NullValue();
    QChar ch;
    // A text gives its first character, a number gives a character code taken modulo 256:
    // String(3, 321) uses 321 - 256 = 65 and returns "AAA".
    if (c.typeId() == QMetaType::QString) {
        const QString s = c.toString();
        if (s.isEmpty())
            fail(ScriptErrors::InvalidProcedureCall);
        ch = s[0];
    } else {
        ch = ansiChar(com::CLng(c) % 256);
    }
    return QString(n, ch);
}

QVariant fStrComp(Interpreter&, ArgList& a)
{
    if (com::isNull(val(a, 0)) || com::isNull(val(a, 1)))
        return com::NullValue();
    // The compare mode is read after the Null test, so with a Null text even an invalid mode gives
    // Null and no error.
    return QVariant::fromValue(qint16(com::compareText(CStr(val(a, 0)), CStr(val(a, 1)), compareArg(a, 2))));
}

QVariant fStrReverse(Interpreter&, ArgList& a)
{
    QString s = text(val(a, 0));
    std::reverse(s.begin(), s.end());
    return s;
}

QVariant fSplit(Interpreter&, ArgList& a)
{
    const QString s = text(val(a, 0));
    const QString delim = has(a, 1) ? CStr(val(a, 1)) : QStringLiteral(" ");
    const qint32 limit = intArg(a, 2, -1);
    if (limit < -1)
        fail(ScriptErrors::InvalidProcedureCall);
    const Qt::CaseSensitivity cs = sensitivity(compareArg(a, 3));
    // The bounds 0 to -1 describe an array of no elements, so UBound gives -1 and a loop from 0 to
    // UBound does not run.
    if (s.isEmpty() || limit == 0)
        return QVariant::fromValue(com::VariantArray(QList<com::VariantArray::Bounds>{{0, -1}}));
    // An empty delimiter gives the whole text as the single element; searching for it would never
    // move forward.
    if (delim.isEmpty())
        return stringArray({s});
    QStringList parts;
    qsizetype pos = 0;
    // The limit counts pieces, so the loop stops one short and the rest becomes the last piece:
    // Split("a,b,c", ",", 2) gives "a" and "b,c". With a limit of 1 the loop does not run at all.
    while (limit < 0 || parts.size() < limit - 1) {
        const qsizetype hit = s.indexOf(delim, pos, cs);
        if (hit < 0)
            break;
        parts.push_back(s.mid(pos, hit - pos));
        pos = hit + delim.size();
    }
    // Runs after the last hit too, so a text that ends in the delimiter gets an empty last
    // element.
    parts.push_back(s.mid(pos));
    return stringArray(parts);
}

QVariant fJoin(Interpreter&, ArgList& a)
{
    const com::VariantArray arr = arrayOf(val(a, 0));
    if (arr.dimensions() > 1)
        fail(ScriptErrors::SubscriptOutOfRange);
    const QString delim = has(a, 1) ? CStr(val(a, 1)) : QStringLiteral(" ");
    QString out;
    // A flag is used because testing whether `out` is empty would lose the delimiter after a
    // leading empty element: joining "" and "a" with "," must give ",a".
    bool first = true;
    for (const QVariant& v : arr.elements()) {
        if (!first)
            out += delim;
        first = false;
        // A Null element makes the whole Join fail.
        out += text(v);
    }
    return out;
}

// Entry i is the Unicode value for code 0x80 + i. ansiChar indexes the table and ansiCode searches
// it backwards, so the two stay inverse as long as no value appears twice, and both count on
// exactly 32 entries.
const char16_t kCp1252[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                              0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                              0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// Outside 0x80 to 0x9F the code is its own Unicode value. Code 0x80 reads entry 0 and gives
// U+20AC.
QChar ansiChar(qint32 code)
{
    if (code >= 0x80 && code < 0xA0)
        return QChar(kCp1252[code - 0x80]);
    return QChar(char16_t(code));
}

// The inverse of ansiChar for codes 0 to 255. A character outside the code page comes back as the
// code of a question mark.
qint32 ansiCode(QChar c)
{
    if (c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() < 0x100))
        return c.unicode();
    for (int i = 0; i < 32; ++i)
        if (kCp1252[i] == c.unicode())
            return 0x80 + i;
    return '?';
}

QVariant fChr(Interpreter&, ArgList& a)
{
    const qint32 code = com::CLng(val(a, 0), scriptRegion());
    if (code < 0 || code > 255)
        fail(ScriptErrors::InvalidProcedureCall);
    return QString(ansiChar(code));
}

// Negative codes from -32768 are accepted because AscW returns a signed 16-bit value: U+FFFD comes
// back from AscW as -3, and -3 + 65536 = 65533 is that character again.
QVariant fChrW(Interpreter&, ArgList& a)
{
    qint32 code = com::CLng(val(a, 0), scriptRegion());
    if (code < -32768 || code > 65535)
        fail(ScriptErrors::InvalidProcedureCall);
    if (code < 0)
        code += 65536;
    return QString(QChar(char16_t(code)));
}

QVariant fAsc(Interpreter&, ArgList& a)
{
    const QString s = text(val(a, 0));
    if (s.isEmpty())
        fail(ScriptErrors::InvalidProcedureCall);
    return QVariant::fromValue(qint16(ansiCode(s[0])));
}

QVariant fAscW(Interpreter&, ArgList& a)
{
    const QString s = text(val(a, 0));
    if (s.isEmpty())
        fail(ScriptErrors::InvalidProcedureCall);
    // The cast to 16 bits makes characters from U+8000 upward negative; ChrW undoes this.
    return QVariant::fromValue(qint16(s[0].unicode()));
}

QVariant fEscape(Interpreter&, ArgList& a)
{
    const QString s = text(val(a, 0));
    QString out;
    static const QString keep = QStringLiteral("@*_+-./");
    for (QChar c : s) {
        const ushort u = c.unicode();
        // The limit of 128 is needed because isLetterOrNumber also accepts letters of other
        // alphabets, which have to be encoded.
        if ((u < 128 && c.isLetterOrNumber()) || keep.contains(c))
            out += c;
        else if (u < 256)
            out += u'%' + QString::number(u, 16).toUpper().rightJustified(2, u'0');
        else
            out += QStringLiteral("%u") + QString::number(u, 16).toUpper().rightJustified(4, u'0');
    }
    return out;
}

// The inverse of Escape. A percent sign that does not start a complete sequence is copied as it
// stands, so "100%" comes back unchanged.
QVariant fUnescape(Interpreter&, ArgList& a)
{
    const QString s = text(val(a, 0));
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'%') {
            bool ok = false;
            // The long form needs six characters, from i to i + 5. If its digits do not parse,
            // control falls through to the short form.
            if (i + 5 < s.size() + 0 && (s[i + 1] == u'u' || s[i + 1] == u'U')) {
                const ushort u = s.mid(i + 2, 4).toUShort(&ok, 16);
                if (ok && s.mid(i + 2, 4).size() == 4) {
                    out += QChar(u);
                    // Skips five characters and the loop's own step skips the sixth.
                    i += 5;
                    continue;
                }
            }
            const ushort u = s.mid(i + 1, 2).toUShort(&ok, 16);
            // The size test rejects a sequence cut off by the end of the text, such as "%4", which
            // would otherwise parse as a number.
            if (ok && s.mid(i + 1, 2).size() == 2) {
                out += QChar(u);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// --- Tests ---

QVariant fIsEmpty(Interpreter&, ArgList& a) { return QVariant(com::isEmpty(val(a, 0))); }
QVariant fIsNull(Interpreter&, ArgList& a) { return QVariant(com::isNull(val(a, 0))); }
QVariant fIsNumeric(Interpreter& in, ArgList& a)
{
    QVariant v = val(a, 0);
    if (com::objectOf(v)) {
        // An object counts by its default value; one without a default value is no number.
        try {
            v = in.defaultValue(v);
        } catch (const com::ComError&) {
            return QVariant(false);
        }
    }
    return QVariant(com::IsNumeric(v));
}
QVariant fIsDate(Interpreter&, ArgList& a) { return QVariant(com::IsDate(val(a, 0), scriptRegion())); }
QVariant fIsObject(Interpreter&, ArgList& a) { return QVariant(com::isObject(val(a, 0))); }
QVariant fIsArray(Interpreter&, ArgList& a) { return QVariant(com::isArray(val(a, 0))); }

/** What GetRef returns: an object whose default member calls a global procedure. */
class ProcedureRef : public QObject, public com::DynamicObject
{
public:
    // The interpreter is held by plain pointer, so the object also takes a token that tells
    // whether the interpreter may still be used.
    ProcedureRef(ProcPtr procedure, Interpreter* interpreter, std::weak_ptr<bool> alive)
        : m_procedure(std::move(procedure))
        , m_interpreter(interpreter)
        , m_alive(std::move(alive))
    {
    }
    // The empty name stands for the default member and has id 0; any other name is unknown.
    int memberId(const QString& name) const override { return name.isEmpty() ? 0 : -1; }
    // The id and the call type are ignored, since there is one member and it can only be called.
    QVariant invokeMember(int, com::Dispatch::CallType, QVariantList& args) override
    {
        // The token is checked before m_interpreter is touched, because a script object may
        // outlive its interpreter. Both a released token and one set to false count as gone. The
        // local shared pointer keeps the flag itself alive during the call.
        const std::shared_ptr<bool> alive = m_alive.lock();
        if (!alive || !*alive)
            fail(ScriptErrors::ObjectNotSet);
        return m_interpreter->callProcedureWith(*m_procedure, args);
    }

private:
    ProcPtr m_procedure;
    Interpreter* m_interpreter;
    std::weak_ptr<bool> m_alive;
};

QVariant fTypeName(Interpreter&, ArgList& a)
{
    const QVariant& v = val(a, 0);
    // Objects with a name of their own are tested first; the rest get their name from
    // com::typeName. ProcedureRef declares no Q_OBJECT, so it has to be found by dynamic_cast.
    if (QObject* o = com::objectOf(v)) {
        if (auto* inst = dynamic_cast<ClassInstance*>(o))
            return inst->classDef().name;
        if (dynamic_cast<ProcedureRef*>(o))
            return QStringLiteral("Object");
        if (qobject_cast<RegExpObject*>(o))
            return QStringLiteral("IRegExp2");
        if (qobject_cast<RegExpMatch*>(o))
            return QStringLiteral("IMatch2");
        if (qobject_cast<RegExpList*>(o))
            return QStringLiteral("IMatchCollection2");
        if (qobject_cast<ErrObject*>(o))
            return QStringLiteral("ErrObject");
    }
    return com::typeName(v);
}

QVariant fVarType(Interpreter&, ArgList& a) { return QVariant::fromValue(qint16(com::varTypeOf(val(a, 0)))); }

// --- Arrays ---

QVariant fArray(Interpreter&, ArgList& a)
{
    QVariantList items;
    items.reserve(qsizetype(a.size()));
    for (Arg& x : a)
        items.push_back(std::move(x.value));
    return QVariant::fromValue(com::VariantArray::fromList(items));
}

QVariant fUBound(Interpreter&, ArgList& a)
{
    if (!com::isArray(val(a, 0)))
        fail(ScriptErrors::TypeMismatch);
    // Dimensions are counted from 1, and the first is used when none is given.
    return QVariant::fromValue(arrayOf(val(a, 0)).ubound(intArg(a, 1, 1)));
}

QVariant fLBound(Interpreter&, ArgList& a)
{
    if (!com::isArray(val(a, 0)))
        fail(ScriptErrors::TypeMismatch);
    return QVariant::fromValue(arrayOf(val(a, 0)).lbound(intArg(a, 1, 1)));
}

// Keeps the elements that contain the text, or those that do not when the third argument is False:
// filtering "apple" and "pear" by "pp" with False leaves "pear". An empty search text is contained
// in every element.
QVariant fFilter(Interpreter&, ArgList& a)
{
    const com::VariantArray arr = arrayOf(val(a, 0));
    if (arr.dimensions() != 1)
        fail(ScriptErrors::SubscriptOutOfRange);
    const QString match = text(val(a, 1));
    const bool include = has(a, 2) ? com::CBool(val(a, 2), scriptRegion()) : true;
    const Qt::CaseSensitivity cs = sensitivity(compareArg(a, 3));
    QStringList out;
    for (const QVariant& v : arr.elements()) {
        const QString s = text(v);
        if (s.contains(match, cs) == include)
            out.push_back(s);
    }
    // No match gives the same empty array as Split, with bounds 0 to -1.
    if (out.isEmpty())
        return QVariant::fromValue(com::VariantArray(QList<com::VariantArray::Bounds>{{0, -1}}));
    return stringArray(out);
}

// --- Math ---

bool isIntegerType(const QVariant& v)
{
    const int t = com::varTypeOf(v);
    return t == com::vbInteger || t == com::vbLong || t == com::vbByte || t == com::vbBoolean;
}

// Brings an argument to a numeric type before the math: Empty becomes the Integer 0 and a text
// becomes a Double. Null is not handled here; callers test for it first.
QVariant numberArg(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool) // a Boolean counts as the Integer -1 or 0
        return QVariant::fromValue(qint16(v.toBool() ? -1 : 0));
    if (com::isEmpty(v))
        return QVariant::fromValue(qint16(0));
    if (v.typeId() == QMetaType::QString)
        return QVariant(com::CDbl(v));
    return com::normalized(v);
}

// Rounds with f and returns the result in the argument's own type, so Int of a Currency stays a
// Currency and Int of a Date stays a Date. A text such as "3.7" arrives as a Double and gives the
// Double 3.
QVariant roundWith(const QVariant& v, double (*f)(double))
{
    if (com::isNull(v))
        return com::NullValue();
    const QVariant n = numberArg(v);
    if (isIntegerType(n))
        return n;
    const int t = com::varTypeOf(n);
    if (t == com::vbCurrency)
        return QVariant::fromValue(com::Currency::fromDouble(f(n.value<com::Currency>().toDouble())));
    if (t == com::vbDate)
        return QVariant::fromValue(com::Date(f(n.value<com::Date>().days())));
    if (t == com::vbSingle)
        return QVariant(float(f(double(n.toFloat()))));
    return QVariant(f(com::CDbl(n)));
}

// Int rounds down and Fix towards zero: for -2.5 they give -3 and -2. The lambdas select the
// double overload, which a plain std::floor would leave open.
QVariant fInt(Interpreter&, ArgList& a) { return roundWith(val(a, 0), [](double d) { return std::floor(d); }); }
QVariant fFix(Interpreter&, ArgList& a) { return roundWith(val(a, 0), [](double d) { return std::trunc(d); }); }

QVariant fAbs(Interpreter&, ArgList& a)
{
    const QVariant& v = val(a, 0);
    if (com::isNull(v))
        return com::NullValue();
    if (com::isEmpty(v))
        return QVariant::fromValue(qint16(0));
    // A Boolean is turned into an Integer first, so Abs(True) starts from -1 and gives 1.
    const QVariant n = numberArg(v);
    if (com::isTrue(com::less(n, QVariant::fromValue(qint16(0)))))
        return com::negate(n);
    return n;
}

QVariant fRound(Interpreter&, ArgList& a)
{
    // The digits are checked first, so a negative count is an error even where the value would
    // come back unchanged.
    const qint32 digits = intArg(a, 1, 0);
    if (digits < 0)
        fail(ScriptErrors::InvalidProcedureCall);
    if (com::isNull(val(a, 0)))
        return com::NullValue();
    if (val(a, 0).typeId() == QMetaType::Bool) // whole already: keeps its type
        return val(a, 0);
    const QVariant n = numberArg(val(a, 0));
    if (isIntegerType(n))
        return n;
    return com::Round(n, digits);
}

// Returns an Integer whatever the type of the argument.
QVariant fSgn(Interpreter&, ArgList& a)
{
    const double d = com::CDbl(val(a, 0), scriptRegion());
    return QVariant::fromValue(qint16(d > 0 ? 1 : (d < 0 ? -1 : 0)));
}

QVariant fSqr(Interpreter&, ArgList& a)
{
    const double d = com::CDbl(val(a, 0), scriptRegion());
    if (d < 0)
        fail(ScriptErrors::InvalidProcedureCall);
    return QVariant(std::sqrt(d));
}

QVariant fExp(Interpreter&, ArgList& a)
{
    const double r = std::exp(com::CDbl(val(a, 0), scriptRegion()));
    // A Double ends near 1.8E308, so Exp(710) comes out infinite and is reported as an overflow
    // rather than passed on.
    if (std::isinf(r))
        fail(ScriptErrors::Overflow);
    return QVariant(r);
}

QVariant fLog(Interpreter&, ArgList& a)
{
    const double d = com::CDbl(val(a, 0), scriptRegion());
    // Zero is refused as well, since its logarithm would be minus infinity.
    if (d <= 0)
        fail(ScriptErrors::InvalidProcedureCall);
    return QVariant(std::log(d));
}

QVariant fSin(Interpreter&, ArgList& a) { return QVariant(std::sin(com::CDbl(val(a, 0), scriptRegion()))); }
QVariant fCos(Interpreter&, ArgList& a) { return QVariant(std::cos(com::CDbl(val(a, 0), scriptRegion()))); }
QVariant fTan(Interpreter&, ArgList& a) { return QVariant(std::tan(com::CDbl(val(a, 0), scriptRegion()))); }
QVariant fAtn(Interpreter&, ArgList& a) { return QVariant(std::atan(com::CDbl(val(a, 0), scriptRegion()))); }

// The language's generator: a 24-bit linear congruential sequence. Rnd(0) repeats the last number, a negative
// argument restarts the sequence from that number, so that equal arguments give equal sequences.
QVariant fRnd(Interpreter& in, ArgList& a)
{
    // A missing argument counts as 1, which simply takes the next number.
    const float n = has(a, 0) ? com::CSng(val(a, 0), scriptRegion()) : 1.0f;
    quint32& state = in.randomSeed();
    if (n < 0) {
        // Folds the top byte of the Single's bits into the low ones, so sign and exponent count
        // too. For -1 the bits are BF800000, and adding BF and keeping 24 bits gives 8000BF.
        const quint32 bits = std::bit_cast<quint32>(n);
        state = (bits + (bits >> 24)) & 0xFFFFFFu;
    }
    // Runs after a restart as well, so a negative argument returns the first number that follows
    // the new state. Unsigned overflow is harmless here because just the low 24 bits are kept.
    if (n != 0)
        state = (state * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    // The state is below 2^24, which a float holds exactly, so the result lies from 0 up to but
    // not including 1.
    return QVariant(float(state) / 16777216.0f);
}

// Negative numbers are shown in two's complement, with the width taken from the type: Hex(-1) is
// FFFF for an Integer and FFFFFFFF for a Long. A Boolean becomes an Integer in numberArg and is
// therefore shown in 16 bits.
QVariant radix(const ArgList& a, int base)
{
    const QVariant& v = val(a, 0);
    if (com::isNull(v))
        return com::NullValue();
    const QVariant n = numberArg(v);
    const qint32 x = com::CLng(n);
    const int t = com::varTypeOf(n);
    const bool narrow = t == com::vbInteger || t == com::vbByte;
    const quint32 u = narrow ? quint32(quint16(qint16(x))) : quint32(x);
    return QString::number(u, base).toUpper();
}

QVariant fHex(Interpreter&, ArgList& a) { return radix(a, 16); }
QVariant fOct(Interpreter&, ArgList& a) { return radix(a, 8); }

QVariant fRGB(Interpreter&, ArgList& a)
{
    // Parts above 255 are cut to 255 and negative ones are refused, so no part can spill into its
    // neighbour's byte.
    auto part = [&](size_t i) {
        const qint32 v = com::CLng(val(a, i));
        if (v < 0)
            fail(ScriptErrors::InvalidProcedureCall);
        return std::min(v, 255);
    };
    // Red is the lowest byte: RGB(255, 128, 0) is 255 + 128 * 256 = 33023.
    return QVariant::fromValue(qint32(part(0) + part(1) * 256 + part(2) * 65536));
}

// --- Formatting ---

QString formatNumberText(double value, qint32 digits, qint32 leading, qint32 parens, qint32 group, const QString& prefix,
                         const QString& suffix, bool defaultParens)
{
    QLocale locale = scriptRegion();
    // -1 asks for the default of two digits. For the three settings that follow, -2 is the default
    // and 0 switches the feature off.
    if (digits == -1)
        digits = 2;
    if (digits < 0 || digits > 255)
        fail(ScriptErrors::InvalidProcedureCall);
    const double scale = std::pow(10.0, digits);
    // Works on the absolute value, with the sign added at the end: 0.125 at two digits becomes
    // 12.5, then 13, then 0.13.
    double rounded = std::round(std::abs(value) * scale) / scale; // half away from zero
    locale.setNumberOptions(group == 0 ? QLocale::OmitGroupSeparator : QLocale::DefaultNumberOptions);
    QString body = locale.toString(rounded, 'f', digits);
    // Drops the zero of "0.50" but leaves a lone "0" in place, which would otherwise become empty
    // text.
    if (leading == 0 && body.startsWith(u'0') && body.size() > 1 && !body[1].isDigit())
        body.remove(0, 1);
    body = prefix + body + suffix;
    // A value that rounds to zero gets no sign, so -0.001 at two digits is "0.00".
    const bool negative = value < 0 && rounded != 0.0;
    if (!negative)
        return body;
    const bool useParens = parens == -2 ? defaultParens : parens != 0;
    // Prefix and suffix are in the body by now, so they end up inside the parentheses and behind
    // the minus sign: a negative amount reads ($5.00) with a dollar prefix.
    return useParens ? QString(u'(' + body + u')') : QString(u'-' + body);
}

// Shared by the three Format functions. The factor is applied before rounding, so
// FormatPercent(0.125) rounds 12.5 and not 0.125, and gives 12.50 with the percent sign in a
// region that writes a decimal point.
QVariant formatWith(const ArgList& a, double factor, const QString& prefix, const QString& suffix, bool parens)
{
    if (com::isNull(val(a, 0)))
        fail(ScriptErrors::TypeMismatch);
    return formatNumberText(com::CDbl(val(a, 0), scriptRegion()) * factor, intArg(a, 1, -1), intArg(a, 2, -2), intArg(a, 3, -2),
                            intArg(a, 4, -2), prefix, suffix, parens);
}

QVariant fFormatNumber(Interpreter&, ArgList& a) { return formatWith(a, 1.0, {}, {}, false); }
QVariant fFormatCurrency(Interpreter&, ArgList& a)
{
    // Parentheses are the default for negative amounts here, while numbers and percentages default
    // to a minus sign.
    return formatWith(a, 1.0, scriptRegion().currencySymbol(), {}, true);
}
QVariant fFormatPercent(Interpreter&, ArgList& a) { return formatWith(a, 100.0, {}, QStringLiteral("%"), false); }

// --- Host and language ---

QVariant fMsgBox(Interpreter& in, ArgList& a)
{
    const QString prompt = text(val(a, 0));
    const qint32 buttons = intArg(a, 1, 0);
    const QString title = has(a, 2) ? text(val(a, 2)) : QString();
    // The arguments were converted above, so a Null prompt fails even where no dialog may be
    // shown. Without a dialog the answer is 1, the value of vbOK, whichever buttons were asked
    // for.
    if (!in.ui() || !in.allowUi())
        return QVariant::fromValue(qint32(1));
    return QVariant::fromValue(qint32(in.ui()->messageBox(prompt, buttons, title)));
}

QVariant fInputBox(Interpreter& in, ArgList& a)
{
    const QString prompt = text(val(a, 0));
    const QString title = has(a, 1) ? text(val(a, 1)) : QString();
    const QString fallback = has(a, 2) ? text(val(a, 2)) : QString();
    // Without a dialog the script gets its own default text, as if the user had accepted it.
    if (!in.ui() || !in.allowUi())
        return fallback;
    const QVariant answer = in.ui()->inputBox(prompt, title, fallback);
    // An invalid variant from the dialog becomes empty text, so the script receives a string in
    // either case.
    return answer.isValid() ? QVariant(CStr(answer)) : QVariant(QString());
}

// The code that Eval and Execute compile: an object gives its default value; Execute takes text only.
QString dynamicCode(Interpreter& in, const QVariant& v)
{
    const QVariant code = in.defaultValue(v);
    if (code.typeId() != QMetaType::QString)
        fail(ScriptErrors::TypeMismatch);
    return code.toString();
}

QVariant fEval(Interpreter& in, ArgList& a)
{
    const QVariant v = in.defaultValue(val(a, 0));
    if (v.typeId() != QMetaType::QString) // any other value is its own result
        return v;
    // The scope needs a name: it then lives until the function returns and covers the whole
    // evaluation, also when that ends in an exception. The two Execute functions hold it in the
    // same way.
    const Interpreter::DynamicCode scope(in);
    return in.evaluate(v.toString());
}

QVariant fExecute(Interpreter& in, ArgList& a)
{
    const QString code = dynamicCode(in, val(a, 0));
    const Interpreter::DynamicCode scope(in);
    // Hands the code to runLocal, where ExecuteGlobal uses runGlobal; that is the one difference
    // between the two. Both return Empty.
    in.runLocal(code);
    return {};
}

QVariant fExecuteGlobal(Interpreter& in, ArgList& a)
{
    const QString code = dynamicCode(in, val(a, 0));
    const Interpreter::DynamicCode scope(in);
    in.runGlobal(code);
    return {};
}

QVariant fCreateObject(Interpreter&, ArgList& a)
{
    const QString name = text(val(a, 0));
    // Regular expressions are part of the script engine and are tested first, so they need no
    // entry in the registry. The name is compared without regard to case.
    if (name.compare(u"VBScript.RegExp", Qt::CaseInsensitive) == 0)
        return com::fromObject(std::make_shared<RegExpObject>());
    // Only the classes compiled into the program; anything else cannot be created.
    if (!com::ClassRegistry::isRegistered(name))
        fail(ScriptErrors::CannotCreateObject);
    return com::fromObject(com::ClassRegistry::create(name));
}

QVariant fErr(Interpreter& in, ArgList&) { return in.errValue(); }

QVariant fGetRef(Interpreter& in, ArgList& a)
{
    // Procedure keys are lower case, so the name is lowered before the search.
    ProcPtr p = in.procedure(text(val(a, 0)).toLower());
    if (!p)
        fail(ScriptErrors::InvalidProcedureCall);
    // The alive token goes along with the interpreter pointer, so that the reference can tell
    // later whether a call is still possible.
    return com::fromObject(std::make_shared<ProcedureRef>(std::move(p), &in, in.aliveToken()));
}

// Locale ids and the regions they name.
struct LocaleId
{
    qint32 id;
    // A two-letter language, a hyphen and a region. SetLocale takes the first two characters as
    // the language, so other forms would not match.
    const char* name;
};
// The order matters: a search by language takes the first hit, so the main region of a language
// stands before its others. "de" finds 1031 because de-DE comes before de-CH and de-AT.
constexpr LocaleId kLocaleIds[] = {
    {1033, "en-US"}, {2057, "en-GB"}, {3081, "en-AU"}, {4105, "en-CA"}, {1031, "de-DE"}, {2055, "de-CH"},
    {3079, "de-AT"}, {1036, "fr-FR"}, {3084, "fr-CA"}, {2060, "fr-BE"}, {1040, "it-IT"}, {3082, "es-ES"},
    {2058, "es-MX"}, {1043, "nl-NL"}, {2067, "nl-BE"}, {1046, "pt-BR"}, {2070, "pt-PT"}, {1053, "sv-SE"},
    {1030, "da-DK"}, {1044, "nb-NO"}, {1035, "fi-FI"}, {1045, "pl-PL"}, {1029, "cs-CZ"}, {1038, "hu-HU"},
    {1049, "ru-RU"}, {1055, "tr-TR"}, {1032, "el-GR"}, {1041, "ja-JP"}, {1042, "ko-KR"}, {2052, "zh-CN"},
    {1028, "zh-TW"},
};

// Tries the full name first, then the language alone, since the name from Qt may have no region or
// one that is not listed. An unlisted language falls back to 1033.
qint32 systemLocaleId()
{
    const QString name = QLocale().bcp47Name();
    for (const LocaleId& l : kLocaleIds)
        if (name.compare(QLatin1StringView(l.name), Qt::CaseInsensitive) == 0)
            return l.id;
    const QString language = name.section(u'-', 0, 0);
    for (const LocaleId& l : kLocaleIds)
        if (QLatin1StringView(l.name).startsWith(language, Qt::CaseInsensitive))
            return l.id;
    return 1033;
}

// An id of 0 means that none has been chosen yet. The system's id is stored on first use, so the
// interpreter keeps it even if the default locale changes later. The result is a reference into
// the interpreter.
qint32& currentLocale(Interpreter& in)
{
    qint32& id = in.localeId();
    if (id == 0)
        id = systemLocaleId();
    return id;
}

QVariant fGetLocale(Interpreter& in, ArgList&) { return QVariant::fromValue(currentLocale(in)); }

// SetLocale chooses the region of the script's conversions and the id that GetLocale reports.
QVariant fSetLocale(Interpreter& in, ArgList& a)
{
    // Taken before any change, because SetLocale returns the id that was in force until now.
    const qint32 previous = currentLocale(in);
    qint32 next = 0;
    // When the argument is missing, the temporary variant lives as long as the reference bound to
    // it.
    const QVariant& v = has(a, 0) ? val(a, 0) : QVariant();
    if (v.typeId() == QMetaType::QString) {
        const QString name = v.toString().trimmed();
        for (const LocaleId& l : kLocaleIds) {
            const QLatin1StringView full(l.name);
            // A full name or a bare language will do, without regard to case; "fr" takes the first
            // French entry, 1036.
            if (name.compare(full, Qt::CaseInsensitive) == 0 || name.compare(full.left(2), Qt::CaseInsensitive) == 0) {
                next = l.id;
                break;
            }
        }
        if (name.isEmpty())
            next = systemLocaleId();
    } else {
        next = has(a, 0) ? com::CLng(v) : 0;
        // These three numbers ask for the system's locale, as a missing argument or an empty text
        // does.
        if (next == 0 || next == 1024 || next == 2048)
            next = systemLocaleId();
        bool known = false;
        for (const LocaleId& l : kLocaleIds)
            known = known || l.id == next;
        // An id outside the table has no region name to switch to, so it is turned into the error
        // below.
        if (!known)
            next = 0;
    }
    // The check comes before the id and the region are written, so a failed call leaves the
    // current locale in force.
    if (next == 0)
        fail(ScriptErrors::InvalidProcedureCall);
    in.localeId() = next;
    // Every id that gets here is in the table, so the region is always set together with the id
    // and GetLocale agrees with the conversions.
    for (const LocaleId& l : kLocaleIds)
        if (l.id == next)
            in.setRegion(QLocale(QString::fromLatin1(l.name)));
    return QVariant::fromValue(previous);
}

QVariant fScriptEngine(Interpreter&, ArgList&) { return QStringLiteral("VBScript"); }
QVariant fScriptEngineMajor(Interpreter&, ArgList&) { return QVariant::fromValue(qint32(5)); }
QVariant fScriptEngineMinor(Interpreter&, ArgList&) { return QVariant::fromValue(qint32(8)); }
QVariant fScriptEngineBuild(Interpreter&, ArgList&) { return QVariant::fromValue(qint32(1)); }

// Name, fewest arguments, most arguments, function; -1 means no upper limit. Names must be lower
// case because the lookup is exact. The functions read their required arguments without testing
// for them, so a lower minimum needs a matching change in the function.
const BuiltinDef kBuiltins[] = {
    {u"cstr", 1, 1, fCStr},
    {u"cint", 1, 1, fCInt},
    {u"clng", 1, 1, fCLng},
    {u"cdbl", 1, 1, fCDbl},
    {u"csng", 1, 1, fCSng},
    {u"cbool", 1, 1, fCBool},
    {u"cbyte", 1, 1, fCByte},
    {u"ccur", 1, 1, fCCur},
    {u"cdate", 1, 1, fCDate},
    {u"len", 1, 1, fLen},
    {u"left", 2, 2, fLeft},
    {u"right", 2, 2, fRight},
    {u"mid", 2, 3, fMid},
    {u"instr", 2, 4, fInStr},
    {u"instrrev", 2, 4, fInStrRev},
    {u"replace", 3, 6, fReplace},
    {u"trim", 1, 1, fTrim},
    {u"ltrim", 1, 1, fLTrim},
    {u"rtrim", 1, 1, fRTrim},
    {u"ucase", 1, 1, fUCase},
    {u"lcase", 1, 1, fLCase},
    {u"space", 1, 1, fSpace},
    {u"string", 2, 2, fString},
    {u"strcomp", 2, 3, fStrComp},
    {u"strreverse", 1, 1, fStrReverse},
    {u"split", 1, 4, fSplit},
    {u"join", 1, 2, fJoin},
    {u"chr", 1, 1, fChr},
    {u"chrw", 1, 1, fChrW},
    {u"asc", 1, 1, fAsc},
    {u"ascw", 1, 1, fAscW},
    {u"escape", 1, 1, fEscape},
    {u"unescape", 1, 1, fUnescape},
    {u"isempty", 1, 1, fIsEmpty},
    {u"isnull", 1, 1, fIsNull},
    {u"isnumeric", 1, 1, fIsNumeric},
    {u"isdate", 1, 1, fIsDate},
    {u"isobject", 1, 1, fIsObject},
    {u"isarray", 1, 1, fIsArray},
    {u"typename", 1, 1, fTypeName},
    {u"vartype", 1, 1, fVarType},
    {u"array", 0, -1, fArray},
    {u"ubound", 1, 2, fUBound},
    {u"lbound", 1, 2, fLBound},
    {u"filter", 2, 4, fFilter},
    {u"abs", 1, 1, fAbs},
    {u"int", 1, 1, fInt},
    {u"fix", 1, 1, fFix},
    {u"round", 1, 2, fRound},
    {u"sgn", 1, 1, fSgn},
    {u"sqr", 1, 1, fSqr},
    {u"exp", 1, 1, fExp},
    {u"log", 1, 1, fLog},
    {u"sin", 1, 1, fSin},
    {u"cos", 1, 1, fCos},
    {u"tan", 1, 1, fTan},
    {u"atn", 1, 1, fAtn},
    {u"rnd", 0, 1, fRnd},
    {u"hex", 1, 1, fHex},
    {u"oct", 1, 1, fOct},
    {u"rgb", 3, 3, fRGB},
    {u"formatnumber", 1, 5, fFormatNumber},
    {u"formatcurrency", 1, 5, fFormatCurrency},
    {u"formatpercent", 1, 5, fFormatPercent},
    {u"msgbox", 1, 5, fMsgBox},
    {u"inputbox", 1, 7, fInputBox},
    {u"eval", 1, 1, fEval},
    {u"execute", 1, 1, fExecute},
    {u"executeglobal", 1, 1, fExecuteGlobal},
    {u"createobject", 1, 2, fCreateObject},
    {u"err", 0, 0, fErr},
    {u"getref", 1, 1, fGetRef},
    {u"getlocale", 0, 0, fGetLocale},
    {u"setlocale", 0, 1, fSetLocale},
    {u"scriptengine", 0, 0, fScriptEngine},
    {u"scriptenginemajorversion", 0, 0, fScriptEngineMajor},
    {u"scriptengineminorversion", 0, 0, fScriptEngineMinor},
    {u"scriptenginebuildversion", 0, 0, fScriptEngineBuild},
};

// Both tables are filled once in the constructor and are constant afterwards, which is what lets
// findBuiltin and findConstant hand out pointers into them.
struct Tables
{
    QHash<QString, const BuiltinDef*> functions;
    QHash<QString, QVariant> constants;

    Tables()
    {
        // The hash stores pointers into kBuiltins, which exists for the whole run of the program.
        for (const BuiltinDef& b : kBuiltins)
            functions.insert(QString::fromUtf16(b.name), &b);
        registerDateBuiltins(functions);
        // The two helpers fix the type a script sees: i16 makes an Integer and i32 a Long. Values
        // above 32767 must use i32, as they do not fit into 16 bits.
        auto i16 = [](int v) { return QVariant::fromValue(qint16(v)); };
        auto i32 = [](qint32 v) { return QVariant::fromValue(v); };
        // The language words null and nothing are entered here too, so they are found by the same
        // lookup as the named constants.
        constants = {
            {QStringLiteral("vbcrlf"), QStringLiteral("\r\n")},
            {QStringLiteral("vbnewline"), QStringLiteral("\r\n")},
            {QStringLiteral("vbcr"), QStringLiteral("\r")},
            {QStringLiteral("vblf"), QStringLiteral("\n")},
            {QStringLiteral("vbtab"), QStringLiteral("\t")},
            {QStringLiteral("vbformfeed"), QStringLiteral("\f")},
            {QStringLiteral("vbverticaltab"), QStringLiteral("\v")},
            {QStringLiteral("vbnullchar"), QString(QChar(0))},
            {QStringLiteral("vbnullstring"), QString()},
            {QStringLiteral("vbtrue"), i16(-1)},
            {QStringLiteral("vbfalse"), i16(0)},
            {QStringLiteral("vbusedefault"), i16(-2)},
            {QStringLiteral("vbbinarycompare"), i16(0)},
            {QStringLiteral("vbtextcompare"), i16(1)},
            {QStringLiteral("vbdatabasecompare"), i16(2)},
            {QStringLiteral("vbempty"), i16(0)},
            {QStringLiteral("vbnull"), i16(1)},
            {QStringLiteral("vbinteger"), i16(2)},
            {QStringLiteral("vblong"), i16(3)},
            {QStringLiteral("vbsingle"), i16(4)},
            {QStringLiteral("vbdouble"), i16(5)},
            {QStringLiteral("vbcurrency"), i16(6)},
            {QStringLiteral("vbdate"), i16(7)},
            {QStringLiteral("vbstring"), i16(8)},
            {QStringLiteral("vbobject"), i16(9)},
            {QStringLiteral("vberror"), i16(10)},
            {QStringLiteral("vbboolean"), i16(11)},
            {QStringLiteral("vbvariant"), i16(12)},
            {QStringLiteral("vbdataobject"), i16(13)},
            {QStringLiteral("vbdecimal"), i16(14)},
            {QStringLiteral("vbbyte"), i16(17)},
            {QStringLiteral("vbarray"), i16(8192)},
            {QStringLiteral("vbokonly"), i16(0)},
            {QStringLiteral("vbokcancel"), i16(1)},
            {QStringLiteral("vbabortretryignore"), i16(2)},
            {QStringLiteral("vbyesnocancel"), i16(3)},
            {QStringLiteral("vbyesno"), i16(4)},
            {QStringLiteral("vbretrycancel"), i16(5)},
            {QStringLiteral("vbcritical"), i16(16)},
            {QStringLiteral("vbquestion"), i16(32)},
            {QStringLiteral("vbexclamation"), i16(48)},
            {QStringLiteral("vbinformation"), i16(64)},
            {QStringLiteral("vbdefaultbutton1"), i16(0)},
            {QStringLiteral("vbdefaultbutton2"), i16(256)},
            {QStringLiteral("vbdefaultbutton3"), i16(512)},
            {QStringLiteral("vbdefaultbutton4"), i16(768)},
            {QStringLiteral("vbapplicationmodal"), i16(0)},
            {QStringLiteral("vbsystemmodal"), i16(4096)},
            {QStringLiteral("vbmsgboxhelpbutton"), i32(16384)},
            {QStringLiteral("vbmsgboxsetforeground"), i32(65536)},
            {QStringLiteral("vbmsgboxright"), i32(524288)},
            {QStringLiteral("vbmsgboxrtlreading"), i32(1048576)},
            {QStringLiteral("vbok"), i16(1)},
            {QStringLiteral("vbcancel"), i16(2)},
            {QStringLiteral("vbabort"), i16(3)},
            {QStringLiteral("vbretry"), i16(4)},
            {QStringLiteral("vbignore"), i16(5)},
            {QStringLiteral("vbyes"), i16(6)},
            {QStringLiteral("vbno"), i16(7)},
            {QStringLiteral("vbusesystemdayofweek"), i16(0)},
            {QStringLiteral("vbsunday"), i16(1)},
            {QStringLiteral("vbmonday"), i16(2)},
            {QStringLiteral("vbtuesday"), i16(3)},
            {QStringLiteral("vbwednesday"), i16(4)},
            {QStringLiteral("vbthursday"), i16(5)},
            {QStringLiteral("vbfriday"), i16(6)},
            {QStringLiteral("vbsaturday"), i16(7)},
            {QStringLiteral("vbusesystem"), i16(0)},
            {QStringLiteral("vbfirstjan1"), i16(1)},
            {QStringLiteral("vbfirstfourdays"), i16(2)},
            {QStringLiteral("vbfirstfullweek"), i16(3)},
            {QStringLiteral("vbgeneraldate"), i16(0)},
            {QStringLiteral("vblongdate"), i16(1)},
            {QStringLiteral("vbshortdate"), i16(2)},
            {QStringLiteral("vblongtime"), i16(3)},
            {QStringLiteral("vbshorttime"), i16(4)},
            {QStringLiteral("vbobjecterror"), i32(qint32(0x80040000u))},
            {QStringLiteral("vbblack"), i32(0)},
            {QStringLiteral("vbred"), i32(0xFF)},
            {QStringLiteral("vbgreen"), i32(0xFF00)},
            {QStringLiteral("vbyellow"), i32(0xFFFF)},
            {QStringLiteral("vbblue"), i32(0xFF0000)},
            {QStringLiteral("vbmagenta"), i32(0xFF00FF)},
            {QStringLiteral("vbcyan"), i32(0xFFFF00)},
            {QStringLiteral("vbwhite"), i32(0xFFFFFF)},
            {QStringLiteral("null"), com::NullValue()},
            {QStringLiteral("nothing"), com::Nothing()},
        };
    }
};

const Tables& tables()
{
    // Built on the first call; C++ guarantees that a local static is initialised once even if
    // several threads arrive together.
    static const Tables t;
    return t;
}

} // namespace

// Tells the conversions that yield a number from the rest. CStr and CDate are not among them, as
// they yield a text and a date.
bool isNumericConversion(const BuiltinDef& b)
{
    static const QStringList names = {u"cbool"_s, u"cbyte"_s, u"ccur"_s, u"cdbl"_s, u"cint"_s, u"clng"_s, u"csng"_s};
    return names.contains(QStringView(b.name));
}

// Replaces the middle 16 bits of a 24-bit state with a fold of the seed's upper half and keeps the
// low byte, so the same seed gives the same sequence only from an equal low byte. For seed 1 the
// upper half is 3FF00000, which folds to 3FF0; state 123456 then becomes 3FF056.
void randomize(quint32& state, double seed)
{
    const quint64 bits = std::bit_cast<quint64>(seed);
    quint32 high = quint32(bits >> 32);
    high = ((high & 0xFFFFu) ^ (high >> 16)) << 8;
    state = ((state & 0xFF0000FFu) | high) & 0xFFFFFFu;
}

// Not owned: whoever sets it must keep the locale alive while it is set. Being per thread, it lets
// scripts on different threads use different regions.
thread_local const QLocale* t_scriptRegion = nullptr;

QLocale scriptRegion()
{
    // Without a script region the application's default locale applies. The result is a copy, so
    // callers may change its options, as formatNumberText does.
    return t_scriptRegion ? *t_scriptRegion : QLocale();
}

// The key must be lower case already. An unknown name gives null, so the caller can go on looking
// elsewhere.
const BuiltinDef* findBuiltin(const QString& key)
{
    return tables().functions.value(key, nullptr);
}

// Returns a pointer rather than a value so that an unknown name differs from a constant whose
// value is Null or an empty text. It stays valid because the table does not change.
const QVariant* findConstant(const QString& key)
{
    const auto& c = tables().constants;
    auto it = c.constFind(key);
    return it == c.constEnd() ? nullptr : &*it;
}

} // namespace platform::script
