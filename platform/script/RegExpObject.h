#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace platform::script {

/** A read-only list as scripts see one: Count, Item(i) from 0, For Each. Matches and SubMatches are such lists. */
class RegExpList : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Item")
    Q_PROPERTY(qint32 Count READ count)

public:
    explicit RegExpList(QVariantList items) : m_items(std::move(items)) {}
    qint32 count() const { return qint32(m_items.size()); }
    Q_INVOKABLE QVariant Item(qint32 index) const;
    Q_INVOKABLE QVariantList _NewEnum() const { return m_items; }

private:
    QVariantList m_items;
};

/** One match: its text, where it starts (from 0), its length and the texts of its groups. */
class RegExpMatch : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Value")
    Q_PROPERTY(QString Value READ value)
    Q_PROPERTY(qint32 FirstIndex READ firstIndex)
    Q_PROPERTY(qint32 Length READ length)
    Q_PROPERTY(QVariant SubMatches READ subMatches)

public:
    RegExpMatch(QString value, qint32 firstIndex, QVariantList groups)
        : m_value(std::move(value)), m_firstIndex(firstIndex), m_groups(std::move(groups))
    {
    }
    QString value() const { return m_value; }
    qint32 firstIndex() const { return m_firstIndex; }
    qint32 length() const { return qint32(m_value.size()); }
    QVariant subMatches() const;

private:
    QString m_value;
    qint32 m_firstIndex;
    QVariantList m_groups;
};

/** The RegExp class of scripts, over QRegularExpression. */
class RegExpObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Pattern READ pattern WRITE setPattern)
    Q_PROPERTY(bool IgnoreCase READ ignoreCase WRITE setIgnoreCase)
    Q_PROPERTY(bool Global READ isGlobal WRITE setGlobal)
    Q_PROPERTY(bool Multiline READ multiline WRITE setMultiline)

public:
    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern) { m_pattern = pattern; }
    bool ignoreCase() const { return m_ignoreCase; }
    void setIgnoreCase(bool on) { m_ignoreCase = on; }
    bool isGlobal() const { return m_global; }
    void setGlobal(bool on) { m_global = on; }
    bool multiline() const { return m_multiline; }
    void setMultiline(bool on) { m_multiline = on; }

    Q_INVOKABLE bool Test(const QString& text) const;
    /** Replaces the first match (all with Global); "$1".."$99", "$&", "$`", "$'" and "$$" expand. */
    Q_INVOKABLE QString Replace(const QString& text, const QVariant& replacement) const;
    /** The matches, as a list of match objects. */
    Q_INVOKABLE QVariant Execute(const QString& text) const;

private:
    QString m_pattern;
    bool m_ignoreCase = false;
    bool m_global = false;
    bool m_multiline = false;
};

} // namespace platform::script
