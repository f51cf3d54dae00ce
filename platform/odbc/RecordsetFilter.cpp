/*
 * Turns a criteria text into a tree and tests rows against it. parse() drives a recursive-descent
 * parser: orExpression() calls andExpression(), which calls primary(), and a parenthesis leads
 * back to orExpression(). Field names become positions during parsing, so matches() needs only a
 * function that gives the value at a position, and the rows must keep the column order used then.
 * A blank text gives a filter without a tree, which lets every row through.
 */
#include "platform/odbc/RecordsetFilter.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

namespace platform::odbc {

namespace {

enum class Op { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };

/** A value as a number, when it reads as one. */
bool numberOf(const QVariant& value, double* number)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        *number = value.toDouble();
        return true;
    default:
        break;
    }
    // The text has to be a number as a whole, with a point for decimals: " 12.5 " gives 12.5,
    // while "", "12 kg" and "1,234" fail and are left to comparison as text.
    bool ok = false;
    *number = value.toString().trimmed().toDouble(&ok);
    return ok;
}

// Only the sign of `order` counts, as QString::compare() may return values other than -1, 0 and 1.
bool holds(Op op, int order)
{
    switch (op) {
    case Op::Equal:
        return order == 0;
    case Op::NotEqual:
        return order != 0;
    case Op::Less:
        return order < 0;
    case Op::Greater:
        return order > 0;
    case Op::LessOrEqual:
        return order <= 0;
    case Op::GreaterOrEqual:
        return order >= 0;
    }
    return false;
}

} // namespace

// One node of the tree. And and Or use `children`, at least two as the parser builds them; Compare
// uses `field`, `op` and `value`.
struct RecordsetFilter::Node
{
    enum class Kind { And, Or, Compare } kind = Kind::Compare;
    std::vector<std::unique_ptr<Node>> children;
    int field = -1;
    Op op = Op::Equal;
    QVariant value;

    bool matches(const Row& row) const
    {
        switch (kind) {
        case Kind::And:
            for (const auto& child : children) {
                if (!child->matches(row))
                    return false;
            }
            return true;
        case Kind::Or:
            for (const auto& child : children) {
                if (child->matches(row))
                    return true;
            }
            return false;
        case Kind::Compare:
            break;
        }
        const QVariant actual = row(field);
        // Comes before the operator is looked at, so neither `Price = 5` nor `Price <> 5` shows a
        // row whose Price is NULL.
        if (!actual.isValid() || com::isNull(actual))
            return false;
        double left = 0;
        double right = 0;
        // A text "10" against '9' compares as 10 > 9, though as texts "10" would come first; "10"
        // against 'abc' compares as texts, since one side is no number.
        if (numberOf(actual, &left) && numberOf(value, &right))
            return holds(op, left < right ? -1 : (left > right ? 1 : 0));
        return holds(op, QString::compare(actual.toString(), value.toString(), Qt::CaseInsensitive));
    }
};

namespace {

// Reads the text from left to right with m_at as the cursor; a take function that returns false
// has skipped blanks at most. It holds references, so the text and the lookup must outlive it, as
// they do within parse().
class Parser
{
public:
    Parser(const QString& text, const RecordsetFilter::FieldIndex& fieldIndex) : m_text(text), m_fieldIndex(fieldIndex)
    {
    }

    // The attribute lets comparison() end without a return, which holds only as long as
    // com::raise() does not come back.
    [[noreturn]] void fail() const
    {
        com::raise(RecordsetFilter::BadCriteria,
                   QStringLiteral("ODBC"),
                   com::ComError::standardText(RecordsetFilter::BadCriteria));
    }

    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }

    bool atEnd()
    {
        skipBlanks();
        return m_at >= m_text.size();
    }

    // Takes whole words only: at "ORDER" the word OR is refused, at "or(" it is taken.
    bool takeWord(QStringView word)
    {
        skipBlanks();
        if (m_text.size() - m_at < word.size() ||
            QStringView(m_text).mid(m_at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype after = m_at + word.size();
        if (after < m_text.size() && (m_text[after].isLetterOrNumber() || m_text[after] == u'_'))
            return false;
        m_at = after;
        return true;
    }

    bool takeChar(QChar c)
    {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    // NodeT is RecordsetFilter::Node, a private type that this class cannot name, so parse() hands
    // it in. `A=1 OR B=2 AND C=3` becomes Or(A=1, And(B=2, C=3)); a single operand comes back
    // without a node around it.
    template <class NodeT> std::unique_ptr<NodeT> orExpression()
    {
        auto first = andExpression<NodeT>();
        if (!takeWord(u"OR"))
            return first;
        auto node = std::make_unique<NodeT>();
        node->kind = NodeT::Kind::Or;
        node->children.push_back(std::move(first));
        do {
            node->children.push_back(andExpression<NodeT>());
        } while (takeWord(u"OR"));
        return node;
    }

    template <class NodeT> std::unique_ptr<NodeT> andExpression()
    {
        auto first = primary<NodeT>();
        if (!takeWord(u"AND"))
            return first;
        auto node = std::make_unique<NodeT>();
        node->kind = NodeT::Kind::And;
        node->children.push_back(std::move(first));
        do {
            node->children.push_back(primary<NodeT>());
        } while (takeWord(u"AND"));
        return node;
    }

    template <class NodeT> std::unique_ptr<NodeT> primary()
    {
        if (takeChar(u'(')) {
            auto inner = orExpression<NodeT>();
            if (!takeChar(u')'))
                fail();
            return inner;
        }
        auto node = std::make_unique<NodeT>();
        node->kind = NodeT::Kind::Compare;
        node->field = m_fieldIndex(fieldName());
        // An unknown field raises BadCriteria here, not the ItemNotFound of Recordset::field().
        if (node->field < 0)
            fail();
        node->op = comparison();
        node->value = literal();
        return node;
    }

    QString fieldName()
    {
        skipBlanks();
        if (takeChar(u'[')) {
            // Brackets allow names with blanks, as in `[Unit Price]`. The first `]` ends the name,
            // so a name cannot contain one.
            const qsizetype close = m_text.indexOf(u']', m_at);
            if (close < 0)
                fail();
            const QString name = m_text.mid(m_at, close - m_at);
            m_at = close + 1;
            return name;
        }
        const qsizetype start = m_at;
        while (m_at < m_text.size() && (m_text[m_at].isLetterOrNumber() || m_text[m_at] == u'_'))
            ++m_at;
        if (m_at == start || m_text[start].isDigit())
            fail();
        return m_text.mid(start, m_at - start);
    }

    Op comparison()
    {
        skipBlanks();
        const QStringView rest = QStringView(m_text).mid(m_at);
        struct Spelling
        {
            const char16_t* text;
            Op op;
        };
        // Two-character spellings come first: with "<" ahead of "<=", the text "<=5" would be
        // taken as "<" and leave "=5", which is no literal.
        static const Spelling kSpellings[] = {{u"<>", Op::NotEqual},
                                              {u"<=", Op::LessOrEqual},
                                              {u">=", Op::GreaterOrEqual},
                                              {u"=", Op::Equal},
                                              {u"<", Op::Less},
                                              {u">", Op::Greater}};
        for (const Spelling& spelling : kSpellings) {
            const QStringView text(spelling.text);
            if (rest.startsWith(text)) {
                m_at += text.size();
                return spelling.op;
            }
        }
        fail();
    }

    QVariant literal()
    {
        skipBlanks();
        if (takeChar(u'\'')) {
            QString text;
            for (;;) {
                if (m_at >= m_text.size())
                    fail();
                // Read without skipping blanks, which belong to the text. A doubled quote stands
                // for one and a lone quote ends the text: 'O''Neil' yields O'Neil.
                const QChar c = m_text[m_at++];
                if (c != u'\'') {
                    text.append(c);
                } else if (m_at < m_text.size() && m_text[m_at] == u'\'') {
                    text.append(c);
                    ++m_at;
                } else {
                    return text;
                }
            }
        }
        const qsizetype start = m_at;
        if (m_at < m_text.size() && (m_text[m_at] == u'-' || m_text[m_at] == u'+'))
            ++m_at;
        while (m_at < m_text.size() && (m_text[m_at].isDigit() || m_text[m_at] == u'.'))
            ++m_at;
        bool ok = false;
        const double number = m_text.mid(start, m_at - start).toDouble(&ok);
        if (!ok)
            fail();
        return number;
    }

private:
    const QString& m_text;
    const RecordsetFilter::FieldIndex& m_fieldIndex;
    qsizetype m_at = 0;
};

} // namespace

RecordsetFilter RecordsetFilter::parse(const QString& criteria, const FieldIndex& fieldIndex)
{
    RecordsetFilter filter;
    Parser parser(criteria, fieldIndex);
    if (parser.atEnd())
        return filter;
    filter.m_root = parser.orExpression<Node>();
    // Text left after a full expression, as in `A=1 B=2`, is an error instead of being dropped.
    if (!parser.atEnd())
        parser.fail();
    return filter;
}

// These are defaulted here because destroying m_root needs the complete Node, which the header
// only declares.
RecordsetFilter::RecordsetFilter() = default;
RecordsetFilter::~RecordsetFilter() = default;
RecordsetFilter::RecordsetFilter(RecordsetFilter&&) noexcept = default;
RecordsetFilter& RecordsetFilter::operator=(RecordsetFilter&&) noexcept = default;

bool RecordsetFilter::isEmpty() const
{
    return !m_root;
}

bool RecordsetFilter::matches(const Row& row) const
{
    return !m_root || m_root->matches(row);
}

} // namespace platform::odbc
