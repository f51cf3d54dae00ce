/*
 * Edits the paragraph format, default font and spelling dictionary of the plan's topics and brings
 * them to the open text and tree chart wrappers. Init loads the options and keeps their text;
 * later edits raise pending flags. Save stores the options, lets the wrappers take them up, and
 * ends in CheckPendingApply, which asks before existing topics are reformatted. The two apply
 * buttons take the same path through Save but force the question. The shared wrapper lists can
 * hold null entries, so each loop tests them.
 */
#include "WXN8_App/Options/PropsTopics.h"

#include "WXN8_App/Options/FontPage.h"
#include "WXN8_App/Options/OptionHooks.h"
#include "WXN8_App/Options/ParagraphPage.h"
#include "WXN8_App/PageView/EditTextWrapper.h"
#include "WXN8_App/PageView/HostSupport.h"
#include "WXN8_App/PageView/TreeChartWrapper.h"
#include "WXN8_EditText/Dictionaries.h"
#include "platform/com/Variant.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::Options {

// General must stay tab 0 and Font Settings tab 1, because CheckPendingApply switches to them by
// number.
PropsTopics::PropsTopics(QWidget* parent) : OptionPage(WXN8_PlanData::prefTopics, parent)
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"SSTab1"_s);
    auto* general = new QWidget;
    m_paragraph = new ParagraphPage;
    m_paragraph->setObjectName(u"FormatParagraph1"_s);
    auto* spacing = new QPushButton(tr("&Apply format"));
    spacing->setObjectName(u"cmdReapplySpacing"_s);
    auto* spacingNote = new QLabel(tr("Applies the paragraph formatting defined above to every topic in your plan."));
    spacingNote->setWordWrap(true);
    auto* dictionaryLabel = new QLabel(tr("Spelling &dictionary:"));
    dictionaryLabel->setObjectName(u"lblDictionary"_s);
    m_dictionary = new QComboBox;
    m_dictionary->setObjectName(u"cboDictionary"_s);
    dictionaryLabel->setBuddy(m_dictionary);
    auto* dictionaryRow = new QHBoxLayout;
    dictionaryRow->addWidget(dictionaryLabel);
    dictionaryRow->addWidget(m_dictionary);
    dictionaryRow->addStretch();
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(m_paragraph);
    generalLayout->addWidget(spacing, 0, Qt::AlignLeft);
    generalLayout->addWidget(spacingNote);
    generalLayout->addLayout(dictionaryRow);
    generalLayout->addStretch();

    auto* fonts = new QWidget;
    m_fontTabs = new QTabWidget;
    m_fontTabs->setObjectName(u"SSTab2"_s);
    auto* defaultFont = new QWidget;
    m_font = new FontPage;
    m_font->setObjectName(u"PropsFont_Default"_s);
    auto* fontButton = new QPushButton(tr("&Apply format"));
    fontButton->setObjectName(u"cmdReapplyFont"_s);
    auto* fontNote = new QLabel(tr("Applies the font format defined above to every topic in your plan."));
    fontNote->setWordWrap(true);
    auto* defaultLayout = new QVBoxLayout(defaultFont);
    defaultLayout->addWidget(m_font);
    defaultLayout->addWidget(fontButton, 0, Qt::AlignLeft);
    defaultLayout->addWidget(fontNote);
    defaultLayout->addStretch();
    m_fontTabs->addTab(defaultFont, tr("Default Font"));
    auto* fontsLayout = new QVBoxLayout(fonts);
    fontsLayout->addWidget(m_fontTabs);

    m_tabs->addTab(general, tr("&General"));
    m_tabs->addTab(fonts, tr("&Font Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);

    // The signal is also sent when the paragraph page turns clean, so only its dirty state counts
    // as an edit.
    connect(m_paragraph, &ParagraphPage::DirtyChanged, this, [this] {
        if (m_paragraph->IsDirty()) {
            m_paragraphPending = true;
            MarkDirty();
        }
    });
    connect(m_font, &FontPage::DirtyChanged, this, [this] {
        setDirty(true);
        m_fontPending = true;
    });
    // Filling the list changes the index too, so m_loading keeps that from passing for the user's
    // choice.
    connect(m_dictionary, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading)
            return;
        m_dictionaryChosen = true;
        MarkDirty();
    });
    connect(spacing, &QPushButton::clicked, this, &PropsTopics::reapplySpacing);
    connect(fontButton, &QPushButton::clicked, this, &PropsTopics::reapplyFont);
    connect(m_tabs, &QTabWidget::tabBarClicked, this, [this](int) { CheckPendingApply(); });
    connect(m_fontTabs, &QTabWidget::tabBarClicked, this, [this](int) { CheckPendingApply(); });
}

void PropsTopics::Init()
{
    m_loading = true;
    // The fallback is the text of a fresh ParagraphPage, so a plan without a stored format
    // compares equal to untouched controls.
    m_loadedParagraph = com::CStr(ReadOption(u"formatParagraph"_s, ParagraphPage().Serialize()));
    m_paragraph->Deserialize(m_loadedParagraph);
    m_loadedFont = com::CStr(ReadOption(u"defaultfont"_s, QString()));
    m_font->DeserializeFontFormat(m_loadedFont);
    m_loadedDictionary = com::CStr(ReadOption(QString::fromUtf16(PageView::host::kDictionaryOption), QString()));
    fillDictionaries();
    m_loading = false;
    // Cleared after the controls are filled, since their signals may have raised the flag on the
    // way.
    m_paragraphPending = false;
    m_dictionaryChosen = false;
    clearDirty();
}

// Takes the locale of the first wrapper that exists, and "en-us" when there is none.
QString PropsTopics::editionLocale() const
{
    for (const auto& wrapper : EditTextWrappers) {
        if (wrapper)
            return wrapper->LocaleID();
    }
    return u"en-us"_s;
}

// Each entry shows the display name and carries the dictionary's own name as its data, which is
// what Save writes. If the dictionary in use is not in the list, findData gives -1 and nothing is
// selected.
void PropsTopics::fillDictionaries()
{
    using WXN8_EditText::Dictionaries;
    m_dictionary->clear();
    for (const QString& name : Dictionaries::installed())
        m_dictionary->addItem(Dictionaries::displayName(name), name);
    // The list shows the dictionary the spelling check uses now: the plan's own choice or the one it falls back to.
    m_dictionary->setCurrentIndex(m_dictionary->findData(Dictionaries::inUse(m_loadedDictionary, editionLocale())));
    m_dictionary->setEnabled(m_dictionary->count() > 0);
}

void PropsTopics::Save()
{
    if (!Dirty())
        return;
    WriteOption(u"formatParagraph"_s, m_paragraph->Serialize());
    WriteOption(u"defaultfont"_s, m_font->SerializeFontFormat());
    // The exchange reads and clears the flag at once. The dictionary is written only after a real
    // choice, so one shown merely as a fallback does not become the plan's own setting.
    const bool newDictionary = std::exchange(m_dictionaryChosen, false) && m_dictionary->currentIndex() >= 0;
    if (newDictionary)
        WriteOption(QString::fromUtf16(PageView::host::kDictionaryOption), m_dictionary->currentData().toString());
    for (const auto& wrapper : EditTextWrappers) {
        if (!wrapper)
            continue;
        // These calls carry no values, so the options have to be written before them.
        wrapper->InitParagraphFormat();
        wrapper->InitDefaultFont();
        if (newDictionary)
            wrapper->InitSpellingFiles();
    }
    // Tree charts only get the new dictionary here; their font changes in ApplyFontToAllTopics.
    for (const auto& wrapper : TreechartWrappers) {
        if (wrapper && newDictionary)
            wrapper->InitSpellingFiles();
    }
    // Comes last, so a refusal leaves the new defaults stored and only the existing topics as they
    // were.
    CheckPendingApply();
}

// Handles the paragraph and then the font, each with its tab in front while the question is asked.
// An edit that was undone compares equal to the loaded text and is dropped, unless a button set
// the forced flag. m_inCheck stops a second call from starting inside a running one.
void PropsTopics::CheckPendingApply()
{
    if (m_inCheck)
        return;
    m_inCheck = true;
    if (m_paragraphPending) {
        m_paragraphPending = false;
        const int remembered = m_tabs->currentIndex();
        m_tabs->setCurrentIndex(0);
        if (m_paragraph->Serialize() != m_loadedParagraph || m_paragraphForced)
            ApplyParagraphToAllTopics();
        m_tabs->setCurrentIndex(remembered);
    }
    if (m_fontPending) {
        m_fontPending = false;
        const int remembered = m_tabs->currentIndex();
        m_tabs->setCurrentIndex(1);
        if (m_font->SerializeFontFormat() != m_loadedFont || m_fontForced)
            ApplyFontToAllTopics();
        m_tabs->setCurrentIndex(remembered);
    }
    m_inCheck = false;
}

// Both flags are cleared before the question, so a no also ends the request. On a yes each wrapper
// takes up the stored format first and then applies it to its texts.
void PropsTopics::ApplyParagraphToAllTopics()
{
    m_paragraphPending = false;
    m_paragraphForced = false;
    if (!askOption(this,
                   u"Your General formatting has changed"_s,
                   u"Do you want to apply the formatting to every topic in your plan?"_s))
        return;
    WriteOption(u"formatParagraph"_s, m_paragraph->Serialize());
    for (const auto& wrapper : EditTextWrappers) {
        if (!wrapper)
            continue;
        wrapper->InitParagraphFormat();
        wrapper->ApplyParagraphFormattingToAllText(QVariant());
    }
}

void PropsTopics::ApplyFontToAllTopics()
{
    m_fontPending = false;
    m_fontForced = false;
    if (!askOption(this,
                   u"Your Font Settings have changed"_s,
                   u"Do you want to apply the new font formatting to every topic in your plan?"_s))
        return;
    WriteOption(u"defaultfont"_s, m_font->SerializeFontFormat());
    // The binding reformats the texts on a working surface of its own.
    for (const auto& wrapper : EditTextWrappers) {
        if (!wrapper)
            continue;
        wrapper->InitDefaultFont();
        wrapper->ApplyDefaultFontToAllText(QVariant());
    }
    // Tree charts use the default font as well, so they reload it and are redrawn.
    for (const auto& wrapper : TreechartWrappers) {
        if (!wrapper)
            continue;
        wrapper->InitFont();
        wrapper->RefreshTreeChart(true);
    }
}

// Save returns at once on a clean page, so the page is marked dirty first; the forced flag then
// brings the question even when the format equals the loaded one. A std::exception ends here and
// does not leave the slot.
void PropsTopics::reapplySpacing()
{
    try {
        setDirtyQuietly();
        m_paragraphPending = true;
        m_paragraphForced = true;
        Save();
    } catch (const std::exception&) {
    }
}

// The same path as reapplySpacing, with the font's pair of flags.
void PropsTopics::reapplyFont()
{
    try {
        setDirtyQuietly();
        m_fontPending = true;
        m_fontForced = true;
        Save();
    } catch (const std::exception&) {
    }
}

bool PropsTopics::applySetting(const QString& name, const QString& value)
{
    // The value is a family and a point size split by a colon: "Arial:12" gives Arial at 12
    // points. Without a number the size comes out as 0, which QFont ignores, so its default size
    // stays.
    if (name == u"font"_s) {
        QFont font(value.section(u':', 0, 0));
        font.setPointSizeF(value.section(u':', 1, 1).toDouble());
        m_font->chooseFont(font);
        return true;
    }
    if (name == u"tab"_s) {
        // Settles pending questions before the tab changes, as a click on the tab bar does.
        CheckPendingApply();
        m_tabs->setCurrentIndex(value.toInt());
        return true;
    }
    return OptionPage::applySetting(name, value);
}

} // namespace WXN8_App::Options
