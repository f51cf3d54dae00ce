// The item chooser over the program's application with the sample plan open: the outline with check boxes, the
// keys ticked first and returned, its buttons, and the print dialog's Modify... reaching it through the job and the
// application's helper.
#include "PublishTestSupport.h"

#include "WXN8_App/Helper/Collection.h"
#include "WXN8_App/Helper/FileDialogs.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Publish/PrintPlanDialog.h"
#include "WXN8_App/Publish/PublishInstall.h"
#include "WXN8_App/Publish/frmOutlineSelect.h"
#include "WXN8_App/Publish/frmPrintPlanDialog.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/tests/ShellMachine.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Outline/Outline.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "platform/com/Dispatch.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace publishtest;
using namespace Qt::StringLiterals;
using namespace WXN8_App::Publish;

namespace {

const QString kObjectives = u"10000000000000000000000000000110"_s;
const QString kMission = u"10000000000000000000000000000120"_s;

/** Runs `answer` on the chooser once it is shown modally. */
void whenChooserShows(std::function<void(frmOutlineSelect&)> answer)
{
    // On the heap because this function returns before the chooser opens; the timer goes on
    // polling from the event loop of the modal window and deletes itself once it has found the
    // chooser.
    auto* poll = new QTimer;
    // The timer pointer and the answer are captured by value, as this call's frame is gone when
    // the timer fires. What the answer itself captures by reference must live until the chooser
    // has been answered.
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* window = qobject_cast<frmOutlineSelect*>(QApplication::activeModalWidget());
        // No modal window yet, or a different one such as the print dialog: keep polling.
        if (!window)
            return;
        // Stopped before the answer runs, so an answer that spins the event loop isn't called
        // again. The deletion is deferred because this code runs inside the timer's own signal.
        poll->stop();
        poll->deleteLater();
        answer(*window);
    });
    poll->start(10);
}

/** The program's application with a copy of the sample plan open. */
class SamplePlanOpen : public testing::Test
{
protected:
    void SetUp() override
    {
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        WXN8_Document::DocumentHooks::current().message = [](const WXN8_Document::MessageRequest&) {
            return WXN8_Document::MessageAnswer::Ok;
        };
        app = publishtest::programOnSamplePlan(machine);
        ASSERT_TRUE(app);
    }
    void TearDown() override
    {
        // The application ends while the publisher and the document hooks are still in place; they
        // are removed after it.
        app.reset();
        WXN8_App::IPublisher::install(nullptr);
        WXN8_Document::DocumentHooks::reset();
    }

    /** A chooser initialised for the application, with `keys` to tick first (none: no collection). */
    std::unique_ptr<frmOutlineSelect> chooser(const std::optional<QStringList>& keys = std::nullopt)
    {
        // nullopt leaves setSelectedItems uncalled, while an empty list would hand over an empty
        // collection. The caller still has to show the window.
        auto made = std::make_unique<frmOutlineSelect>();
        made->Init(app.get());
        if (keys) {
            auto items = std::make_shared<WXN8_App::Collection>();
            for (const QString& key : *keys)
                items->Add(key);
            made->setSelectedItems(com::fromObject(items));
        }
        return made;
    }
    static QStringList keysOf(const QVariant& items)
    {
        // The collection counts from 1. Anything that isn't a Collection, Nothing included, gives
        // an empty list because the loop condition tests the pointer first.
        QStringList keys;
        auto* collection = qobject_cast<WXN8_App::Collection*>(com::objectOf(items));
        for (qint32 i = 1; collection && i <= collection->Count(); ++i)
            keys << com::CStr(collection->Item(i));
        return keys;
    }

    shelltest::ShellMachine machine;
    std::unique_ptr<WXN8_App::Application> app;
};

TEST_F(SamplePlanOpen, TheChooserTicksExactlyTheKeysGivenAndReturnsTheTickedOnesAfterOK)
{
    // The third key matches no entry; it has to be dropped quietly and must not turn up among the
    // ticked or returned keys.
    auto window = chooser(QStringList{kObjectives, kMission, u"no such item"_s});
    EXPECT_EQ(window->windowTitle(), u"Select Items"_s);
    EXPECT_EQ(window->selectAll()->text(), u"Select All"_s);
    window->show();
    EXPECT_EQ(window->outline()->CheckedItems(), (QStringList{kObjectives, kMission}));
    // The window is also saved as a picture under the build output, whose folder may not exist
    // yet.
    const QString picture = testsupport::built(u"WXN8_App/Publish/tests/windows/frmOutlineSelect.png"_s);
    QDir().mkpath(QFileInfo(picture).path());
    EXPECT_TRUE(window->grab().save(picture));
    window->okButton()->click();
    EXPECT_TRUE(window->OK());
    EXPECT_EQ(keysOf(window->SelectedItems()), (QStringList{kObjectives, kMission}));
}

TEST_F(SamplePlanOpen, WithoutKeysNothingIsTickedAndSelectAllReturnsEveryEntry)
{
    auto window = chooser();
    window->show();
    EXPECT_TRUE(window->outline()->CheckedItems().isEmpty());
    window->selectAll()->click();
    window->okButton()->click();
    const QStringList keys = keysOf(window->SelectedItems());
    // Each node of the plan's outline must be among the keys. The strict comparison below then
    // asks for more keys than nodes, as the chooser also lists entries that aren't nodes.
    for (const auto& node : app->Document()->Plandata()->Outline()->Nodes()->items())
        EXPECT_TRUE(keys.contains(node->ID())) << node->Title().toStdString();
    EXPECT_GT(keys.size(), app->Document()->Plandata()->Outline()->Nodes()->items().size())
        << "the plan and group entries are returned too";
    // The window object outlives OK, so its buttons and outline can still be used here.
    window->unselectAll()->click();
    EXPECT_TRUE(window->outline()->CheckedItems().isEmpty());
}

TEST_F(SamplePlanOpen, CancelOrClosingReturnsNothingThroughTheHelperAndACaptionReplacesTheTitle)
{
    struct Case
    {
        const char* name;
        QString caption;
        bool close; // else Cancel
        QString title;
    };
    // The two rows cover both ways out and both titles: a caption given is shown as it is, and an
    // empty one leaves the default title.
    for (const Case& c : {Case{"Cancel", u"Export Items"_s, false, u"Export Items"_s},
                          Case{"Close", QString(), true, u"Select Items"_s}}) {
        QString title;
        // Set up before GetSelectedItems, which doesn't return until the chooser is closed.
        whenChooserShows([&](frmOutlineSelect& window) {
            title = window.windowTitle();
            // Entries are ticked first, so Nothing as the result shows that leaving discards the
            // ticks, not merely that there were none.
            window.selectAll()->click();
            if (c.close)
                window.close();
            else
                window.cancelButton()->click();
        });
        const QVariant chosen = app->Helper()->GetSelectedItems(QVariant(), c.caption);
        EXPECT_TRUE(com::isNothing(chosen)) << c.name;
        EXPECT_EQ(title, c.title) << c.name;
    }
}

TEST_F(SamplePlanOpen, ThePrintDialogsSelectionIsChosenInTheChooserAndExported)
{
    RecordedPrompts prompts;
    const QString file = machine.path("work") + u"/chosen.pdf"_s;
    // Answers the request for a file name without a window. The hook refers to a local variable,
    // so it is cleared further down, before the test ends.
    WXN8_App::FileDialogs::setHook([&](const WXN8_App::FileDialogs::Request&) { return std::optional(file); });
    prompts.onDialog = [](QDialog& dialog) {
        // The cast is unchecked; the recorded message compared after the run confirms that this
        // dialog was the one shown.
        auto& window = static_cast<frmPrintPlanDialog&>(dialog);
        window.body()->findChild<QRadioButton*>(u"Option2"_s)->click();
        // The poll must be running before cmdSelectTopics is clicked, because that click opens the
        // chooser modally and comes back only when it is closed. Export is pressed after that,
        // with the choice already made.
        whenChooserShows([](frmOutlineSelect& chooser) {
            chooser.outline()->setCheckedItems({kObjectives});
            chooser.okButton()->click();
        });
        window.body()->findChild<QPushButton*>(u"cmdSelectTopics"_s)->click();
        window.button(frmPrintPlanDialog::Export)->click();
    };
    std::shared_ptr<WXN8_App::IPublisher> job = app->PrintObject();
    QVariantList args{pdmExport, QVariant()};
    com::Dispatch::call(job.get(), u"ShowDialog"_s, args);
    app->setPrintObject(nullptr);
    WXN8_App::FileDialogs::setHook({});

    EXPECT_EQ(prompts.messages, QStringList{u"frmPrintPlanDialog"_s});
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    const QByteArray bytes = pdf.readAll();
    // Counts page objects in the raw PDF text. The last character class leaves out the page tree:
    // /Type /Page followed by a line break counts, /Type /Pages does not.
    const qsizetype pages = QString::fromLatin1(bytes).count(QRegularExpression(u"/Type\\s*/Page[^s]"_s));
    EXPECT_GE(pages, 1);
    EXPECT_LE(pages, 3) << "only the item chosen, not the whole plan";
}

} // namespace
