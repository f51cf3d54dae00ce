/*
 * Passes a failed action to the teller installed last, or writes it to the log when there is none.
 * Tellers form a list in order of installation, each under a ticket, so removing the newest brings
 * the one before it back into use. The text helpers separate errors worded for the user from those
 * that carry only standard text.
 */
#include "common/ActionFailures.h"

#include "platform/com/ComError.h"

#include <QtCore/QList>
#include <QtCore/QLoggingCategory>

using namespace Qt::StringLiterals;

namespace common::ActionFailures {

namespace {

Q_LOGGING_CATEGORY(lcActionFailures, "wxn8.common.failures")

struct Installed
{
    qint64 ticket;
    Teller teller;
};

// A static inside the function is built on first use, so a teller can be installed even during
// static initialisation.
QList<Installed>& installed()
{
    static QList<Installed> tellers;
    return tellers;
}

} // namespace

// Any exception that is not a ComError counts as internal, even if its what() text reads well.
bool isInternal(const std::exception& error)
{
    const auto* com = dynamic_cast<const com::ComError*>(&error);
    if (!com)
        return true;
    return com->description().isEmpty() || com->description() == com::ComError::standardText(com->number());
}

QString textOf(const std::exception& error)
{
    if (const auto* com = dynamic_cast<const com::ComError*>(&error))
        return com->description().isEmpty() ? com::ComError::standardText(com->number()) : com->description();
    return QString::fromLocal8Bit(error.what());
}

// Number 5, source "Plan" and text "Bad" give "error 5 (Plan): Bad".
QString detailsOf(const std::exception& error)
{
    if (const auto* com = dynamic_cast<const com::ComError*>(&error))
        return u"error "_s + QString::number(com->number()) + u" ("_s + com->source() + u"): "_s + textOf(error);
    return textOf(error);
}

// Tickets start at 1 and are not reused, so an outdated ticket or 0 removes nothing.
qint64 install(Teller teller)
{
    static qint64 issued = 0;
    installed().append({++issued, std::move(teller)});
    return issued;
}

void remove(qint64 ticket)
{
    installed().removeIf([ticket](const Installed& entry) { return entry.ticket == ticket; });
}

void tell(QWidget* parent, const QString& routine, const std::exception& error)
{
    if (!installed().isEmpty()) {
        // A copy: the teller may run an event loop in which another is installed or removed.
        const Teller teller = installed().last().teller;
        teller(parent, routine, error);
        return;
    }
    qCWarning(lcActionFailures).noquote() << routine << "failed:" << detailsOf(error);
}

} // namespace common::ActionFailures
