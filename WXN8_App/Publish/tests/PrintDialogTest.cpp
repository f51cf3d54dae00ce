// The print dialog: its modes, lists and number boxes as a user meets them, the export file it asks for, and the
// choices the job reads from it when it is shown by name.
#include "PublishTestSupport.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/Collection.h"
#include "WXN8_App/Helper/FileDialogs.h"
#include "WXN8_App/Options/OptionDialog.h"
#include "WXN8_App/Options/OptionPage.h"
#include "WXN8_App/Publish/PrintPlanDialog.h"
#include "WXN8_App/Publish/frmPrintPlanDialog.h"
#include "common/ResourcesGlobal.h"
#include "platform/com/ClassRegistry.h"
#include "platform/xml/XmlDocument.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace publishtest;
using namespace Qt::StringLiterals;
using namespace WXN8_App::Publish;

namespace {

// The name under which the job looks up its dialog. DialogChoice registers the real dialog under
// it, and the last test removes it.
const QString kDialogClass = u"WXN8_App.frmPrintPlanDialog"_s;
using Box = PrintPlanDialog::Box;

/** The dialog's texts come from the program's resources. */
void useProgramTexts()
{
    // The folder is fixed at compile time from the source tree, so the expected captions do not
    // depend on where the test runs.
    WXN8_App::appResources().setResourceFolder(QStringLiteral(WXN8_SOURCE_DIR "/WXN8_App/resources"));
}

/** A window in a mode, its printers answered by `printers` with `current` as the current one. */
struct Window
{
    // Builds the dialog, answers its request for printers and only then sets the mode. An empty
    // printers list stands for a machine without printers.
    explicit Window(qint32 mode, QStringList printers = {u"Office Laser"_s}, QString current = QString())
        : texts((useProgramTexts(), 0))
    {
        // Connected before setMode, so that a request for devices made while the mode is being set
        // finds an answer. The lists are captured by value because the constructor's arguments are
        // gone by the time of a later request.
        QObject::connect(
            window.body(), &PrintPlanDialog::GetPrintDevices, [printers, current](QVariant& devices, QString& device) {
                devices = printers;
                device = current;
            });
        window.setMode(mode);
    }
    PrintPlanDialog& body() { return *window.body(); }
    // Holds no useful value. Its initialiser runs useProgramTexts(), and since members are built
    // in declaration order it must stay above window, or the dialog would be built before the
    // resource folder is set.
    int texts;
    QLineEdit* box(Box which) { return body().numberBox(which); }
    // Sends real key presses after emptying the box, so the text passes the box's own key filter,
    // which setText would bypass.
    void type(Box which, const QString& text)
    {
        box(which)->clear();
        QTest::keyClicks(box(which), text);
    }
    // Sends the focus-out event straight to the box. The rules that correct a number on leaving
    // can then be tested without a shown or active window.
    void leave(Box which)
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box(which), &out);
    }
    // Two radio buttons share the name Option5 and are told apart by their order among the
    // children: 0 is all, 1 is the page range.
    void choosePages(bool pages) { body().findChildren<QRadioButton*>(u"Option5"_s).at(pages ? 1 : 0)->click(); }

    frmPrintPlanDialog window;
};

/** File dialogs answered by `answer` for a test; the requests are kept. */
struct FileChooser
{
    // An empty optional plays a user who cancels the file dialog; a value is the path chosen. The
    // hook points at this object, so it must stay in place while the hook is set.
    explicit FileChooser(std::optional<QString> answer)
    {
        WXN8_App::FileDialogs::setHook([this, answer](const WXN8_App::FileDialogs::Request& request) {
            requests.push_back(request);
            return answer;
        });
    }
    // Clears the hook rather than restoring an earlier one, so two choosers must not overlap in
    // time.
    ~FileChooser() { WXN8_App::FileDialogs::setHook({}); }
    std::vector<WXN8_App::FileDialogs::Request> requests;
};

// Path for a screenshot in the build tree, with its folder created on demand. The tests check that
// saving works and do not compare the image.
QString picture(const QString& name)
{
    const QString folder = testsupport::built(u"WXN8_App/Publish/tests/windows"_s);
    QDir().mkpath(folder);
    return folder + u'/' + name + u".png"_s;
}

TEST(PrintPlanDialog, PrintModeShowsThePrintersWithCopiesPageOptionsAndTheWholePlanChosen)
{
    // The current printer is the second in sorted order, so a dialog that simply chose the first
    // entry would fail the Device() check.
    Window w(pdmPrint, {u"Office Laser"_s, u"Back Office Inkjet"_s}, u"Office Laser"_s);
    EXPECT_EQ(w.window.windowTitle(), u"Print Plan"_s);
    // isVisibleTo tells whether a control would show once its window does. Plain isVisible would
    // be false for every control here, as the window has not been shown yet.
    EXPECT_FALSE(w.window.button(frmPrintPlanDialog::Export)->isVisibleTo(&w.window));
    EXPECT_TRUE(w.window.button(frmPrintPlanDialog::Print)->isVisibleTo(&w.window));
    EXPECT_TRUE(w.window.button(frmPrintPlanDialog::Preview)->isVisibleTo(&w.window));
    EXPECT_TRUE(w.window.button(frmPrintPlanDialog::Options)->isVisibleTo(&w.window));
    EXPECT_FALSE(w.body().findChild<QGroupBox*>(u"frameExportFormat"_s)->isVisibleTo(&w.window));
    EXPECT_EQ(w.body().findChild<QGroupBox*>(u"framePrintWhat"_s)->title(), u"Print what"_s);
    EXPECT_EQ(w.body().Device(), u"Office Laser"_s);
    EXPECT_EQ(w.body().printerList()->itemText(0), u"Back Office Inkjet"_s) << "the list is sorted";
    EXPECT_EQ(w.body().Copies(), 1);
    EXPECT_EQ(w.body().FirstPageNumber(), 1);
    EXPECT_TRUE(w.body().PrintEntirePlan());
    EXPECT_FALSE(w.body().UsePrintRange());
    // An empty range box reads as -1, which is also what the job passes to the printer for "no
    // limit set".
    EXPECT_EQ(w.body().PrintRangeFrom(), -1);
    EXPECT_EQ(w.body().PrintRangeTo(), -1);
    EXPECT_FALSE(w.body().findChild<QPushButton*>(u"cmdSelectTopics"_s)->isEnabled());
    w.window.show();
    EXPECT_TRUE(w.window.grab().save(picture(u"frmPrintPlanDialog-print"_s)));
}

TEST(PrintPlanDialog, ExportModeOffersTheFormatsSortedWithPdfFirstAndChosen)
{
    Window w(pdmExport);
    EXPECT_EQ(w.window.windowTitle(), u"Export Plan"_s);
    EXPECT_TRUE(w.window.button(frmPrintPlanDialog::Export)->isVisibleTo(&w.window));
    EXPECT_FALSE(w.window.button(frmPrintPlanDialog::Print)->isVisibleTo(&w.window));
    EXPECT_FALSE(w.window.button(frmPrintPlanDialog::Preview)->isVisibleTo(&w.window));
    EXPECT_FALSE(w.body().findChild<QGroupBox*>(u"framePrinter"_s)->isVisibleTo(&w.window));
    EXPECT_EQ(w.body().findChild<QGroupBox*>(u"framePrintWhat"_s)->title(), u"Export what"_s);
    QStringList formats;
    QList<int> values;
    for (int i = 0; i < w.body().formatList()->count(); ++i) {
        formats << w.body().formatList()->itemText(i);
        values << w.body().formatList()->itemData(i).toInt();
    }
    // PDF comes first out of alphabetical order; the remaining five are sorted by caption.
    EXPECT_EQ(formats,
              (QStringList{u"PDF Document (*.pdf)"_s,
                           u"HTML (*.htm)"_s,
                           u"Presentation (*.ppt)"_s,
                           u"Rich Text Format (*.rtf)"_s,
                           u"Word-processor Document (*.doc)"_s,
                           u"Word-processor XML Document (*.xml)"_s}));
    // The item data, in the same order as the captions, is the format number that ExportFormat()
    // returns. The first entry is chosen, hence 6.
    EXPECT_EQ(values, (QList<int>{6, 3, 9, 4, 5, 50}));
    EXPECT_EQ(w.body().ExportFormat(), 6);
    EXPECT_EQ(w.body().ContentType(), 0);
    w.window.show();
    EXPECT_TRUE(w.window.grab().save(picture(u"frmPrintPlanDialog-export"_s)));
}

TEST(PrintPlanDialog, ContentTypeChoosesNotesOnlyForOne)
{
    Window w(pdmExport);
    // The order matters: 2 follows 1 to show that another value falls back to 0 instead of leaving
    // the earlier 1 in place, and the closing 0 again has a 1 to undo.
    for (const auto& [given, read] : {std::pair{1, 1}, std::pair{2, 0}, std::pair{1, 1}, std::pair{0, 0}}) {
        w.body().setContentType(given);
        EXPECT_EQ(w.body().ContentType(), read) << given;
    }
}

TEST(PrintPlanDialog, APrinterNotListedLeavesTheFirstInSortedOrderChosen)
{
    Window w(pdmPrint, {u"Zeta"_s, u"Alpha"_s, u"Mid"_s}, u"Nowhere"_s);
    // Sorted, the list is Alpha, Mid, Zeta. "Nowhere" matches none of them, so the first entry is
    // used.
    EXPECT_EQ(w.body().Device(), u"Alpha"_s);
}

// One run of user actions with the state expected afterwards: the texts left in the three boxes,
// and the range as the dialog reports it, where an empty box gives -1.
struct BoxCase
{
    const char* name;
    std::function<void(Window&)> act;
    QString from;
    QString to;
    QString firstPage;
    qint16 rangeFrom;
    qint16 rangeTo;
};

// Each case starts from a fresh print dialog with first page 1, the whole range chosen and both
// range boxes empty.
const BoxCase kBoxes[] = {
    {"PagesStartAtTheFirstPageNumber",
     [](Window& w) {
         // With 3 as first page, choosing the page range fills From with 3 and leaves To empty, so
         // the range reads 3 and -1.
         w.type(Box::FirstPage, u"3"_s);
         w.leave(Box::FirstPage);
         w.choosePages(true);
     },
     u"3"_s,
     QString(),
     u"3"_s,
     3,
     -1},
    {"AFromBelowTheFirstPageIsRaised",
     [](Window& w) {
         // The first page is not left here before the range is chosen, yet its 3 still counts: the
         // 2 typed into From is raised to 3 when From is left.
         w.type(Box::FirstPage, u"3"_s);
         w.choosePages(true);
         w.type(Box::From, u"2"_s);
         w.leave(Box::From);
     },
     u"3"_s,
     QString(),
     u"3"_s,
     3,
     -1},
    {"AToBelowFromIsEmptied",
     [](Window& w) {
         // To may not lie below From. 5 is less than 7, so leaving To empties it rather than
         // raising it, and it reads as -1.
         w.choosePages(true);
         w.type(Box::From, u"7"_s);
         w.leave(Box::From);
         w.type(Box::To, u"5"_s);
         w.leave(Box::To);
     },
     u"7"_s,
     QString(),
     u"1"_s,
     7,
     -1},
    {"AToFromOnIsKept",
     [](Window& w) {
         // 9 is not below 2, so it is kept. The typed "09" is also rewritten without its leading
         // zero.
         w.choosePages(true);
         w.type(Box::From, u"2"_s);
         w.type(Box::To, u"09"_s);
         w.leave(Box::To);
     },
     u"2"_s,
     u"9"_s,
     u"1"_s,
     2,
     9},
    {"ARaisedFirstPageMovesFromAndEmptiesTo",
     [](Window& w) {
         // From is filled with 1 when the range is chosen. Raising the first page to 6 pulls From
         // up to 6, and To, still 4, now lies below it and is emptied.
         w.choosePages(true);
         w.type(Box::To, u"4"_s);
         w.type(Box::FirstPage, u"6"_s);
         w.leave(Box::FirstPage);
     },
     u"6"_s,
     QString(),
     u"6"_s,
     6,
     -1},
    {"AllEmptiesTheRange",
     [](Window& w) {
         // Going back to all pages discards both the From that was filled in and the To that was
         // typed. The first page number is untouched.
         w.choosePages(true);
         w.type(Box::To, u"4"_s);
         w.choosePages(false);
     },
     QString(),
     QString(),
     u"1"_s,
     -1,
     -1},
    {"AFirstPageOfZeroBecomesOne",
     [](Window& w) {
         // Page numbers start at 1, so a 0 is corrected on leaving the box.
         w.type(Box::FirstPage, u"0"_s);
         w.leave(Box::FirstPage);
     },
     QString(),
     QString(),
     u"1"_s,
     -1,
     -1},
    {"LettersAreNotTyped",
     [](Window& w) {
         // The filter acts on each key: of "1a2-b" only 1 and 2 get through. No focus change is
         // needed for that.
         w.box(Box::FirstPage)->clear();
         QTest::keyClicks(w.box(Box::FirstPage), u"1a2-b"_s);
     },
     QString(),
     QString(),
     u"12"_s,
     -1,
     -1},
    {"BackspaceIsTyped",
     [](Window& w) {
         // The filter must let Backspace through. Two presses are enough to remove the starting 1
         // and the typed 5, so only the 8 remains.
         QTest::keyClicks(w.box(Box::FirstPage), u"5"_s);
         QTest::keyClick(w.box(Box::FirstPage), Qt::Key_Backspace);
         QTest::keyClick(w.box(Box::FirstPage), Qt::Key_Backspace);
         QTest::keyClicks(w.box(Box::FirstPage), u"8"_s);
     },
     QString(),
     QString(),
     u"8"_s,
     -1,
     -1},
    {"AHugeNumberStopsAtTheLargestPage",
     [](Window& w) {
         // 99999 does not fit the 16-bit page numbers, so it is held at 32767, the largest value
         // of that type.
         w.type(Box::FirstPage, u"99999"_s);
         w.leave(Box::FirstPage);
     },
     QString(),
     QString(),
     u"32767"_s,
     -1,
     -1},
};

class NumberBoxes : public testing::TestWithParam<BoxCase>
{
};

TEST_P(NumberBoxes, KeepTheirRules)
{
    // The actions run first, then texts and reported numbers are compared separately, since a box
    // could show one thing and the dialog report another.
    const BoxCase& c = GetParam();
    Window w(pdmPrint);
    c.act(w);
    EXPECT_EQ(w.box(Box::From)->text(), c.from);
    EXPECT_EQ(w.box(Box::To)->text(), c.to);
    EXPECT_EQ(w.box(Box::FirstPage)->text(), c.firstPage);
    EXPECT_EQ(w.body().PrintRangeFrom(), c.rangeFrom);
    EXPECT_EQ(w.body().PrintRangeTo(), c.rangeTo);
    const bool pages = w.body().UsePrintRange();
    EXPECT_EQ(w.box(Box::From)->isEnabled(), pages);
    // From is checked by its enabled state, To by its background: it must be grey exactly when no
    // page range is in use.
    EXPECT_EQ(w.box(Box::To)->palette().color(QPalette::Base) == QColor(192, 192, 192), !pages);
}

INSTANTIATE_TEST_SUITE_P(Rules, NumberBoxes, testing::ValuesIn(kBoxes), testsupport::CaseName{});

TEST(PrintPlanDialog, CopiesTakeDigitsOnlyAndAnEmptyBoxReadsNothing)
{
    Window w(pdmPrint);
    // Only the 3 gets through the key filter. An emptied box stays empty and reads as 0 copies,
    // unlike the first page, which goes back to 1. The job turns that 0 into one copy.
    w.type(Box::CopiesBox, u"x3y"_s);
    EXPECT_EQ(w.body().Copies(), 3);
    w.box(Box::CopiesBox)->clear();
    w.leave(Box::CopiesBox);
    EXPECT_EQ(w.body().Copies(), 0);
}

TEST(PrintPlanDialog, ModifyAsksTheHolderForItemsStartingFromAnEmptyCollection)
{
    Window w(pdmPrint);
    QList<qint32> seen;
    bool answerNothing = true;
    // The variant is passed by reference: the holder either fills the collection it receives or
    // puts Nothing in its place to cancel. The count is noted before any change, with -1 if no
    // collection arrives.
    QObject::connect(&w.body(), &PrintPlanDialog::ShowSelectItems, [&](QVariant& items) {
        auto* collection = qobject_cast<WXN8_App::Collection*>(com::objectOf(items));
        seen << (collection ? collection->Count() : -1);
        if (answerNothing) {
            items = com::Nothing();
        } else if (collection) {
            collection->Add(u"10000000000000000000000000000110"_s);
        }
    });
    auto* modify = w.body().findChild<QPushButton*>(u"cmdSelectTopics"_s);
    // The Modify button works only while the choice of single items is on; choosing the entire
    // plan at the end disables it again.
    w.body().findChild<QRadioButton*>(u"Option2"_s)->click();
    ASSERT_TRUE(modify->isEnabled());
    modify->click(); // the holder cancels: nothing kept
    answerNothing = false;
    modify->click(); // starts again from an empty one, which the holder fills
    modify->click(); // the kept collection comes back
    // The first request starts empty and is cancelled, so the second starts empty too. It receives
    // one key, and the third request therefore sees a count of 1.
    EXPECT_EQ(seen, (QList<qint32>{0, 0, 1}));
    EXPECT_FALSE(w.body().PrintEntirePlan());
    w.body().findChild<QRadioButton*>(u"Option1"_s)->click();
    EXPECT_FALSE(modify->isEnabled());
}

// One button press with the key expected from ButtonClick, whether the window closes, and the
// prompt shown, if any.
struct ButtonCase
{
    const char* name;
    qint32 mode;
    frmPrintPlanDialog::Button button;
    QStringList printers;
    QString event; // empty: none
    bool closes;
    QString message; // empty: none
};

// Printing needs a printer and otherwise prompts and stays open, while a preview goes ahead
// without one. Cancel closes the window without reporting any key.
const ButtonCase kButtons[] = {
    {"Options", pdmPrint, frmPrintPlanDialog::Options, {u"Office Laser"_s}, u"options"_s, false, QString()},
    {"Preview", pdmPrint, frmPrintPlanDialog::Preview, {u"Office Laser"_s}, u"preview"_s, true, QString()},
    {"PreviewWithoutAPrinter", pdmPrint, frmPrintPlanDialog::Preview, {}, u"preview"_s, true, QString()},
    {"Print", pdmPrint, frmPrintPlanDialog::Print, {u"Office Laser"_s}, u"print"_s, true, QString()},
    {"PrintWithoutAPrinter", pdmPrint, frmPrintPlanDialog::Print, {}, QString(), false, u"publish_noprinter"_s},
    {"Cancel", pdmExport, frmPrintPlanDialog::Cancel, {}, QString(), true, QString()},
};

class Buttons : public testing::TestWithParam<ButtonCase>
{
};

TEST_P(Buttons, ReportTheirKeyAndCloseTheWindowAsTheyShould)
{
    const ButtonCase& c = GetParam();
    // Created before the window, so that prompts are recorded instead of waiting for a user.
    RecordedPrompts prompts;
    Window w(c.mode, c.printers);
    QSignalSpy clicks(&w.window, &frmPrintPlanDialog::ButtonClick);
    // The window has to be visible first, or the check that it closed would pass for every case.
    w.window.show();
    w.window.button(c.button)->click();
    EXPECT_EQ(clicks.size(), c.event.isEmpty() ? 0 : 1);
    // EXPECT does not stop the test, so this guards against reading the first click from an empty
    // list.
    if (!clicks.isEmpty()) {
        EXPECT_EQ(clicks.at(0).at(0).toString(), c.event);
    }
    EXPECT_EQ(!w.window.isVisible(), c.closes);
    EXPECT_EQ(prompts.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
}

INSTANTIATE_TEST_SUITE_P(Window, Buttons, testing::ValuesIn(kButtons), testsupport::CaseName{});

TEST(PrintPlanDialog, F1AnywhereAsksForHelpAndLeavesTheWindowOpen)
{
    Window w(pdmPrint);
    QSignalSpy clicks(&w.window, &frmPrintPlanDialog::ButtonClick);
    w.window.show();
    // Waits until the window is really on screen before focus and key events are sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    w.box(Box::CopiesBox)->setFocus();
    // F1 goes to a number box, whose filter takes digits only, to show that the help key works
    // even there.
    QTest::keyClick(w.box(Box::CopiesBox), Qt::Key_F1);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), u"help"_s);
    EXPECT_TRUE(w.window.isVisible());
}

// One export format with the save dialog expected for it. stem is the name held by the window
// before the dialog opens; proposed is what the dialog should offer.
struct ExportFileCase
{
    const char* name;
    qint16 format;
    QString stem;
    QString proposed;
    QString extension;
    QString filter;
    QString title;
};

// The proposed name is the stem plus the format's extension. Format 7 is not in the dialog's list
// but still has texts of its own. Format 77 is unknown and leaves every text empty. A stem with a
// slash cannot be a file name, so only the proposal is dropped, while extension, filter and title
// remain.
const ExportFileCase kExportFiles[] = {
    {"Pdf",
     6,
     u"Harbour Street Bakery"_s,
     u"Harbour Street Bakery.pdf"_s,
     u"pdf"_s,
     u"PDF File (*.pdf)|*.pdf"_s,
     u"Save plan PDF file as..."_s},
    {"Html", 3, u"Plan"_s, u"Plan.htm"_s, u"htm"_s, u"HTM File (*.htm)|*.htm"_s, u"Save plan HTML file as..."_s},
    {"RichText", 4, u"Plan"_s, u"Plan.rtf"_s, u"rtf"_s, u"RTF File (*.rtf)|*.rtf"_s, u"Save plan RTF file as..."_s},
    {"PublishXml",
     7,
     u"Plan"_s,
     u"Plan.xml"_s,
     u"xml"_s,
     u"Publish XML File (*.xml)|*.xml"_s,
     u"Save plan XML file as..."_s},
    {"WordXmlGetsItsOwnExtension",
     50,
     u"Plan"_s,
     u"Plan.xml"_s,
     u"xml"_s,
     u"Word-processor XML File (*.xml)|*.xml"_s,
     u"Save plan word-processor XML file as..."_s},
    {"UnknownFormat", 77, u"Plan"_s, QString(), QString(), QString(), QString()},
    {"ATitleThatIsNoFileName",
     6,
     u"Sales / Marketing"_s,
     QString(),
     u"pdf"_s,
     u"PDF File (*.pdf)|*.pdf"_s,
     u"Save plan PDF file as..."_s},
};

class ExportFiles : public testing::TestWithParam<ExportFileCase>
{
};

TEST_P(ExportFiles, TheSaveDialogOffersTheFormatsNameFilterAndTitle)
{
    const ExportFileCase& c = GetParam();
    Window w(pdmExport);
    w.window.setProperty("InitDirectory", u"/tmp/plans"_s);
    // The same property carries the stem in and the full chosen path out.
    w.window.setExportFileName(c.stem);
    FileChooser chooser(u"/tmp/plans/chosen.pdf"_s);
    // The user's answer is the same .pdf path in every case and must be kept unchanged, even when
    // the format has another extension. An unknown format still opens the dialog.
    EXPECT_TRUE(w.window.GetExportFileName(c.format));
    ASSERT_EQ(chooser.requests.size(), 1u);
    const auto& request = chooser.requests.front();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.fileName, c.proposed);
    EXPECT_EQ(request.defaultExt, c.extension);
    EXPECT_EQ(request.filter, c.filter);
    EXPECT_EQ(request.title, c.title);
    EXPECT_EQ(request.folder, u"/tmp/plans"_s);
    EXPECT_EQ(w.window.exportFileName(), u"/tmp/plans/chosen.pdf"_s);
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportFiles, testing::ValuesIn(kExportFiles), testsupport::CaseName{});

TEST(PrintPlanDialog, ExportReportsTheChosenFileAndACancelledChoiceKeepsTheWindowOpen)
{
    Window w(pdmExport);
    QSignalSpy clicks(&w.window, &frmPrintPlanDialog::ButtonClick);
    w.window.setExportFileName(u"Plan"_s);
    w.window.show();
    {
        // Confined to its own block because its destructor clears the hook. Living on, it would
        // wipe out the answer of the chooser created below.
        FileChooser cancelled(std::nullopt);
        w.window.button(frmPrintPlanDialog::Export)->click();
        EXPECT_TRUE(clicks.isEmpty());
        EXPECT_TRUE(w.window.isVisible());
        // Cancelling also empties the stem "Plan" that was set before, so the second export starts
        // without a proposed name.
        EXPECT_TRUE(w.window.exportFileName().isEmpty());
    }
    FileChooser chosen(u"/tmp/plan.pdf"_s);
    w.window.button(frmPrintPlanDialog::Export)->click();
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), u"export"_s);
    EXPECT_EQ(w.window.exportFileName(), u"/tmp/plan.pdf"_s);
    EXPECT_FALSE(w.window.isVisible());
}

TEST(PrintPlanDialog, ResourcesReplaceTheCaptionsButTheModeSetsTheTitleAndFrameCaption)
{
    platform::xml::XmlDocument document;
    // Covers three places a caption can come from: a numbered button item, a frame directly under
    // the publish resource, and a control inside the nested dialog resource.
    ASSERT_TRUE(document.loadXML(u"<resource id=\"publish\">"
                                 u"<resource id=\"cmdButton\"><item id=\"1\"><caption>Settings...</caption></item>"
                                 u"</resource><resource id=\"framePrintWhat\"><caption>Contents</caption></resource>"
                                 u"<resource type=\"PrintPlanDialog\"><resource id=\"Option1\">"
                                 u"<caption>Whole plan</caption></resource></resource></resource>"_s));
    useProgramTexts();
    // Built directly instead of through Window, whose constructor would set the mode before the
    // resources are read. The order is what this test is about.
    frmPrintPlanDialog window;
    window.DeserializeResources(QVariant::fromValue(document.documentElement()));
    window.setMode(pdmPrint);
    EXPECT_EQ(window.button(frmPrintPlanDialog::Options)->text(), u"Settings..."_s);
    EXPECT_EQ(window.body()->findChild<QRadioButton*>(u"Option1"_s)->text(), u"Whole plan"_s);
    // The resource had made this caption "Contents"; setMode, called afterwards, writes its own
    // text over it. The option's caption is left alone by the mode and keeps the new text.
    EXPECT_EQ(window.body()->findChild<QGroupBox*>(u"framePrintWhat"_s)->title(), u"Print what"_s);
    EXPECT_EQ(window.windowTitle(), u"Print Plan"_s);
}

// The job with the dialog.

/** The real dialog registered for one test; `choose` makes the user's choices and presses a button. */
struct DialogChoice
{
    // Must be created before ShowDialog and outlive it, since the handler writes into this object.
    // The dialog's state is noted first, then the test's choices run.
    explicit DialogChoice(RecordedJob& job, std::function<void(frmPrintPlanDialog&)> choose)
    {
        useProgramTexts();
        com::ClassRegistry::registerClass(kDialogClass, [] { return std::make_shared<frmPrintPlanDialog>(); });
        job.prompts.onDialog = [this, choose](QDialog& window) {
            // The print options opened from the dialog: the plan whose options they edit is noted, and they close.
            if (auto* options = qobject_cast<WXN8_App::Options::OptionDialog*>(&window)) {
                // Reached from within choose: pressing Options opens a second dialog while the
                // first is still being handled, so this handler is entered again. The early return
                // keeps choose from running on the wrong window.
                if (auto* page = qobject_cast<WXN8_App::Options::OptionPage*>(options->page()))
                    optionsData = page->Data();
                return;
            }
            auto& dialog = static_cast<frmPrintPlanDialog&>(window);
            // Read before the choices are made, because pressing Export replaces the proposed name
            // with the chosen path.
            exportName = dialog.exportFileName();
            mode = dialog.Mode();
            choose(dialog);
        };
    }
    // Takes the class out again so that later tests do not find a dialog they did not register.
    ~DialogChoice() { com::ClassRegistry::unregisterClass(kDialogClass); }

    QString exportName;
    qint32 mode = 0;
    // Remains null unless the test opens the print options.
    std::shared_ptr<WXN8_PlanData::IData> optionsData;
};

TEST(PrintDialog, PrintingWithoutCopiesPrintsOnceOnTheChosenPrinterFromPageOne)
{
    RecordedJob job;
    BoundWorkbook bound(job.plan); // the dialog is for a plan with its workbook
    job.job.Init(&bound.workbook, nullptr, nullptr, nullptr);
    DialogChoice choice(job, [](frmPrintPlanDialog& dialog) {
        EXPECT_EQ(dialog.body()->Device(), u"Office Laser"_s) << "the engine's printers are listed";
        // An emptied box reads as 0 copies; the job must still ask the printer for 1, as the calls
        // below show.
        dialog.body()->numberBox(Box::CopiesBox)->clear();
        dialog.button(frmPrintPlanDialog::Print)->click();
    });
    job.job.ShowDialog(pdmPrint);
    EXPECT_EQ(choice.mode, pdmPrint);
    EXPECT_EQ(choice.exportName, u"Harbour Street Bakery"_s) << "the plan's title is the proposed file name";
    const QStringList calls = job.calls();
    ASSERT_GE(calls.size(), 8);
    // The opening calls are compared in order: device, copies and page settings all reach the
    // printer before any paragraph. "Init 0||0" has no file name, unlike an export, and the unused
    // range is sent as -1.
    EXPECT_EQ(calls.mid(0, 8),
              (QStringList{u"Init 0||0"_s,
                           u"AbortWindow 1"_s,
                           u"Device Office Laser"_s,
                           u"Execute setcopies 1"_s,
                           u"Execute setfirstpagenumber 1"_s,
                           u"Execute setuseprintrange False"_s,
                           u"Execute setprintrangefrom -1"_s,
                           u"Execute setprintrangeto -1"_s}));
    EXPECT_TRUE(calls.contains(u"PrintParagraph 7.5 Projected Balance Sheet"_s)) << "the entire plan";
}

TEST(PrintDialog, APageRangeAndFirstPageReachThePrinter)
{
    RecordedJob job;
    BoundWorkbook bound(job.plan);
    job.job.Init(&bound.workbook, nullptr, nullptr, nullptr);
    DialogChoice choice(job, [](frmPrintPlanDialog& dialog) {
        PrintPlanDialog& body = *dialog.body();
        body.numberBox(Box::FirstPage)->setText(u"3"_s);
        // Choosing the range after the first page was set to 3 fills From with 3. The test never
        // touches From, yet setprintrangefrom 3 is expected.
        body.findChildren<QRadioButton*>(u"Option5"_s).at(1)->click();
        body.numberBox(Box::To)->setText(u"5"_s);
        body.numberBox(Box::CopiesBox)->setText(u"2"_s);
        dialog.button(frmPrintPlanDialog::Print)->click();
    });
    job.job.ShowDialog(pdmPrint);
    const QStringList calls = job.calls();
    EXPECT_TRUE(calls.contains(u"Execute setcopies 2"_s)) << calls.join(u'\n').toStdString();
    EXPECT_TRUE(calls.contains(u"Execute setfirstpagenumber 3"_s));
    EXPECT_TRUE(calls.contains(u"Execute setuseprintrange True"_s));
    EXPECT_TRUE(calls.contains(u"Execute setprintrangefrom 3"_s));
    EXPECT_TRUE(calls.contains(u"Execute setprintrangeto 5"_s));
}

TEST(PrintDialog, AnExportOfChosenItemsGoesToTheFileTheDialogNames)
{
    RecordedJob job;
    BoundWorkbook bound(job.plan);
    job.job.Init(&bound.workbook, nullptr, nullptr, nullptr);
    // The application answers the job's request for items with the item chooser's keys.
    QObject::connect(&job.job, &WXN8_App::IPublisher::ShowSelectItems, [](QVariant& items) {
        auto* chosen = qobject_cast<WXN8_App::Collection*>(com::objectOf(items));
        ASSERT_TRUE(chosen);
        chosen->Add(u"10000000000000000000000000000110"_s);
        // A key that matches no plan item must not disturb the export.
        chosen->Add(u"no such item"_s);
    });
    const QString file = job.plan.dir.filePath(u"chosen.pdf"_s);
    // Answers the save dialog that pressing Export opens, so it has to exist throughout
    // ShowDialog.
    FileChooser chooser(file);
    DialogChoice choice(job, [](frmPrintPlanDialog& dialog) {
        dialog.body()->findChild<QRadioButton*>(u"Option2"_s)->click();
        dialog.body()->findChild<QPushButton*>(u"cmdSelectTopics"_s)->click();
        dialog.button(frmPrintPlanDialog::Export)->click();
    });
    job.job.ShowDialog(pdmExport);
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests.front().fileName, u"Harbour Street Bakery.pdf"_s);
    const QStringList calls = job.calls();
    // For an export, Init carries the chosen path and the format number, here 6 for the
    // preselected PDF. value(0) gives an empty string if nothing was called, so the check fails
    // cleanly instead of stopping the run.
    EXPECT_EQ(calls.value(0), u"Init 1|"_s + file + u"|6"_s);
    EXPECT_TRUE(calls.contains(u"PrintParagraph 1.1 Objectives"_s));
    // The chosen topic is printed without the heading it belongs under.
    EXPECT_FALSE(calls.contains(u"PrintParagraph 1.0 Executive Summary"_s));
}

TEST(PrintDialog, CancellingPrintsNothing)
{
    RecordedJob job;
    BoundWorkbook bound(job.plan);
    job.job.Init(&bound.workbook, nullptr, nullptr, nullptr);
    DialogChoice choice(job, [](frmPrintPlanDialog& dialog) { dialog.button(frmPrintPlanDialog::Cancel)->click(); });
    job.job.ShowDialog(pdmPrint);
    EXPECT_TRUE(job.calls().isEmpty());
    // Dialogs are recorded by name in the same list as messages, so this also shows that no other
    // prompt appeared.
    EXPECT_EQ(job.prompts.messages, QStringList{u"frmPrintPlanDialog"_s});
}

TEST(PrintDialog, PrinterSetupIsTheEnginesAndOptionsLeaveTheDialogOpen)
{
    RecordedJob job;
    BoundWorkbook bound(job.plan);
    job.job.Init(&bound.workbook, nullptr, nullptr, nullptr);
    DialogChoice choice(job, [](frmPrintPlanDialog& dialog) {
        // Handled by the engine that the job created, whose recorded calls are checked below.
        dialog.body()->findChild<QPushButton*>(u"cmdPrinterSetup"_s)->click();
        dialog.button(frmPrintPlanDialog::Options)->click();
        // Can only take effect because opening the options left the dialog open. It ends the
        // dialog without printing.
        dialog.button(frmPrintPlanDialog::Cancel)->click();
    });
    job.job.ShowDialog(pdmPrint);
    // Stops here if no engine was created, since front() on an empty list is undefined.
    ASSERT_FALSE(job.engines.empty());
    EXPECT_TRUE(job.engines.front()->calls.contains(u"ShowPrinterSetup"_s));
    // The options are those of the plan the job prints.
    ASSERT_NE(choice.optionsData, nullptr);
    // Compares pointers: the options page must edit the very data object of the printed plan, not
    // a copy.
    EXPECT_EQ(choice.optionsData, job.plan.plan.Data());
}

TEST(PrintDialog, WithoutADialogTheUserIsToldAndNothingPrints)
{
    RecordedJob job;
    BoundWorkbook bound(job.plan);
    job.job.Init(&bound.workbook, nullptr, nullptr, nullptr);
    // Makes the lookup by name fail whatever was registered earlier, so the result does not depend
    // on the order of the tests.
    com::ClassRegistry::unregisterClass(kDialogClass);
    job.job.ShowDialog(pdmPrint);
    // The only prompt is the notice about the missing dialog, and the printer receives no call at
    // all, not even Init.
    EXPECT_EQ(job.prompts.messages, QStringList{u"publish_nodialog"_s});
    EXPECT_TRUE(job.calls().isEmpty());
}

} // namespace
