#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace WXN8_App {

/**
 * The program's command line as start-up reads it: edition id, file argument and the update clean-up switch. A switch
 * is a whole argument ("/id=" followed by the id, "/afterupdate"); every other argument is part of the file.
 */
class CommandLine
{
public:
    /**
     * The arguments as one text, blanks between them, as a command is split again: an argument holding a blank or a
     * quote (or empty) is quoted, and a quote in it is written three times.
     */
    static QString join(const QStringList& arguments);
    /** Reads the arguments after the program path. */
    static CommandLine parse(const QStringList& arguments);

    /** The only argument was "-Embedding": start nothing. */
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
