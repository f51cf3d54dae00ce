/*
 * Offers one list dialog for several jobs, chosen by a mode string that decides what is listed,
 * how the window is labelled and which buttons appear. Init stores the view and mode, then
 * FillList and label work from them; BuilderObject has to be set earlier for modes that list
 * templates or definitions. Because the list is sorted, such entries carry their collection
 * position as item data, and selectedNumber leads from a selection back to the object. OK and
 * Cancel report to the owner and close, whereas deleting and renaming templates act directly on
 * the builder's collection and refill the list.
 */
#include "WXN8_Workbook/dialogs/frmGoToRange.h"

#include "common/widgets/Twips.h"

#include "common/IgnoringErrors.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/ChartDefinitions.h"
#include "WXN8_Workbook/definitions/TableDefinitions.h"
#include "WXN8_Workbook/definitions/TableTemplates.h"
#include "WXN8_Workbook/editor/EditorHooks.h"

#include "platform/com/Variant.h"
#include "platform/sheet/View.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace WXN8_Workbook {

using common::twips;

using common::ignoringErrors;

namespace {

// Item data slot for the collection position, which the row cannot supply in a sorted list:
// templates "B" and "A" at positions 1 and 2 show as "A" (2) and "B" (1).
constexpr int kNumberRole = Qt::UserRole + 1;

/** Window caption, list label and box label of each mode; other modes filter range names. */
struct ModeTexts
{
    QString caption;
    QString list;
    QString box;
};

// Modes are compared exactly, including case; an empty or unlisted mode ends at the plain "Go To"
// texts.
ModeTexts textsOf(const QString& mode)
{
    if (mode == u"worksheet"_s)
        return {u"New table worksheet name?"_s, u"Existing worksheets"_s, u"New table worksheet name"_s};
    if (mode == u"selectgroupidtable"_s)
        return {u"Select Table for GroupID"_s, u"Existing 'Planned' Tables"_s, u"Selected Table"_s};
    if (mode == u"selectgroupidchart"_s)
        return {u"Select Chart for GroupID"_s, u"Existing 'Planned' Chart"_s, u"Selected Chart"_s};
    // FillList has no branch of its own for these two modes and filters range names by the mode
    // text; pickRange in frmInsertRules.cpp replaces those entries after Init.
    if (mode == u"formularesettarget"_s || mode == u"formularesetsource"_s)
        return {u"Go To"_s, u"Existing workbook ranges"_s, u"Selected range"_s};
    if (mode == u"newtemplate"_s)
        return {u"Define new table template"_s, u"Existing table templates"_s, u"New template name"_s};
    // The box label stays empty because label() hides the panel that holds it.
    if (mode == u"edittemplates"_s)
        return {u"Edit Table Templates"_s, u"Templates"_s, QString()};
    return {u"Go To"_s, u"Go To:"_s, u"Reference:"_s};
}

} // namespace

frmGoToRange::frmGoToRange(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmGoToRange"_s);
    setWindowTitle(u"Go To"_s);
    setFixedSize(4200 / 15, 4290 / 15);

    m_listLabel = new QLabel(u"Go To:"_s, this);
    m_listLabel->setObjectName(u"Label2"_s);
    m_listLabel->setGeometry(twips(120, 90, 3960, 255));
    m_list = new QListWidget(this);
    m_list->setObjectName(u"List1"_s);
    m_list->setSortingEnabled(true);
    m_list->setGeometry(twips(120, 360, 3960, 2310));

    // This panel and m_editPanel start at the same position, and label() swaps them for template
    // editing. Their children are placed relative to the panel, not the dialog.
    m_defaultPanel = new QWidget(this);
    m_defaultPanel->setObjectName(u"picDefault"_s);
    m_defaultPanel->setGeometry(twips(0, 2760, 4200, 1500));
    m_boxLabel = new QLabel(u"Reference:"_s, m_defaultPanel);
    m_boxLabel->setObjectName(u"Label1"_s);
    m_boxLabel->setGeometry(twips(120, 0, 3960, 255));
    m_reference = new QLineEdit(m_defaultPanel);
    m_reference->setObjectName(u"txtGoTo"_s);
    m_reference->setGeometry(twips(120, 270, 3960, 330));
    m_ok = new QPushButton(u"&OK"_s, m_defaultPanel);
    m_ok->setObjectName(u"cmdOK"_s);
    m_ok->setGeometry(twips(1560, 780, 1215, 375));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(u"&Cancel"_s, m_defaultPanel);
    m_cancel->setObjectName(u"cmdCancel"_s);
    m_cancel->setGeometry(twips(2865, 780, 1215, 375));
    m_cancel->setAutoDefault(false);

    m_editPanel = new QWidget(this);
    m_editPanel->setObjectName(u"picEdit"_s);
    m_editPanel->setGeometry(twips(0, 2760, 4200, 600));
    m_editPanel->hide();
    m_delete = new QPushButton(u"&Delete"_s, m_editPanel);
    m_delete->setObjectName(u"Command1"_s);
    m_delete->setGeometry(twips(120, 90, 1215, 375));
    m_delete->setEnabled(false);
    m_delete->setAutoDefault(false);
    m_rename = new QPushButton(u"&Rename"_s, m_editPanel);
    m_rename->setObjectName(u"Command2"_s);
    m_rename->setGeometry(twips(1492, 90, 1215, 375));
    m_rename->setEnabled(false);
    m_rename->setAutoDefault(false);
    m_close = new QPushButton(u"&Close"_s, m_editPanel);
    m_close->setObjectName(u"Command3"_s);
    m_close->setGeometry(twips(2865, 90, 1215, 375));

    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* entry) {
        m_reference->setText(entry->text());
        // Delete and Rename start disabled and are enabled by a click on an entry, in this mode
        // alone.
        if (m_mode == u"edittemplates"_s) {
            m_delete->setEnabled(true);
            m_rename->setEnabled(true);
        }
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // The separate tag lets the owner tell a new template's name from an ordinary choice.
        press(m_mode == u"newtemplate"_s ? u"ok_newtemplate"_s : u"ok"_s, QDialog::Accepted);
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] { press(u"cancel"_s, QDialog::Rejected); });
    connect(m_close, &QPushButton::clicked, this, [this] { press(u"cancel"_s, QDialog::Rejected); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteTemplate(); });
    connect(m_rename, &QPushButton::clicked, this, [this] { renameTemplate(); });
}

frmGoToRange::~frmGoToRange() = default;

void frmGoToRange::Init(platform::sheet::View* bookView, const QString& mode)
{
    m_book = bookView;
    m_mode = mode;
    // Runs after m_mode is set, since both FillList and label() branch on it.
    FillList();
    label();
}

QString frmGoToRange::GoToReference() const
{
    return m_reference->text();
}

void frmGoToRange::setGoToReference(const QString& reference)
{
    m_reference->setText(reference);
}

QStringList frmGoToRange::entries() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

int frmGoToRange::itemNumber(const QListWidgetItem* entry)
{
    // An entry without stored data yields an invalid variant, which converts to 0, the value for
    // "no number".
    return entry ? entry->data(kNumberRole).toInt() : 0;
}

int frmGoToRange::selectedNumber() const
{
    const QListWidgetItem* entry = m_list->currentItem();
    // A list can have a current item that is not selected, so both are checked before the number
    // counts.
    return entry && entry->isSelected() ? itemNumber(entry) : 0;
}

void frmGoToRange::addEntry(const QString& text, int number)
{
    auto* entry = new QListWidgetItem(text);
    // Worksheets and range names pass 0 and get no data. Positions start at 1, so 0 cannot be
    // mistaken for one.
    if (number > 0)
        entry->setData(kNumberRole, number);
    // The list takes ownership of the entry and deletes it on clear(), so item pointers must not
    // be kept across FillList.
    m_list->addItem(entry);
}

void frmGoToRange::FillList()
{
    // Without a view the list stays as it was, even in the modes that read from the builder.
    if (!m_book)
        return;
    m_list->clear();
    const bool templates = m_mode == u"newtemplate"_s || m_mode == u"edittemplates"_s;
    if (m_mode == u"worksheet"_s) {
        for (int n = 1; n <= m_book->SheetCount(); ++n)
            ignoringErrors([&] { addEntry(m_book->SheetName(n), 0); });
    } else if (templates) {
        // The outer call covers fetching the collection and its count, the inner one a single
        // template, so trouble with one title is handled apart from the rest.
        ignoringErrors([&] {
            const auto collection = BuilderObject->tableTemplates();
            for (int n = 1; n <= collection->Count(); ++n)
                ignoringErrors([&] { addEntry(collection->ItemByIndex(n)->Title(), n); });
        });
        // Refilling removes the selection, so both buttons wait for the next click.
        m_delete->setEnabled(false);
        m_rename->setEnabled(false);
    } else if (m_mode == u"selectgroupidtable"_s) {
        ignoringErrors([&] {
            const auto definitions = BuilderObject->tableDefinitions();
            for (int n = 1; n <= definitions->Count(); ++n) {
                ignoringErrors([&] {
                    const auto definition = definitions->ItemByIndex(n);
                    // The number stored is the position in the whole collection, not among the
                    // matches: if the first definition has PAVNumber 2 and the second 1, the only
                    // entry of the two carries 2.
                    if (definition->PAVNumber == 1)
                        addEntry(definition->Title(), n);
                });
            }
        });
    } else if (m_mode == u"selectgroupidchart"_s) {
        ignoringErrors([&] {
            const auto definitions = BuilderObject->chartDefinitions();
            for (int n = 1; n <= definitions->Count(); ++n) {
                ignoringErrors([&] {
                    const auto definition = definitions->ItemByIndex(n);
                    if (definition->PAVNumber == 1)
                        addEntry(definition->Title(), n);
                });
            }
        });
    } else {
        for (int n = 1; n <= m_book->DefinedNameCount(); ++n) {
            ignoringErrors([&] {
                const QString name = m_book->DefinedNameByIndex(n);
                // An unrecognised mode serves as a filter, matched anywhere and in any case: "fr_"
                // lists "FR_Total". An empty mode lists every name.
                if (m_mode.isEmpty() || name.contains(m_mode, Qt::CaseInsensitive))
                    addEntry(name, 0);
            });
        }
    }
}

void frmGoToRange::label()
{
    const ModeTexts texts = textsOf(m_mode);
    setWindowTitle(texts.caption);
    m_listLabel->setText(texts.list);
    m_boxLabel->setText(texts.box);
    const bool picking = m_mode == u"selectgroupidtable"_s || m_mode == u"selectgroupidchart"_s ||
                         m_mode == u"formularesettarget"_s || m_mode == u"formularesetsource"_s;
    // In the picking modes the user cannot type, so the reference comes from a clicked entry or
    // from setGoToReference.
    m_reference->setEnabled(!picking);
    if (m_mode == u"edittemplates"_s) {
        m_defaultPanel->hide();
        m_editPanel->show();
        // The edit panel is shorter than the default one, so the window shrinks to end at its
        // lower edge.
        setFixedHeight(m_editPanel->y() + m_editPanel->height());
    }
}

void frmGoToRange::press(const QString& tag, int result)
{
    bool cancel = false;
    // Emitted before done() so that the handler can still read the reference and selection of the
    // open dialog. The value put into cancel is not read; the dialog closes either way.
    emit ButtonClicked(tag, cancel);
    done(result);
}

void frmGoToRange::deleteTemplate()
{
    const int number = selectedNumber();
    // BuilderObject is a QPointer and turns null when the builder is destroyed, hence the test at
    // the time of use.
    if (number <= 0 || !BuilderObject)
        return;
    ignoringErrors([&] {
        const auto templates = BuilderObject->tableTemplates();
        // The stored number only locates the template; removal goes by its ID.
        templates->Remove(templates->ItemByIndex(number)->ID());
    });
    // Positions may have changed after a removal, so the entries must get new numbers before the
    // next action.
    FillList();
}

void frmGoToRange::renameTemplate()
{
    const int number = selectedNumber();
    if (number <= 0 || !BuilderObject)
        return;
    ignoringErrors([&] {
        const auto templates = BuilderObject->tableTemplates();
        const auto item = templates->ItemByIndex(number);
        EditorMessage message;
        message.prompt = u"Change the name of this template."_s;
        message.title = u"Rename"_s;
        message.owner = this;
        const auto answer = EditorHooks::ask(message, m_list->currentItem()->text());
        // No answer, an empty one or the same title changes nothing. The return leaves just the
        // lambda.
        if (!answer || answer->isEmpty() || *answer == item->Title())
            return;
        item->setTitle(*answer);
        templates->Save(item);
        FillList();
        for (int i = 0; i < m_list->count(); ++i) {
            // The entry is found by number, not by title: with four templates listed, the one
            // numbered 4, at the end of the collection, becomes current.
            if (itemNumber(m_list->item(i)) == m_list->count()) {
                m_list->setCurrentRow(i);
                break;
            }
        }
    });
}

void frmGoToRange::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // isVisibleTo tells whether the box would show along with the dialog; it is false when the
    // default panel is hidden, so focus is left alone there.
    if (m_reference->isEnabled() && m_reference->isVisibleTo(this)) {
        m_reference->selectAll();
        m_reference->setFocus();
    }
}

} // namespace WXN8_Workbook
