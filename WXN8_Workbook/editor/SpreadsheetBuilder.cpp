// Builder mode's commands: the display ranges, print and appendix columns and database ranges of a table

#include "common/IgnoringErrors.h"
// definition, chart ranges, defined names, and table templates defined, applied and edited.
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/definitions/TableDefinitions.h"
#include "WXN8_Workbook/definitions/TableTemplates.h"
#include "WXN8_Workbook/dialogs/frmDefineRange.h"
#include "WXN8_Workbook/dialogs/frmGoToRange.h"
#include "WXN8_Workbook/dialogs/frmSelectTemplate.h"
#include "WXN8_Workbook/dialogs/frmTableDefProps.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/com/Variant.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/xml/XmlDocument.h"

#include <QtWidgets/QTabBar>

#include <stdexcept>

using namespace Qt::StringLiterals;
using platform::sheet::View;

namespace WXN8_Workbook {

using common::ignoringErrors;

namespace {

/** Asks one of the four define questions; only OK goes on. */
bool confirmDefine(const QString& what, QWidget* owner)
{
    EditorMessage message;
    message.title = u"Define Range"_s;
    message.prompt = u"Do you want to define the '"_s + what + u"' for this table using the current selection?"_s;
    message.buttons = EditorMessage::Buttons::OkCancel;
    message.icon = EditorMessage::Icon::Question;
    message.owner = owner;
    return EditorHooks::show(message) == EditorAnswer::Ok;
}

} // namespace

// Throws when the master or its builder is absent, so callers can chain on the reference without a
// null check. RunBuilderCommand catches this for the commands it runs;
// ShowTableDefinitionProperties has no handler and lets it through to its caller.
Builder& Spreadsheet::builderOf() const
{
    if (!m_master || !m_master->builder())
        throw std::runtime_error("no builder");
    return *m_master->builder();
}

// Dispatches on the key while the grid is set to SelectOnly, then puts the former interaction
// back. Keys are compared exactly, case included. The table's ID is read once up front and stays
// empty without a current table, in which case builderTabSwitch displays nothing new.
void Spreadsheet::RunBuilderCommand(const QString& key)
{
    const auto interaction = m_grid->interaction();
    m_grid->setInteraction(platform::sheet::grid::GridWidget::Interaction::SelectOnly);
    QWidget* owner = m_ownerForm ? m_ownerForm.data() : window();
    try {
        const QString id = m_currentTable ? m_currentTable->ID() : QString();
        if (key == u"BuilderDisplayTableRange"_s) {
            ShowTableDisplayRanges(id);
        } else if (key == u"BuilderDisplayPrintCols"_s) {
            ShowTableColumns(id, m_currentTable->PrintCols);
        } else if (key == u"BuilderDisplayAppCols"_s) {
            ShowTableColumns(id, m_currentTable->AppCols);
        } else if (key == u"BuilderDisplayDBRanges"_s) {
            ShowTableDBRanges(id, m_currentTable->colDataRanges);
        } else if (key == u"BuilderSetRange"_s) {
            if (confirmDefine(u"Display Range"_s, owner))
                SetTableRanges(false);
        } else if (key == u"BuilderSetPrintCols"_s || key == u"BuilderSetAppCols"_s) {
            // Both column keys share this branch and differ only in the question asked; the key
            // goes along because SetTableColumns picks the field from it.
            const bool print = key == u"BuilderSetPrintCols"_s;
            if (confirmDefine(print ? u"Print Range"_s : u"Appendix Range"_s, owner))
                SetTableColumns(key);
        } else if (key == u"BuilderSetDBRanges"_s) {
            if (confirmDefine(u"DB Range"_s, owner))
                SetTableRanges(true);
        } else if (key == u"BuilderDefineRange"_s) {
            ShowDefineRange(QString());
        } else if (key == u"BuilderChartDefineRange"_s) {
            ShowDefineRange(u"chart_"_s);
        } else if (key == u"BuilderChartGoTo"_s) {
            GoToChartRange();
        } else if (key == u"ApplyTableTemplate"_s) {
            SelectAndApplyTableTemplate();
        } else if (key == u"BuilderTemplatesDefine"_s) {
            DefineTableTemplate();
        } else if (key == u"BuilderTemplatesEdit"_s) {
            EditTableTemplates();
        } else {
            // A key that matches no command is shown as the message text itself.
            EditorMessage message;
            message.prompt = key;
            message.owner = owner;
            EditorHooks::show(message);
        }
    } catch (const std::exception&) {
    }
    // Also reached after a std::exception, because the handler above ends it there; otherwise the
    // grid would stay in SelectOnly once a command had failed.
    m_grid->setInteraction(interaction);
}

// Leaves the first tab when a second one exists, then displays the table unless it is already the
// current one. An empty id changes the tab at most, which is how BuilderGoTo uses it.
void Spreadsheet::builderTabSwitch(const QString& id)
{
    if (m_tabs->currentIndex() == 0 && m_tabs->count() > 1)
        m_tabs->setCurrentIndex(1);
    if (!id.isEmpty() && id != CurrentID())
        Display(id);
}

// Selects all display ranges at once by joining their names with commas into one selection text.
// The current table is read after the switch, so the names come from whichever table is current
// once Display has run. Without a name list the selection stays as it was.
void Spreadsheet::ShowTableDisplayRanges(const QString& id)
{
    builderTabSwitch(id);
    if (!m_currentTable || !m_currentTable->RangeNames)
        return;
    QStringList names;
    for (const QString& name : *m_currentTable->RangeNames)
        names << name;
    m_gridView->setSelection(names.join(u","_s));
    m_grid->setFocus(Qt::OtherFocusReason);
}

// Resolves each name through the master book: selecting it there yields its corner cells, which
// are then selected in the grid's view. As a side effect the master book's selection ends up on
// the last name of the list.
void Spreadsheet::ShowTableDBRanges(const QString& id, const StringCollectionPtr& names)
{
    builderTabSwitch(id);
    if (!names || names->isEmpty())
        return;
    bool first = true;
    for (const QString& name : *names) {
        m_masterBook->setSelection(name);
        const int row1 = m_masterBook->SelStartRow();
        const int col1 = m_masterBook->SelStartCol();
        const int row2 = m_masterBook->SelEndRow();
        const int col2 = m_masterBook->SelEndCol();
        // The first range replaces the old selection and the later ones are added to it; adding
        // from the start would keep the user's previous cells selected too.
        if (first)
            m_gridView->SetSelection(row1, col1, row2, col2);
        else
            m_gridView->AddSelection(row1, col1, row2, col2);
        first = false;
    }
    m_grid->Repaint();
}

// Turns a column list into a selection of rows 1 to 256 in each listed column. The list is read
// through a local view on the same book, set to the grid's current sheet. If the numbers come back
// as placeholder, 2, 4, column 2 is selected first and column 4 added; a placeholder alone leaves
// the selection untouched.
void Spreadsheet::ShowTableColumns(const QString& id, const QString& columns)
{
    builderTabSwitch(id);
    View sheet(m_masterBook->sharedBook());
    sheet.setCurrentSheet(m_gridView->CurrentSheet());
    const QList<int> shown = WorkbookHelper::ColumnListNumbers(columns, sheet);
    // The list counts from 1: its first element is a placeholder.
    if (shown.size() < 2)
        return;
    for (qsizetype i = 1; i < shown.size(); ++i) {
        if (i == 1)
            m_gridView->SetSelection(1, shown[i], 256, shown[i]);
        else
            m_gridView->AddSelection(1, shown[i], 256, shown[i]);
    }
    m_grid->Repaint();
}

// Drops everything but letters and colons, so row numbers and dollar signs vanish:
// "$A$1:$B$20,$D$3" becomes "A:B,D".
QString Spreadsheet::ColumnListOfSelection() const
{
    // Each area keeps its column letters and colon; the areas stay apart as the items of a column list.
    QStringList items;
    for (const QString& area : m_gridView->Selection().split(u',', Qt::SkipEmptyParts)) {
        QString letters;
        for (const QChar c : area) {
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u':')
                letters += c;
        }
        items << letters;
    }
    return items.join(u","_s);
}

// Replaces the table's column list with the columns of the current selection and saves the table
// at once. Any key other than BuilderSetPrintCols writes the appendix columns.
void Spreadsheet::SetTableColumns(const QString& key)
{
    if (!m_currentTable)
        return;
    const QString columns = ColumnListOfSelection();
    if (key == u"BuilderSetPrintCols"_s)
        m_currentTable->PrintCols = columns;
    else
        m_currentTable->AppCols = columns;
    builderOf().tableDefinitions()->Save(m_currentTable);
}

// Replaces the table's defined names with new ones for the areas now selected: the old names are
// deleted from the book, the new ones defined and listed, and the table saved last so that it
// stores the finished list.
void Spreadsheet::SetTableRanges(bool database)
{
    if (!m_currentTable)
        return;
    TableDefItem& table = *m_currentTable;
    // A reference to the table's own pointer, so assigning a new collection below changes the
    // table and not just a local copy.
    StringCollectionPtr& list = database ? table.colDataRanges : table.RangeNames;
    if (!list)
        list = std::make_shared<StringCollection>();
    // Positions count from 1, and the loop runs backwards because removing an item shifts those
    // behind it.
    for (qsizetype n = list->count(); n >= 1; --n) {
        ignoringErrors([&] { m_masterBook->DeleteDefinedName(list->item(int(n))); });
        if (!database)
            ignoringErrors([&] { list->remove(int(n)); });
    }
    // The database list is swapped for a fresh collection instead of being emptied, so anything
    // still holding the old collection keeps its contents.
    if (database)
        list = std::make_shared<StringCollection>();
    const QString base = (database ? u"db_"_s : u"table_"_s) + table.ID();
    QString sheet;
    QString selection;
    ignoringErrors([&] {
        sheet = m_gridView->SheetName(m_gridView->CurrentSheet());
        selection = m_gridView->Selection();
    });
    const QStringList areas = selection.split(u',', Qt::SkipEmptyParts);
    for (qsizetype k = 0; k < areas.size(); ++k) {
        // A single area takes the base name, several get a counter from 1. For table ID 7 one
        // display area becomes table_7, while two become table_7_1 and table_7_2.
        const QString name = areas.size() == 1 ? base : base + u"_"_s + QString::number(k + 1);
        ignoringErrors([&] {
            m_masterBook->setDefinedName(name, u"'"_s + sheet + u"'!"_s + areas[k]);
            // Stands in the same step as the definition, so a name whose definition throws is not
            // listed.
            list->add(name);
        });
    }
    ignoringErrors([&] { builderOf().tableDefinitions()->Save(m_currentTable); });
}

// Lets the user add, change or delete defined names, starting from the current sheet and
// selection. Both handlers are connected before Init, so a request raised while the dialog is
// being filled already finds its answer.
void Spreadsheet::ShowDefineRange(const QString& prefix)
{
    frmDefineRange dialog(m_ownerForm ? m_ownerForm.data() : window());
    View* book = m_masterBook;
    connect(&dialog, &frmDefineRange::ButtonClicked, &dialog, [&dialog, book](const QString& tag, bool& cancel) {
        const QString lower = tag.toLower();
        ignoringErrors([&] {
            if (lower == u"add"_s || lower == u"ok"_s)
                book->setDefinedName(dialog.RangeName(), dialog.RefersTo());
            else if (lower == u"delete"_s)
                book->DeleteDefinedName(dialog.RangeName());
        });
        // Set for every button, whatever its tag.
        cancel = true;
    });
    // Finds out what a name refers to by selecting it in the master book and reading back sheet
    // and selection, so looking up a name moves that book's selection.
    connect(&dialog, &frmDefineRange::GetRefersTo, &dialog, [book](const QString& name, QString& refersTo) {
        ignoringErrors([&] {
            book->setSelection(name);
            refersTo = book->SheetName(book->CurrentSheet()) + u"!"_s + book->Selection();
        });
    });
    dialog.Init(
        m_masterBook, prefix, m_gridView->SheetName(m_gridView->CurrentSheet()) + u"!"_s + m_gridView->Selection());
    EditorHooks::exec(dialog);
}

void Spreadsheet::GoToChartRange()
{
    BuilderGoTo(u"chart_"_s);
}

// The reference is taken over only when the tag is exactly "ok"; any other way out leaves it
// empty, and then neither tab nor selection changes.
void Spreadsheet::BuilderGoTo(const QString& prefix)
{
    QString result;
    frmGoToRange dialog(m_ownerForm ? m_ownerForm.data() : window());
    dialog.Init(m_masterBook, prefix);
    connect(&dialog, &frmGoToRange::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
        if (tag == u"ok"_s)
            result = dialog.GoToReference();
    });
    EditorHooks::exec(dialog);
    if (result.isEmpty())
        return;
    builderTabSwitch(QString());
    m_gridView->setSelection(result);
    m_grid->ShowActiveCell();
}

// Makes a template from the current selection. The title typed into the dialog comes back through
// GoToReference, and an empty one ends the command before a template is added.
void Spreadsheet::DefineTableTemplate()
{
    QString title;
    frmGoToRange dialog(m_ownerForm ? m_ownerForm.data() : window());
    dialog.BuilderObject = &builderOf();
    dialog.Init(m_masterBook, u"newtemplate"_s);
    dialog.setGoToReference(QString());
    connect(&dialog, &frmGoToRange::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
        if (tag == u"ok_newtemplate"_s)
            title = dialog.GoToReference();
    });
    EditorHooks::exec(dialog);
    if (title.isEmpty())
        return;
    const auto templates = builderOf().tableTemplates();
    const auto item = templates->Add(WorkbookHelper::NewItemID());
    item->setTitle(title);
    // The master's command receives its range by name, so the selection gets a temporary one built
    // from the new item's ID: ID 12 gives temp_12. It is needed only until Execute has returned
    // the blocks.
    const QString name = u"temp_"_s + com::CStr(item->ID());
    m_masterBook->setDefinedName(
        name, u"'"_s + m_gridView->SheetName(m_gridView->CurrentSheet()) + u"'!"_s + m_gridView->Selection());
    item->setTableBlocks(m_master->Execute(u"DefineTemplateTableBlocks"_s, QVariantList{name}));
    ignoringErrors([&] { m_masterBook->DeleteDefinedName(name); });
    templates->Save(item);
}

// Connects no button handler: the dialog gets the builder and the "edittemplates" mode, and
// nothing is read back from it here.
void Spreadsheet::EditTableTemplates()
{
    frmGoToRange dialog(m_ownerForm ? m_ownerForm.data() : window());
    dialog.BuilderObject = &builderOf();
    dialog.Init(m_masterBook, u"edittemplates"_s);
    dialog.setGoToReference(QString());
    EditorHooks::exec(dialog);
}

// Applies the chosen template to the current table through the master, then shows the table again.
// Display is called directly because builderTabSwitch would skip a table that is already current.
void Spreadsheet::SelectAndApplyTableTemplate()
{
    QString chosen;
    frmSelectTemplate dialog(m_ownerForm ? m_ownerForm.data() : window());
    dialog.Init(&builderOf(), u"worksheet"_s);
    connect(&dialog, &frmSelectTemplate::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
        if (tag.toLower() == u"ok"_s)
            chosen = dialog.TemplateID();
    });
    EditorHooks::exec(dialog);
    if (chosen.isEmpty() || !m_currentTable)
        return;
    const QString id = m_currentTable->ID();
    m_master->Execute(u"ApplyTableTemplate"_s, QVariantList{id, chosen});
    Display(id);
}

// Edits the definition fetched by ID from the table definitions, not the m_currentTable pointer
// itself. Only the "save" tag writes, and it stores what the dialog holds at that moment.
void Spreadsheet::ShowTableDefinitionProperties()
{
    if (!m_currentTable)
        return;
    const auto definitions = builderOf().tableDefinitions();
    frmTableDefProps dialog(m_ownerForm ? m_ownerForm.data() : window());
    dialog.BookViewObject = m_masterBook;
    dialog.BuilderObject = &builderOf();
    dialog.setTableDefinition(definitions->Item(m_currentTable->ID()));
    connect(&dialog, &frmTableDefProps::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
        if (tag == u"save"_s)
            definitions->Save(dialog.TableDefinition());
    });
    EditorHooks::exec(dialog);
}

} // namespace WXN8_Workbook
