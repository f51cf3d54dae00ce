/*
 * Builds a page of four tabs over the plan's table options and carries changes on to the open
 * table editor and chart. setApplication supplies the plan's store and the way to the workbook, so
 * it belongs before Init, which fills the controls and remembers the loaded symbol, cell format
 * and font as text. Picks and edits raise a flag for each of these three, and CheckChangedOptions
 * later compares the controls with the remembered text before it asks to reformat the tables. Save
 * writes the options and then sets the display switches on the editor. Editor and chart calls run
 * in separate guarded steps, so one that throws does not hold up the next.
 */
#include "WXN8_App/Options/PropsTables.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Options/CellFormatPage.h"
#include "WXN8_App/Options/OptionHooks.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/com/Variant.h"
#include "platform/draw/FontFamilies.h"
#include "platform/sheet/View.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::Options {

namespace {

// One value shared by all pages of the process. An unset optional means that QLocale is asked,
// while a set but empty string ends as "$" in InitCurrencyCombo.
std::optional<QString>& systemSymbol()
{
    static std::optional<QString> symbol;
    return symbol;
}

// Runs one action and drops a std::exception from it, so the steps after it still run; exceptions
// of other types pass through. A variable assigned inside keeps its earlier value on failure,
// which is why callers set theirs to null first.
template <class F> void step(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

// The page starts without a parent and belongs to the tab widget once addTab takes it. The layout
// makes the given widgets its children, and the stretch keeps them at the top.
QWidget* column(std::initializer_list<QWidget*> widgets)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return page;
}

// The label has no parent until the caller puts it in a layout, so each result must be added to
// one.
QLabel* wrapped(const QString& text, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The order of the addTab calls is part of the page's logic: General is 0, Currency Format 1, Data
// Entry Cells 2 and Font Settings 3. CheckChangedOptions and the "tab" setting use these numbers,
// so a moved or inserted tab needs changes there too.
PropsTables::PropsTables(QWidget* parent) : OptionPage(WXN8_PlanData::prefTables, parent)
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"SSTab1"_s);
    auto check = [](const QString& text, const QString& name) {
        auto* box = new QCheckBox(text);
        box->setObjectName(name);
        return box;
    };
    m_rowHeadings = check(tr("Show table &row headings"), u"chkRowHeadings"_s);
    m_columnHeadings = check(tr("Show ta&ble column headings"), u"chkColumnHeadings"_s);
    m_lockHeaders = check(tr("&Lock column headers and row labels"), u"chkLockColumnHeaders"_s);
    m_gridlines = check(tr("&Show gridlines"), u"chkShowGridlines"_s);
    auto* general = column({m_rowHeadings, m_columnHeadings, m_lockHeaders, m_gridlines});
    general->setObjectName(u"picGeneral"_s);

    auto* currency = new QWidget;
    currency->setObjectName(u"picCurrency"_s);
    m_currency = new QComboBox;
    m_currency->setObjectName(u"cboCurrencyFormat"_s);
    // Any symbol can be typed, and NoInsert keeps typed text out of the list, so readers take
    // currentText rather than the current index.
    m_currency->setEditable(true);
    m_currency->setInsertPolicy(QComboBox::NoInsert);
    auto* applyCurrency = new QPushButton(tr("&Apply currency format"));
    applyCurrency->setObjectName(u"Command1"_s);
    auto* currencyLayout = new QGridLayout(currency);
    auto* currencyLabel = new QLabel(tr("Currency Symbol:"));
    currencyLabel->setObjectName(u"Label3"_s);
    currencyLayout->addWidget(currencyLabel, 0, 0);
    currencyLayout->addWidget(m_currency, 0, 1);
    currencyLayout->addWidget(applyCurrency, 1, 0, 1, 2, Qt::AlignLeft);
    currencyLayout->addWidget(
        wrapped(tr("Apply the currency symbol above to all your plan's table and chart currency formatting."),
                u"Label1"_s),
        2,
        0,
        1,
        3);
    currencyLayout->setColumnStretch(2, 1);
    currencyLayout->setRowStretch(3, 1);

    auto* entry = new QWidget;
    entry->setObjectName(u"picCellsFormat"_s);
    m_cellFormat = new CellFormatPage;
    m_cellFormat->setObjectName(u"PropsFont_DataEntry"_s);
    m_cellFormat->setAllowEffects(true);
    m_cellFormat->setFocusPolicy(Qt::NoFocus);
    auto* applyFormat = new QPushButton(tr("&Apply format"));
    applyFormat->setObjectName(u"cmdReapplyFont"_s);
    applyFormat->setFocusPolicy(Qt::NoFocus);
    auto* entryLayout = new QVBoxLayout(entry);
    entryLayout->addWidget(m_cellFormat);
    entryLayout->addWidget(applyFormat, 0, Qt::AlignLeft);
    entryLayout->addWidget(
        wrapped(tr("Applies the above formatting to all the data entry cells in your tables."), u"Label2"_s));
    entryLayout->addStretch();

    auto* fonts = new QWidget;
    fonts->setObjectName(u"picFontSettings"_s);
    m_fontExample = new QLabel(u"AaBbYyZz"_s);
    m_fontExample->setObjectName(u"lblFontExample"_s);
    m_fontExample->setFrameShape(QFrame::Box);
    m_fontExample->setAlignment(Qt::AlignCenter);
    m_fontExample->setMinimumSize(150, 40);
    m_fontList = new QComboBox;
    m_fontList->setObjectName(u"Combo1"_s);
    m_fontList->setEditable(true);
    m_fontList->setInsertPolicy(QComboBox::NoInsert);
    auto* applyFont = new QPushButton(tr("&Apply font"));
    applyFont->setObjectName(u"Command2"_s);
    auto* fontLayout = new QGridLayout(fonts);
    auto* fontLabel = new QLabel(tr("Default Font:"));
    fontLabel->setObjectName(u"Label6"_s);
    fontLayout->addWidget(m_fontExample, 0, 0, 1, 2, Qt::AlignLeft);
    fontLayout->addWidget(fontLabel, 1, 0);
    fontLayout->addWidget(m_fontList, 1, 1);
    fontLayout->addWidget(applyFont, 2, 0, 1, 2, Qt::AlignLeft);
    fontLayout->addWidget(
        wrapped(tr("Applies the above default font to all the cells in your tables."), u"Label7"_s), 3, 0, 1, 3);
    fontLayout->setColumnStretch(2, 1);
    fontLayout->setRowStretch(4, 1);

    m_tabs->addTab(general, tr("&General"));
    m_tabs->addTab(currency, tr(" Currency &Format"));
    m_tabs->addTab(entry, tr(" Data Entry Cells"));
    m_tabs->addTab(fonts, tr("Font Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);

    for (QCheckBox* box : {m_rowHeadings, m_columnHeadings, m_lockHeaders})
        connect(box, &QCheckBox::toggled, this, &PropsTables::MarkDirty);
    // The box also drives the gridlines of the cell format page, so both follow a click at once.
    connect(m_gridlines, &QCheckBox::toggled, this, [this](bool on) {
        MarkDirty();
        m_cellFormat->setShowGridLines(on);
    });
    // Typing only marks the page dirty; m_currencyChanged comes from the activated signal below.
    connect(m_currency, &QComboBox::editTextChanged, this, [this] { MarkDirty(); });
    connect(m_currency, &QComboBox::activated, this, [this] {
        MarkDirty();
        m_currencyChanged = true;
    });
    connect(m_fontList, &QComboBox::activated, this, [this] {
        m_fontExample->setFont(QFont(m_fontList->currentText()));
        m_fontChanged = true;
        MarkDirty();
    });
    // The flag only says that the format page sent a signal. Whether the format really differs is
    // settled in CheckChangedOptions by comparing the serialized text.
    connect(m_cellFormat, &CellFormatPage::DirtyChanged, this, [this] {
        setDirty(true);
        m_entryFormatChanged = true;
    });
    // The buttons pass false, which only selects the title of the question; true is for changes
    // found by CheckChangedOptions.
    connect(applyCurrency, &QPushButton::clicked, this, [this] { ApplyCurrencyFormat(false); });
    connect(applyFont, &QPushButton::clicked, this, [this] { ApplyTableFont(false); });
    connect(applyFormat, &QPushButton::clicked, this, [this] { ApplyDataEntryFormat(false); });
    // The check hangs on clicks and not on currentChanged, because it moves the current tab itself
    // and would otherwise be triggered by its own moves.
    connect(m_tabs, &QTabWidget::tabBarClicked, this, [this](int) { CheckChangedOptions(); });
}

// The base class gets the application first. If planStore throws, the store stays null and is
// still passed to setData.
void PropsTables::setApplication(QObject* application)
{
    OptionPage::setApplication(application);
    AppCalls calls(application);
    std::shared_ptr<WXN8_PlanData::IData> store;
    step([&] { store = calls.planStore(); });
    setData(store);
}

// Looked up afresh on each call, so a page follows the application's current document. Null when
// the application is of another type or has no document; callers must test the result.
WXN8_Document::WorkbookWrapper* PropsTables::workbook() const
{
    auto* app = qobject_cast<WXN8_App::Application*>(Application());
    const auto document = app ? app->Document() : nullptr;
    return document ? document->Workbook() : nullptr;
}

// Takes effect when a page next fills its list, so it has to be set before Init to be seen there.
void PropsTables::setSystemCurrencySymbol(const QString& symbol)
{
    systemSymbol() = symbol;
}

QString PropsTables::fixedDataEntryFormat()
{
    return u"<cellFormat styleid=\"default\">\r\n<font name=\"Verdana\" size=\"10\" color=\"32768\"/>\r\n"
           u"</cellFormat>"_s;
}

// Gives an empty string without a book view, the fixed format when the range can't be selected,
// and otherwise the format of the range. It has two side effects: the view's selection moves to
// the range, and the range's format is loaded into m_cellFormat, which serves here as the
// serializer.
QString PropsTables::DefaultDataEntryFormat()
{
    WXN8_Document::WorkbookWrapper* wrapper = workbook();
    platform::sheet::View* view = nullptr;
    step([&] { view = wrapper && wrapper->BookViewMaster() ? wrapper->BookViewMaster()->BookView() : nullptr; });
    if (!view)
        return QString();
    // setSelection reports a missing range by throwing, so `found` turns true only when the call
    // returns normally.
    bool found = false;
    step([&] {
        view->setSelection(u"ps_CellFormat"_s);
        found = true;
    });
    if (!found)
        return fixedDataEntryFormat();
    m_cellFormat->SetCellFormatObject(view->GetCellFormat());
    return m_cellFormat->SerializeCellFormat();
}

// Offers eight fixed symbols, then the system's if it is unknown, then `value` if it is still
// missing. With the system symbol "kr" and the value "£" the list has nine entries and index 2 is
// selected; with the value "kr." a tenth is added and index 9 is selected.
void PropsTables::InitCurrencyCombo(qint16 index, const QString& value)
{
    Q_UNUSED(index);
    m_currency->clear();
    const QStringList offered{u"$"_s, u"€"_s, u"£"_s, u"¥"_s, u"$A"_s, u"HK$"_s, u"NZ$"_s, u"R"_s};
    m_currency->addItems(offered);
    QString system = systemSymbol() ? *systemSymbol() : QLocale::system().currencySymbol();
    // Keeps the text before the first null character, and at most nine characters of it.
    system = system.section(QChar(0), 0, 0).left(9);
    if (system.isEmpty())
        system = u"$"_s;
    // Wider than the offered list: "DM", "FF" and "Ps" count as known, so as system symbols they
    // are not added. A plan that stores one of them still gets it through `value` below.
    const QStringList known{
        u"$"_s, u"€"_s, u"£"_s, u"¥"_s, u"$A"_s, u"DM"_s, u"FF"_s, u"HK$"_s, u"NZ$"_s, u"Ps"_s, u"R"_s};
    if (!known.contains(system))
        m_currency->addItem(system);
    // Case counts here, so "r" does not select "R" but becomes an entry of its own.
    int found = m_currency->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found < 0) {
        m_currency->addItem(value);
        found = m_currency->count() - 1;
    }
    m_currency->setCurrentIndex(found);
    // setCurrentIndex does not emit activated, so it is emitted by hand to run the same handler as
    // a user's pick. That raises m_currencyChanged during loading as well; the comparison with
    // m_loadedSymbol keeps an unchanged symbol from causing a question.
    emit m_currency->activated(found);
}

// Without installed families two fixed names are offered and Arial is shown, whatever `value` is.
void PropsTables::FillFontList(const QString& value)
{
    m_fontList->clear();
    const QStringList families = platform::draw::installedFamilies();
    if (families.isEmpty()) {
        m_fontList->addItems({u"Arial"_s, u"Times New Roman"_s});
        m_fontList->setEditText(u"Arial"_s);
    } else {
        QStringList sorted = families;
        sorted.sort(Qt::CaseInsensitive);
        m_fontList->addItems(sorted);
        // MatchFixedString ignores case, so "verdana" finds "Verdana". The edit text is then set
        // to `value` in any case, which keeps the plan's spelling and also shows a font that is
        // not installed.
        const int index = m_fontList->findText(value, Qt::MatchFixedString);
        if (index >= 0)
            m_fontList->setCurrentIndex(index);
        m_fontList->setEditText(value);
    }
    // Filling the list does not emit activated, so the example has to be given its font here.
    m_fontExample->setFont(QFont(m_fontList->currentText()));
}

// Filling the controls sets off their change handlers, so clearDirty has to come last or a freshly
// loaded page would count as edited.
void PropsTables::Init()
{
    m_loading = true;
    const std::pair<QCheckBox*, const char16_t*> boxes[] = {{m_rowHeadings, u"showrowheading"},
                                                            {m_columnHeadings, u"showcolheading"},
                                                            {m_lockHeaders, u"lockcolumnheaders"},
                                                            {m_gridlines, u"showgridlines"}};
    for (const auto& [box, key] : boxes) {
        box->setChecked(optionTruth(ReadOption(QString::fromUtf16(key), true)));
        // toggled is emitted only when the state changes, so a box that was already checked would
        // pass nothing on; the direct call covers that case.
        if (box == m_gridlines && box->isChecked())
            m_cellFormat->setShowGridLines(true);
    }
    // Must run before DeserializeCellFormat, since it loads the workbook's format into the same
    // page. It is evaluated even when the plan has a stored format, because it is passed as the
    // fallback.
    const QString defaultFormat = DefaultDataEntryFormat();
    m_loadedFormat = com::CStr(ReadOption(u"entrycellformat2"_s, defaultFormat));
    m_cellFormat->DeserializeCellFormat(m_loadedFormat);
    m_loadedSymbol = com::CStr(ReadOption(u"currencysymbol"_s, u"$"_s));
    InitCurrencyCombo(0, m_loadedSymbol);
    m_loadedFont = com::CStr(ReadOption(u"tablefont"_s, u"Verdana"_s));
    FillFontList(m_loadedFont);
    m_loading = false;
    clearDirty();
}

// The flag is cleared before the question, so a refusal is not followed by the same question until
// a symbol is picked again. On a yes the symbol is stored, and so is the font now shown, though no
// cell gets that font here.
void PropsTables::ApplyCurrencyFormat(bool changed)
{
    m_currencyChanged = false;
    if (!askOption(this,
                   changed ? u"Your Currency Format has changed"_s : u"Apply Currency Format"_s,
                   u"Do you want to apply the currency format to all your charts and tables?"_s))
        return;
    const QString symbol = m_currency->currentText();
    WriteOption(u"currencysymbol"_s, symbol);
    WriteOption(u"tablefont"_s, m_fontList->currentText());
    WXN8_Document::WorkbookWrapper* wrapper = workbook();
    WXN8_Workbook::Spreadsheet* editor = nullptr;
    step([&] { editor = wrapper ? wrapper->Spreadsheet() : nullptr; });
    WXN8_Workbook::Chart* chart = wrapper ? wrapper->chartView() : nullptr;
    // The editor and the chart both receive the new symbol before the editor reformats its cells
    // and the chart redraws.
    if (editor)
        step([&] { editor->Execute(u"initcurrencysymbols"_s, QVariantList{symbol}); });
    if (chart)
        step([&] { chart->Execute(u"initcurrencysymbols"_s, {symbol}); });
    if (editor)
        step([&] { editor->DoAction(u"Format_ApplyCustomCurrency"_s); });
    if (chart)
        step([&] { chart->Execute(u"refreshchart"_s); });
}

// On a yes Save runs before the editor is called, and Save may ask its own question when the
// currency symbol differs from the stored one. The font goes to the editor as an argument.
void PropsTables::ApplyTableFont(bool changed)
{
    m_fontChanged = false;
    if (!askOption(this,
                   changed ? u"Your Default Font for table cells has changed"_s : u"Apply Default Font to all tables"_s,
                   u"Do you want to apply the default font to all cells in your tables?"_s))
        return;
    Save();
    WXN8_Document::WorkbookWrapper* wrapper = workbook();
    step([&] {
        if (auto* editor = wrapper ? wrapper->Spreadsheet() : nullptr)
            editor->Execute(u"Format_ApplyTableFont"_s, m_fontList->currentText());
    });
}

void PropsTables::ApplyDataEntryFormat(bool changed)
{
    if (!askOption(this,
                   changed ? u"Your formatting has changed for Data Entry Cells"_s
                           : u"Apply Data Entry Cell formatting"_s,
                   u"Do you want to apply the formatting to all data entry cells in your tables?"_s))
        return;
    // Taking the current format as the loaded one makes the next comparison in CheckChangedOptions
    // come out equal, so the same change is not asked about twice.
    m_loadedFormat = m_cellFormat->SerializeCellFormat();
    Save();
    WXN8_Document::WorkbookWrapper* wrapper = workbook();
    step([&] {
        if (auto* editor = wrapper ? wrapper->Spreadsheet() : nullptr)
            editor->Execute(u"Format_ApplyDataEntryFormat"_s,
                            QVariantList{QVariant::fromValue(m_cellFormat->CellFormatObject())});
    });
}

// Each flag is cleared before its question, and the question comes only if the control differs
// from what Init loaded. Picking "€" and then "$" again on a plan loaded with "$" raises the flag
// but asks nothing. m_checking turns away a call that arrives while a round is still running.
void PropsTables::CheckChangedOptions()
{
    if (m_checking)
        return;
    m_checking = true;
    // Shows the tab the question is about while it is asked, then returns to the tab that was
    // open.
    const auto visit = [this](int tab, auto&& action) {
        const int remembered = m_tabs->currentIndex();
        m_tabs->setCurrentIndex(tab);
        action();
        m_tabs->setCurrentIndex(remembered);
    };
    if (m_currencyChanged) {
        m_currencyChanged = false;
        visit(1, [this] {
            if (m_currency->currentText() != m_loadedSymbol)
                ApplyCurrencyFormat(true);
        });
    }
    if (m_entryFormatChanged) {
        m_entryFormatChanged = false;
        visit(2, [this] {
            if (m_cellFormat->SerializeCellFormat() != m_loadedFormat)
                ApplyDataEntryFormat(true);
        });
    }
    if (m_fontChanged) {
        m_fontChanged = false;
        visit(3, [this] {
            if (m_fontList->currentText() != m_loadedFont)
                ApplyTableFont(true);
        });
    }
    m_checking = false;
}

// Does nothing on a page that is not dirty. Each option is written in its own step, so one failed
// write does not lose the others.
void PropsTables::Save()
{
    if (!Dirty())
        return;
    step([&] { WriteOption(u"showrowheading"_s, m_rowHeadings->isChecked()); });
    step([&] { WriteOption(u"showcolheading"_s, m_columnHeadings->isChecked()); });
    step([&] { WriteOption(u"lockcolumnheaders"_s, m_lockHeaders->isChecked()); });
    step([&] { WriteOption(u"showgridlines"_s, m_gridlines->isChecked()); });
    step([&] { WriteOption(u"entrycellformat2"_s, m_cellFormat->SerializeCellFormat()); });
    step([&] { WriteOption(u"tablefont"_s, m_fontList->currentText()); });
    step([&] {
        // The current text is also the fallback, so a plan without a stored symbol compares equal
        // and nothing is asked or written. When they differ, the symbol is stored only if the user
        // agrees.
        if (m_currency->currentText() != com::CStr(ReadOption(u"currencysymbol"_s, m_currency->currentText())))
            ApplyCurrencyFormat(false);
    });
    WXN8_Document::WorkbookWrapper* wrapper = workbook();
    WXN8_Workbook::Spreadsheet* editor = nullptr;
    step([&] { editor = wrapper ? wrapper->Spreadsheet() : nullptr; });
    // Without an open editor the options are already stored, and only the live update is left out.
    if (!editor)
        return;
    step([&] { editor->Execute(u"showrowheading"_s, QVariantList{m_rowHeadings->isChecked()}); });
    step([&] { editor->Execute(u"showcolheading"_s, QVariantList{m_columnHeadings->isChecked()}); });
    // One box governs two locks, so the column headers and the row labels have to be set together.
    step([&] { editor->setLockColumnHeaders(m_lockHeaders->isChecked()); });
    step([&] { editor->setLockRowLabels(m_lockHeaders->isChecked()); });
    step([&] { editor->setShowGridLines(m_gridlines->isChecked()); });
}

// For "tab", pending questions are settled first, as on a click, and then the tab changes: "2"
// opens Data Entry Cells, and text that is no number gives 0, General.
bool PropsTables::applySetting(const QString& name, const QString& value)
{
    if (name == u"tab"_s) {
        const int index = value.toInt();
        CheckChangedOptions();
        m_tabs->setCurrentIndex(index);
        return true;
    }
    return OptionPage::applySetting(name, value);
}

} // namespace WXN8_App::Options
