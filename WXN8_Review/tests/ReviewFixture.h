/*
 * Gives the review tests an open plan document in a temporary folder, with helpers that parse XML
 * and read what a viewer really displays. SetUp opens a copy of the seed plan, so a test can
 * change topics, settings and workbook cells without touching the templates. Actions the document
 * raises are collected as text in a list that tests compare. TearDown closes the plan again.
 */
#pragma once

#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "platform/com/Variant.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace reviewtest {

// The pages' viewers need the browser engine set up before the application object exists.
inline const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);

inline const QString kEdition = QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan");
inline const QString kSeedPlan = kEdition + QStringLiteral("/default.xml");
inline const QString kSamplePlan = kEdition + QStringLiteral("/Samples/HarbourStreetBakery.sbp");
inline const QString kExecutiveSummary = QStringLiteral("10000000000000000000000000000100");
inline const QString kSales = QStringLiteral("20000000000000000000000000000400");
inline const QString kProfit = QStringLiteral("20000000000000000000000000001000");
inline const QString kCash = QStringLiteral("20000000000000000000000000001100");
// Has the form of an item id but belongs to no item, so a test reaches the lookup that finds
// nothing instead of the branch for range names.
inline const QString kAbsent = QStringLiteral("20000000000000000000000000009999");

/** An element parsed from text; the document lives as long as the node. */
inline platform::xml::XmlNode element(const QString& xml)
{
    platform::xml::XmlDocument document;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a node.
    EXPECT_TRUE(document.loadXML(xml)) << xml.toStdString();
    return document.documentElement();
}

/** The text a page viewer shows, once its page has loaded; empty when it shows none within the wait. */
inline QString shownText(WXN8_HTMLViewer::HTMLViewer* viewer, int wait = 10000)
{
    QString text;
    // Loading is asynchronous, and qWaitFor keeps the event loop running meanwhile. Its result is
    // dropped since an empty text already tells the caller that time ran out.
    [[maybe_unused]] const bool shown = QTest::qWaitFor(
        [&] {
            const auto body = viewer->view()->document()->object(QStringLiteral("body"));
            // There may be no body yet while the page loads. simplified() turns line breaks
            // between paragraphs into single spaces, so tests can compare one line.
            text = body ? com::CStr(body->get(QStringLiteral("innerText"))).simplified() : QString();
            return !text.isEmpty();
        },
        wait);
    return text;
}

/** A plan of the sample edition (the seed plan unless told) in a plan document with its workbook (a sample's own). */
class ReviewTest : public ::testing::Test
{
protected:
    void open(const QString& source = kSeedPlan)
    {
        ASSERT_TRUE(kEnginePrepared);
        const QString plan = m_dir.filePath(QStringLiteral("plan.sbp"));
        // QFile::copy refuses to overwrite, so a copy left by an earlier open in the same test has
        // to go first.
        QFile::remove(plan);
        ASSERT_TRUE(QFile::copy(source, plan));
        // The copy takes over the source's permissions; without this a plan copied from a
        // read-only template could not be saved.
        QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
        // A sample plan comes with its own workbook beside it; a new plan starts from the seed's.
        const QString ownBook = source.left(source.lastIndexOf(u'.')) + QStringLiteral(".xlsx");
        const QString book = m_dir.filePath(QStringLiteral("plan.xlsx"));
        QFile::remove(book);
        // For HarbourStreetBakery.sbp the workbook looked for is HarbourStreetBakery.xlsx. When
        // there is none, the removal above still makes sure that no earlier plan's workbook is
        // picked up.
        if (QFile::exists(ownBook)) {
            ASSERT_TRUE(QFile::copy(ownBook, book));
            QFile::setPermissions(book, QFile::ReadOwner | QFile::WriteOwner);
        }
        auto edition = std::make_shared<WXN8_Template::Template>();
        ASSERT_TRUE(edition->Init(QStringLiteral("SBP"), kEdition));
        document->setTemplate(edition);
        ASSERT_TRUE(document->OpenPlan(plan, false, true));
        // Connected after opening, so only what a test itself sets off is recorded. An entry reads
        // like "showhelp 1410", the action's id and its request.
        QObject::connect(document.get(),
                         &WXN8_Document::Document::DoActionEvent,
                         [this](const QString& id, const QVariant& request, QVariant&) {
                             actions.append(id + QLatin1Char(' ') + com::CStr(request));
                         });
    }

    void SetUp() override { open(); }

    void TearDown() override
    {
        // TearDown also runs when SetUp failed part way, and then there may be no plan to close.
        if (document->Plandata())
            document->ClosePlan();
    }

    WXN8_PlanData::PlanData& plan() const { return *document->Plandata(); }

    void setTopicText(const QString& id, const QString& text)
    {
        auto topic = plan().Data()->Topics()->Item(id);
        // A failed ASSERT leaves only this helper; the test goes on but is marked as failed.
        ASSERT_TRUE(topic);
        topic->setText(text);
        plan().Data()->Topics()->Save(topic);
    }

    void setPlanSetting(const QString& name, const QVariant& value)
    {
        const auto settings = plan().Data()->PlanSettings();
        // Decides between changing and adding, so a test need not know whether the plan already
        // has the setting.
        if (settings->Exists(name))
            settings->Item(name)->setValue(value);
        else
            settings->Add(name, value);
    }

    static void screenshot(QWidget& window, const QString& name) { testsupport::saveScreenshot(window, name); }

    // Declared before the document and therefore destroyed after it, so the folder is still there
    // when the fixture lets go of the document.
    QTemporaryDir m_dir;
    std::shared_ptr<WXN8_Document::Document> document = std::make_shared<WXN8_Document::Document>();
    QStringList actions;
};

} // namespace reviewtest
