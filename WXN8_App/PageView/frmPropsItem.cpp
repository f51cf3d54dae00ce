/*
 * Builds and runs a two-tab dialog for an item's properties and notes, with widgets that depend on
 * the kind passed to the constructor. Callers fill it through the setters, show it with showModal
 * and read the values back. Both buttons, and the scripted applyAnswer, end in buttonClicked,
 * where a listener can still keep the dialog open. Changes collect in m_dirty, which code-made
 * changes set as well, so a caller that wants to detect the user's edits clears it with
 * setIsDirty(false) after filling. Notes are escaped when read and unescaped when set.
 */
#include "WXN8_App/PageView/frmPropsItem.h"

#include "WXN8_EditText/EditText.h"
#include "common/widgets/Divider.h"
#include "common/widgets/ResXMLDeserialize.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::PageView {

namespace {

// Surrounding blanks are ignored and exponents are accepted, so " 12 " and "1e3" are numbers; "12
// <b>" and empty text are not.
bool isNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

// The name "topic" leads to icons/topic-32.png beside the program. A file that can't be read gives
// a null pixmap, and the icon label stays blank.
QPixmap itemIcon(const QString& name)
{
    const QString file = u"icons/"_s + name + u"-32.png"_s;
    const QDir program(QCoreApplication::applicationDirPath());
    return QPixmap(program.filePath(file));
}

// One runner serves all dialogs of the process. As a function-local static it exists from the
// first call on, whatever the order in which other statics are set up.
frmPropsItem::ModalRunner& runner()
{
    static frmPropsItem::ModalRunner installed;
    return installed;
}

} // namespace

void frmPropsItem::setModalRunner(ModalRunner run)
{
    runner() = std::move(run);
}

void frmPropsItem::showModal()
{
    // The object name, "frmPropsTopicItem" or "frmPropsTreeChartItem", tells the runner which
    // dialog it has. With no runner installed, or an empty one, Qt's own modal loop is used.
    if (runner())
        runner()(objectName(), *this);
    else
        exec();
}

QString frmPropsItem::EscapeNotes(const QString& text)
{
    if (text.isEmpty() || isNumber(text))
        return text;
    QString escaped = text;
    // The ampersand has to go first: "a<b" becomes "a&lt;b", and escaping ampersands after that
    // would turn it into "a&amp;lt;b".
    escaped.replace(u"&"_s, u"&amp;"_s);
    escaped.replace(u"<"_s, u"&lt;"_s);
    escaped.replace(u">"_s, u"&gt;"_s);
    return escaped;
}

QString frmPropsItem::UnescapeNotes(const QString& text)
{
    if (isNumber(text))
        return text;
    QString plain = text;
    // The reverse order of EscapeNotes, with the ampersand last. Notes holding the literal text
    // "&lt;" are stored as "&amp;lt;" and come back as "&lt;"; with the ampersand first they would
    // end up as "<".
    plain.replace(u"&lt;"_s, u"<"_s);
    plain.replace(u"&gt;"_s, u">"_s);
    plain.replace(u"&amp;"_s, u"&"_s);
    return plain;
}

frmPropsItem::frmPropsItem(Kind kind, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    setObjectName(kind == Kind::Topic ? u"frmPropsTopicItem"_s : u"frmPropsTreeChartItem"_s);
    setWindowTitle(kind == Kind::Topic ? tr("Topic Properties and Notes") : tr("Treechart Properties and Notes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"SSTab1"_s);

    auto* properties = new QWidget;
    m_icon = new QLabel;
    m_icon->setObjectName(u"Image1"_s);
    m_icon->setFixedSize(32, 32);
    m_title = new QLineEdit;
    m_title->setObjectName(u"txtTitle"_s);
    auto* lastLabel = new QLabel(tr("Last Modified:"));
    lastLabel->setObjectName(u"Label2"_s);
    m_lastModified = new QLabel(tr("n/a"));
    m_lastModified->setObjectName(u"lblLastModified"_s);
    auto* grid = new QGridLayout(properties);
    grid->addWidget(m_icon, 0, 0, Qt::AlignTop);
    grid->addWidget(m_title, 0, 1, 1, 2);
    if (kind == Kind::Topic) {
        auto* above = new common::Divider;
        above->setObjectName(u"Divider1"_s);
        grid->addWidget(above, 1, 0, 1, 3);
    }
    grid->addWidget(lastLabel, 2, 0, 1, 1);
    grid->addWidget(m_lastModified, 2, 1, 1, 2);
    // The attributes label and the page-break box exist in the topic dialog alone. In the tree
    // chart dialog both pointers stay null, which is why the other methods test them.
    if (kind == Kind::Topic) {
        auto* below = new common::Divider;
        below->setObjectName(u"Divider2"_s);
        grid->addWidget(below, 3, 0, 1, 3);
        m_attributes = new QLabel(tr("Attributes:"));
        m_attributes->setObjectName(u"Label1"_s);
        m_pageBreak = new QCheckBox(tr("&Pagebreak before printing"));
        m_pageBreak->setObjectName(u"ckPagebreak"_s);
        grid->addWidget(m_attributes, 4, 0);
        grid->addWidget(m_pageBreak, 4, 1, 1, 2);
        connect(m_pageBreak, &QCheckBox::clicked, this, [this] { m_dirty = true; });
        // Unlike clicked, toggled also fires when code changes the box, so setPageBreak with a new
        // value marks the dialog dirty.
        connect(m_pageBreak, &QCheckBox::toggled, this, [this] { m_dirty = true; });
    } else {
        // The two captions are hidden and in no layout; they hold the window titles for setMode,
        // which copies the text at the time of its call. A later change to a caption needs another
        // setMode to show.
        m_orgChartCaption = new QLabel(tr("Organizational Chart Properties"), this);
        m_orgChartCaption->setObjectName(u"lblOrgChartCaption"_s);
        m_orgChartCaption->hide();
        m_pyramidCaption = new QLabel(tr("Stategy Pyramid Properties"), this);
        m_pyramidCaption->setObjectName(u"lblPyramidCaption"_s);
        m_pyramidCaption->hide();
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);

    m_notes = new WXN8_EditText::EditText;
    m_notes->setObjectName(u"EditText1"_s);
    m_tabs->addTab(properties, tr("&Properties"));
    m_tabs->addTab(m_notes, tr("&Notes"));

    auto* ok = new QPushButton(tr("&OK"));
    ok->setObjectName(u"cmdOK"_s);
    // With autoDefault off on both buttons, pressing Enter in the title field doesn't close the
    // dialog.
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(tr("&Cancel"));
    cancel->setObjectName(u"cmdCancel"_s);
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    resize(600, 380);

    connect(m_title, &QLineEdit::textChanged, this, [this] { m_dirty = true; });
    connect(ok, &QPushButton::clicked, this, [this] { buttonClicked(u"ok"_s); });
    connect(cancel, &QPushButton::clicked, this, [this] { buttonClicked(u"cancel"_s); });
    HideEditorToolbarItems();
    // Must follow the creation of the icon and the captions, which setMode uses.
    if (kind == Kind::TreeChart)
        setMode(15);
    else
        m_icon->setPixmap(itemIcon(u"topic"_s));
}

frmPropsItem::~frmPropsItem() = default;

// The listener answers through the cancel reference, so it has to be connected directly and finish
// before emit returns. The dialog is still open at that point and its fields can be read. Escape
// and the window's close box go straight to QDialog's reject and send no ButtonClick.
void frmPropsItem::buttonClicked(const QString& key)
{
    bool cancel = false;
    emit ButtonClick(key, cancel);
    if (cancel)
        return;
    if (key == u"ok"_s)
        accept();
    else
        reject();
}

void frmPropsItem::setMode(qint32 mode)
{
    m_mode = mode;
    // In the topic dialog a mode other than 12, 9 or 8 is stored but leaves the icon as it is, and
    // the window title doesn't depend on the mode.
    if (m_kind == Kind::Topic) {
        if (mode == 12)
            m_icon->setPixmap(itemIcon(u"topic"_s));
        else if (mode == 9)
            m_icon->setPixmap(itemIcon(u"coverpage"_s));
        else if (mode == 8)
            m_icon->setPixmap(itemIcon(u"legalpage"_s));
        return;
    }
    // For tree charts any mode except 15 is treated as a pyramid.
    const bool org = mode == 15;
    m_icon->setPixmap(itemIcon(org ? u"orgchart"_s : u"pyramid"_s));
    setWindowTitle((org ? m_orgChartCaption : m_pyramidCaption)->text());
}

bool frmPropsItem::IsDirty()
{
    // The editor's state is copied into m_dirty and stays there even if the editor is reset later.
    // Conversely, setIsDirty(false) doesn't last while the editor itself still reports a change.
    if (m_notes->IsDirty())
        m_dirty = true;
    return m_dirty;
}

bool frmPropsItem::PageBreak() const
{
    // Without the box, in the tree chart dialog, the answer is true; a partially checked box
    // counts as on too.
    return !m_pageBreak || m_pageBreak->checkState() != Qt::Unchecked;
}

void frmPropsItem::setPageBreak(bool on)
{
    if (m_pageBreak)
        m_pageBreak->setChecked(on);
}

QString frmPropsItem::Title() const
{
    return m_title->text();
}

void frmPropsItem::setTitle(const QString& title)
{
    m_title->setText(title);
    // Set explicitly because textChanged stays silent when the new title equals the old one.
    m_dirty = true;
}

QString frmPropsItem::Notes() const
{
    return EscapeNotes(m_notes->TextEmbedded());
}

void frmPropsItem::setNotes(const QString& notes)
{
    const QString plain = UnescapeNotes(notes);
    // The marker is searched for after unescaping, since stored notes carry it as
    // "&lt;textEmbedded". Notes without it go in through setText.
    if (plain.contains(u"<textEmbedded"_s, Qt::CaseInsensitive))
        m_notes->setTextEmbedded(plain);
    else
        m_notes->setText(plain);
    // Loading is no change of the user's.
    m_notes->setIsDirty(false);
}

void frmPropsItem::setLastModified(const QString& text)
{
    m_lastModified->setText(text);
}

void frmPropsItem::hideTopicOnlyParts()
{
    if (m_pageBreak)
        m_pageBreak->hide();
    if (m_attributes)
        m_attributes->hide();
    // Index 1 is the notes tab, by the order of the addTab calls. The tab is hidden, not removed,
    // so the editor remains usable through Notes and setNotes.
    m_tabs->setTabVisible(1, false);
}

void frmPropsItem::DeserializeResources(const platform::xml::XmlNode& resourceData)
{
    if (resourceData.isNull())
        return;
    common::ResXMLDeserialize deserializer;
    deserializer.Init(this, resourceData, true);
    deserializer.Go();
}

void frmPropsItem::HideEditorToolbarItems()
{
    try {
        const auto bars = m_notes->Toolbars();
        if (bars.isEmpty())
            return;
        auto& items = bars.first()->items();
        // Items without a key are hidden up to the CUT item and kept after it. In the order
        // WIZARD, keyless, CUT, keyless, the first two disappear and the last two stay. The listed
        // keys are hidden wherever they stand.
        bool beforeCut = true;
        static const QStringList hidden{
            u"PREVIOUS"_s, u"NEXT"_s, u"WIZARD"_s, u"HOWDOI"_s, u"PROPERTIES"_s, u"TITLE"_s, u"SEP2"_s, u"SEP1"_s};
        for (qsizetype slot = 0; slot < items.count(); ++slot) {
            platform::commandbar::Item* item = items.at(slot);
            const QString key = item->key().toUpper();
            if (hidden.contains(key))
                item->setVisibility(0);
            else if (key.isEmpty() && beforeCut)
                item->setVisibility(0);
            else if (key == u"CUT"_s)
                beforeCut = false;
        }
    } catch (const std::exception&) {
    }
}

// Plays the steps in order, then presses a button: "title=A=B;pagebreak=1;ok" sets the title to
// "A=B", checks the box and confirms. A value can't contain a semicolon, as that separates steps.
// Unknown names are skipped. Unless the last step is "ok" the dialog is cancelled, also for an
// empty answer.
void frmPropsItem::applyAnswer(const QString& answer)
{
    const QStringList steps = answer.split(u';', Qt::SkipEmptyParts);
    for (const QString& step : steps) {
        const QString name = step.section(u'=', 0, 0).trimmed();
        const QString value = step.section(u'=', 1);
        if (name == u"title"_s) {
            m_title->setText(value);
        } else if (name == u"pagebreak"_s && m_pageBreak) {
            m_pageBreak->setChecked(value == u"1"_s);
        } else if (name == u"notes"_s) {
            m_notes->setText(value);
            // Marked as changed so that IsDirty treats the scripted notes like typed ones. They go
            // into the editor as given, without UnescapeNotes.
            m_notes->setIsDirty(true);
        }
    }
    const QString folder = qEnvironmentVariable("WXN8_TEST_SCREENSHOTS");
    if (!folder.isEmpty()) {
        // The picture is taken before the button is pressed, because that normally closes the
        // dialog.
        show();
        QApplication::processEvents();
        grab().save(folder + u'/' + objectName() + u".png"_s);
    }
    buttonClicked(!steps.isEmpty() && steps.last().trimmed() == u"ok"_s ? u"ok"_s : u"cancel"_s);
}

} // namespace WXN8_App::PageView
