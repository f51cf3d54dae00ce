#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace WXN8_Document {

/**
 * The record of a save that puts a plan and its workbook in place together. It is written beside the plan once both
 * temporaries are whole and removed once both are renamed, so that a save cut off between the two renames is
 * finished by the next open instead of leaving a new workbook beside the old plan.
 */
class SaveRecord
{
public:
    /** One file of the save: the temporary (a name beside its target), the file it replaces, its size. */
    struct Step
    {
        QString temporary;
        QString target;
        qint64 size = 0;
    };

    enum class Outcome {
        /** No record, or one whose save had put every file in place already. */
        Nothing,
        /** The files the cut-off save had left as temporaries are in place now. */
        Finished,
        /** A running process is saving the plan: nothing was touched. */
        Busy,
        /** The files the record names are not as the save left them: nothing was put in place. */
        Unfinishable,
    };

    /** The record's file: hidden, beside the plan's file. */
    static QString pathFor(const QString& planTarget);
    /** Writes the record whole, once the temporaries it names are on the disk; false with `error` set. */
    static bool write(const QString& planTarget, const QList<Step>& steps, QString* error = nullptr);
    static void remove(const QString& planTarget);
    /**
     * Finishes the save that a record beside `planTarget` tells of, when each temporary it names is whole and was
     * left by a process that has ended. A record that names a file not of `targets` is another plan's, and stays; the
     * plan's own goes unless its save is still running. `detail` says what did not match.
     */
    static Outcome finish(const QString& planTarget, const QStringList& targets, QString* detail = nullptr);
};

} // namespace WXN8_Document
