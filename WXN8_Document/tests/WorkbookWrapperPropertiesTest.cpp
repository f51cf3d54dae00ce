// The property dialogs of a plan's table and chart items, on the sample plan bound to the seed workbook.
#include "DocumentTestSupport.h"

#include "WXN8_EditText/EditText.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "WXN8_Workbook/dialogs/frmPropsItem.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/htmledit/RecordingEditSurface.h"
#include "platform/xml/XmlDocument.h"

#include <QtTest/QSignalSpy>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

using namespace documenttest;
using namespace Qt::StringLiterals;
using WXN8_Workbook::frmPropsItem;

namespace {

const QString kWorkbookWrapperPropertiesSalesChart = u"30000000000000000000000000000400"_s;

/** The document library's own texts, as the program hands them to the wrapper. */
void loadTexts(WXN8_Document::WorkbookWrapper& wrapper)
{
    // The assertions need a void function and leave only this helper when they fail; the fixture's
    // constructor goes on after it.
    QFile file(QStringLiteral(WXN8_SOURCE_DIR "/WXN8_Document/WXN8_Document.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(QString::fromUtf8(file.readAll())));
    wrapper.DeserializeResources(document.documentElement());
}

/** The plan with the table editor and the chart view bound; each dialog shown runs `script` instead of waiting. */
struct PropertiesPlan : BoundPlan
{
    // Sets the hooks before anything is bound, then refreshes the outline, binds both views and
    // loads the texts, which supply the dialog titles the tests look for.
    PropertiesPlan()
    {
        WXN8_Workbook::EditorHooks::current().message = [](const WXN8_Workbook::EditorMessage&) {
            return WXN8_Workbook::EditorAnswer::Ok;
        };
        // Gives each dialog a new recording surface for its notes, so that a test can put text in
        // without a real HTML editor.
        WXN8_Document::DocumentHooks::current().notesSurface = [] {
            return new platform::htmledit::RecordingEditSurface;
        };
        // Takes the place of showing the dialog and waiting for the user. Title, date and style
        // are copied before the script runs, because the script may change them or close the
        // dialog.
        WXN8_Document::DocumentHooks::current().showProperties = [this](frmPropsItem& dialog) {
            seen << dialog.windowTitle();
            shownTitle = dialog.Title();
            shownModified = dialog.lastModifiedLabel()->text();
            // -2 means that the dialog has no style list, as with a chart; -1 is the list's own
            // sign for no choice.
            shownStyle = dialog.styles() ? dialog.styles()->currentIndex() : -2;
            // Without a script the hook just returns, and the dialog ends with no button pressed.
            if (script)
                script(dialog);
        };
        plan.Outline()->Refresh();
        editor.resize(800, 400);
        wrapper.InitSpreadsheet(&editor);
        wrapper.InitChart(&chart);
        loadTexts(wrapper);
    }
    // The hook set above captures this fixture, so it has to be removed before the fixture is
    // gone; a later dialog would otherwise call into a dead object.
    ~PropertiesPlan()
    {
        WXN8_Document::DocumentHooks::reset();
        WXN8_Workbook::EditorHooks::reset();
    }

    // Looks the item up in the plan again on each call, which is how the tests see what a dialog
    // has written.
    std::shared_ptr<WXN8_PlanData::TableItem> table(const QString& id) { return plan.Data()->Tables()->Item(id); }
    std::shared_ptr<WXN8_PlanData::ChartItem> chartItem(const QString& id) { return plan.Data()->Charts()->Item(id); }
    // The titles listed under the editor's Title button, read to see whether a rename reached the
    // view.
    QStringList editorTitles()
    {
        QStringList titles;
        for (const auto& entry : editor.Toolbars()->item(u"Title"_s).subItems().items())
            titles << entry->caption();
        return titles;
    }

    WXN8_Workbook::Spreadsheet editor;
    WXN8_Workbook::Chart chart;
    // Set by a test before it opens a dialog, and run from inside the showProperties hook with
    // that dialog.
    std::function<void(frmPropsItem&)> script;
    QStringList seen;
    QString shownTitle;
    QString shownModified;
    int shownStyle = -1;
};

void typeNotes(frmPropsItem& dialog, const QString& html)
{
    // Setting the text from code does not count as typing here, so the dirty flag is raised as
    // well. It is what marks the notes as edited.
    dialog.notesEditor()->setText(html);
    dialog.notesEditor()->setIsDirty(true);
}

} // namespace

TEST(TablePropertiesDialog, OkWritesTheTitleNotesDateAndStyleAndTheViewsFollowTheNewTitle)
{
    PropertiesPlan p;
    ASSERT_TRUE(p.opened);
    // The table is shown before the dialog opens, so that the last check can tell whether it is
    // still the shown one after the rename.
    p.wrapper.setItem(kSales);
    auto item = p.table(kSales);
    const QString before = item->Title();
    QSignalSpy changed(&p.wrapper, &WXN8_Document::WorkbookWrapper::TableItemChanged);
    p.script = [](frmPropsItem& dialog) {
        dialog.titleBox()->setText(u"Bread and catering sales"_s);
        typeNotes(dialog, u"<p>Prices rise 3% in spring &amp; autumn</p>"_s);
        // Looks the style up by the number stored with the entry, not by its place in the list, so
        // the order of the list doesn't matter.
        const int index = dialog.styles()->findData(300);
        dialog.styles()->setCurrentIndex(index);
        // QComboBox sends activated only when a user chooses, not when the index is set from code,
        // so the signal is raised by hand to let the dialog react.
        emit dialog.styles()->activated(index);
        EXPECT_FALSE(dialog.printOptionsButton()->isEnabled()) << "a style of its own needs no print options";
        dialog.okButton()->click();
    };
    p.wrapper.ShowPropertiesDialog(item);

    EXPECT_EQ(p.seen, QStringList{u"Table Properties and Notes"_s});
    EXPECT_EQ(p.shownTitle, before);
    // Fetched anew, so that the checks read the plan and not the pointer given to the dialog.
    item = p.table(kSales);
    EXPECT_EQ(item->Title(), u"Bread and catering sales"_s);
    EXPECT_EQ(item->PublishStyle(), 300);
    // The typed text already held "&amp;" for the ampersand. Escaping it once more turns that into
    // "&amp;amp;", and the tags' angle brackets are replaced in the same way.
    EXPECT_TRUE(item->Notes().contains(u"spring &amp;amp; autumn"_s)) << item->Notes().toStdString();
    EXPECT_FALSE(item->Notes().contains(u'<')) << "the plan keeps the notes escaped";
    EXPECT_EQ(item->LastModified().date(), QDate::currentDate());
    EXPECT_TRUE(p.editorTitles().contains(u"Bread and catering sales"_s));
    // Title, notes and style have all changed, but the one signal is for the title.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0].value(1).toString(), u"title"_s);
    EXPECT_EQ(p.editor.CurrentID(), kSales) << "the shown table is shown again";
}

struct DialogCase
{
    const char* name;
    bool editTitle;
    bool editNotes;
    bool printOptions;
    const char* button; // "ok", "cancel" or "frame"
    // Whether the dialog's values are stored at all, seen from the last modified date. Notes alone
    // can bring this about, which is why the title has a flag of its own.
    bool written;
    bool titleChanged;
};

class TablePropertiesButtons : public testing::TestWithParam<DialogCase>
{
};

// Remembers the item as it was, plays one way of using the dialog and compares. Edits count only
// if Ok is pressed, and Ok counts only if something was edited.
TEST_P(TablePropertiesButtons, WriteOnlyAfterOkWithAChange)
{
    const DialogCase& c = GetParam();
    PropertiesPlan p;
    ASSERT_TRUE(p.opened);
    auto item = p.table(kSales);
    const QString title = item->Title();
    const QString notes = item->Notes();
    const com::Date modified = item->LastModified();
    QSignalSpy changed(&p.wrapper, &WXN8_Document::WorkbookWrapper::TableItemChanged);
    QStringList buttons;
    // The print options button inside the dialog is passed on as if it were a button of the table
    // editor, so its tag arrives at this signal.
    QObject::connect(&p.wrapper,
                     &WXN8_Document::WorkbookWrapper::SpreadsheetButtonClickedEvent,
                     [&](const QString& tag, bool&) { buttons << tag; });
    // Acts in the order a user would: edit, perhaps ask for the print options, then leave by a
    // button or by the window frame.
    p.script = [&c](frmPropsItem& dialog) {
        if (c.editTitle)
            dialog.titleBox()->setText(u"Sales forecast, revised"_s);
        if (c.editNotes)
            typeNotes(dialog, u"<p>Checked with the bank</p>"_s);
        if (c.printOptions)
            dialog.printOptionsButton()->click();
        const QString button = QString::fromLatin1(c.button);
        if (button == u"ok"_s)
            dialog.okButton()->click();
        else if (button == u"cancel"_s)
            dialog.cancelButton()->click();
        else
            dialog.close();
    };
    p.wrapper.ShowPropertiesDialog(item);

    item = p.table(kSales);
    // Compares two yes or no answers, so a title that changed when it should not fails just as one
    // that stayed.
    EXPECT_EQ(item->Title() != title, c.titleChanged);
    if (!c.written) {
        EXPECT_EQ(item->Notes(), notes);
    } else if (c.editNotes) {
        EXPECT_TRUE(item->Notes().contains(u"Checked with the bank"_s));
    }
    // The date moves with a write and stays otherwise, so Ok without an edit leaves the item's
    // date alone.
    EXPECT_EQ(item->LastModified() != modified, c.written);
    EXPECT_EQ(changed.count(), c.titleChanged ? 1 : 0);
    // The print options are passed on at the click, so the tag is there even when the dialog is
    // then closed by its frame and nothing is written.
    EXPECT_EQ(buttons, c.printOptions ? QStringList{u"printoptions"_s} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Document,
                         TablePropertiesButtons,
                         testing::Values(DialogCase{"CancelAfterEditing", true, true, false, "cancel", false, false},
                                         DialogCase{"OkWithoutEditing", false, false, false, "ok", false, false},
                                         DialogCase{"OkAfterNotesOnly", false, true, false, "ok", true, false},
                                         DialogCase{"PrintOptionsThenOk", true, false, true, "ok", true, true},
                                         DialogCase{
                                             "PrintOptionsThenFrameClose", true, false, true, "frame", false, false}),
                         [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

TEST(TablePropertiesDialog, AStyleTheListLacksShowsNoChoiceAndOkKeepsIt)
{
    PropertiesPlan p;
    auto item = p.table(kSales);
    // A style number that the list does not offer. The dialog has to carry it through unseen and
    // must not replace it with a listed one.
    item->setPublishStyle(4242);
    // An empty date, which the dialog has to show as "n/a".
    item->setLastModified(com::Date());
    p.script = [](frmPropsItem& dialog) {
        dialog.titleBox()->setText(u"Sales"_s);
        dialog.okButton()->click();
    };
    p.wrapper.ShowPropertiesDialog(item);
    // The list is there but has no entry chosen.
    EXPECT_EQ(p.shownStyle, -1);
    EXPECT_EQ(p.shownModified, u"n/a"_s);
    // The title was edited, so Ok did write the item; the style survives because no choice means
    // no change to it.
    EXPECT_EQ(p.table(kSales)->PublishStyle(), 4242);
    EXPECT_EQ(p.table(kSales)->Title(), u"Sales"_s);
}

// Works on the dialog alone, without a plan. A stored note must come out of the dialog as it went
// in, or each Ok would add or remove one layer of escaping.
TEST(TablePropertiesDialog, NotesWithAnEscapedLessThanComeBackUnchanged)
{
    frmPropsItem dialog(frmPropsItem::Kind::Table, nullptr, new platform::htmledit::RecordingEditSurface);
    const QString typed = u"<p>Costs &lt; 5% of sales &amp; falling</p>"_s;
    dialog.setNotes(frmPropsItem::escapeNotes(typed));
    const QString stored = dialog.Notes();
    dialog.setNotes(stored);
    EXPECT_EQ(dialog.Notes(), stored);
    // After one layer is taken off, the less-than sign is still written as an entity. Were it a
    // bare "<" the editor could take the rest of the sentence for a tag.
    EXPECT_TRUE(frmPropsItem::unescapeNotes(stored).contains(u"&lt; 5%"_s)) << stored.toStdString();
    EXPECT_EQ(frmPropsItem::unescapeNotes(frmPropsItem::escapeNotes(typed)), typed);
}

// Compares the dialog's notes toolbar, button by button, with that of a plain editor. Buttons are
// hidden and not removed, so both lists have the same length and order.
TEST(TablePropertiesDialog, TheNotesEditorKeepsOnlyItsEditingTools)
{
    frmPropsItem dialog(frmPropsItem::Kind::Chart, nullptr, new platform::htmledit::RecordingEditSurface);
    WXN8_EditText::EditText plain(nullptr, new platform::htmledit::RecordingEditSurface);
    const auto& items = dialog.notesEditor()->Toolbars().first()->items().items();
    const auto& before = plain.Toolbars().first()->items().items();
    ASSERT_EQ(items.size(), before.size());
    const QStringList navigation = {
        u"PREVIOUS"_s, u"NEXT"_s, u"WIZARD"_s, u"HOWDOI"_s, u"PROPERTIES"_s, u"TITLE"_s, u"SEP1"_s, u"SEP2"_s};
    // Items without a key can't be told apart by name, so their place decides: those before CUT
    // belong to the navigation part and go, later ones stay.
    bool beforeCut = true;
    int hidden = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString key = items[i]->key().toUpper();
        if (key == u"CUT"_s)
            beforeCut = false;
        const bool goes = navigation.contains(key) || (key.isEmpty() && beforeCut);
        // Counts just the buttons that the plain editor does show, so a total above zero proves
        // that the dialog really hid something.
        hidden += goes && before[i]->isShown();
        // A button that stays must be as visible as in the plain editor; one hidden there is not
        // expected to appear here.
        EXPECT_EQ(items[i]->isShown(), goes ? false : before[i]->isShown()) << key.toStdString();
    }
    EXPECT_GT(hidden, 0);
    EXPECT_FALSE(dialog.styles()) << "a chart has no print style";
}

TEST(ChartPropertiesDialog, OkWithANewTitleRenamesTheChartInItsView)
{
    PropertiesPlan p;
    ASSERT_TRUE(p.opened);
    // The chart is shown before the rename, so the view has a title list and a current chart that
    // must follow it.
    p.wrapper.ShowChartItem(kWorkbookWrapperPropertiesSalesChart);
    p.script = [](frmPropsItem& dialog) {
        dialog.titleBox()->setText(u"Monthly sales, first year"_s);
        dialog.okButton()->click();
    };
    p.wrapper.ShowPropertiesDialog(p.chartItem(kWorkbookWrapperPropertiesSalesChart));
    EXPECT_EQ(p.seen, QStringList{u"Chart Properties and Notes"_s});
    EXPECT_EQ(p.chartItem(kWorkbookWrapperPropertiesSalesChart)->Title(), u"Monthly sales, first year"_s);
    QStringList titles;
    // Reads the view's list and not the item, because a rename that reached only the plan would
    // leave the old title on offer.
    for (const auto& entry : p.chart.Toolbars().first()->find(u"Title"_s)->subItems().items())
        titles << entry->caption();
    EXPECT_TRUE(titles.contains(u"Monthly sales, first year"_s)) << titles.join(u", "_s).toStdString();
}

// One button press: chart picks the view that raises it, holderCancels what the wrapper's holder
// answers, and opens whether a dialog should follow.
struct PropertiesButtonCase
{
    const char* name;
    bool chart;
    const char* tag;
    bool holderCancels;
    bool opens;
};

class PropertiesButton : public testing::TestWithParam<PropertiesButtonCase>
{
};

// The views raise their buttons' tags; the table's is taken in any letter case, the chart's only as written.
TEST_P(PropertiesButton, OpensTheShownItemsDialogUnlessTheHolderTakesIt)
{
    const PropertiesButtonCase& c = GetParam();
    PropertiesPlan p;
    ASSERT_TRUE(p.opened);
    // A table and a chart are both shown, so each view's button has an item to open and the
    // dialog's title tells which one was taken.
    p.wrapper.setItem(kSales);
    p.wrapper.ShowChartItem(kSalesChart);
    p.script = [](frmPropsItem& dialog) { dialog.cancelButton()->click(); };
    // One slot serves both signals, as they have the same arguments. Setting cancel to true claims
    // the button for the holder, and the wrapper then opens nothing.
    const auto holder = [&c](const QString&, bool& cancel) { cancel = c.holderCancels; };
    QObject::connect(&p.wrapper, &WXN8_Document::WorkbookWrapper::SpreadsheetButtonClickedEvent, holder);
    QObject::connect(&p.wrapper, &WXN8_Document::WorkbookWrapper::ChartButtonClicked, holder);
    bool cancel = false;
    if (c.chart)
        emit p.chart.ButtonClicked(QString::fromLatin1(c.tag), cancel);
    else
        emit p.editor.ButtonClicked(QString::fromLatin1(c.tag), cancel);
    const QString title = c.chart ? u"Chart Properties and Notes"_s : u"Table Properties and Notes"_s;
    // An empty list means that no dialog was shown; otherwise exactly one with the right title.
    EXPECT_EQ(p.seen, c.opens ? QStringList{title} : QStringList());
}

// The two cases in other letter case are a pair: "PROPERTIES" opens the table's dialog, while
// "Properties" from the chart view does nothing.
INSTANTIATE_TEST_SUITE_P(Views,
                         PropertiesButton,
                         testing::Values(PropertiesButtonCase{"Table", false, "properties", false, true},
                                         PropertiesButtonCase{"TableInCapitals", false, "PROPERTIES", false, true},
                                         PropertiesButtonCase{"TableTakenByTheHolder", false, "properties", true, false},
                                         PropertiesButtonCase{"TableOtherTag", false, "rowbyrowhelp", false, false},
                                         PropertiesButtonCase{"Chart", true, "properties", false, true},
                                         PropertiesButtonCase{"ChartInCapitals", true, "Properties", false, false},
                                         PropertiesButtonCase{"ChartTakenByTheHolder", true, "properties", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Saves two pictures of each dialog, the first page and the notes, for a person to look at. The
// test itself checks only that two dialogs were shown.
TEST(PropertiesDialogs, Screenshots)
{
    PropertiesPlan p;
    p.script = [](frmPropsItem& dialog) {
        dialog.show();
        QDir().mkpath(testsupport::built(u"screenshots"_s));
        dialog.grab().save(testsupport::built(u"screenshots/"_s + dialog.objectName() + u".png"_s));
        // The second page is brought up before the second picture is taken, since grab draws the
        // page on view.
        dialog.tabs()->setCurrentIndex(1);
        dialog.grab().save(testsupport::built(u"screenshots/"_s + dialog.objectName() + u"-notes.png"_s));
        // Cancel ends the dialog without writing, so the table and the chart keep their values.
        dialog.cancelButton()->click();
    };
    p.wrapper.ShowPropertiesDialog(p.table(kSales));
    p.wrapper.ShowPropertiesDialog(p.chartItem(kWorkbookWrapperPropertiesSalesChart));
    EXPECT_EQ(p.seen.size(), 2);
}
