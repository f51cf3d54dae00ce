// What the user is told of the plan's workbook file: why it cannot be read, what a save leaves out of it, and a
// circular reference its formulas do not settle.
#include "WXN8_Document/Document.h"

#include "WXN8_Document/DocumentHelpers.h"
#include "WXN8_Document/DocumentTexts.h"
#include "WXN8_Document/WorkbookWrapper.h"

#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>

using namespace Qt::StringLiterals;
using platform::sheet::io::FileError;

namespace WXN8_Document {

using namespace detail;

namespace {

// The most cells a loss message names one by one; cellList only counts those past this limit, so a
// workbook with thousands of them still gives a message of readable length.
constexpr qsizetype kListedCells = 20;

// Groups the digits in the US English way whatever the user's locale, so 12345 becomes "12,345",
// in the style of the "65,536" written into the English text.
QString countText(qint64 count)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(count);
}

/** The first cells of the list, then how many more there are. */
QString cellList(const QStringList& cells)
{
    // A list of 20 cells or fewer is taken whole, since mid() stops at its end. With 23 cells the
    // text names the first 20 and then adds " and 3 more".
    QString text = cells.mid(0, kListedCells).join(u", "_s);
    if (cells.size() > kListedCells)
        text += DocumentTexts::text(u"workbookloss_more"_s,
                                    u" and #count# more"_s,
                                    {{u"#count#"_s, countText(cells.size() - kListedCells)}});
    return text;
}

} // namespace

// Chooses the prompt by what stopped the workbook from loading and returns what continueWithSeed
// gives back. The last prompt serves as the general case.
bool Document::continueWithoutUnreadableWorkbook()
{
    const WXN8_Workbook::BookviewMaster* master = m_workbook ? m_workbook->BookViewMaster() : nullptr;
    // Stays empty when there is no workbook or no master. An empty optional equals neither kind
    // tested below, so that case ends at the general prompt for a workbook that cannot be read.
    const auto failure = master ? master->loadFailure() : std::nullopt;
    const QString kept = keptWorkbookName(m_workbookSource);
    if (failure == FileError::Kind::Protected)
        return continueWithSeed(u"prompt_protectedworkbook"_s,
                                u"prompt_documentprotectedworkbook"_s,
                                u"The workbook #filename# of this plan is protected with a password, and this "
                                u"program cannot read it. Open the plan with the starting workbook?"_s,
                                kept);
    if (failure == FileError::Kind::TooLarge)
        return continueWithSeed(u"prompt_workbooktoolarge"_s,
                                u"prompt_documentworkbooktoolarge"_s,
                                u"The workbook #filename# of this plan is too large for this program to read. Open "
                                u"the plan with the starting workbook?"_s,
                                kept);
    return continueWithSeed(u"prompt_damagedworkbook"_s,
                            u"prompt_documentdamagedworkbook"_s,
                            u"The workbook #filename# of this plan cannot be read. Open the plan with the starting "
                            u"workbook?"_s,
                            kept);
}

// True lets the save go on. The user is asked only when loading left something out, and an
// acceptance is remembered in m_workbookLossesAccepted, so later saves do not ask again.
bool Document::confirmWorkbookLosses()
{
    const WXN8_Workbook::BookviewMaster* master = m_workbook ? m_workbook->BookViewMaster() : nullptr;
    // The master is tested before its losses are read, because the last condition would otherwise
    // follow a null pointer.
    if (m_workbookLossesAccepted || !master || master->loadLosses().isEmpty())
        return true;
    const auto& losses = master->loadLosses();
    QStringList lines;
    // A kind of loss adds its paragraph only when it occurred, so the list never speaks of 0 cells
    // or of formulas that were all kept.
    if (losses.cellsLeftOut > 0)
        lines << DocumentTexts::text(u"workbookloss_cells"_s,
                                     u"#count# cells beyond row 65,536 or column 256, on these sheets: #sheets#."_s,
                                     {{u"#count#"_s, countText(losses.cellsLeftOut)},
                                      {u"#sheets#"_s, losses.cutSheets.join(u", "_s)}});
    if (!losses.formulasAsValues.isEmpty())
        lines << DocumentTexts::text(u"workbookloss_formulas"_s,
                                     u"The formulas of #cells#, which link to other workbooks or programs or which "
                                     u"this program cannot read: these cells keep their last values."_s,
                                     {{u"#cells#"_s, cellList(losses.formulasAsValues)}});
    // The blank lines at both ends are needed because the texts below set #list# directly between
    // a colon and the closing question.
    const QString list = u"\r\n\r\n"_s + lines.join(u"\r\n\r\n"_s) + u"\r\n\r\n"_s;
    // The workbook a word-processor plan opened with is named by the document that holds it.
    const MessageAnswer answer =
        m_workbookInDocument.isEmpty()
            ? show(u"prompt_workbooklosses"_s,
                   u"The workbook #filename# holds what this program cannot keep:#list#Save the plan without it?"_s,
                   MessageRequest::Icon::Question,
                   MessageRequest::Buttons::OkCancel,
                   {{u"#filename#"_s, m_workbookSource}, {u"#list#"_s, list}})
            : show(u"prompt_documentworkbooklosses"_s,
                   u"The workbook that #filename# holds has what this program cannot keep:#list#Save the plan "
                   u"without it?"_s,
                   MessageRequest::Icon::Question,
                   MessageRequest::Buttons::OkCancel,
                   {{u"#filename#"_s, m_workbookInDocument}, {u"#list#"_s, list}});
    // Any answer other than Ok counts as a refusal. The flag then stays false, and the next save
    // puts the question again.
    m_workbookLossesAccepted = answer == MessageAnswer::Ok;
    return m_workbookLossesAccepted;
}

// Tells the user of one cell on a circular reference, and says nothing when the document is silent
// or the master names no cell.
void Document::reportCircularReference()
{
    if (m_silent)
        return;
    WXN8_Workbook::BookviewMaster* master = m_workbook ? m_workbook->BookViewMaster() : nullptr;
    QString cell;
    // An error raised while the master is asked leaves the cell empty, which ends the method below
    // without a message.
    ignoringErrors([&] { cell = master ? master->circularReference() : QString(); });
    if (cell.isEmpty())
        return;
    show(u"prompt_circularreference"_s,
         u"The plan's workbook holds a circular reference at #cell#: its cells show 0."_s,
         MessageRequest::Icon::Information,
         MessageRequest::Buttons::Ok,
         {{u"#cell#"_s, cell}});
}

} // namespace WXN8_Document
