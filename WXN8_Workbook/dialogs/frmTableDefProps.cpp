/*
 * Shows a table definition as a property list and writes the rows back on Save. setTableDefinition
 * fills the list, and simple values are edited in the rows. Rows with a button open a further
 * dialog whose result goes back into the row, into the held insert rules or, for formula resets,
 * to the definition's own collection. Save runs writeBack before it emits its signal, so the
 * receiver finds the definition updated. The owner sets BookViewObject and BuilderObject before
 * each showing, because both are cleared when the dialog finishes.
 */
#include "WXN8_Workbook/dialogs/frmTableDefProps.h"

#include "common/widgets/Twips.h"

#include "common/IgnoringErrors.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/definitions/TableDefinitions.h"
#include "WXN8_Workbook/dialogs/PropertyList.h"
#include "WXN8_Workbook/dialogs/frmBuilderRange.h"
#include "WXN8_Workbook/dialogs/frmGoToRange.h"
#include "WXN8_Workbook/dialogs/frmInsertRules.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/com/Variant.h"
#include "platform/sheet/View.h"

#include <QtWidgets/QPushButton>

#include <stdexcept>

using namespace Qt::StringLiterals;
using Kind = WXN8_Workbook::PropertyList::Kind;

namespace WXN8_Workbook {

using common::twips;

using common::ignoringErrors;

namespace {

// The stored number 0 shows as "Planned", just like tbplanned. A number outside the known ones
// gives empty text.
QString dataChoice(qint32 number)
{
    switch (number) {
    case 0:
    case tbplanned:
        return u"Planned"_s;
    case tbActual:
        return u"Actual"_s;
    case tbVariance:
        return u"Variance"_s;
    case tbPlannedYear2:
        return u"2nd Year Planned"_s;
    default:
        return QString();
    }
}

// The counterpart of dataChoice, ignoring case. Whatever it does not know, empty text included,
// becomes tbplanned, so a definition that held 0 is saved with tbplanned.
qint32 dataNumber(const QString& choice)
{
    const QString lower = choice.toLower();
    if (lower == u"actual"_s)
        return tbActual;
    if (lower == u"variance"_s)
        return tbVariance;
    if (lower == u"2nd year planned"_s)
        return tbPlannedYear2;
    return tbplanned;
}

/** A whole number that fits 16 bits, or an error. */
qint16 shortOf(const QVariant& value)
{
    // Reads a wider int first so that the range can be tested before narrowing: "40000" throws
    // here instead of wrapping to a negative number. Empty text and fractions throw as well.
    bool ok = false;
    const int number = com::CStr(value).trimmed().toInt(&ok);
    if (!ok || number < -32768 || number > 32767)
        throw std::runtime_error("not a 16-bit number");
    return qint16(number);
}

} // namespace

// The spelling has to match yesNo in fill, which puts these words into the rows.
QStringList frmTableDefProps::booleanChoices()
{
    return u"True;False"_s.split(u';');
}

QStringList frmTableDefProps::dataChoices()
{
    return u"Actual;Planned;Variance;2nd Year Planned"_s.split(u';');
}

QStringList frmTableDefProps::columnChoices()
{
    // "(None)" comes first, then the letters of columns 1 to 104, which makes 105 entries.
    QStringList out{u"(None)"_s};
    for (int column = 1; column <= 104; ++column)
        out << WorkbookHelper::ColumnLetters(column);
    return out;
}

frmTableDefProps::frmTableDefProps(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmTableDefProps"_s);
    setWindowTitle(u"Table Definition Properties"_s);
    setFixedSize(5676 / 15, 5292 / 15);
    m_list = new PropertyList(this);
    m_list->setGeometry(twips(120, 120, 5472, 4572));
    m_save = new QPushButton(u"&Save"_s, this);
    m_save->setObjectName(u"cmdSave"_s);
    m_save->setGeometry(twips(1320, 4800, 1455, 375));
    m_save->setDefault(true);
    m_cancel = new QPushButton(u"&Cancel"_s, this);
    m_cancel->setObjectName(u"cmdCancel"_s);
    m_cancel->setGeometry(twips(2940, 4800, 1455, 375));
    m_cancel->setAutoDefault(false);

    connect(m_list, &PropertyList::buttonClicked, this, [this](const QString& key) { entryButton(key); });
    // Keeps the duplicate insert rules usable only while a column is chosen for them. The test for
    // the row is needed because fill adds DupInsertsCol before DupInsertRules, so a change may be
    // reported while that row does not exist yet.
    connect(m_list, &PropertyList::propertyChanged, this, [this](const QString& key, const QString&) {
        if (key != u"DupInsertsCol"_s || !m_list->contains(u"DupInsertRules"_s))
            return;
        m_list->setEntryEnabled(u"DupInsertRules"_s, WorkbookHelper::ColumnNumber(com::CStr(m_list->value(key))) != 0);
    });
    // The order matters: the rows go into the definition, then the receiver is told, then the
    // dialog closes.
    connect(m_save, &QPushButton::clicked, this, [this] {
        writeBack();
        bool cancel = false;
        emit ButtonClicked(u"save"_s, cancel);
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // finished comes after Save, Cancel and the title bar's close button alike, so neither pointer
    // outlasts the showing it was set for.
    connect(this, &QDialog::finished, this, [this] {
        BookViewObject = nullptr;
        BuilderObject = nullptr;
    });
}

frmTableDefProps::~frmTableDefProps() = default;

// The definition is shared with the caller, not copied; writeBack changes the caller's object. A
// null definition just empties the list.
void frmTableDefProps::setTableDefinition(std::shared_ptr<TableDefItem> definition)
{
    m_definition = std::move(definition);
    fill();
}

void frmTableDefProps::fill()
{
    m_list->removeAll();
    if (!m_definition)
        return;
    const TableDefItem& d = *m_definition;
    // The value comes as a function, so that reading the definition happens inside the guarded
    // call too. When one row fails, the following ones are still added.
    const auto add = [this](const QString& key, Kind kind, const QStringList& choices, const auto& shown) {
        ignoringErrors([&] {
            m_list->addEntry(key, kind, choices);
            m_list->setValue(key, shown());
        });
    };
    const QStringList none;
    const auto yesNo = [](bool on) { return on ? u"True"_s : u"False"_s; };
    m_list->addGroup(u"Miscellaneous"_s);
    add(u"ID"_s, Kind::ReadOnly, none, [&] { return d.ID(); });
    add(u"Title"_s, Kind::Text, none, [&] { return d.Title(); });
    add(u"Worksheet"_s, Kind::ReadOnly, none, [&] { return d.Worksheet; });
    add(u"DBRanges"_s, Kind::Button, none, [&] { return WorkbookHelper::CollectionToList(d.colDataRanges); });
    add(u"PAVObject"_s, Kind::DropDown, booleanChoices(), [&] { return yesNo(d.PAVObject); });
    add(u"PAVNumber"_s, Kind::DropDown, dataChoices(), [&] { return dataChoice(d.PAVNumber); });
    add(u"GroupID"_s, Kind::Button, none, [&] { return d.GroupID; });
    add(u"InsertRows"_s, Kind::DropDown, booleanChoices(), [&] { return yesNo(d.InsertRows); });
    add(u"InsertRulesCol"_s, Kind::DropDown, columnChoices(), [&] {
        return WorkbookHelper::ColumnLetters(d.InsertRulesCol);
    });
    add(u"HelpID"_s, Kind::Text, none, [&] { return com::CStr(d.HelpID); });
    add(u"RowHelpCol"_s, Kind::DropDown, columnChoices(), [&] { return WorkbookHelper::ColumnLetters(d.RowHelpCol); });
    add(u"RowIDCol"_s, Kind::DropDown, columnChoices(), [&] { return WorkbookHelper::ColumnLetters(d.RowIDCol); });
    add(u"DupInsertsCol"_s, Kind::DropDown, columnChoices(), [&] {
        return WorkbookHelper::ColumnLetters(d.DuplicateInsertCol);
    });
    add(u"DupInsertRules"_s, Kind::Button, none, [] { return u"Duplicate Insert Rules"_s; });
    // Sets the starting state from the definition; later changes of the column are followed by the
    // propertyChanged slot in the constructor.
    ignoringErrors([&] { m_list->setEntryEnabled(u"DupInsertRules"_s, d.DuplicateInsertCol != 0); });
    // Held apart from the definition while the dialog is open. The button's dialog replaces
    // m_rules, and only writeBack hands it to the definition, so Cancel drops the change.
    m_rules = d.objInsertRules;
    add(u"FormulaResets"_s, Kind::Button, none, [] { return u"Formula Resets"_s; });
    m_list->addGroup(u"Table View"_s);
    add(u"DisplayRange"_s, Kind::Button, none, [&] { return WorkbookHelper::CollectionToList(d.RangeNames); });
    add(u"FixedRows"_s, Kind::Text, none, [&] { return QString::number(d.FixedRows); });
    add(u"FixedColumns"_s, Kind::Text, none, [&] { return QString::number(d.FixedCols2); });
    add(u"HideRanges"_s, Kind::Button, none, [&] { return WorkbookHelper::CollectionToList(d.colHideRanges); });
    add(u"Views"_s, Kind::DropDown, booleanChoices(), [&] { return yesNo(d.Views); });
    add(u"PrintCols"_s, Kind::Text, none, [&] { return d.PrintCols; });
    add(u"AppCols"_s, Kind::Text, none, [&] { return d.AppCols; });
}

// Goes through the rows and picks the field by the row's key in lower case. Keys without a branch,
// such as FormulaResets, are passed over. The names must stay in step with those used in fill, or
// a row would show but not be saved.
void frmTableDefProps::writeBack()
{
    if (!m_definition)
        return;
    TableDefItem& d = *m_definition;
    for (const QString& key : m_list->keys()) {
        const QVariant value = m_list->value(key);
        const QString text = com::CStr(value);
        const QString lower = key.toLower();
        // Guarded row by row: when shortOf throws for a bad FixedRows, that field keeps its old
        // value and the other rows are still written.
        ignoringErrors([&] {
            if (lower == u"id"_s)
                d.setID(text);
            else if (lower == u"title"_s)
                d.setTitle(text);
            else if (lower == u"worksheet"_s)
                d.Worksheet = text;
            else if (lower == u"dbranges"_s)
                d.colDataRanges = WorkbookHelper::ListToCollection(text);
            else if (lower == u"pavobject"_s)
                d.PAVObject = com::CBool(value);
            else if (lower == u"pavnumber"_s)
                d.PAVNumber = dataNumber(text);
            else if (lower == u"groupid"_s)
                d.GroupID = text;
            else if (lower == u"insertrows"_s)
                d.InsertRows = com::CBool(value);
            else if (lower == u"insertrulescol"_s)
                d.InsertRulesCol = qint16(WorkbookHelper::ColumnNumber(text));
            else if (lower == u"helpid"_s)
                d.HelpID = value;
            else if (lower == u"rowhelpcol"_s)
                d.RowHelpCol = qint16(WorkbookHelper::ColumnNumber(text));
            else if (lower == u"rowidcol"_s)
                d.RowIDCol = qint16(WorkbookHelper::ColumnNumber(text));
            else if (lower == u"dupinsertscol"_s)
                d.DuplicateInsertCol = qint16(WorkbookHelper::ColumnNumber(text));
            else if (lower == u"displayrange"_s)
                d.RangeNames = WorkbookHelper::ListToCollection(text);
            else if (lower == u"fixedrows"_s)
                d.FixedRows = shortOf(value);
            else if (lower == u"fixedcolumns"_s)
                d.FixedCols2 = shortOf(value);
            else if (lower == u"hideranges"_s)
                d.colHideRanges = WorkbookHelper::ListToCollection(text);
            else if (lower == u"views"_s)
                d.Views = com::CBool(value);
            else if (lower == u"printcols"_s)
                d.PrintCols = text;
            else if (lower == u"appcols"_s)
                d.AppCols = text;
            else if (lower == u"dupinsertrules"_s)
                d.objInsertRules = m_rules;
        });
    }
}

// Opens the dialog that belongs to the row's button and waits for it. The slots capture local
// variables by reference; that holds because exec returns before they go out of scope and each
// connection is tied to the local dialog.
void frmTableDefProps::entryButton(const QString& key)
{
    if (key == u"GroupID"_s) {
        frmGoToRange dialog(this);
        // Set before Init so that the dialog has the builder when it is initialised.
        dialog.BuilderObject = BuilderObject;
        dialog.Init(BookViewObject, u"selectgroupidtable"_s);
        connect(&dialog, &frmGoToRange::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
            if (tag != u"ok"_s || !BuilderObject)
                return;
            // Nothing chosen leaves the group as it was.
            const int position = dialog.selectedNumber();
            if (position <= 0)
                return;
            ignoringErrors([&] {
                // The chosen number counts from 1, as ItemByIndex does. The row receives the
                // table's ID, not its position.
                m_list->setValue(u"GroupID"_s, BuilderObject->tableDefinitions()->ItemByIndex(position)->ID());
            });
        });
        EditorHooks::exec(dialog);
        return;
    }
    // What the three range rows differ in: the window caption and the name prefixes passed to the
    // range dialog. Only HideRanges uses a second prefix, for columns beside rows.
    struct RangeEntry
    {
        QString caption;
        QString prefix;
        QString prefix2;
    };
    RangeEntry range;
    if (key == u"DisplayRange"_s)
        range = {u"Set 'Display' Range"_s, u"table_"_s, QString()};
    else if (key == u"DBRanges"_s)
        range = {u"Set 'DB' Ranges"_s, u"db_"_s, QString()};
    else if (key == u"HideRanges"_s)
        range = {u"Set 'Hide' Ranges"_s, u"rowhide_"_s, u"colhide_"_s};
    else if (key == u"DupInsertRules"_s) {
        frmInsertRules dialog(this);
        dialog.setInsertRules(m_rules);
        // The rules dialog also gets the definition's data ranges, or null when there is no
        // definition. These are the stored ranges, not an edit still waiting in the DBRanges row.
        dialog.colDataRanges = m_definition ? m_definition->colDataRanges : nullptr;
        connect(&dialog, &frmInsertRules::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
            if (tag == u"save"_s)
                m_rules = dialog.InsertRules();
        });
        EditorHooks::exec(dialog);
        return;
    } else if (key == u"FormulaResets"_s) {
        if (!m_definition)
            return;
        // The collection is created on the definition itself and passed on from there, so this row
        // does not go through writeBack and Save.
        if (!m_definition->colFormulaResets)
            m_definition->colFormulaResets = std::make_shared<FormulaResetCollection>();
        frmFormulaResets dialog(this);
        dialog.setFormulaResets(m_definition->colFormulaResets);
        auto names = std::make_shared<StringCollection>();
        ignoringErrors([&] {
            // Offers all the workbook's defined names, counted from 1. Without a view the loop
            // does not start, and the dialog gets an empty collection.
            for (int n = 1; BookViewObject && n <= BookViewObject->DefinedNameCount(); ++n)
                names->add(BookViewObject->DefinedNameByIndex(n));
        });
        dialog.colDataRanges = names;
        EditorHooks::exec(dialog);
        return;
    } else {
        return;
    }
    frmBuilderRange dialog(this);
    dialog.setWindowTitle(range.caption);
    dialog.RangePrefix2 = range.prefix2;
    // The row's present value goes in as the starting value; the prefixes come from the branch
    // chosen above.
    dialog.Init(BookViewObject, range.prefix, m_list->value(key), RangeEntryEdit);
    connect(&dialog, &frmBuilderRange::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
        if (tag != u"save"_s)
            return;
        const QString value = com::CStr(dialog.Value());
        m_list->setValue(key, value);
        // Only the display range goes on from here, as it also decides the Worksheet row. An empty
        // value or a missing view leaves that row as it was.
        if (key.toLower() != u"displayrange"_s || value.isEmpty() || !BookViewObject)
            return;
        ignoringErrors([&] {
            const auto names = WorkbookHelper::ListToCollection(value);
            if (!names || names->isEmpty())
                return;
            // Selecting the first range comes before asking for the current sheet, since the sheet
            // is read from the view after the selection. With several ranges, the first one
            // decides the worksheet name. The row is read-only for the user but is saved by
            // writeBack like the others.
            BookViewObject->setSelection(names->item(1));
            m_list->setValue(u"Worksheet"_s, BookViewObject->SheetName(BookViewObject->CurrentSheet()));
        });
    });
    EditorHooks::exec(dialog);
}

} // namespace WXN8_Workbook
