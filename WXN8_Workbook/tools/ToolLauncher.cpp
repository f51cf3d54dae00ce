/*
 * Opens the forecaster and the cash pilot for the table editor and carries their results back into
 * the workbook. Each public call builds a dialog, fills its tool and shows it modally through
 * ToolHooks. While it is open, its buttons arrive in forecasterButton or cashPilotButton, which
 * find the dialog through a member pointer set just before showing. The same members hold what the
 * handlers need, such as the first month column or the saved inputs, so one launcher can run only
 * one tool of a kind at a time.
 */
#include "WXN8_Workbook/tools/ToolLauncher.h"

#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/editor/CellEntryRule.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/tools/CashPilot.h"
#include "WXN8_Workbook/tools/Forecaster.h"
#include "WXN8_Workbook/tools/ForecasterScale.h"
#include "WXN8_Workbook/tools/ToolHooks.h"
#include "WXN8_Workbook/tools/frmCashPilot.h"
#include "WXN8_Workbook/tools/frmForecaster.h"

#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/xml/XmlNode.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_Workbook {

namespace {

// Runs one step and swallows its standard exceptions, so that a failing step does not stop those
// after it. Whatever the step had already assigned stays, which is why callers give their
// variables usable defaults first.
template <typename Step> void toolLauncherStep(Step&& run)
{
    try {
        run();
    } catch (const std::exception&) {
    }
}

} // namespace

ToolLauncher::ToolLauncher(Spreadsheet& editor) : m_editor(editor) {}

ToolLauncher::~ToolLauncher() = default;

void ToolLauncher::prepareForecaster(frmForecaster& dialog)
{
    Forecaster* tool = dialog.Forecaster1();
    tool->setCurrencySymbol(m_editor.m_currencySymbol);
    // Without a master, or when the range cannot be read, the tool keeps the start month it
    // already has.
    toolLauncherStep([&] {
        if (m_editor.m_master)
            tool->setStartMonth(com::CInt(m_editor.m_master->GetRangeValues(u"PS_StartingMonth"_s, 1, 1, true)));
    });
}

// Works in three stages: select the twelve month cells of the current row, read their values and
// the way they are displayed, then show the dialog. Writing back is left to forecasterButton,
// which relies on the active row and on m_firstColumn as they are set here.
void ToolLauncher::ShowForecasterForRow()
{
    platform::sheet::View& view = *m_editor.m_gridView;
    toolLauncherStep([&] {
        const auto& table = m_editor.m_currentTable;
        if (!table)
            return;
        const int row = view.SelStartRow();
        int first = 0;
        if (table->PAVNumber == tbplanned)
            first = 3;
        else if (table->PAVNumber == tbPlannedYear2)
            first = 17;
        else if (table->PAVNumber == tbActual)
            first = table->PAVFirstMonthColumn;
        // Selects twelve columns, for example 3 to 14 or 17 to 28. For other tables first stays 0
        // and the user's own selection is used as it is.
        if (first > 0) {
            view.SetSelection(row, first, row, first + 11);
            view.setActiveRow(row);
            view.setActiveCol(first);
        }
    });
    // Must come after the selection above, because it is the selected month cells that have to be
    // editable. A true result means that they are protected.
    if (m_editor.CheckProtectedCells(false)) {
        m_editor.showMessage(u"forecaster_selectrow"_s,
                             u"Forecaster Information"_s,
                             u"To run Forecaster you need to select a cell or row that is editable."_s,
                             EditorMessage::Icon::Information);
        return;
    }
    toolLauncherStep([&] { view.book().setModified(true); });

    bool percent = false;
    bool decimal = false;
    bool currency = false;
    com::VariantArray months;
    toolLauncherStep([&] {
        const int first = view.SelStartCol();
        const int count = view.SelEndCol() - first + 1;
        const int row = view.ActiveRow();
        m_firstColumn = first;
        // The array counts from 1, so element i belongs to column first + i - 1. forecasterButton
        // uses the same mapping to write back.
        months = com::VariantArray({{1, count}});
        for (int i = 1; i <= count; ++i) {
            const int col = first + i - 1;
            const QString shown = view.FormattedTextRC(row, col);
            // The first month alone decides between per cent and decimals. Per cent wins: a cell
            // shown as 12.5% through a hundredths format sets percent and leaves decimal false.
            if (i == 1) {
                // Hundredths show as per cent; a figure in per cent that shows its sign as text is the figure.
                const CellEntryRule::PerCent shownPerCent =
                    CellEntryRule::perCentShownBy(view.book().format(view.CurrentSheet(), row, col).numberFormat);
                if (shownPerCent == CellEntryRule::PerCent::Hundredths)
                    percent = true;
                else if (shown.contains(u'.'))
                    decimal = true;
            }
            // Unlike the per cent test, this looks at each month, so one cell with a currency sign
            // is enough.
            if (shown.contains(m_editor.m_currencySymbol) || shown.contains(u'$'))
                currency = true;
            months.at(i) = view.NumberRC(row, col);
        }
    });

    auto dialog = std::make_unique<frmForecaster>(m_editor.window());
    toolLauncherStep([&] {
        if (m_editor.m_typeResources.contains(u"frmForecaster"_s))
            dialog->DeserializeResources(m_editor.m_typeResources.item(u"frmForecaster"_s));
    });
    m_formForecaster = dialog.get();
    // The dialog is the context object, so the connection ends with it. The lambda uses the
    // launcher, which stays alive because the modal call returns before the dialog is destroyed.
    QObject::connect(dialog.get(),
                     &frmForecaster::ButtonClicked,
                     dialog.get(),
                     [this](const QString& tag, bool& cancel) { forecasterButton(tag, cancel); });
    prepareForecaster(*dialog);
    Forecaster* tool = dialog->Forecaster1();
    tool->setShowDecimal(decimal);
    tool->setShowPercent(percent);
    tool->setShowCurrency(currency);
    tool->setInitArray(QVariant::fromValue(months));
    ToolHooks::show(*dialog);
    m_formForecaster = nullptr;
}

// Returns m_forecasterData, which starts as the caller's data and is overwritten by
// forecasterButton on OK. Cancel therefore needs no code of its own: the input simply comes back.
QVariant ToolLauncher::ShowForecasterForData(const QVariant& data, bool forceCurrency)
{
    auto dialog = std::make_unique<frmForecaster>(m_editor.window());
    m_formForecaster = dialog.get();
    QObject::connect(dialog.get(),
                     &frmForecaster::ButtonClicked,
                     dialog.get(),
                     [this](const QString& tag, bool& cancel) { forecasterButton(tag, cancel); });
    prepareForecaster(*dialog);
    m_forecasterData = data;
    // An XML element is turned into text only for the currency search; the tool itself receives
    // the element. Other input reaches the tool as text.
    const bool isNode = data.typeId() == qMetaTypeId<XmlNode>();
    const QString text = isNode ? data.value<XmlNode>().xml() : com::CStr(data);
    Forecaster* tool = dialog->Forecaster1();
    tool->setShowCurrency(forceCurrency || DataHasCurrency(m_editor.m_currencySymbol, text));
    tool->setDataXML(isNode ? data : QVariant(text));
    ToolHooks::show(*dialog);
    m_formForecaster = nullptr;
    // Copied out before clearing, so that the launcher does not hold on to the data after the
    // call.
    QVariant result = m_forecasterData;
    m_forecasterData.clear();
    return result;
}

// Looks at the root's direct children only and stops at the first match. Text that cannot be read
// as XML counts as having no currency, since the exception ends in false.
bool ToolLauncher::DataHasCurrency(const QString& symbol, const QString& xmlText)
{
    try {
        const XmlNode root = WorkbookHelper::GetXMLElement(xmlText, QString());
        if (root.isNull())
            return false;
        for (XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.text().contains(symbol, Qt::CaseInsensitive))
                return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

// Runs inside the dialog's signal, while the tool still holds its months. The editor hears of the
// button first and can veto the write-back by setting cancel; tags other than ok end here.
void ToolLauncher::forecasterButton(const QString& tag, bool& cancel)
{
    emit m_editor.ButtonClicked(tag, cancel);
    if (cancel || tag != u"ok"_s || !m_formForecaster)
        return;
    Forecaster* tool = m_formForecaster->Forecaster1();
    // A tool without automatic update has no row to write to, so its XML is kept for
    // ShowForecasterForData to return.
    if (!tool->UseAutoUpdate()) {
        m_forecasterData = tool->DataXML();
        return;
    }
    toolLauncherStep([&] {
        platform::sheet::View& view = *m_editor.m_gridView;
        const auto months = tool->InitArray().value<com::VariantArray>();
        const int row = view.ActiveRow();
        m_editor.writeCells([&] {
            for (qint32 i = 1; i <= months.ubound(); ++i) {
                // A month whose text has no leading number is written as 0.
                const double value = ForecasterScale::LeadingNumber(com::CStr(months.at(i)));
                // Each cell is a step of its own, so one that refuses the value does not keep the
                // other months from being written. With m_firstColumn 3, month 12 goes to column
                // 14.
                toolLauncherStep([&] { view.setNumberRC(row, m_firstColumn + i - 1, value); });
            }
        });
        view.book().recalc();
        m_editor.m_grid->Repaint();
    });
}

// Buttons are connected here, but cashPilotButton ignores them, apart from passing Help on, until
// the caller has set m_formCashPilot.
std::unique_ptr<frmCashPilot> ToolLauncher::loadCashPilot()
{
    auto dialog = std::make_unique<frmCashPilot>(m_editor.window());
    toolLauncherStep([&] {
        if (m_editor.m_typeResources.contains(u"frmCashPilot"_s))
            dialog->DeserializeResources(m_editor.m_typeResources.item(u"frmCashPilot"_s));
    });
    QObject::connect(dialog.get(),
                     &frmCashPilot::ButtonClicked,
                     dialog.get(),
                     [this](const QString& tag, bool& cancel) { cashPilotButton(tag, cancel); });
    dialog->CashPilot1()->setCurrencySymbol(m_editor.m_currencySymbol);
    return dialog;
}

void ToolLauncher::ShowCashPilot(const QVariant& value)
{
    BookviewMaster* master = m_editor.m_master;
    if (!master)
        return;
    platform::sheet::View& book = *master->BookView();
    bool newMode = false;
    toolLauncherStep([&] {
        // Selecting the name doubles as the test for the new mode: if it throws, the next line is
        // skipped and newMode stays false.
        book.setSelection(u"cp_collectiondays_variable1"_s);
        newMode = true;
    });
    if (!newMode) {
        ShowCashPilotOldMode(value);
        return;
    }
    // Read after the selection above, which has moved the view to the pilot's sheet. Lower case
    // here and in the loop below makes the comparison ignore letter case.
    const QString sheet = book.SheetName(book.CurrentSheet()).toLower();
    toolLauncherStep([&] {
        auto dialog = loadCashPilot();
        // If a later line throws, the reset to null below is skipped, but the QPointer empties
        // itself when the dialog is destroyed.
        m_formCashPilot = dialog.get();
        int year = 1;
        // Year 2 needs both a value from the caller and a year 2 table as the current one;
        // otherwise the pilot opens for year 1.
        if (value.isValid() && !com::isMissing(value) && m_editor.m_currentTable &&
            m_editor.m_currentTable->PAVNumber == tbPlannedYear2)
            year = 2;
        dialog->CashPilot1()->Init3(master, year);
        ToolHooks::show(*dialog);
        m_formCashPilot = nullptr;
    });
    // Tables on the pilot's sheet are set up again when next shown.
    for (const auto& definition : std::as_const(m_editor.m_definitions)) {
        if (definition && definition->Worksheet.toLower() == sheet)
            definition->IsDisplayInitialized = false;
    }
    toolLauncherStep([&] { m_editor.m_grid->Repaint(); });
}

// Remembers the three input values before the pilot can change them, so that cashPilotButton can
// write them back on Cancel.
void ToolLauncher::ShowCashPilotOldMode(const QVariant& value)
{
    BookviewMaster* master = m_editor.m_master;
    std::unique_ptr<frmCashPilot> dialog;
    toolLauncherStep([&] { dialog = loadCashPilot(); });
    if (!dialog)
        return;
    const bool given = value.isValid() && !com::isMissing(value);
    QVariantList names;
    if (given)
        names = value.typeId() == qMetaTypeId<com::VariantArray>() ? value.value<com::VariantArray>().elements()
                                                                   : value.toList();
    else
        names = {u"tool_cash_pilot"_s,
                 u"chart_cash_pilot"_s,
                 u"cp_CollectionDays"_s,
                 u"cp_PaymentDays"_s,
                 u"cp_InventoryTurns"_s};
    m_cashPilotNames.clear();
    for (const QVariant& name : std::as_const(names))
        m_cashPilotNames << com::CStr(name);
    // Two blanks stand in for the table and chart names, so that saved values and names share the
    // indexes 2 to 4.
    m_cashPilotSaved = {QString(), QString()};
    for (int i = 2; i <= 4; ++i) {
        QVariant saved;
        // A range that cannot be read, or a name missing from a short list, still adds an entry,
        // which keeps the indexes aligned.
        toolLauncherStep([&] { saved = master->GetRangeValues(m_cashPilotNames.value(i), 1, 1, true); });
        m_cashPilotSaved << saved;
    }
    toolLauncherStep([&] {
        m_formCashPilot = dialog.get();
        if (given)
            dialog->CashPilot1()->Init2(master->BookView(), value);
        else
            dialog->CashPilot1()->Init(master->BookView(), u"tool_cash_pilot"_s, u"chart_cash_pilot"_s);
        ToolHooks::show(*dialog);
        m_formCashPilot = nullptr;
    });
    // Each table has a view of its own here, whose usable area the pilot never changes: nothing to give back.
    toolLauncherStep([&] { m_editor.m_grid->Repaint(); });
}

// Only old mode needs work here. In new mode the editor is told of Help alone, and the dialog
// takes its changes back by itself.
void ToolLauncher::cashPilotButton(const QString& tag, bool& cancel)
{
    if (tag.toLower() == u"help_cashpilot"_s) {
        // A separate flag, so that the editor's answer to this signal does not reach the dialog.
        bool own = false;
        emit m_editor.ButtonClicked(tag, own);
    }
    if (!m_formCashPilot || !m_formCashPilot->CashPilot1()->IsOldMode())
        return;
    emit m_editor.ButtonClicked(tag, cancel);
    if (tag != u"cancel"_s || cancel)
        return;
    platform::sheet::View& book = *m_editor.m_master->BookView();
    for (int i = 2; i < m_cashPilotSaved.size(); ++i) {
        const QString saved = com::CStr(m_cashPilotSaved[i]);
        const QString name = m_cashPilotNames.value(i).trimmed();
        // An input without a saved value or a name is left as the pilot set it.
        if (saved.isEmpty() || name.isEmpty())
            continue;
        // Selecting the name gives the row and column of the input cell. Each input is restored
        // separately, and the book is recalculated once after the last.
        toolLauncherStep([&] {
            book.setSelection(name);
            book.setNumberRC(book.SelStartRow(), book.SelStartCol(), ForecasterScale::LeadingNumber(saved));
        });
    }
    toolLauncherStep([&] { book.book().recalc(); });
}

} // namespace WXN8_Workbook
