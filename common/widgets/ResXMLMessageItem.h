#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace common {

/** One message of a form's resources: its id, the message box caption and the text. Values are kept as text;
 *  writing a Null raises error 94 and keeps the old text. */
class ResXMLMessageItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant ID READ ID WRITE setID)
    Q_PROPERTY(QVariant Title READ Title WRITE setTitle)
    Q_PROPERTY(QVariant prompt READ prompt WRITE setPrompt)

public:
    QVariant ID() const { return m_id; }
    void setID(const QVariant& value);
    QVariant Title() const { return m_title; }
    void setTitle(const QVariant& value);
    QVariant prompt() const { return m_prompt; }
    void setPrompt(const QVariant& value);

private:
    QString m_id;
    QString m_title;
    QString m_prompt;
};

} // namespace common
