#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace Wxn8_SettingRZK {

/** One step of the setup wizard: the child of "SectionTitles" that titles it, its page, and whether it opens one. */
struct StepEntry
{
    QString section;
    QString id;
    bool opens;
};

/**
 * The setup wizard's steps in order, grouped in seven sections. Besides the pages every edition sees, the
 * financial section holds the VAT page and the further questions of the financial tables (accrual basis,
 * receivables, inventory, expense categories, personnel, other income) with the pages of the workbook figures and
 * category labels that follow a Yes; like the other question pages they are offered only to plans whose template
 * makes their question ready.
 */
const QList<StepEntry>& stepSequence();

/** Every page the wizard's body carries, steps first, then the pages no sequence shows. */
const QStringList& bodyPages();

/** A page offered while its question is ready and answered Yes: the figures or names the answer asks for. */
struct FollowingPage
{
    QString setting;
    QString page;
    /** Asked after any answer, not only after a Yes. */
    bool afterAnyAnswer = false;
};

/** The pages that follow a Yes (or any answer), in the order of the steps. */
const QList<FollowingPage>& followingPages();

/** The question setting a page answers ("ProductsServices" for stepSetServices1); empty for other pages. */
QString questionOf(const QString& page);

/** The pages whose answer Next writes (the step validation's dispatch). */
bool isSettingPage(const QString& id);

} // namespace Wxn8_SettingRZK
