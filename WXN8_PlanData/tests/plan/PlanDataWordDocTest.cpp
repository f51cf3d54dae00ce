/*
 * Exercises plans kept in word-processor documents through PlanData: opening, saving, sharing
 * between plans, handing over a document in memory and refusing unreadable files.
 * writePlanDocument builds a small plan on an in-memory document and writes it to a temporary
 * folder, and the tests that use it open that path with a new PlanData. outlineLines turns the
 * outline into comparable strings, and errorText supplies the reason when an open fails. The
 * template tests at the end go round PlanData and load built files directly with DocxReader.
 */
#include "WXN8_PlanData/docstore/PlanDocumentTemplate.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "testsupport/Fixtures.h"

#include "platform/com/ComError.h"
#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;
using platform::wordproc::WordDocument;

namespace {

const QString kGoals = u"0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A"_s;
const QString kMarket = u"0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B"_s;

QString errorText(const PlanData& plan)
{
    // A plan without an error gives an empty string, so the result can be streamed into an
    // assertion message whatever the outcome.
    const auto error = plan.Error();
    return error.isNull() ? QString() : error.selectSingleNode(u"description"_s).text();
}

/** A plan document with two topics, the second under the first, written to the folder in either form. */
QString writePlanDocument(const QTemporaryDir& folder, const QString& name = u"plan.docx"_s, bool markup = false)
{
    PlanData plan;
    // The QVariant must hold exactly a std::shared_ptr<WordDocument>, because value() further down
    // asks for that type and would give a null pointer for another one. Handing over the document
    // is also what makes Data() usable on the next line, with no file opened.
    plan.setDocument(QVariant::fromValue(markup ? std::make_shared<WordDocument>(PlanDocumentTemplate(true))
                                                : std::make_shared<WordDocument>()));
    const auto topics = plan.Data()->Topics();
    auto goals = topics->Add(kGoals);
    goals->setTitle(u"Goals"_s);
    goals->setText(u"<P>Open a second shop.</P>"_s);
    topics->Save(goals);
    auto market = topics->Add(kMarket, kGoals);
    market->setTitle(u"Market"_s);
    topics->Save(market);
    const QString path = folder.filePath(name);
    // An ASSERT cannot be used in a function that returns a value, so a failed write is recorded
    // here and the path is returned all the same.
    EXPECT_TRUE(platform::wordproc::DocxWriter::save(*plan.Document().value<std::shared_ptr<WordDocument>>(), path));
    return path;
}

QStringList outlineLines(PlanData& plan)
{
    // Refresh runs before the nodes are read, so that topics added since the last call are in the
    // lines. Each line is level, parent key and title, separated by single spaces.
    plan.Outline()->Refresh();
    QStringList lines;
    for (const auto& node : plan.Outline()->Nodes()->items())
        lines << QString::number(node->Level()) + u' ' + node->ParentID() + u' ' + node->Title();
    return lines;
}

// One form of plan document; the name becomes the last part of the test's name, so it must be
// unique and made of letters and digits.
struct PlanDataWordDocFormCase
{
    const char* name;
    bool markup;
};

class PlanDataWordDocForms : public ::testing::TestWithParam<PlanDataWordDocFormCase>
{
};

TEST_P(PlanDataWordDocForms, APlanDocumentOpensWithItsIdentityOutlineAndTheOpeningEvent)
{
    QTemporaryDir folder;
    const QString path = writePlanDocument(folder, u"plan.docx"_s, GetParam().markup);
    PlanData plan;
    QString storage;
    // The handler is connected before OpenPlan because the event is raised during the open. It
    // leaves the by-reference arguments alone and records only the storage kind.
    QObject::connect(&plan, &PlanData::openingPlan, [&](bool&, qint32, qint16&, const QString& kind, const QString&) {
        storage = kind;
    });
    ASSERT_TRUE(plan.OpenPlan(path)) << errorText(plan).toStdString();
    EXPECT_EQ(storage, u"WXNWordDoc"_s);
    EXPECT_EQ(plan.PlanType(), 103);
    EXPECT_EQ(plan.MajorVersion(), 8);
    EXPECT_EQ(plan.Version(), u"8.00.00"_s);
    EXPECT_EQ(plan.PlanProduct(), 2);
    EXPECT_EQ(plan.PlanDataStorage(), u"WXNWordDoc"_s);
    EXPECT_FALSE(plan.IsReadOnly());
    // A topic without a parent shows its own key in the parent place: Goals gives level 1 with
    // kGoals, and Market, one level down, gives level 2 with kGoals as well.
    EXPECT_EQ(outlineLines(plan), (QStringList{u"1 "_s + kGoals + u" Goals"_s, u"2 "_s + kGoals + u" Market"_s}));
    EXPECT_EQ(plan.Data()->Topics()->Item(kGoals)->Text(), u"<P>Open a second shop.</P>"_s);
}

TEST_P(PlanDataWordDocForms, SavingWritesTheDocumentInPlaceOrUnderANewNameWithoutTheAfterSaveEvent)
{
    QTemporaryDir folder;
    const QString path = writePlanDocument(folder, u"plan.docx"_s, GetParam().markup);
    const QString other = folder.filePath(u"copy.docx"_s);
    {
        // The block destroys this plan before the files are opened again. While it lived it would
        // still hold the document, and a second open could be given that shared copy instead of
        // what was written to disk.
        PlanData plan;
        ASSERT_TRUE(plan.OpenPlan(path));
        bool saved = false;
        QObject::connect(&plan, &PlanData::afterSave, [&](const QString&) { saved = true; });
        auto topic = plan.Data()->Topics()->Add(u"0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C"_s, kGoals);
        topic->setTitle(u"Competition"_s);
        plan.Data()->Topics()->Save(topic);
        plan.SavePlan();
        // The first save writes back to the opened path and the second to a new one, after which
        // PlanFile names the new file. Neither raises afterSave, and the store is no longer dirty.
        plan.SavePlan(other);
        EXPECT_EQ(plan.PlanFile(), other);
        EXPECT_FALSE(saved);
        EXPECT_FALSE(plan.Data()->IsDirty());
    }
    for (const QString& file : {path, other}) {
        PlanData again;
        ASSERT_TRUE(again.OpenPlan(file));
        // Index 2 is the added topic, after Goals and Market. value() gives an empty string when
        // the outline is shorter, so a lost topic fails the comparison instead of reading out of
        // range.
        EXPECT_EQ(outlineLines(again).value(2), u"2 "_s + kGoals + u" Competition"_s) << file.toStdString();
    }
}

const PlanDataWordDocFormCase kPlanDataWordDocForms[] = {
    {"Bookmarks", false},
    {"Markup", true},
};

// The case name replaces the default numeric suffix, giving for example
// Forms/PlanDataWordDocForms.<test>/Markup.
INSTANTIATE_TEST_SUITE_P(Forms, PlanDataWordDocForms, ::testing::ValuesIn(kPlanDataWordDocForms), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(PlanDataWordDoc, AFailedSaveRaisesAndLeavesTheFileAsItWas)
{
    QTemporaryDir folder;
    const QString path = writePlanDocument(folder);
    PlanData plan;
    ASSERT_TRUE(plan.OpenPlan(path));
    // The parent folders do not exist, so the file cannot be created. A failing save raises an
    // error, unlike a failing open, which returns false, and PlanFile keeps the earlier path.
    EXPECT_THROW(plan.SavePlan(folder.filePath(u"no/such/folder/plan.docx"_s)), com::ComError);
    EXPECT_EQ(plan.PlanFile(), path);
}

TEST(PlanDataWordDoc, ADocumentAnotherPlanHoldsIsSharedAndLeftToThatPlan)
{
    QTemporaryDir folder;
    const QString path = writePlanDocument(folder);
    PlanData first;
    ASSERT_TRUE(first.OpenPlan(path));
    {
        PlanData second;
        ASSERT_TRUE(second.OpenPlan(path));
        EXPECT_TRUE(second.IsReadOnly());
        // Both plans hold the very same document object, not two copies read from one file.
        EXPECT_EQ(second.Document().value<std::shared_ptr<WordDocument>>(),
                  first.Document().value<std::shared_ptr<WordDocument>>());
        // IsReadOnly does not stop changes to the shared store. Of the two topics written, the
        // first plan is left with one.
        second.Data()->Topics()->Remove(kMarket);
    }
    // The first plan sees the change and still holds the document.
    EXPECT_FALSE(first.IsReadOnly());
    EXPECT_EQ(first.Data()->Topics()->Count(), 1);
    // Destroying the second plan did not end the first plan's hold. Closing the first does, so the
    // next open is writable again.
    first.ClosePlan();
    PlanData third;
    ASSERT_TRUE(third.OpenPlan(path));
    EXPECT_FALSE(third.IsReadOnly());
}

TEST(PlanDataWordDoc, AHandedOverDocumentBecomesThePlanAndTellsItsChanges)
{
    auto document = std::make_shared<WordDocument>();
    PlanData plan;
    QStringList actions;
    // Collecting the actions in a list pins their order and their number, so a missing, repeated
    // or extra event fails the comparison.
    QObject::connect(&plan, &PlanData::afterItemChange, [&](std::shared_ptr<QObject>&, const QString& action) {
        actions << action;
    });
    plan.setDocument(QVariant::fromValue(document));
    EXPECT_EQ(plan.PlanType(), 103);
    EXPECT_FALSE(plan.IsReadOnly());
    EXPECT_EQ(plan.Document().value<std::shared_ptr<WordDocument>>(), document);
    std::shared_ptr<QObject> item = plan.Data()->Add(nodeTopic, kGoals);
    plan.Data()->Save(item);
    // Remove takes the key first and then the type, the reverse of Add.
    plan.Data()->Remove(kGoals, nodeTopic);
    EXPECT_EQ(actions, (QStringList{u"add"_s, u"save"_s, u"remove"_s}));
    // An invalid QVariant takes the document away again, which leaves the plan without a store.
    plan.setDocument(QVariant());
    EXPECT_EQ(plan.Data(), nullptr);
}

// A file content and a part of the message its refusal must give. The content is written as a C
// string, so it ends at the first zero byte.
struct RefusedCase
{
    const char* name;
    const char* content;
    const char* message;
};

class PlanDataWordDocRefused : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(PlanDataWordDocRefused, ADocumentThatCannotBeReadIsRefusedWithAClearMessage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"plan.docx"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().content);
    // Closing flushes the buffered bytes; without it OpenPlan could find an empty file.
    file.close();
    PlanData plan;
    EXPECT_FALSE(plan.OpenPlan(path));
    EXPECT_TRUE(errorText(plan).contains(QString::fromUtf8(GetParam().message))) << errorText(plan).toStdString();
    EXPECT_EQ(plan.Data(), nullptr);
}

// In the second content the space after the last hex escape is needed: the escape would otherwise
// take in the following "b" as another hex digit.
const RefusedCase kRefused[] = {
    {"NotAPackage", "plain text", "plan.docx cannot be read"},
    {"BinaryDocument",
     "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 binary",
     "plan.docx is a word-processor document of the older binary kind"},
};

INSTANTIATE_TEST_SUITE_P(Documents, PlanDataWordDocRefused, ::testing::ValuesIn(kRefused), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace

namespace {

// A template's place below the build output and the storage mode it must report.
struct TemplateCase
{
    const char* name;
    const char* folder;
    const char* file;
    const char* mode;
};

class EditionPlanTemplates : public ::testing::TestWithParam<TemplateCase>
{
};

// The document templates the build writes beside the store and into the sample edition: a new plan document of
// each storage mode.
TEST_P(EditionPlanTemplates, EachTemplateIsAnEmptyPlanDocumentOfItsStorageMode)
{
    const QString path =
        testsupport::built(QString::fromLatin1(GetParam().folder) + u'/' + QString::fromLatin1(GetParam().file));
    // The reader outlives the load so that it can still be asked for its error when no document
    // comes back.
    platform::wordproc::DocxReader reader;
    const auto document = reader.load(path);
    ASSERT_TRUE(document) << reader.error().toStdString();
    EXPECT_EQ(WordDocHelper::GetDocumentStorageMode(*document, WordDocHelper::PlanNamespace()),
              QString::fromLatin1(GetParam().mode));
    // This holds for the bookmark templates too: with no topics yet there is nothing to mark.
    EXPECT_TRUE(document->bookmarks().isEmpty());
    EXPECT_TRUE(document->style(u"WXNBody"_s));
    EXPECT_TRUE(document->style(u"Heading 1"_s));
    // Trimming lets blank paragraphs count as empty.
    EXPECT_TRUE(document->text().trimmed().isEmpty());
}

const TemplateCase kTemplates[] = {
    {"EditionBookmarks", "templates/SmallBusinessPlan", "WXN8_Plan.dot", "bookmarks"},
    {"EditionMarkup", "templates/SmallBusinessPlan", "WXN8_PlanXML.dot", "xmlmarkup"},
    {"StoreBookmarks", "WXN8_PlanData", "WXN8_Plan.dot", "bookmarks"},
    {"StoreMarkup", "WXN8_PlanData", "WXN8_PlanXML.dot", "xmlmarkup"},
};

INSTANTIATE_TEST_SUITE_P(Edition, EditionPlanTemplates, ::testing::ValuesIn(kTemplates), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
