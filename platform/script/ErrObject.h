#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace com {
class ComError;
}

namespace platform::script {

/** The scripts' Err object: the last error that On Error Resume Next let pass. */
class ErrObject : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Number")
    Q_PROPERTY(qint32 Number READ number WRITE setNumber)
    Q_PROPERTY(QString Description READ description WRITE setDescription)
    Q_PROPERTY(QString Source READ source WRITE setSource)
    Q_PROPERTY(QString HelpFile READ helpFile WRITE setHelpFile)
    Q_PROPERTY(qint32 HelpContext READ helpContext WRITE setHelpContext)

public:
    qint32 number() const { return m_number; }
    void setNumber(qint32 number) { m_number = number; }
    QString description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }
    QString source() const { return m_source; }
    void setSource(const QString& source) { m_source = source; }
    QString helpFile() const { return m_helpFile; }
    void setHelpFile(const QString& helpFile) { m_helpFile = helpFile; }
    qint32 helpContext() const { return m_helpContext; }
    void setHelpContext(qint32 helpContext) { m_helpContext = helpContext; }

    Q_INVOKABLE void Clear();
    /** Raises an error; a missing description takes the standard text of the number. */
    Q_INVOKABLE void Raise(qint32 number, const QVariant& source = QVariant(), const QVariant& description = QVariant(),
                           const QVariant& helpFile = QVariant(), const QVariant& helpContext = QVariant());

    void set(const com::ComError& error);

private:
    qint32 m_number = 0;
    QString m_description;
    QString m_source;
    QString m_helpFile;
    qint32 m_helpContext = 0;
    // What the last Raise gave beyond number, source and description, until the error is caught.
    QString m_raisedHelpFile;
    qint32 m_raisedHelpContext = 0;
    qint32 m_raisedNumber = 0;
    bool m_raisedPending = false;
};

} // namespace platform::script
