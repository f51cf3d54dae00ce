/*
 * Runs a script's regular expressions through QRegularExpression and returns the results as
 * objects a script can walk. Test, Replace and Execute each compile the stored pattern with the
 * current flags, so a changed property takes effect at the next call and a bad pattern raises
 * there, not when it is set. Execute returns a RegExpList of RegExpMatch objects, and a match
 * wraps its groups in a further list when asked.
 */
#include "platform/script/RegExpObject.h"

#include "platform/script/ScriptErrors.h"

#include "platform/com/Variant.h"

#include <QtCore/QRegularExpression>

namespace platform::script {

namespace {

// Raises RegExpSyntax (5017) for an invalid pattern, so callers can use the result without testing
// isValid().
QRegularExpression compile(const QString& pattern, bool ignoreCase, bool multiline)
{
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (ignoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (multiline)
        options |= QRegularExpression::MultilineOption;
    QRegularExpression re(pattern, options);
    if (!re.isValid())
        ScriptErrors::raise(ScriptErrors::RegExpSyntax);
    return re;
}

} // namespace

QVariant RegExpList::Item(qint32 index) const
{
    // QList::at() needs an index in range: with three items, 0 to 2 pass and 3 raises error 5.
    if (index < 0 || index >= m_items.size())
        ScriptErrors::raise(ScriptErrors::InvalidProcedureCall);
    return m_items.at(index);
}

QVariant RegExpMatch::subMatches() const
{
    return com::fromObject(std::make_shared<RegExpList>(m_groups));
}

bool RegExpObject::Test(const QString& text) const
{
    return compile(m_pattern, m_ignoreCase, m_multiline).match(text).hasMatch();
}

QString RegExpObject::Replace(const QString& text, const QVariant& replacement) const
{
    const QRegularExpression re = compile(m_pattern, m_ignoreCase, m_multiline);
    // A Boolean replacement is written as its number ("-1"), as the language's own conversion does here.
    const QString with = replacement.typeId() == QMetaType::Bool ? QString::number(replacement.toBool() ? -1 : 0)
                                                                 : com::CStr(replacement);
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        for (qsizetype i = 0; i < with.size(); ++i) {
            const QChar c = with[i];
            // A $ at the very end has no character after it to select anything, so it is plain
            // text.
            if (c != u'$' || i + 1 >= with.size()) {
                out += c;
                continue;
            }
            const QChar d = with[i + 1];
            if (d == u'$') {
                out += u'$';
                ++i;
            } else if (d == u'&') {
                out += m.captured(0);
                ++i;
            } else if (d == u'`') {
                out += QStringView(text).left(m.capturedStart());
                ++i;
            } else if (d == u'\'') {
                out += QStringView(text).mid(m.capturedEnd());
                ++i;
            } else if (d.isDigit()) {
                int group = d.digitValue();
                qsizetype used = 1;
                // Two digits are read as one number only if the pattern has that many groups: with
                // three groups "$12" is group 1 followed by "2", with twelve it is group 12.
                if (i + 2 < with.size() && with[i + 2].isDigit()
                    && group * 10 + with[i + 2].digitValue() <= re.captureCount()) {
                    group = group * 10 + with[i + 2].digitValue();
                    used = 2;
                }
                if (group >= 1 && group <= re.captureCount()) {
                    out += m.captured(group);
                    i += used;
                } else {
                    // No such group, as with "$0": the $ is written and the next pass copies the
                    // digit.
                    out += c;
                }
            } else {
                out += c;
            }
        }
        last = m.capturedEnd();
        if (!m_global)
            break;
    }
    // Without a match, last is still 0 and the whole text is returned unchanged.
    out += QStringView(text).mid(last);
    return out;
}

QVariant RegExpObject::Execute(const QString& text) const
{
    const QRegularExpression re = compile(m_pattern, m_ignoreCase, m_multiline);
    QVariantList matches;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QVariantList groups;
        // A group that took no part has start -1 and becomes an invalid QVariant, distinct from
        // one that matched an empty string. For "(a)|(b)" on "b", the first is invalid and the
        // second is "b".
        for (int g = 1; g <= re.captureCount(); ++g)
            groups.push_back(m.capturedStart(g) < 0 ? QVariant() : QVariant(m.captured(g)));
        matches.push_back(
            com::fromObject(std::make_shared<RegExpMatch>(m.captured(0), qint32(m.capturedStart()), groups)));
        if (!m_global)
            break;
    }
    return com::fromObject(std::make_shared<RegExpList>(matches));
}

} // namespace platform::script
