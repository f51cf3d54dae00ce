/*
 * Holds the five pages that the import wizard shows, each a plain widget that the window creates
 * by its registered name. The wizard gives a page its store and key; the list and file pages then
 * write each change of the user's choice to that store, while the map and sheet pages read from it
 * when Init or OpenFile is called. The store must therefore be set before those calls. Texts,
 * options and plans also come from the wizard.
 */
#include "Wxn8_ImportWizard/Steps.h"

#include "Wxn8_ImportWizard/ImportOptions.h"
#include "Wxn8_ImportWizard/WizardTexts.h"
#include "Wxn8_Port/PlanRef.h"
#include "Wxn8_Port/dialogs/ItemMap.h"
#include "Wxn8_Port/dialogs/SelectionBox.h"
#include "Wxn8_Port/engine/Import.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWhatsThis>

using namespace Qt::StringLiterals;

namespace Wxn8_ImportWizard {

// ImportWizard::EnterStep puts "Wxn8_ImportWizard." in front of a control name such as
// "ImportType" and asks the window for that class, so these names must match the ones used there.
WXN8_REGISTER_CLASS("Wxn8_ImportWizard.ImportType", ImportTypeStep);
WXN8_REGISTER_CLASS("Wxn8_ImportWizard.GetFile", GetFileStep);
WXN8_REGISTER_CLASS("Wxn8_ImportWizard.ShowMap", ShowMapStep);
WXN8_REGISTER_CLASS("Wxn8_ImportWizard.FinishMap", FinishMapStep);
WXN8_REGISTER_CLASS("Wxn8_ImportWizard.ShowXLS", ShowXlsStep);

namespace {

QLabel* titleLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // The label's own font is copied and only made bold, so family and size still follow the
    // application.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QLabel* textLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// One function shared by all file pages, empty until setChooser installs one. Being local to the
// function, it is constructed at the first call.
GetFileStep::Chooser& chooser()
{
    static GetFileStep::Chooser installed;
    return installed;
}

} // namespace

// Both signals are connected once the widgets exist. A change of row only records the choice;
// activating an entry also moves on to the next page.
ImportTypeStep::ImportTypeStep(QWidget* parent)
    : QWidget(parent), m_title(titleLabel(this, "Label1")), m_list(new QListWidget(this)),
      m_description(textLabel(this, "Label2"))
{
    m_list->setObjectName(u"ListBox1"_s);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(m_title);
    layout->addWidget(m_list, 1);
    layout->addSpacing(6);
    layout->addWidget(m_description, 1);
    connect(m_list, &QListWidget::currentRowChanged, this, &ImportTypeStep::selected);
    connect(m_list, &QListWidget::itemActivated, this, &ImportTypeStep::activated);
}

// Clearing the list or setting row -1 reports a negative row, which must not overwrite the stored
// choice. Otherwise the row number is the option's index: row 2 stores 2, and the wizard later
// looks up option 2 with it.
void ImportTypeStep::selected(int row)
{
    if (row < 0)
        return;
    if (m_store)
        m_store->replace(QVariant::fromValue(qint16(row)), m_key);
    m_description->setText(ImportOptions::childText(ImportOptions::option(m_options, row), u"description"_s));
}

void ImportTypeStep::activated()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item || item->text().isEmpty())
        return;
    // Logged before OnNext, because the wizard connects OnNext to the window's GoNext, which may
    // build another page before it returns.
    Q_EMIT LogEvent(u"Import.ImportType\t"_s + item->text());
    Q_EMIT OnNext();
}

void GetFileStep::setChooser(Chooser chooser)
{
    // The qualified name is needed because the parameter hides the function of the same name. An
    // empty function brings the ordinary choice of dialog back.
    Wxn8_ImportWizard::chooser() = std::move(chooser);
}

GetFileStep::GetFileStep(QWidget* parent)
    : QWidget(parent), m_title(titleLabel(this, "Label1")), m_instruction(textLabel(this, "Label2")),
      m_path(new QLineEdit(this)), m_browse(new QPushButton(this))
{
    m_path->setObjectName(u"Text1"_s);
    m_browse->setObjectName(u"Command1"_s);
    m_browse->setContextMenuPolicy(Qt::CustomContextMenu);
    m_browse->setWhatsThis(WizardTexts::text(u"step-get-file"_s, u"browse-whatsthis"_s));
    auto* row = new QHBoxLayout;
    row->addWidget(m_path, 1);
    row->addWidget(m_browse);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(m_title);
    layout->addWidget(m_instruction);
    layout->addLayout(row);
    layout->addStretch(1);
    // Fires for typing and for setText alike, so a path chosen with the button reaches the store
    // in the same way as a typed one. Until a store is set, changes are dropped.
    connect(m_path, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_store)
            m_store->replace(text, m_key);
    });
    // Clicked serves the mouse and the keyboard alike.
    connect(m_browse, &QPushButton::clicked, this, &GetFileStep::browse);
    connect(m_browse, &QWidget::customContextMenuRequested, this, &GetFileStep::helpMenu);
}

// Turns pairs of name and patterns into Qt's form: "Excel|*.xls;*.xlsx|All|*.*" becomes "Excel
// (*.xls *.xlsx);;All (*.*)". A last part without a partner is left out, and an empty filter gives
// an empty text.
QString GetFileStep::dialogFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        entries << parts[i] + u" ("_s + patterns + u')';
    }
    return entries.join(u";;"_s);
}

// An installed chooser comes first, then the page's own m_browser, then the Qt dialog. The chooser
// receives the filter as it was set, and only the Qt dialog gets the converted form.
void GetFileStep::browse()
{
    QString chosen;
    if (chooser())
        chosen = chooser()(this, m_filter);
    else if (m_browser)
        chosen = m_browser();
    else
        chosen = QFileDialog::getOpenFileName(this, QString(), QString(), dialogFilter(m_filter));
    // A cancelled dialog empties the box, as the choice was withdrawn.
    m_path->setText(chosen);
}

void GetFileStep::helpMenu(const QPoint& at)
{
    QMenu menu(tr("Help"), this);
    QAction* whatsThis = menu.addAction(tr("What's This ?"));
    // exec returns null when the menu is dismissed, so the help text appears only if the entry was
    // picked. The point is relative to the button and must be mapped to the screen.
    if (menu.exec(m_browse->mapToGlobal(at)) == whatsThis)
        QWhatsThis::showText(m_browse->mapToGlobal(at), m_browse->whatsThis(), m_browse);
}

ShowMapStep::ShowMapStep(QWidget* parent) : QWidget(parent), m_map(new Wxn8_Port::ItemMap(this))
{
    m_map->setObjectName(u"ItemMap1"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 0, 0);
    layout->addWidget(m_map);
}

// Copies plans, items, map and rules from the engine to the map widget, whose own Init comes last
// so that it sees them all. A missing store or an object that is not an import engine raises an
// error before the widget is touched.
void ShowMapStep::Init()
{
    if (!m_store)
        com::raise(com::ComError::ObjectVariableNotSet);
    // The map always reads the engine under ItemMap, whatever key it was given.
    m_engine = com::objectRefOf(m_store->item(ItemMap));
    auto* engine = qobject_cast<Wxn8_Port::Import*>(m_engine.get());
    if (!engine)
        com::raise(com::ComError::TypeMismatch);
    m_map->setSource(engine->SourcePlandata());
    m_map->setTarget(engine->TargetPlandata());
    m_map->setItems(engine->Items());
    m_map->setMap(engine->Map());
    m_map->setTargetRules(engine->TargetRules());
    m_map->setLocaleID(m_locale);
    m_map->Init();
}

// Both labels start empty; ImportWizard::showFinishMap fills them.
FinishMapStep::FinishMapStep(QWidget* parent)
    : QWidget(parent), m_title(titleLabel(this, "Label1")), m_instruction(textLabel(this, "Label2"))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(m_title);
    layout->addSpacing(8);
    layout->addWidget(m_instruction, 1);
}

ShowXlsStep::ShowXlsStep(QWidget* parent) : QWidget(parent), m_picker(new Wxn8_Port::SelectionBox(this))
{
    m_picker->setObjectName(u"SelectionBox1"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 16, 8, 0);
    layout->addWidget(m_picker, 1);
}

// Needs a store that holds the path under FilePath. The outcome is kept in m_success instead of
// being raised, and the wizard asks Success() afterwards to decide whether this page can be shown.
void ShowXlsStep::OpenFile()
{
    if (!m_store)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_picker->setsFileName(m_store->item(FilePath).toString());
    m_picker->setoBookview(m_bookview);
    m_picker->setPlanData(Wxn8_Port::borrowed(m_plan));
    m_picker->setLocaleID(m_locale);
    m_picker->Init();
    m_success = m_picker->Success();
}

// Works on the file and the ticks held by the picker, so OpenFile must have run first; the wizard
// checks for a ticked sheet before calling.
void ShowXlsStep::Import()
{
    m_picker->Import();
}

} // namespace Wxn8_ImportWizard
