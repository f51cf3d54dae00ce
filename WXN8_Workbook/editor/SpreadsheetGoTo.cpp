#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/editor/frmFormulaBackstep.h"
#include "WXN8_Workbook/editor/frmInsertFunction.h"

#include "platform/sheet/Book.h"
#include "platform/sheet/Functions.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"

#include <optional>
#include <utility>

// Go to a range (on whichever table shows it), the formula back-step and inserting a function.
using namespace Qt::StringLiterals;
using platform::sheet::Area;
using platform::sheet::View;

namespace WXN8_Workbook {

namespace {

template <typename Step> void spreadsheetGoToStep(Step&& run)
{
    try {
        run();
    } catch (const std::exception&) {
    }
}

} // namespace

bool Spreadsheet::GoToRange(const QString& reference)
{
    const QString startID = CurrentID();
    QString startSelection;
    spreadsheetGoToStep([&] { startSelection = m_gridView->Selection(); });
    QString target = reference;
    if (!target.isEmpty()) {
        spreadsheetGoToStep([&] { m_gridView->setSelection(target); });
    } else if (m_useBuilder) {
        spreadsheetGoToStep([&] { BuilderGoTo(QString()); });
        return true;
    } else {
        bool chosen = false;
        spreadsheetGoToStep([&] { chosen = m_grid->GotoDlg(); });
        if (!chosen)
            return true;
        spreadsheetGoToStep([&] { target = m_gridView->Selection(); });
    }
    if (target == startSelection) {
        m_grid->setFocus(Qt::OtherFocusReason);
        return true;
    }
    Area area;
    QString sheetName;
    spreadsheetGoToStep([&] {
        area = m_gridView->selectionArea(0);
        sheetName = m_gridView->SheetName(m_gridView->CurrentSheet());
    });
    TableDefPtr shownBy;
    const QList<TableDefPtr> definitions(m_definitions.begin(), m_definitions.end());
    for (const TableDefPtr& definition : definitions) {
        if (definition->Worksheet.compare(sheetName, Qt::CaseInsensitive) != 0)
            continue;
        if (definition == m_currentTable && m_grid->isRangeShown(area)) {
            shownBy = definition;
            break;
        }
        TableDefPtr candidate = definition;
        // On the second-year tab the second-year member of a family shows the range.
        if (m_currentTable && m_currentTable->PAVNumber == tbPlannedYear2) {
            QString yearTwo = candidate->ID();
            if (yearTwo.size() > 1)
                yearTwo[1] = u'4';
            if (m_definitions.contains(yearTwo))
                candidate = m_definitions.item(yearTwo);
        }
        emit SelectedItemChange(candidate->ID());
        Display(candidate->ID());
        spreadsheetGoToStep([&] {
            m_gridView->SetSelection(area.row1, area.col1, area.row2, area.col2);
            m_grid->ShowActiveCell();
        });
        if (m_grid->isRangeShown(area)) {
            shownBy = candidate;
            break;
        }
    }
    if (!shownBy) {
        if (CurrentID() != startID ||
            (m_currentTable && m_currentTable->Worksheet.compare(sheetName, Qt::CaseInsensitive)))
            Display(startID);
        spreadsheetGoToStep([&] { m_gridView->setSelection(startSelection); });
        // Fixed texts: they are not looked up.
        EditorMessage message;
        message.title = u"Can't GoTo selected range"_s;
        message.prompt = u"Sorry, this range is hidden and can't be displayed."_s;
        message.owner = m_ownerForm ? m_ownerForm.data() : window();
        EditorHooks::show(message);
        return false;
    }
    spreadsheetGoToStep([&] {
        m_gridView->setSelection(target);
        Area selected = m_gridView->selectionArea(0);
        if (selected.col2 > m_gridView->MaxCol() || selected.row2 > m_gridView->MaxRow())
            m_gridView->SetSelection(selected.row1,
                                     selected.col1,
                                     qMin(selected.row2, m_gridView->MaxRow()),
                                     qMin(selected.col2, m_gridView->MaxCol()));
    });
    spreadsheetGoToStep([&] {
        m_gridView->setFixedRows(shownBy->FixedRows);
        m_gridView->setFixedCols(1);
    });
    m_grid->setFocus(Qt::OtherFocusReason);
    spreadsheetGoToStep([&] { m_grid->ShowActiveCell(); });
    m_grid->Repaint();
    return true;
}

void Spreadsheet::ShowFormulaBackstep()
{
    // The dialog tests names on a view of its own, so the grid's selection stays where it is.
    View names(m_gridView->sharedBook());
    frmFormulaBackstep dialog(m_ownerForm ? m_ownerForm.data() : this);
    spreadsheetGoToStep([&] {
        if (m_typeResources.contains(u"frmFormulaBackstep"_s))
            dialog.DeserializeResources(m_typeResources.item(u"frmFormulaBackstep"_s));
    });
    connect(&dialog, &frmFormulaBackstep::ButtonClick, this, [&](const QString& id, bool& cancel) {
        if (id.toLower() == u"goto"_s)
            cancel = !GoToRange(dialog.SelectedRange());
    });
    spreadsheetGoToStep([&] {
        names.setCurrentSheet(m_gridView->CurrentSheet());
        dialog.Init(m_gridView->FormulaRC(m_gridView->SelStartRow(), m_gridView->SelStartCol()), names);
    });
    dialog.exec();
}

void Spreadsheet::InsertFunction()
{
    m_gridView->book().setModified(true);
    // The dialog takes the focus, which would end an edit in progress: the edit is put aside while the dialog is
    // open and taken up again after it, its text and caret as they were.
    std::optional<std::pair<QString, int>> editing;
    if (m_grid->isEditing()) {
        editing.emplace(m_grid->editorText(), m_grid->editorCursor());
        m_grid->CancelEdit();
    }
    QString tag;
    QString name;
    {
        frmInsertFunction dialog(m_ownerForm ? m_ownerForm.data() : this);
        connect(&dialog, &frmInsertFunction::ButtonClicked, this, [&](const QString& clicked, bool&) {
            tag = clicked;
            if (clicked == u"ok"_s)
                name = dialog.FunctionName;
        });
        dialog.exec();
    }
    const bool chosen = tag == u"ok"_s && !name.isEmpty();
    if (!chosen && !editing)
        return;
    // The call goes straight into the cell editor, the caret between its parentheses for the arguments; the
    // user's clipboard keeps what it held. Inside a formula it goes in at the caret; over a value it starts one.
    const QString call = name + u"()"_s;
    const int caretBack = platform::sheet::takesArguments(platform::sheet::functionId(name)) ? 1 : 0;
    spreadsheetGoToStep([&] {
        if (!m_grid->StartEdit(true, true, true))
            return;
        if (editing)
            m_grid->setEditorText(editing->first, editing->second);
        if (!chosen)
            return;
        if (!m_grid->editorText().startsWith(u'='))
            m_grid->setEditorText(u"="_s);
        m_grid->pasteIntoEditor(call, caretBack);
    });
}

} // namespace WXN8_Workbook
