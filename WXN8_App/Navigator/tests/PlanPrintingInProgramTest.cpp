// The whole plan printed and exported in the running program through File, Print and its dialog, on printers of the
// test's own that keep what each job sends them: the pages a printer receives in their order, and the paper of the
// pages, the PDF, the RTF and the word-processor document.
#include "BakeryWithPublishing.h"
#include "OptionsInProgram.h"
#include "ProgramInProcess.h"

#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/Helper/FileDialogs.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/Options/OptionDialog.h"
#include "WXN8_App/Options/PropsPrinting.h"
#include "WXN8_App/Publish/PrintPlanDialog.h"
#include "WXN8_App/Publish/frmPrintPlanDialog.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_Document/Document.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Publish/windows/ctlVSPrintExport.h"
#include "WXN8_Workbook/tools/CashPilot.h"
#include "WXN8_Workbook/tools/ToolHooks.h"
#include "WXN8_Workbook/tools/frmCashPilot.h"
#include "platform/com/Dispatch.h"
#include "platform/print/PrintControl.h"
#include "platform/print/tests/PdfPrinters.h"
#include "platform/print/tests/PrintedPages.h"
#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/WordDocument.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using WXN8_App::Publish::frmPrintPlanDialog;

namespace {

using testsupport::PrintTo;

const QSize kA4(595, 842);
const QSize kLetter(612, 792);

/** The program's questions answered as QuietPrompts does; its print dialog is handed to `use`. */
class PrintDialogPrompts : public programtest::QuietPrompts
{
public:
    explicit PrintDialogPrompts(std::function<void(frmPrintPlanDialog&)> use) : m_use(std::move(use)) {}
    void ShowDialog(const QString& id, QDialog& dialog) override
    {
        asked << id;
        if (auto* print = qobject_cast<frmPrintPlanDialog*>(&dialog))
            m_use(*print);
    }

private:
    std::function<void(frmPrintPlanDialog&)> m_use;
};

/** The file the save dialog is answered with, while it lives. */
struct ChosenFile
{
    explicit ChosenFile(const QString& path)
    {
        WXN8_App::FileDialogs::setHook([path](const WXN8_App::FileDialogs::Request&) { return path; });
    }
    ~ChosenFile() { WXN8_App::FileDialogs::setHook({}); }
};

class PlanPrintedInTheProgram : public programtest::BakeryWithPublishing
{
protected:
    /** The print dialog of File, Print (mode 1) or of an export (mode 2), handed to `use`. */
    static void withPrintDialog(programtest::ProgramInProcess& program,
                                qint32 mode,
                                const std::function<void(frmPrintPlanDialog&)>& use)
    {
        PrintDialogPrompts prompts(use);
        WXN8_App::ShellPrompts::install(&prompts);
        const auto restore = qScopeGuard([&] { WXN8_App::ShellPrompts::install(&program.prompts); });
        if (mode == 1) {
            program.app->Helper()->PrintPlan();
        } else {
            QVariantList args{mode, QVariant::fromValue<QObject*>(program.window())};
            com::Dispatch::call(program.app->PrintObject().get(), u"ShowDialog"_s, args);
        }
        EXPECT_EQ(prompts.asked, QStringList{u"frmPrintPlanDialog"_s});
    }
    /** File, Print with Print pressed. */
    static void print(programtest::ProgramInProcess& program)
    {
        withPrintDialog(
            program, 1, [](frmPrintPlanDialog& dialog) { dialog.button(frmPrintPlanDialog::Print)->click(); });
    }
    /** The whole plan exported through the print dialog in a format (4 RTF, 5 word-processor document, 6 PDF). */
    void exportPlan(programtest::ProgramInProcess& program, qint16 format, const QString& path)
    {
        QFile::remove(path);
        ChosenFile chosen(path);
        withPrintDialog(program, 2, [format](frmPrintPlanDialog& dialog) {
            QComboBox* formats = dialog.body()->formatList();
            formats->setCurrentIndex(formats->findData(format));
            dialog.button(frmPrintPlanDialog::Export)->click();
        });
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    /** File, Print Preview of the whole plan; its pages are handed to `read` once built, then it is closed. */
    static void previewPlan(programtest::ProgramInProcess& program,
                            const std::function<void(const platform::print::PrintControl&)>& read)
    {
        bool built = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* preview = QApplication::activeModalWidget();
            if (built || !preview || !preview->isVisible() || preview->objectName() != u"frmPrintExport"_s)
                return;
            const auto* host = preview->findChild<WXN8_Publish::ctlVSPrintExport*>();
            const auto pages = host ? host->vsPrinterObject() : nullptr;
            if (!pages || pages->engineState() != 0 || pages->pageCount() == 0)
                return;
            built = true;
            read(*pages);
            QTest::mouseClick(preview->findChild<QPushButton*>(u"cmdClose"_s), Qt::LeftButton);
        });
        user.start(20);
        program.app->Helper()->PrintPreviewPlan();
        user.stop();
        EXPECT_TRUE(built);
    }
    QString planSetting(programtest::ProgramInProcess& program, const QString& key)
    {
        const auto setting =
            program.app->Document()->Plandata()->Data()->OtherSettings()->Item(WXN8_PlanData::prefPrinting, key);
        return setting ? setting->Value().toString() : u"<none>"_s;
    }
};

TEST_F(PlanPrintedInTheProgram, APrinterReceivesTheCoverTheLegalPageAndTheContentsFirst)
{
    printtest::PdfPrinters printers;
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    print(program);

    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs.front().printer, u"Office Laser"_s);
    const printtest::PrintedPages pages(printers.jobs.front().pdf);
    ASSERT_GT(pages.texts.size(), 12);
    EXPECT_TRUE(pages.texts.at(0).startsWith(u"Business Plan Prepared by the owners"_s)) << pages.texts.at(0).toStdString();
    EXPECT_TRUE(pages.texts.at(1).contains(u"The undersigned reader acknowledges"_s)) << pages.texts.at(1).toStdString();
    EXPECT_TRUE(pages.texts.at(2).contains(u"Table of Contents"_s)) << pages.texts.at(2).toStdString();
    EXPECT_TRUE(pages.texts.at(3).contains(u"1.0 Executive Summary"_s)) << pages.texts.at(3).toStdString();
    EXPECT_FALSE(pages.texts.last().contains(u"The undersigned reader acknowledges"_s)) << pages.texts.last().toStdString();
}

// A plan that names no paper takes the default printer's, or the locale's where there is no printer; a plan that
// names one keeps it.
struct PaperCase
{
    const char* name;
    QStringList printers;
    QPageSize printersPaper;
    QLocale locale;
    QString stored; // the plan's paper setting, none when empty
    QSize page;     // points
    QString setting;
};

const PaperCase kPaperCases[] = {
    {"ThePrintersPaper", {u"Office Laser"_s}, QPageSize(QPageSize::A4), QLocale(u"en_US"_s), QString(), kA4, u"A4"_s},
    {"TheLocalesPaperWithoutAPrinter", {}, QPageSize(), QLocale(u"en_IE"_s), QString(), kA4, u"A4"_s},
    {"LetterInTheUnitedStates", {}, QPageSize(), QLocale(u"en_US"_s), QString(), kLetter, u"Letter"_s},
    {"LetterInCanada", {}, QPageSize(), QLocale(u"en_CA"_s), QString(), kLetter, u"Letter"_s},
    {"AStoredPaper", {u"Office Laser"_s}, QPageSize(QPageSize::Letter), QLocale(u"en_US"_s), u"A4"_s, kA4, u"A4"_s},
};

class PaperOfAPlan : public PlanPrintedInTheProgram, public testing::WithParamInterface<PaperCase>
{
};

TEST_P(PaperOfAPlan, IsThatOfItsPdf)
{
    const PaperCase& c = GetParam();
    printtest::PdfPrinters printers(c.printers, c.printersPaper);
    QLocale::setDefault(c.locale);
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    if (!c.stored.isEmpty())
        program.app->Document()->Plandata()->Data()->OtherSettings()->Add(
            WXN8_PlanData::prefPrinting, u"papersize"_s, c.stored);

    const QString pdf = machine.path("work") + u"/plan.pdf"_s;
    exportPlan(program, 6, pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const printtest::PrintedPages pages(file.readAll());
    ASSERT_GT(pages.sizes.size(), 12);
    EXPECT_EQ(pages.sizes.first(), c.page);
    EXPECT_EQ(pages.sizes.last(), c.page.transposed()) << "the appendix lies across the same paper";
    EXPECT_EQ(planSetting(program, u"papersize"_s), c.setting);
}

INSTANTIATE_TEST_SUITE_P(Plans, PaperOfAPlan, testing::ValuesIn(kPaperCases), testsupport::CaseName{});

// The paper chosen in the printer set-up of the print dialog is the plan's: the printer gets it, and the documents
// the plan is exported to are laid out on it, upright and across for the appendix.
struct DestinationCase
{
    const char* name;
    qint16 format; // 0 the printer, else the export format
    const char* file;
};

const DestinationCase kDestinations[] = {
    {"Printer", 0, ""},
    {"Pdf", 6, "plan.pdf"},
    {"Rtf", 4, "plan.rtf"},
    {"WordProcessorDocument", 5, "plan.docx"},
};

class PaperChosenInPrinterSetup : public PlanPrintedInTheProgram, public testing::WithParamInterface<DestinationCase>
{
};

TEST_P(PaperChosenInPrinterSetup, IsTheDestinationsPaper)
{
    const DestinationCase& c = GetParam();
    printtest::PdfPrinters printers; // Letter unless told otherwise
    printers.answer = platform::print::PrinterChoice{u"Office Laser"_s, 1, QPageSize(QPageSize::A4), {}, {}};
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    EXPECT_FALSE(program.app->Document()->IsDirty());
    withPrintDialog(program, 1, [&c](frmPrintPlanDialog& dialog) {
        dialog.body()->findChild<QPushButton*>(u"cmdPrinterSetup"_s)->click();
        dialog.button(c.format == 0 ? frmPrintPlanDialog::Print : frmPrintPlanDialog::Cancel)->click();
    });
    ASSERT_EQ(printers.setUpFrom.size(), 1u);
    EXPECT_EQ(printers.setUpFrom.front().paper.id(), QPageSize::Letter) << "the set-up starts from the plan's paper";
    EXPECT_EQ(printers.setUpFrom.front().title, u"Printer Setup"_s);
    EXPECT_EQ(printers.setUpFrom.front().acceptText, u"OK"_s) << "it sets the printer up: it does not print";
    EXPECT_EQ(planSetting(program, u"papersize"_s), u"A4"_s);
    EXPECT_TRUE(program.app->Document()->IsDirty()) << "the plan's paper changed";

    if (c.format == 0) {
        ASSERT_EQ(printers.jobs.size(), 1u);
        const printtest::PrintedPages pages(printers.jobs.front().pdf);
        ASSERT_GT(pages.sizes.size(), 12);
        EXPECT_EQ(pages.sizes.first(), kA4);
        EXPECT_EQ(pages.sizes.last(), kA4.transposed());
        return;
    }
    const QString path = machine.path("work") + u'/' + QString::fromLatin1(c.file);
    exportPlan(program, c.format, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (c.format == 6) {
        const printtest::PrintedPages pages(bytes);
        ASSERT_GT(pages.sizes.size(), 12);
        EXPECT_EQ(pages.sizes.first(), kA4);
        EXPECT_EQ(pages.sizes.last(), kA4.transposed());
    } else if (c.format == 4) {
        EXPECT_TRUE(bytes.contains("\\paperw11906\\paperh16838")) << "the document";
        EXPECT_TRUE(bytes.contains("\\pgwsxn16838\\pghsxn11906")) << "the appendix section";
    } else {
        platform::wordproc::DocxReader reader;
        const auto document = reader.read(bytes);
        ASSERT_TRUE(document) << reader.error().toStdString();
        const auto& sections = document->sections();
        ASSERT_GT(sections.size(), 1);
        EXPECT_EQ(QSizeF(sections.first().page.width, sections.first().page.height).toSize(), kA4);
        EXPECT_EQ(QSizeF(sections.last().page.width, sections.last().page.height).toSize(), kA4.transposed());
    }
}

INSTANTIATE_TEST_SUITE_P(Destinations,
                         PaperChosenInPrinterSetup,
                         testing::ValuesIn(kDestinations),
                         testsupport::CaseName{});

// Tools, Options, Printing shows the plan's paper, and its margins in the unit the locale measures in; what is chosen
// and typed there is what the plan keeps and prints on.
struct OptionsCase
{
    const char* name;
    QLocale locale;
    QString topMarginShown; // the plan's 1 inch
    QString paperShown;
    QString typed; // a new top margin
    QString topMarginStored;
    QString paperChosen;
    QString paperStored;
    QSize page;
};

const OptionsCase kOptionsCases[] = {
    {"Inches",
     QLocale(u"en_US"_s),
     u"1.00\""_s,
     u"Letter (8.5 × 11 in)"_s,
     u"1.5"_s,
     u"1.50\""_s,
     u"A4 (210 × 297 mm)"_s,
     u"A4"_s,
     kA4},
    {"Centimetres",
     QLocale(u"en_IE"_s),
     u"2.54 cm"_s,
     u"A4 (210 × 297 mm)"_s,
     u"2"_s,
     u"0.7874\""_s,
     u"Letter (8.5 × 11 in)"_s,
     u"Letter"_s,
     kLetter},
};

class PrintingOptions : public PlanPrintedInTheProgram, public testing::WithParamInterface<OptionsCase>
{
};

TEST_P(PrintingOptions, ShowTheMarginsInTheLocalesUnitAndThePaperThePlanPrintsOn)
{
    const OptionsCase& c = GetParam();
    printtest::PdfPrinters printers(QStringList{}); // no printer: the locale's paper
    QLocale::setDefault(c.locale);
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));

    QString topShown;
    QString paperShown;
    programtest::DialogPrompts options;
    options.use = [&](QDialog& dialog) {
        auto* page = qobject_cast<WXN8_App::Options::PropsPrinting*>(
            static_cast<WXN8_App::Options::OptionDialog&>(dialog).page());
        ASSERT_NE(page, nullptr);
        page->tabs()->setCurrentIndex(3);
        dialog.show();
        auto* paper = page->findChild<QComboBox*>(u"cboPaperSize"_s);
        ASSERT_NE(paper, nullptr) << "the page offers the paper";
        topShown = page->margin(0)->text();
        paperShown = paper->currentText();
        page->margin(0)->setFocus();
        page->margin(0)->selectAll();
        QTest::keyClicks(page->margin(0), c.typed);
        QTest::keyClick(page->margin(0), Qt::Key_Return);
        paper->setCurrentIndex(paper->findText(c.paperChosen));
        emit paper->activated(paper->currentIndex());
        static_cast<WXN8_App::Options::OptionDialog&>(dialog).okButton()->click();
    };
    WXN8_App::ShellPrompts::install(&options);
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(program.window()->MenuBar());
    ASSERT_NE(bar, nullptr);
    bar->OnMenuOpen(&bar->menuStrip().item(u"Desktop_Tools"_s));
    bar->OnCommand(&bar->menuStrip().item(u"Options_Print"_s), true);
    WXN8_App::ShellPrompts::install(&program.prompts);
    EXPECT_EQ(options.asked, QStringList{u"frmPropsPrinting"_s});

    EXPECT_EQ(topShown, c.topMarginShown);
    EXPECT_EQ(paperShown, c.paperShown);
    EXPECT_EQ(planSetting(program, u"margintop"_s), c.topMarginStored);
    EXPECT_EQ(planSetting(program, u"papersize"_s), c.paperStored);
    const QString pdf = machine.path("work") + u"/plan.pdf"_s;
    exportPlan(program, 6, pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const printtest::PrintedPages pages(file.readAll());
    ASSERT_FALSE(pages.sizes.isEmpty());
    EXPECT_EQ(pages.sizes.first(), c.page);
}

INSTANTIATE_TEST_SUITE_P(Locales, PrintingOptions, testing::ValuesIn(kOptionsCases), testsupport::CaseName{});

// A table printed fitted to one page is previewed on the plan's paper, not on the print system's own (A4 here).
TEST_F(PlanPrintedInTheProgram, ATableFittedToAPageIsPreviewedOnThePlansPaper)
{
    const QString sales = u"20000000000000000000000000000400"_s;
    printtest::PdfPrinters printers(QStringList{});
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    program.app->Document()->Plandata()->Data()->OtherSettings()->Add(
        WXN8_PlanData::prefPrinting, u"papersize"_s, u"Legal"_s);
    program.click(sales);

    QList<QPageSize::PageSizeId> papers;
    QList<int> pages;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview || !preview->isVisible())
            return;
        papers << preview->printer()->pageLayout().pageSize().id();
        auto* shown = preview->findChild<QPrintPreviewWidget*>();
        pages << (shown ? shown->pageCount() : 0);
        preview->reject();
    });
    user.start(20);
    const auto table = program.app->Document()->Plandata()->Outline()->Nodes()->Item(sales);
    ASSERT_NE(table, nullptr);
    QVariantList args{QVariantList{u"<instruction action=\"fittopage\"/>"_s,
                                   com::fromObject(std::static_pointer_cast<QObject>(table))},
                      2};
    com::Dispatch::call(program.app->PrintObject().get(), u"Go"_s, args);
    user.stop();
    EXPECT_EQ(papers, QList<QPageSize::PageSizeId>{QPageSize::Legal});
    EXPECT_EQ(pages, QList<int>{1}) << "fitted to one page";
}

// Options read for the first time are stored with their defaults, which is no change: a plan whose option windows
// were opened and closed, or that was printed from a print dialog whose options were looked at, closes asking nothing.
struct UnchangedCase
{
    const char* name;
    const char* command; // a Tools, Options command; none: File, Print with its Options... then Print
    bool ok;             // the options window closed with OK, else with Cancel
    bool headers;        // its headers and footers opened from it first
};

const UnchangedCase kUnchangedCases[] = {
    {"PrintingOptionsCancelled", "Options_Print", false, false},
    {"PrintingOptionsClosedWithOk", "Options_Print", true, false},
    {"HeadersAndFootersLookedAt", "Options_Print", false, true},
    {"TextOptionsCancelled", "Options_Topics", false, false},
    {"TableOptionsCancelled", "Options_Tables", false, false},
    {"PrintedAfterLookingAtThePrintDialogsOptions", "", true, false},
};

class PlanLeftUnchanged : public PlanPrintedInTheProgram, public testing::WithParamInterface<UnchangedCase>
{
};

TEST_P(PlanLeftUnchanged, ClosesAskingNothing)
{
    const UnchangedCase& c = GetParam();
    printtest::PdfPrinters printers;
    const QString garden = machine.copySample(u"GreenLaneGardenServices"_s);
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(garden));
    ASSERT_FALSE(program.app->Document()->IsDirty());

    programtest::DialogPrompts prompts;
    prompts.use = [&](QDialog& dialog) {
        if (auto* print = qobject_cast<frmPrintPlanDialog*>(&dialog)) {
            print->button(frmPrintPlanDialog::Options)->click();
            print->button(frmPrintPlanDialog::Print)->click();
            return;
        }
        auto* options = qobject_cast<WXN8_App::Options::OptionDialog*>(&dialog);
        if (!options)
            return; // the headers and footers, closed
        if (c.headers)
            options->page()->findChild<QPushButton*>(u"Command1"_s)->click();
        (c.ok ? options->okButton() : options->cancelButton())->click();
    };
    WXN8_App::ShellPrompts::install(&prompts);
    const auto restore = qScopeGuard([&] { WXN8_App::ShellPrompts::install(&program.prompts); });
    if (*c.command) {
        auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(program.window()->MenuBar());
        ASSERT_NE(bar, nullptr);
        bar->OnMenuOpen(&bar->menuStrip().item(u"Desktop_Tools"_s));
        bar->OnCommand(&bar->menuStrip().item(QString::fromLatin1(c.command)), true);
    } else {
        program.app->Helper()->PrintPlan();
        EXPECT_EQ(printers.jobs.size(), 1u);
    }
    EXPECT_GE(prompts.asked.size(), 1) << "a window was shown";
    EXPECT_EQ(prompts.asked.contains(u"frmHeader"_s), c.headers) << prompts.asked.join(u' ').toStdString();

    EXPECT_FALSE(program.app->Document()->IsDirty());
    EXPECT_TRUE(program.app->CanClose());
    EXPECT_FALSE(prompts.asked.contains(u"prompt_savechanges"_s)) << prompts.asked.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, PlanLeftUnchanged, testing::ValuesIn(kUnchangedCases), testsupport::CaseName{});

// A heading of the sample plan never ends a page: it goes over to the next page with the first lines of its text, its
// table or its picture, in the preview as on paper; on either paper, and with the financial topics left without text,
// whose headings then stand straight above their tables.
struct HeadingCase
{
    const char* name;
    QPageSize paper;
    QStringList emptied; // topics whose text is taken out
};

const HeadingCase kHeadingCases[] = {
    {"Letter", QPageSize(QPageSize::Letter), {}},
    {"A4", QPageSize(QPageSize::A4), {}},
    {"A4WithoutTheFinancialTopicsText",
     QPageSize(QPageSize::A4),
     {u"10000000000000000000000000000720"_s,
      u"10000000000000000000000000000730"_s,
      u"10000000000000000000000000000740"_s,
      u"10000000000000000000000000000750"_s}},
};

/** The text of the lowest line of each page's body, between its top and bottom margins; empty where a picture, a
 *  rule or a table's border stands lowest. */
QStringList lastBodyLines(const platform::print::PrintControl& control)
{
    QStringList last;
    for (const platform::print::Page& page : control.document().pages()) {
        const qint32 top = control.marginTop();
        const qint32 bottom = page.height - control.marginBottom();
        qint32 lowest = -1;
        for (const platform::print::PageItem& item : page.items) {
            const QRect box = item.bounds();
            if (box.top() >= top && box.bottom() <= bottom)
                lowest = qMax(lowest, item.kind == platform::print::PageItem::Text ? item.baseline : box.top());
        }
        QList<const platform::print::PageItem*> line;
        bool textOnly = true;
        for (const platform::print::PageItem& item : page.items) {
            const QRect box = item.bounds();
            if (box.top() < top || box.bottom() > bottom)
                continue;
            if (item.kind == platform::print::PageItem::Text && item.baseline == lowest)
                line << &item;
            else if (item.kind != platform::print::PageItem::Text && box.top() == lowest)
                textOnly = false;
        }
        std::sort(line.begin(), line.end(), [](const auto* a, const auto* b) { return a->x1 < b->x1; });
        QStringList words;
        for (const auto* item : std::as_const(line))
            words << item->text;
        last << (textOnly ? words.join(u' ').simplified() : QString());
    }
    return last;
}

/** The sample plan, its case's topics without text, open in the program on printers of the case's paper. */
class HeadingsOfAPrintedPlan : public PlanPrintedInTheProgram, public testing::WithParamInterface<HeadingCase>
{
protected:
    void SetUp() override
    {
        PlanPrintedInTheProgram::SetUp();
        printers = std::make_unique<printtest::PdfPrinters>(QStringList{u"Office Laser"_s}, GetParam().paper);
        const QString bakery = machine.copySample(u"HarbourStreetBakery"_s);
        program = std::make_unique<programtest::ProgramInProcess>(machine);
        ASSERT_TRUE(program->open(bakery));
        const auto data = program->app->Document()->Plandata()->Data();
        for (const QString& id : GetParam().emptied) {
            auto topic = data->Topics()->Item(id);
            ASSERT_NE(topic, nullptr) << id.toStdString();
            topic->setText(QString());
            data->Topics()->Save(topic);
        }
    }
    void TearDown() override
    {
        program.reset();
        printers.reset();
        PlanPrintedInTheProgram::TearDown();
    }

    std::unique_ptr<printtest::PdfPrinters> printers;
    std::unique_ptr<programtest::ProgramInProcess> program;
};

TEST_P(HeadingsOfAPrintedPlan, NeverEndAPage)
{
    // The lines a heading of the plan prints as.
    QSet<QString> headings;
    for (const auto& node : program->app->Document()->Plandata()->Outline()->Nodes()->items())
        headings << node->Title() << node->OutlineNumber() + u' ' + node->Title() << u"Table: "_s + node->Title();

    QStringList last;
    previewPlan(*program, [&](const platform::print::PrintControl& pages) { last = lastBodyLines(pages); });
    ASSERT_GT(last.size(), 12);
    QStringList alone;
    for (qsizetype p = 0; p < last.size(); ++p) {
        if (headings.contains(last.at(p)))
            alone << u"page %1: %2"_s.arg(p + 1).arg(last.at(p));
    }
    EXPECT_TRUE(alone.isEmpty()) << alone.join(u" / "_s).toStdString();
}

/**
 * The headings of a word-processor document left alone at the foot of a page: one not kept with the next paragraph,
 * a blank line under it that is not, and one that with its blank lines ends a section before a section that starts
 * a new page (a wide table's landscape section), where keeping with the next does not reach. `headings` counts the
 * headings read.
 */
QStringList looseHeadings(const platform::wordproc::WordDocument& document, int& headings)
{
    using platform::wordproc::Block;
    QStringList loose;
    const QList<platform::wordproc::Section>& sections = document.sections();
    for (qsizetype s = 0; s < sections.size(); ++s) {
        const QList<Block>& blocks = sections.at(s).blocks;
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            const platform::wordproc::Paragraph& heading = blocks.at(i).paragraph;
            if (blocks.at(i).kind != Block::Kind::Paragraph ||
                !(heading.style.startsWith(u"Heading"_s) || heading.style.startsWith(u"wxntableorchartheading"_s)))
                continue;
            ++headings;
            // The heading and each blank line after it, up to what it heads.
            qsizetype k = i;
            for (; k < blocks.size() && blocks.at(k).kind == Block::Kind::Paragraph; ++k) {
                const platform::wordproc::Paragraph& line = blocks.at(k).paragraph;
                const bool picture = std::any_of(line.runs.begin(), line.runs.end(), [](const auto& run) {
                    return run.kind == platform::wordproc::Run::Kind::Picture;
                });
                if (k > i && (!line.text().trimmed().isEmpty() || picture || line.style.startsWith(u"Heading"_s)))
                    break;
                if (!line.keepWithNext)
                    loose << heading.text() + (k > i ? u" (a blank line under it)"_s : QString());
            }
            if (k == blocks.size() && s + 1 < sections.size())
                loose << heading.text() + u" (at the foot of its section)"_s;
        }
    }
    return loose;
}

/** check_word_plan_files.sh has LibreOffice print the word-processor documents the tests write, kept under `name`. */
void keepForLibreOffice(const QString& document, const QString& name)
{
    if (const QString samples = qEnvironmentVariable("WXN8_WORDPROC_SAMPLES"); !samples.isEmpty()) {
        QFile::remove(samples + u'/' + name + u".docx"_s);
        QFile::copy(document, samples + u'/' + name + u".docx"_s);
    }
}

// The word-processor document keeps each heading on the page of what follows it, and the blank lines under a heading
// whose topic has no text too; a heading over a table too wide for an upright page goes across with it.
TEST_P(HeadingsOfAPrintedPlan, StayWithWhatFollowsThemInTheWordProcessorDocument)
{
    const QString path = machine.path("work") + u"/plan.docx"_s;
    exportPlan(*program, 5, path);

    platform::wordproc::DocxReader reader;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto document = reader.read(file.readAll());
    ASSERT_TRUE(document) << reader.error().toStdString();
    int headings = 0;
    const QStringList loose = looseHeadings(*document, headings);
    EXPECT_GT(headings, 30);
    EXPECT_TRUE(loose.isEmpty()) << loose.join(u" / "_s).toStdString();
    keepForLibreOffice(path, u"headings-"_s + QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Papers, HeadingsOfAPrintedPlan, testing::ValuesIn(kHeadingCases), testsupport::CaseName{});

// The sample on Letter with the Personnel Plan and the financial topics left without text, exported as a
// word-processor document.
class HeadingsOfASavedDocument : public HeadingsOfAPrintedPlan
{
};

const HeadingCase kSavedHeadingCases[] = {
    {"LetterWithoutThePersonnelPlanAndTheFinancialTopicsText",
     QPageSize(QPageSize::Letter),
     {u"10000000000000000000000000000620"_s,
      u"10000000000000000000000000000720"_s,
      u"10000000000000000000000000000730"_s,
      u"10000000000000000000000000000740"_s,
      u"10000000000000000000000000000750"_s}},
};

// The document opened in the program, given margins of 2" left and right in Tools, Options and saved: the tables
// that no longer fit its upright pages (the Personnel table) go across, each with its heading.
TEST_P(HeadingsOfASavedDocument, GoAcrossWithTheirTablesWhenItIsSavedOnWiderMargins)
{
    const QString path = machine.path("work") + u"/plan.docx"_s;
    exportPlan(*program, 5, path);
    program.reset();
    const auto read = [&path] {
        platform::wordproc::DocxReader reader;
        auto document = reader.load(path);
        EXPECT_TRUE(document) << reader.error().toStdString();
        return document;
    };
    const auto across = [](const platform::wordproc::WordDocument& document) {
        return std::count_if(document.sections().cbegin(), document.sections().cend(), [](const auto& section) {
            return section.page.landscape;
        });
    };
    const auto exported = read();
    ASSERT_TRUE(exported);

    programtest::ProgramInProcess edited(machine);
    ASSERT_TRUE(edited.open(path));
    programtest::useOptions(edited, u"frmPropsPrinting"_s, [](QWidget& page) {
        programtest::typeMargin(page, 2, u"2\""_s);
        programtest::typeMargin(page, 3, u"2\""_s);
    });
    EXPECT_TRUE(edited.app->SavePlan(QString(), true)) << edited.prompts.asked.join(u'|').toStdString();
    edited.app->ClosePlan();

    const auto saved = read();
    ASSERT_TRUE(saved);
    EXPECT_GT(across(*saved), across(*exported)) << "tables that fitted go across";
    int headings = 0;
    const QStringList loose = looseHeadings(*saved, headings);
    EXPECT_GT(headings, 30);
    EXPECT_TRUE(loose.isEmpty()) << loose.join(u" / "_s).toStdString();
    keepForLibreOffice(path, u"headings-saved-"_s + QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Papers,
                         HeadingsOfASavedDocument,
                         testing::ValuesIn(kSavedHeadingCases),
                         testsupport::CaseName{});

// "Chapter Page Breaks" ticked or cleared in Tools, Options, Printing, on the bakery whose chapters no longer ask for a
// page break of their own: with it, every chapter but the first starts a page in the RTF file and the word-processor
// document the export writes, as in print; without it, none does in the document, and in the RTF file only where
// print found its page full. The document opened in the program and saved after the option was turned the other way
// follows it.
struct ChapterBreaksCase
{
    const char* name;
    bool ticked;
};

const ChapterBreaksCase kChapterBreaksCases[] = {{"Ticked", true}, {"Cleared", false}};

class ChapterPageBreaks : public PlanPrintedInTheProgram, public testing::WithParamInterface<ChapterBreaksCase>
{
protected:
    QString document = machine.path("work") + u"/plan.docx"_s;
};

TEST_P(ChapterPageBreaks, StartThePagesOfTheExportedDocumentsAsInPrint)
{
    const bool ticked = GetParam().ticked;
    printtest::PdfPrinters printers;
    QStringList chapters; // the ids of the chapters, in outline order
    QStringList headings; // their headings as printed
    const QString bakery = machine.copySample(u"HarbourStreetBakery"_s);
    {
        programtest::ProgramInProcess program(machine);
        ASSERT_TRUE(program.open(bakery));
        const auto data = program.app->Document()->Plandata()->Data();
        for (const auto& node : program.app->Document()->Plandata()->Outline()->Nodes()->items()) {
            if (node->NodeType() != WXN8_PlanData::nodeTopic || !node->OutlineNumber().endsWith(u".0"_s))
                continue;
            chapters << node->ID();
            headings << node->OutlineNumber() + u' ' + node->Title();
            auto topic = data->Topics()->Item(node->ID());
            ASSERT_NE(topic, nullptr);
            topic->setPrintPageBreak(false);
            data->Topics()->Save(topic);
        }
        ASSERT_GE(chapters.size(), 7);
        programtest::useOptions(program, u"frmPropsPrinting"_s, [ticked](QWidget& page) {
            programtest::tick(page, u"ChkChapterPageBreaks"_s, ticked);
        });
        EXPECT_EQ(planSetting(program, u"chapterpagebreaks"_s).toLower(), ticked ? u"true"_s : u"false"_s);

        const QString rtf = machine.path("work") + u"/plan.rtf"_s;
        exportPlan(program, 4, rtf);
        QFile file(rtf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        QStringList starting; // the later chapters that start a page
        for (qsizetype c = 1; c < headings.size(); ++c) {
            // A page break, the heading's bookmarks, then the heading.
            const QRegularExpression broken(
                QString::fromLatin1(R"(\\page\r\n(\{\\\*\\bkmk[^}]*\}\s*)*\\pard[^\r\n]*)") +
                QRegularExpression::escape(headings.at(c)) + u"\\}"_s);
            if (broken.match(text).hasMatch())
                starting << headings.at(c);
        }
        // Without the option a chapter still starts a page where print found its page full.
        if (ticked)
            EXPECT_EQ(starting, headings.mid(1)) << "the RTF file";
        else
            EXPECT_LT(starting.size(), headings.size() - 1)
                << "the RTF file: " << starting.join(u" / "_s).toStdString();
        exportPlan(program, 5, document);
    }
    const auto breaks = [&chapters, this] {
        QList<std::optional<bool>> shown;
        for (const QString& id : std::as_const(chapters))
            shown << programtest::titleBreaksPage(document, id);
        return shown;
    };
    const auto asked = [&chapters](bool chapterBreaks) {
        QList<std::optional<bool>> breaks;
        for (qsizetype c = 0; c < chapters.size(); ++c)
            breaks << std::optional<bool>(chapterBreaks && c > 0);
        return breaks;
    };
    EXPECT_EQ(breaks(), asked(ticked)) << "the document exported";
    keepForLibreOffice(document, u"chapters-exported-"_s + QString::fromLatin1(GetParam().name));

    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(document));
    programtest::useOptions(program, u"frmPropsPrinting"_s, [ticked](QWidget& page) {
        programtest::tick(page, u"ChkChapterPageBreaks"_s, !ticked);
    });
    EXPECT_TRUE(program.app->SavePlan(QString(), true)) << program.prompts.asked.join(u'|').toStdString();
    program.app->ClosePlan();
    EXPECT_EQ(breaks(), asked(!ticked)) << "the document saved";
    keepForLibreOffice(document, u"chapters-saved-"_s + QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Options, ChapterPageBreaks, testing::ValuesIn(kChapterBreaksCases), testsupport::CaseName{});

// The landscape appendix pages stand between the plan's own left and right margins, as its upright pages do.
struct AppendixMarginsCase
{
    const char* name;
    QString left; // inches, as the plan keeps them
    QString right;
    qint32 leftTwips;
    qint32 rightTwips;
};

const AppendixMarginsCase kAppendixMargins[] = {
    {"WideLeft", u"1.5"_s, u"0.75"_s, 2160, 1080},
    {"NarrowLeft", u"0.25"_s, u"1.0"_s, 360, 1440},
};

class AppendixMargins : public PlanPrintedInTheProgram, public testing::WithParamInterface<AppendixMarginsCase>
{
};

TEST_P(AppendixMargins, AreThePlansLeftAndRight)
{
    const AppendixMarginsCase& c = GetParam();
    printtest::PdfPrinters printers({u"Office Laser"_s}, QPageSize(QPageSize::A4));
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    const auto settings = program.app->Document()->Plandata()->Data()->OtherSettings();
    settings->Add(WXN8_PlanData::prefPrinting, u"marginleft"_s, c.left);
    settings->Add(WXN8_PlanData::prefPrinting, u"marginright"_s, c.right);

    QList<std::pair<qint32, qint32>> landscape; // the leftmost and rightmost body text of each appendix page
    QList<qint32> upright;                      // where the topics' headings begin
    previewPlan(program, [&](const platform::print::PrintControl& pages) {
        for (const platform::print::Page& page : pages.document().pages()) {
            qint32 left = page.width;
            qint32 right = 0;
            for (const platform::print::PageItem& item : page.items) {
                if (item.kind != platform::print::PageItem::Text || item.y1 < pages.marginTop() ||
                    item.y2 > page.height - pages.marginBottom())
                    continue;
                left = qMin(left, item.x1);
                right = qMax(right, item.x2);
            }
            if (page.isLandscape())
                landscape.append({left, page.width - right});
            else if (right > 0)
                upright << left;
        }
    });
    ASSERT_GE(landscape.size(), 2);
    for (const auto& [left, right] : std::as_const(landscape)) {
        EXPECT_GE(left, c.leftTwips) << "left margin";
        EXPECT_LE(left, c.leftTwips + 150) << "left margin: the table starts at it";
        EXPECT_GE(right, c.rightTwips) << "right margin";
    }
    EXPECT_TRUE(upright.contains(c.leftTwips)) << "the upright pages' headings start at the left margin";
}

INSTANTIATE_TEST_SUITE_P(Plans, AppendixMargins, testing::ValuesIn(kAppendixMargins), testsupport::CaseName{});

// The cash pilot prints its chart and its table on the plan's paper.
TEST_F(PlanPrintedInTheProgram, TheCashPilotPrintsOnThePlansPaper)
{
    printtest::PdfPrinters printers(QStringList{});
    programtest::ProgramInProcess program(machine);
    ASSERT_TRUE(program.open(plan));
    program.app->Document()->Plandata()->Data()->OtherSettings()->Add(
        WXN8_PlanData::prefPrinting, u"papersize"_s, u"Legal"_s);
    program.click(u"20000000000000000000000000001100"_s); // Cash Flow

    // The machine's printer writes each job to a PDF file.
    QStringList jobs;
    WXN8_Workbook::ToolHooks::current().printer = [&](const QString&) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        jobs << machine.path("work") + u"/job%1.pdf"_s.arg(jobs.size() + 1);
        printer->setOutputFileName(jobs.last());
        return printer;
    };
    int shown = 0;
    WXN8_Workbook::ToolHooks::current().showModal = [&](QDialog& dialog) {
        ++shown;
        auto* form = qobject_cast<WXN8_Workbook::frmCashPilot*>(&dialog);
        ASSERT_NE(form, nullptr);
        dialog.show();
        form->CashPilot1()->findChild<QPushButton*>(u"cmdPrint"_s)->click();
        form->cmdButton(1)->click();
    };
    const auto reset = qScopeGuard([] { WXN8_Workbook::ToolHooks::reset(); });
    program.command(u"Edit_CashPilot"_s);

    ASSERT_EQ(shown, 1);
    ASSERT_EQ(jobs.size(), 2) << "the chart and the table";
    for (const QString& job : std::as_const(jobs)) {
        QFile file(job);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << job.toStdString();
        const printtest::PrintedPages pages(file.readAll());
        ASSERT_FALSE(pages.sizes.isEmpty()) << job.toStdString();
        for (const QSize& size : pages.sizes)
            EXPECT_EQ(size, QSize(612, 1008)) << job.toStdString();
    }
}

} // namespace
