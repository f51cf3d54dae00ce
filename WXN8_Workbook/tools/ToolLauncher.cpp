#include "WXN8_Workbook/tools/ToolLauncher.h"

#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/tools/Forecaster.h"
#include "WXN8_Workbook/tools/ForecasterScale.h"
#include "WXN8_Workbook/tools/ToolHooks.h"
#include "WXN8_Workbook/tools/frmForecaster.h"

#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/xml/XmlNode.h"

#include <memory>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_Workbook {

namespace {

template <typename Step> void step(Step&& run)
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
    step([&] {
        if (m_editor.m_master)
            tool->setStartMonth(com::CInt(m_editor.m_master->GetRangeValues(u"PS_StartingMonth"_s, 1, 1, true)));
    });
}

void ToolLauncher::ShowForecasterForRow()
{
    platform::sheet::View& view = *m_editor.m_gridView;
    step([&] {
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
        if (first > 0) {
            view.SetSelection(row, first, row, first + 11);
            view.setActiveRow(row);
            view.setActiveCol(first);
        }
    });
    if (m_editor.CheckProtectedCells(false)) {
        m_editor.showMessage(u"forecaster_selectrow"_s,
                             u"Forecaster Information"_s,
                             u"To run Forecaster you need to select a cell or row that is editable."_s,
                             EditorMessage::Icon::Information);
        return;
    }
    step([&] { view.book().setModified(true); });

    bool percent = false;
    bool decimal = false;
    bool currency = false;
    com::VariantArray months;
    step([&] {
        const int first = view.SelStartCol();
        const int count = view.SelEndCol() - first + 1;
        const int row = view.ActiveRow();
        m_firstColumn = first;
        months = com::VariantArray({{1, count}});
        for (int i = 1; i <= count; ++i) {
            const int col = first + i - 1;
            const QString shown = view.FormattedTextRC(row, col);
            if (i == 1) {
                if (shown.contains(u'%'))
                    percent = true;
                else if (shown.contains(u'.'))
                    decimal = true;
            }
            if (shown.contains(m_editor.m_currencySymbol) || shown.contains(u'$'))
                currency = true;
            months.at(i) = view.NumberRC(row, col);
        }
    });

    auto dialog = std::make_unique<frmForecaster>(m_editor.window());
    step([&] {
        if (m_editor.m_typeResources.contains(u"frmForecaster"_s))
            dialog->DeserializeResources(m_editor.m_typeResources.item(u"frmForecaster"_s));
    });
    m_formForecaster = dialog.get();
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
    const bool isNode = data.typeId() == qMetaTypeId<XmlNode>();
    const QString text = isNode ? data.value<XmlNode>().xml() : com::CStr(data);
    Forecaster* tool = dialog->Forecaster1();
    tool->setShowCurrency(forceCurrency || DataHasCurrency(m_editor.m_currencySymbol, text));
    tool->setDataXML(isNode ? data : QVariant(text));
    ToolHooks::show(*dialog);
    m_formForecaster = nullptr;
    QVariant result = m_forecasterData;
    m_forecasterData.clear();
    return result;
}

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

void ToolLauncher::forecasterButton(const QString& tag, bool& cancel)
{
    emit m_editor.ButtonClicked(tag, cancel);
    if (cancel || tag != u"ok"_s || !m_formForecaster)
        return;
    Forecaster* tool = m_formForecaster->Forecaster1();
    if (!tool->UseAutoUpdate()) {
        m_forecasterData = tool->DataXML();
        return;
    }
    step([&] {
        platform::sheet::View& view = *m_editor.m_gridView;
        const auto months = tool->InitArray().value<com::VariantArray>();
        const int row = view.ActiveRow();
        for (qint32 i = 1; i <= months.ubound(); ++i) {
            const double value = ForecasterScale::LeadingNumber(com::CStr(months.at(i)));
            step([&] { view.setNumberRC(row, m_firstColumn + i - 1, value); });
        }
        view.book().recalc();
        m_editor.m_grid->Repaint();
    });
}

} // namespace WXN8_Workbook
