#pragma once

#include <QtCore/QString>

namespace WXN8_Document {

/**
 * The note of a save in progress, kept in the user's data folder: it names the plan and workbook the save puts in
 * place, wherever they lie. A save that ends takes its note away. The next start finishes or clears what a save left
 * when its process ended first, so that a save under a new name, which leaves no plan to open, leaves nothing behind.
 */
class SaveNote
{
public:
    /** Notes a save of `planTarget` and `bookTarget`; a `quiet` save (a backup) is finished without a word. */
    SaveNote(const QString& planTarget, const QString& bookTarget, bool quiet);
    ~SaveNote();
    SaveNote(const SaveNote&) = delete;
    SaveNote& operator=(const SaveNote&) = delete;

    /** Keeps the note when the object goes: the save left files in place that only its record makes whole. */
    void keep();

    /**
     * Settles the saves whose process ended before it took its note away: each is finished from its record when it
     * can be, and told; the temporaries it left go, and so does the note.
     */
    static void settleEnded();
    /** The folder of the notes. */
    static QString folder();

private:
    QString m_path;
    bool m_keep = false;
};

} // namespace WXN8_Document
