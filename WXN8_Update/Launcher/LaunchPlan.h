#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace WXN8_Update {

/** What an edition's launcher does: start the main program on its edition, or say why it cannot. */
struct LaunchPlan
{
    enum class Outcome { Start, NotInstalled, TooOld };

    Outcome outcome = Outcome::NotInstalled;
    /** The main program's full path (Start only). */
    QString program;
    /** "/id=EDITION" followed by the launcher's own arguments unchanged. */
    QStringList arguments;

    /**
     * Reads the machine's record of the main program (its application path, which must name a program file called
     * exactly "WXN8_App") and of its version (at least `minimumVersion`, compared as numbers).
     */
    static LaunchPlan make(const QString& editionId, const QStringList& commandLine, const QString& minimumVersion);
    /** The resource id of the message that explains a refusal; empty for Start. */
    QString messageId() const;
};

} // namespace WXN8_Update
