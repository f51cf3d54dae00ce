/*
 * Edits the four header and footer texts of a plan in a single set of widgets that is shared by
 * all positions. Init loads every position from the plan's print options into m_positions, and
 * showPosition copies the one named by m_current into the boxes. Edits flow back through
 * joinBoxes, which runs before another position is shown and once more in ok. Nothing the user
 * changes reaches the plan before ok writes all positions. The event filter and InsertField both
 * rely on InsideField to treat a bracketed field such as [DATE] as one unit while typing.
 */
#include "WXN8_App/Options/frmHeader.h"

#include "WXN8_App/Options/FontPage.h"
#include "WXN8_App/Options/OptionDialog.h"
#include "WXN8_App/Options/OptionPage.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::Options {

namespace {

// Describes one tab: its title, the three print option keys it is stored under, the font size used
// when none is stored, and the captions of its two radio buttons.
struct PositionOption
{
    const char16_t* tab;
    const char16_t* font;
    const char16_t* text;
    const char16_t* useDefault;
    int defaultSize;
    const char16_t* defaultCaption;
    const char16_t* customCaption;
};

// The order is shared with the tabs, m_positions and the defaults in Init, which are all matched
// by index. Position n of the dialog is entry n - 1 here, so rows must be moved in all of them
// together.
const PositionOption kPositions[] = {
    {u"Plan Header",
     u"planheaderfont",
     u"planheaderstring",
     u"planheaderdefault",
     14,
     u"Use default plan header",
     u"Use custom plan header defined below"},
    {u"Plan Footer",
     u"planfooterfont",
     u"planfooterstring",
     u"planfooterdefault",
     10,
     u"Use default plan footer",
     u"Use custom plan footer defined below"},
    {u"Appendix Header",
     u"appendixheaderfont",
     u"appendixheaderstring",
     u"appendixheaderdefault",
     14,
     u"Use default appendix header",
     u"Use custom appendix header defined below"},
    {u"Appendix Footer",
     u"appendixfooterfont",
     u"appendixfooterstring",
     u"appendixfooterdefault",
     10,
     u"Use default appendix footer",
     u"Use custom appendix footer defined below"},
};

// InsideField compares with these spellings exactly, brackets and case included. Other bracketed
// text, for example [date] or [Note], is ordinary text that can be edited character by character.
const QStringList kFields{u"[DATE]"_s, u"[TIME]"_s, u"[PAGE#]"_s, u"[TOTALPAGES]"_s};

bool isNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// Reads one print option and creates it with the default when it is not there. An exception from
// the lookup counts as not found. The result is an invalid QVariant when the option can neither be
// found nor added.
QVariant readOption(WXN8_PlanData::IData& data, const QString& key, const QVariant& defaultValue)
{
    std::shared_ptr<WXN8_PlanData::ValueItem> setting;
    try {
        setting = data.OtherSettings()->Item(WXN8_PlanData::prefPrinting, key);
    } catch (const std::exception&) {
    }
    if (!setting) {
        // A setting first read is stored with its default; that alone is no change the user must save.
        const bool wasDirty = data.IsDirty();
        try {
            setting = data.OtherSettings()->Add(WXN8_PlanData::prefPrinting, key, defaultValue);
        } catch (const std::exception&) {
        }
        // Adding the default may mark the plan as changed, so the state from before is put back
        // even when Add threw.
        data.setIsDirty(wasDirty);
    }
    return setting ? setting->Value() : QVariant();
}

} // namespace

frmHeader::frmHeader(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmHeader"_s);
    setWindowTitle(tr("Plan Headers and Footers"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_tabs = new QTabBar;
    m_tabs->setObjectName(u"SSTab1"_s);
    for (const PositionOption& option : kPositions)
        m_tabs->addTab(QString::fromUtf16(option.tab));
    m_default = new QRadioButton;
    m_default->setObjectName(u"optHeader0"_s);
    m_custom = new QRadioButton;
    m_custom->setObjectName(u"optHeader1"_s);
    m_panel = new QWidget;
    m_panel->setObjectName(u"picEditBoxes"_s);
    auto* boxes = new QHBoxLayout(m_panel);
    boxes->setContentsMargins(0, 0, 0, 0);
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (size_t i = 0; i < m_parts.size(); ++i) {
        m_parts[i] = new QLineEdit;
        m_parts[i]->setObjectName(u"txtHeader"_s + QString::number(i));
        m_parts[i]->setAlignment(alignments[i]);
        // The dialog sees key presses and focus changes of each box first, which is how fields
        // stay whole and m_currentBox is kept up to date.
        m_parts[i]->installEventFilter(this);
        boxes->addWidget(m_parts[i]);
    }
    const std::pair<const char16_t*, const char16_t*> buttons[] = {
        {u"Insert Date", u"[DATE]"}, {u"Insert Page #", u"[PAGE#]"}, {u"Insert Time", u"[TIME]"}};
    auto* insertRow = new QHBoxLayout;
    for (size_t i = 0; i < m_insert.size(); ++i) {
        m_insert[i] = new QPushButton(QString::fromUtf16(buttons[i].first));
        m_insert[i]->setObjectName(u"cmdHeader"_s + QString::number(14 - int(i)));
        // Clicking an insert button must not take the keyboard focus out of the text box the field
        // goes into.
        m_insert[i]->setFocusPolicy(Qt::NoFocus);
        const QString field = QString::fromUtf16(buttons[i].second);
        connect(m_insert[i], &QPushButton::clicked, this, [this, field] { InsertField(field); });
        insertRow->addWidget(m_insert[i]);
    }
    insertRow->addStretch();
    auto* modify = new QPushButton(tr("Modify Font..."));
    modify->setObjectName(u"cmdModifyFont"_s);
    m_description = new QLabel;
    m_description->setObjectName(u"lblFontDescription"_s);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(modify);
    fontRow->addWidget(m_description, 1);
    auto* box = new QDialogButtonBox;
    auto* okButton = box->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(u"cmdButton0"_s);
    okButton->setDefault(true);
    auto* cancelButton = box->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(u"cmdButton1"_s);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_default);
    layout->addWidget(m_custom);
    layout->addWidget(m_panel);
    layout->addLayout(insertRow);
    layout->addLayout(fontRow);
    layout->addStretch();
    layout->addWidget(box);
    resize(720, 300);

    // Connected only now that the widgets exist: adding the first tab already makes QTabBar emit
    // currentChanged, and the handler ends in showPosition, which uses the radio buttons, boxes
    // and label. Tabs count from 0, positions from 1.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) { setCurrentIndex(tab + 1); });
    // The clicked signal is not emitted by setChecked, so showPosition can set the buttons without
    // coming back through these handlers.
    connect(m_default, &QRadioButton::clicked, this, [this] { setUseDefault(true); });
    connect(m_custom, &QRadioButton::clicked, this, [this] { setUseDefault(false); });
    connect(modify, &QPushButton::clicked, this, &frmHeader::modifyFont);
    connect(okButton, &QPushButton::clicked, this, &frmHeader::ok);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

frmHeader::~frmHeader() = default;

QString frmHeader::GetDescription(const QFont& font)
{
    QString style = u"Normal"_s;
    if (font.bold() && font.italic())
        style = u"BoldItalic"_s;
    else if (font.bold())
        style = u"Bold"_s;
    else if (font.italic())
        style = u"Italic"_s;
    return font.family() + u", "_s + style + u", "_s + fontSizeText(font.pointSizeF()) + u"pt"_s;
}

// Writes the four attributes Init reads back. Bold Arial in 14 points gives name Arial, ptsize 14,
// bold True and italic False.
QString frmHeader::fontText(const QFont& font)
{
    return u"<fontformat name=\""_s + font.family() + u"\" ptsize=\""_s + fontSizeText(font.pointSizeF()) +
           u"\" bold=\""_s + (font.bold() ? u"True"_s : u"False"_s) + u"\" italic=\""_s +
           (font.italic() ? u"True"_s : u"False"_s) + u"\"/>"_s;
}

// The bar separates the three parts in the stored text, so a bar typed by the user would shift the
// parts after it. "A|B" is kept as "A/B"; a number cannot contain a bar and is returned untouched.
QString frmHeader::cleanPart(const QString& part)
{
    if (part.isEmpty() || isNumber(part))
        return part;
    QString cleaned = part;
    return cleaned.replace(u'|', u'/');
}

void frmHeader::Init(std::shared_ptr<WXN8_PlanData::IData> data)
{
    m_data = std::move(data);
    // Stays in use when the plan has no title setting or reading it throws.
    QString title = u"My Plan Title"_s;
    try {
        if (auto setting = m_data->PlanSettings()->Item(u"PlanTitle"_s))
            title = com::CStr(setting->Value());
    } catch (const std::exception&) {
    }
    // Each default has the left, centre and right part between two bars. The title and "Appendix"
    // are centred, and "page [PAGE#]" stands on the right.
    const QString defaults[] = {u"|"_s + title + u"|"_s, u"||page [PAGE#]"_s, u"|Appendix|"_s, u"||page [PAGE#]"_s};
    for (size_t i = 0; i < m_positions.size(); ++i) {
        const PositionOption& option = kPositions[i];
        Position& position = m_positions[i];
        const QString text =
            m_data ? com::CStr(readOption(*m_data, QString::fromUtf16(option.font), QString())) : QString();
        QFont font(u"Arial"_s);
        font.setPointSizeF(option.defaultSize);
        // The position starts with Arial in its default size, which remains when no font is
        // stored.
        position.font = font;
        if (!text.isEmpty()) {
            platform::xml::XmlDocument document;
            if (document.loadXML(text) && !document.documentElement().isNull()) {
                const auto element = document.documentElement();
                if (element.hasAttribute(u"name"_s))
                    font.setFamily(element.attribute(u"name"_s));
                bool ok = false;
                const double size = element.attribute(u"ptsize"_s).toDouble(&ok);
                // A missing, unreadable or non-positive size keeps the default size of the
                // position.
                if (ok && size > 0)
                    font.setPointSizeF(size);
                if (element.hasAttribute(u"bold"_s))
                    font.setBold(element.attribute(u"bold"_s).compare(u"true"_s, Qt::CaseInsensitive) == 0);
                if (element.hasAttribute(u"italic"_s))
                    font.setItalic(element.attribute(u"italic"_s).compare(u"true"_s, Qt::CaseInsensitive) == 0);
                position.font = font;
            } else {
                // Stored text that is not readable XML leaves the position without a font.
                // modifyFont then does nothing for it, and ok skips its font key, so the stored
                // text is not overwritten.
                position.font.reset();
            }
        }
        position.text =
            m_data ? com::CStr(readOption(*m_data, QString::fromUtf16(option.text), defaults[i])) : defaults[i];
        position.useDefault =
            m_data ? optionTruth(readOption(*m_data, QString::fromUtf16(option.useDefault), true)) : true;
    }
    // Set directly instead of through setCurrentIndex, which would first join the boxes and could
    // overwrite a text just loaded with what an earlier position had left in them.
    m_current = 1;
    showPosition();
}

// Stores the three boxes in the position m_current names, so it has to run before m_current
// changes. Since cleanPart removes bars, the result has exactly two: "Draft", "" and "p. 1" become
// "Draft||p. 1".
void frmHeader::joinBoxes()
{
    m_positions[size_t(m_current - 1)].text =
        cleanPart(m_parts[0]->text()) + u'|' + cleanPart(m_parts[1]->text()) + u'|' + cleanPart(m_parts[2]->text());
}

// Reached from a tab click, and from code that wants another position. Numbers outside 1 to 4 are
// ignored, which includes the 0 that applyAnswer gets from a tab value that is not a number.
void frmHeader::setCurrentIndex(int index)
{
    if (index < 1 || index > 4)
        return;
    if (index != m_current)
        joinBoxes();
    m_current = index;
    showPosition();
}

void frmHeader::showPosition()
{
    const Position& position = m_positions[size_t(m_current - 1)];
    const PositionOption& option = kPositions[m_current - 1];
    if (m_tabs->currentIndex() != m_current - 1) {
        // Moving the tab from code would emit currentChanged and enter setCurrentIndex a second
        // time.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(m_current - 1);
    }
    (position.useDefault ? m_default : m_custom)->setChecked(true);
    setUseDefault(position.useDefault);
    // Empty parts are kept, so "||page [PAGE#]" fills only the right box. A text with fewer than
    // two bars gives empty boxes for the missing parts, because value returns an empty string past
    // the end.
    const QStringList parts = position.text.split(u'|');
    for (size_t i = 0; i < m_parts.size(); ++i) {
        m_parts[i]->setText(parts.value(qsizetype(i)));
        if (position.font)
            m_parts[i]->setFont(*position.font);
    }
    if (position.font)
        m_description->setText(GetDescription(*position.font));
    m_default->setText(QString::fromUtf16(option.defaultCaption));
    m_custom->setText(QString::fromUtf16(option.customCaption));
}

// Records the choice for the current position and enables or disables the editing widgets to
// match. The custom text is left alone, so it is still there, and still saved, while the default
// is chosen.
void frmHeader::setUseDefault(bool useDefault)
{
    m_positions[size_t(m_current - 1)].useDefault = useDefault;
    m_panel->setEnabled(!useDefault);
    for (QLineEdit* edit : m_parts)
        edit->setBackgroundRole(useDefault ? QPalette::Button : QPalette::Base);
    for (QPushButton* button : m_insert)
        button->setEnabled(!useDefault);
}

// Looks at the character before the caret, then searches right for the closing bracket and left
// for the opening one. In "page [PAGE#]" caret 8 finds 12 and 6, and the text between them is a
// known field. Carets 6 to 12 give the same answer, while caret 5 meets the opening bracket first
// and is outside.
bool frmHeader::InsideField(const QString& text, int caret, int* first, int* last)
{
    const int length = int(text.size());
    if (length == 0)
        return false;
    // Positions count from 1 here, and one outside the text gives a null character, so stepping
    // over a bracket at either end cannot read past the string.
    const auto at = [&](int position) { return position >= 1 && position <= length ? text.at(position - 1) : QChar(); };
    // Caret 0 is judged by the first character, so a caret in front of a leading field also counts
    // as inside. Callers that need the difference test for caret 0 themselves.
    int p = caret == 0 ? 1 : caret;
    // On a bracket the search starts one character further in; otherwise that bracket would end
    // the search in the wrong direction.
    if (at(p) == u'[')
        ++p;
    if (at(p) == u']')
        --p;
    int end = 0;
    for (int i = p; i <= length; ++i) {
        if (at(i) == u'[')
            return false;
        if (at(i) == u']') {
            end = i;
            break;
        }
    }
    if (end == 0)
        return false;
    int start = 0;
    for (int i = p; i >= 1; --i) {
        if (at(i) == u']')
            return false;
        if (at(i) == u'[') {
            start = i;
            break;
        }
    }
    if (start == 0 || !kFields.contains(text.mid(start - 1, end - start + 1)))
        return false;
    if (first)
        *first = start;
    if (last)
        *last = end;
    return true;
}

void frmHeader::InsertField(const QString& field)
{
    // Null until a box has had the focus; an insert button does nothing before that.
    QLineEdit* edit = m_currentBox;
    if (!edit)
        return;
    const QString text = edit->text();
    const int caret = edit->cursorPosition();
    // A field may not be put into the middle of another. Directly after a closing bracket
    // InsideField still says yes, but inserting there splits nothing and is allowed.
    if (InsideField(text, caret) && caret > 0 && text.at(caret - 1) != u']')
        return;
    if (text.isEmpty()) {
        edit->setText(field);
        edit->setCursorPosition(0);
    } else {
        edit->setText(text.left(caret) + field + text.mid(caret));
        edit->setCursorPosition(int(edit->text().size()));
    }
    edit->setFocus();
}

void frmHeader::deleteField(QLineEdit* edit, int first, int last)
{
    QString text = edit->text();
    // Converts positions from 1 to an index from 0. For first 6 and last 12 it removes 7
    // characters from index 5, and the caret ends at 5.
    text.remove(first - 1, last - first + 1);
    edit->setText(text);
    edit->setCursorPosition(first - 1);
    edit->deselect();
}

bool frmHeader::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn)
        m_currentBox = edit;
    // False passes the event on to the box; true further down swallows the key.
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = edit->text();
    int caret = edit->cursorPosition();
    int first = 0;
    int last = 0;
    if (key->key() == Qt::Key_Backspace) {
        if (InsideField(text, caret, &first, &last)) {
            deleteField(edit, first, last);
            return true;
        }
        return false;
    }
    if (key->key() == Qt::Key_Delete) {
        // Delete acts on what follows the caret, whereas InsideField looks at the character before
        // it. Stepping over the opening bracket lets a caret directly in front of a field find
        // that field.
        if (caret < text.size() && text.at(caret) == u'[') {
            ++caret;
            edit->setCursorPosition(caret);
        }
        if (InsideField(text, caret, &first, &last)) {
            deleteField(edit, first, last);
            return true;
        }
        return false;
    }
    // Arrow keys, shortcuts and other keys without printable text go on to the box, so the caret
    // can still move through a field.
    if (key->text().isEmpty() || !key->text().at(0).isPrint())
        return false;
    // Typing is refused within a field but allowed before or directly after it. In "page [PAGE#]"
    // carets 6 to 11 swallow the key, and caret 12 lets it through.
    if (InsideField(text, caret, &first, &last))
        return !(caret == 0 || caret == last);
    return false;
}

void frmHeader::modifyFont()
{
    Position& position = m_positions[size_t(m_current - 1)];
    if (!position.font)
        return;
    QFont font = *position.font;
    if (!FontPage::askFont(font, this))
        font = *position.font;
    // Rebuilt from the four properties fontText can store, so effects such as underline are not
    // shown here and then lost on saving. After a cancelled dialog the same steps run with the old
    // font.
    QFont chosen(font.family());
    chosen.setPointSizeF(font.pointSizeF());
    chosen.setBold(font.bold());
    chosen.setItalic(font.italic());
    position.font = chosen;
    for (QLineEdit* edit : m_parts)
        edit->setFont(chosen);
    m_description->setText(GetDescription(chosen));
}

void frmHeader::ok()
{
    // The position on screen has not been stored yet; the others were when the user left them.
    joinBoxes();
    if (m_data) {
        for (size_t i = 0; i < m_positions.size(); ++i) {
            const PositionOption& option = kPositions[i];
            const Position& position = m_positions[i];
            // Each value has its own try block, so one that cannot be written does not stop the
            // rest.
            const auto write = [&](const char16_t* key, const QVariant& value) {
                try {
                    m_data->OtherSettings()->Add(WXN8_PlanData::prefPrinting, QString::fromUtf16(key), value);
                } catch (const std::exception&) {
                }
            };
            if (position.font)
                write(option.font, fontText(*position.font));
            write(option.text, position.text);
            write(option.useDefault, position.useDefault);
        }
    }
    accept();
}

// Carries out the steps from left to right on the real widgets. With
// "tab=3;custom=1;left=Draft;ok" the appendix header gets a custom text with Draft on the left.
// The tab step must come before the texts meant for it, because those go into the boxes then on
// screen.
void frmHeader::applyAnswer(const QString& answer)
{
    const QStringList steps = answer.split(u';', Qt::SkipEmptyParts);
    for (const QString& step : steps) {
        const QString name = step.section(u'=', 0, 0).trimmed();
        // Takes everything after the first equals sign, so a value may contain further ones, and
        // its spaces are kept. A semicolon cannot be part of a value.
        const QString value = step.section(u'=', 1);
        if (name == u"tab"_s)
            setCurrentIndex(value.toInt());
        else if (name == u"custom"_s)
            (value == u"1"_s ? m_custom : m_default)->click();
        else if (name == u"left"_s)
            m_parts[0]->setText(value);
        else if (name == u"center"_s)
            m_parts[1]->setText(value);
        else if (name == u"right"_s)
            m_parts[2]->setText(value);
    }
    // Taken while the dialog still shows the answers, before it closes. The answer is accepted
    // only when its last step is "ok"; anything else rejects the dialog.
    saveTestScreenshot(*this, objectName());
    if (!steps.isEmpty() && steps.last().trimmed() == u"ok"_s)
        ok();
    else
        reject();
}

} // namespace WXN8_App::Options
