/*
 * Builds the insert dialog and turns the user's choice into a result the caller can read.
 * setAddNew and setAvailableItems come before Init, because Init fills the list from the stored
 * items and picks the starting choice from the enabled state of the "new" button. The two radio
 * buttons drive choose, which keeps just the matching input enabled. accept copies the choice into
 * the result fields, and the list rows stand in the same order as m_items, so a row number leads
 * back to an item's ID.
 */
#include "WXN8_Outline/frmInsert.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineImages.h"
#include "WXN8_Outline/OutlineLibrary.h"

#include "WXN8_PlanData/outline/OutlineNodeItem.h"

#include "common/Resources.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace WXN8_Outline {

namespace {

struct TypeCaption
{
    qint32 type;
    const char16_t* captionId;
};

// A type without an entry, such as 11 or 14, leaves the window title and the image as they were.
// Type 12 takes its title from the text "inserttopic".
constexpr TypeCaption kCaptions[] = {
    {6, u"inserttoc"},
    {7, u"insertappendix"},
    {8, u"insertlegalpage"},
    {9, u"insertcoverpage"},
    {10, u"insertchart"},
    {12, u"inserttopic"},
    {13, u"inserttable"},
    {15, u"insertorgchart"},
    {16, u"insertpyramid"},
};

QFrame* line(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

} // namespace

// The English texts for the two choices and the title serve until the end of the constructor,
// where the resource strings replace them; OK and Cancel keep theirs.
frmInsert::frmInsert(QWidget* parent)
    : QDialog(parent), m_image(new QLabel(this)), m_optNew(new QRadioButton(QStringLiteral("New Item:"), this)),
      m_txtTitle(new QLineEdit(QStringLiteral("Untitled"), this)),
      m_optExisting(new QRadioButton(QStringLiteral("Existing:"), this)), m_lstExisting(new QListWidget(this)),
      m_cmdOK(new QPushButton(QStringLiteral("OK"), this)), m_cmdCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("frmInsert"));
    setWindowTitle(QStringLiteral("Insert item"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_image->setObjectName(QStringLiteral("myImage"));
    m_image->setFixedSize(32, 32);
    // The insert tests find the choices, the title field and the list by these object names, so a
    // rename here breaks them.
    m_optNew->setObjectName(QStringLiteral("optChoice0"));
    m_txtTitle->setObjectName(QStringLiteral("txtTitle"));
    m_optExisting->setObjectName(QStringLiteral("optChoice1"));
    m_lstExisting->setObjectName(QStringLiteral("lstExisting"));
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdOK->setDefault(true);

    auto* choices = new QGridLayout;
    choices->addWidget(m_image, 0, 0, 2, 1, Qt::AlignTop);
    choices->addWidget(m_optNew, 0, 1);
    choices->addWidget(m_txtTitle, 1, 1);
    choices->addWidget(m_optExisting, 2, 1);
    choices->addWidget(m_lstExisting, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(line(this));
    layout->addWidget(line(this));
    layout->addLayout(buttons);
    resize(360, 320);

    // A switch between the choices fires toggled on both buttons; acting on the one turned on
    // avoids handling the change twice.
    connect(m_optNew, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            choose(0);
    });
    connect(m_optExisting, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            choose(1);
    });
    connect(m_cmdOK, &QPushButton::clicked, this, &frmInsert::accept);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmInsert::reject);
    connect(m_lstExisting, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_lstExisting->currentRow() >= 0)
            accept();
    });

    const auto resources = OutlineLibrary::resources();
    m_txtTitle->setText(resources->ItemValue(QStringLiteral("defaulttitle")));
    m_optNew->setText(resources->ItemValue(QStringLiteral("new")));
    m_optExisting->setText(resources->ItemValue(QStringLiteral("existing")));
}

frmInsert::~frmInsert() = default;

void frmInsert::setAddNew(bool allow)
{
    // Changes the button alone. Init has to run afterwards to move the choice away from a disabled
    // button and to set OK.
    m_optNew->setEnabled(allow);
}

void frmInsert::setAvailableItems(const QList<std::shared_ptr<WXN8_PlanData::OutlineNodeItem>>& items)
{
    m_items = items;
}

// Can leave the dialog in one of three states: new item chosen, first existing item chosen, or OK
// disabled because neither is possible.
void frmInsert::Init(qint32 NodeType)
{
    for (const TypeCaption& caption : kCaptions) {
        if (caption.type == NodeType) {
            setWindowTitle(OutlineLibrary::text(QString::fromUtf16(caption.captionId)));
            m_image->setPixmap(OutlineImages::icon(Outline::GetImageKey(NodeType)).pixmap(32, 32));
        }
    }
    m_lstExisting->clear();
    for (const auto& item : std::as_const(m_items))
        m_lstExisting->addItem(item->Title());
    if (m_lstExisting->count() == 0)
        m_optExisting->setEnabled(false);
    else
        m_lstExisting->setCurrentRow(0);
    // Without a new item or an existing one there is nothing OK could insert.
    m_cmdOK->setEnabled(m_optNew->isEnabled() || m_lstExisting->count() > 0);
    if (m_optNew->isEnabled()) {
        m_optNew->setChecked(true);
        // Called directly because setChecked emits toggled just on a change; a button that is
        // already checked would leave the inputs out of step.
        choose(0);
    } else {
        m_optExisting->setChecked(true);
        choose(1);
    }
}

void frmInsert::DisableHelp()
{
    setWhatsThis(QString());
    for (QWidget* child : findChildren<QWidget*>())
        child->setWhatsThis(QString());
}

void frmInsert::choose(int option)
{
    m_txtTitle->setEnabled(option == 0);
    m_lstExisting->setEnabled(option == 1);
}

void frmInsert::accept()
{
    // Stays false when no valid row is chosen, although the dialog still closes as accepted, so
    // callers have to ask OK() and not the result code.
    m_ok = false;
    if (m_optNew->isChecked()) {
        m_isNew = true;
        m_title = m_txtTitle->text();
        m_ok = true;
    } else if (m_optExisting->isChecked()) {
        const int row = m_lstExisting->currentRow();
        // currentRow is -1 when the list has no current row.
        if (row >= 0 && row < m_items.size()) {
            m_isNew = false;
            // The title is not set on this path, nor the key on the other, so IsNew decides which
            // of the two may be read.
            m_key = m_items.at(row)->ID();
            m_ok = true;
        }
    }
    hide();
    setResult(QDialog::Accepted);
    QDialog::done(QDialog::Accepted);
}

void frmInsert::reject()
{
    // Clears what an earlier accept may have left; Escape and the window's close button end up
    // here too.
    m_ok = false;
    QDialog::reject();
}

} // namespace WXN8_Outline
