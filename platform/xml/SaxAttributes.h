#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace platform::xml {

/** The attributes of one start tag, as a SAX handler receives them. */
class SaxAttributes
{
public:
    struct Attribute
    {
        QString namespaceUri;
        QString localName;
        QString qName;
        QString value;
    };

    int length() const { return int(m_items.size()); }
    QString qName(int index) const { return valid(index) ? m_items.at(index).qName : QString(); }
    QString localName(int index) const { return valid(index) ? m_items.at(index).localName : QString(); }
    QString uri(int index) const { return valid(index) ? m_items.at(index).namespaceUri : QString(); }
    QString value(int index) const { return valid(index) ? m_items.at(index).value : QString(); }
    /** Value of the attribute with that qualified name, or a null string. */
    QString value(const QString& qName) const
    {
        for (const Attribute& item : m_items)
            if (item.qName == qName)
                return item.value;
        return QString();
    }
    void append(Attribute attribute) { m_items.append(std::move(attribute)); }
    void clear() { m_items.clear(); }

private:
    bool valid(int index) const { return index >= 0 && index < m_items.size(); }
    QList<Attribute> m_items;
};

} // namespace platform::xml
