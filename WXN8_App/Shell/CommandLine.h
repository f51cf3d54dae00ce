#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace WXN8_App {

/** The program's command line as start-up reads it: edition id, file argument and the update clean-up switch. */
class CommandLine
{
public:
    /** The arguments as one text, blanks between them; an argument holding a blank (or empty) is quoted. */
    static QString join(const QStringList& arguments);
    /** Reads the text after the program path. */
    static CommandLine parse(const QString& text);

    /** The text was exactly "-Embedding": start nothing. */
    bool embedding() const { return m_embedding; }
    QString editionId() const { return m_editionId; }
    QString file() const { return m_file; }
    bool afterUpdate() const { return m_afterUpdate; }

private:
    bool m_embedding = false;
    QString m_editionId;
    QString m_file;
    bool m_afterUpdate = false;
};

} // namespace WXN8_App
