/*
 * Checks a topic store that keeps its topics inside a word-processing document. Init binds a store
 * to a shared document and comes before the other calls, which then work through that document.
 * The long test gives the saved file to a second store over a new document, so what that store
 * finds can only have come from the document's contents. The short test covers a single topic and
 * broken input.
 */
#include "WXN8_PlanData/docstore/WordDocTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"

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

// The bare ampersand in the second title is legal because it sits in CDATA, and the line breaks in
// that topic's list must come back unchanged after reopening.
const QString kTopics = uR"(<topics>
  <topicitem id="0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A"><title><![CDATA[Executive Summary]]></title>
    <text><![CDATA[<P>A bakery for the <B>neighbourhood</B>.</P>]]></text></topicitem>
  <topicitem id="0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B"><title><![CDATA[Market & Customers]]></title>
    <text><![CDATA[<UL>
<LI>Families</LI>
<LI>Cafes</LI></UL>]]></text></topicitem>
</topics>)"_s;

/** Topics loaded from plan XML into a new document, saved as a .docx file and opened again. */
TEST(WordDocTopics, TopicsLoadedFromPlanXmlSurviveASavedAndReopenedDocument)
{
    auto document = std::make_shared<WordDocument>();
    WordDocTopics topics;
    topics.Init(document);
    EXPECT_EQ(topics.Deserialize(kTopics), dxmlFailed);
    EXPECT_TRUE(topics.IsDirty());
    // The second argument is the parent's key. The parent is the last loaded topic, so the new one
    // comes third in the order checked below.
    auto child = topics.Add(u"0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C"_s, u"0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B"_s);
    ASSERT_TRUE(child);
    child->setTitle(u"Competition"_s);
    child->setText(u"<p>Two shops nearby.</p>"_s);
    // Title and text were set after Add, so the item is handed back to the store before the
    // document is written.
    topics.Save(child);

    QTemporaryDir folder;
    const QString path = folder.filePath(u"plan.docx"_s);
    QString error;
    ASSERT_TRUE(platform::wordproc::DocxWriter::save(*document, path, &error)) << error.toStdString();
    // check_docstore_files.sh has LibreOffice read the document.
    if (const QString samples = qEnvironmentVariable("WXN8_WORDPROC_SAMPLES"); !samples.isEmpty())
        QFile::copy(path, samples + u"/docstore-plan.docx"_s);
    platform::wordproc::DocxReader reader;
    const auto read = reader.load(path);
    ASSERT_TRUE(read) << reader.error().toStdString();

    auto reopened = std::make_shared<WordDocument>(*read);
    WordDocTopics again;
    again.Init(reopened);
    EXPECT_FALSE(again.IsDirty());
    ASSERT_EQ(again.Count(), 3);
    QStringList titles;
    // Indexes run from 1 to Count.
    for (qint32 i = 1; i <= again.Count(); ++i)
        titles << again.ItemByIndex(i)->Title();
    EXPECT_EQ(titles, (QStringList{u"Executive Summary"_s, u"Market & Customers"_s, u"Competition"_s}));
    const auto summary = again.Item(u"0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A"_s);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->Text(), u"<P>A bakery for the <B>neighbourhood</B>.</P>"_s);
    EXPECT_EQ(again.Item(u"0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B"_s)->Text(),
              u"<UL>\n<LI>Families</LI>\n<LI>Cafes</LI></UL>"_s);
    EXPECT_FALSE(again.Item(u"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"_s));

    // Titles are headings one level below their parent's, which keeps the outline in the document.
    const auto level = [&](const QString& key) {
        // The bookmark gives a section and the index of its first block, which is the title's
        // heading paragraph.
        const auto title = reopened->bookmark(u"WxnTitle"_s + key);
        return reopened->sections()[title->section].blocks[title->first].paragraph.style;
    };
    EXPECT_EQ(level(u"0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A"_s), u"Heading1"_s);
    EXPECT_EQ(level(u"0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C"_s), u"Heading2"_s);

    // Removing the parent takes the count from 3 to 2, so its child stays in the document.
    again.Remove(u"0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B"_s);
    EXPECT_TRUE(again.IsDirty());
    EXPECT_EQ(again.Count(), 2);
    EXPECT_FALSE(again.Item(u"0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B"_s));
}

TEST(WordDocTopics, ALoneTopicItemIsLoadedAndBadXmlLoadsNothing)
{
    auto document = std::make_shared<WordDocument>();
    WordDocTopics topics;
    topics.Init(document);
    topics.Deserialize(u"<topicitem id=\"0D0D0D0D0D0D0D0D0D0D0D0D0D0D0D0D\"><title>Goals</title></topicitem>"_s);
    // The cut-off XML neither adds a topic nor clears the one loaded before it, so the count stays
    // 1.
    topics.Deserialize(u"<topics><topicitem"_s);
    ASSERT_EQ(topics.Count(), 1);
    EXPECT_EQ(topics.ItemByIndex(1)->Title(), u"Goals"_s);
}

} // namespace
