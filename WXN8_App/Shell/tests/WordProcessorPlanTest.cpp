// A plan kept in a word-processor document (the bakery sample as the word-processor export writes it), opened and
// saved by the running program.
#include "ShellMachine.h"
#include "WordProcessorPlanPackage.h"
#include "WordProcessorPlanSample.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/sheet/io/ZipReader.h"
#include "platform/sheet/io/ZipWriter.h"
#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QFileInfo>

#include <functional>

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

// The Mission's topic id, used in two ways: as the key of Item() in an opened plan and, behind the
// prefix WxnBody, as the name of the bookmark around the topic's text in the document.
const QString kWordPlanMission = u"10000000000000000000000000000120"_s;

/** Writes `plan` again with what `edit` does to the document, given the Mission's bookmark. */
testing::AssertionResult editMission(
    const QString& plan,
    const std::function<void(platform::wordproc::WordDocument&, const platform::wordproc::Bookmark&)>&
        edit)
{
    // The document is loaded whole, changed in memory and saved over the same path as the last
    // step, so a failed load or a missing bookmark leaves the file as it was. Each failure carries
    // its own message, which ASSERT_TRUE prints in the calling test.
    platform::wordproc::DocxReader reader;
    std::optional<platform::wordproc::WordDocument> document = reader.load(plan);
    if (!document)
        return testing::AssertionFailure() << reader.error().toStdString();
    const auto body = document->bookmark(u"WxnBody"_s + kWordPlanMission);
    if (!body)
        return testing::AssertionFailure() << "no Mission bookmark";
    // The bookmark names its text by section and by first and last block index. An edit that
    // inserts blocks therefore has to set the bookmark's range again itself.
    edit(*document, *body);
    if (!platform::wordproc::DocxWriter::save(*document, plan))
        return testing::AssertionFailure() << "not written";
    return testing::AssertionSuccess();
}

} // namespace

// The task list's checks of the plan's settings find them in the document and say nothing.
TEST(WordProcessorPlan, OpensWithoutAMessage)
{
    ShellMachine machine;
    // The helper puts the bakery's workbook beside the plan and registers the sample edition. Its
    // own checks are EXPECTs, so a failure there is reported but does not stop this test.
    const QString plan = bakeryWordProcessorPlan(machine);
    // The action list is empty, so the run covers the opening of the plan and nothing else.
    const RunResult run = machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions/>"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The log is read as well as the exit code: the main window has to appear, with no prompt and
    // no failed action on the way.
    EXPECT_TRUE(run.contains(u"window frmMain"_s)) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"prompt "_s)) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"DoAction error"_s)) << run.errors.toStdString();
}

// A received plan whose Mission links to a file, a script and a web page: only the web link is read into the topic,
// and File, Save writes no other back.
TEST(WordProcessorPlan, KeepsOnlyWebAndMailLinksThroughSave)
{
    ShellMachine machine;
    const QString plan = bakeryWordProcessorPlan(machine);
    // The three runs go at the end of the Mission's first paragraph and differ only in their
    // address. As all show the same text, the checks after the save look for the addresses.
    ASSERT_TRUE(editMission(plan, [](platform::wordproc::WordDocument& document, const auto& body) {
        platform::wordproc::Paragraph& paragraph = document.sections()[body.section].blocks[body.first].paragraph;
        for (const QString& address :
             {u"file:///etc/passwd"_s, u"javascript:alert(document.cookie)"_s, u"https://example.com/ok"_s}) {
            platform::wordproc::RunFormat format;
            format.link = address;
            paragraph.runs << platform::wordproc::Run::plain(u" link"_s, format);
        }
    }));

    const RunResult run =
        machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions><a type=\"invoke\">File_Save</a></actions>"_s);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved package is read as raw XML first, so that the result does not depend on what the
    // plan's own reader leaves out when it opens a document.
    platform::sheet::io::ZipReader package;
    ASSERT_TRUE(package.open(file.readAll()));
    // A part that cannot be read becomes an empty array. The check for the web address fails on
    // that, where the two checks for absent text alone would pass. The address has to stand in
    // this part itself; one held only in a relationships part would not be found.
    const QByteArray part = package.read(u"word/document.xml"_s).value_or(QByteArray());
    EXPECT_TRUE(part.contains("https://example.com/ok"));
    EXPECT_FALSE(part.contains("/etc/passwd"));
    EXPECT_FALSE(part.contains("javascript:"));

    // The second look goes through the plan's reader. The topic's text is markup with the address
    // in a quoted href, so the link must come back as a link and not just as words.
    WXN8_PlanData::PlanData saved;
    ASSERT_TRUE(saved.OpenPlan(plan));
    const QString text = saved.Data()->Topics()->Item(kWordPlanMission)->Text();
    EXPECT_TRUE(text.contains(u"href=\"https://example.com/ok\""_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"passwd"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"javascript"_s)) << text.toStdString();
}

// A received plan whose Mission holds fields that bring in a file, a picture and another program's data, one of them
// across two paragraphs: File, Save writes the text they show and none of the fields, as an export would; the page
// numbers of the footers stay fields.
TEST(WordProcessorPlan, SavesFieldsThatBringInFilesOrOtherProgramsDataAsTheTextTheyShow)
{
    using platform::wordproc::Run;
    ShellMachine machine;
    const QString plan = bakeryWordProcessorPlan(machine);
    ASSERT_TRUE(editMission(plan, [](platform::wordproc::WordDocument& document, const auto& body) {
        QList<platform::wordproc::Block>& blocks = document.sections()[body.section].blocks;
        // This reference points into the block list, and inserting a block may move the list's
        // elements. Everything for the first paragraph is therefore appended before the insert
        // further down.
        platform::wordproc::Paragraph& first = blocks[body.first].paragraph;
        // The first argument is the field's instruction and the second the text it shows. After
        // the save the instruction has to be gone and the shown text still there.
        first.runs << Run::field(u"INCLUDETEXT \"/etc/passwd\""_s, u" included text"_s)
                   << Run::field(u"INCLUDEPICTURE \"https://example.com/tracker.png\" \\d"_s, u" linked picture"_s);
        // A field that crosses a paragraph border cannot be one run, so it is put together from
        // marks: begin holds the instruction, separate starts the shown text, and end closes it in
        // the next paragraph. The text shown is " prices from" in the first paragraph and "another
        // program" in the second.
        Run begin;
        begin.kind = Run::Kind::FieldBegin;
        begin.text = u"DDEAUTO excel \"C:\\\\prices.xlsx\" R1C1"_s;
        Run separate;
        separate.kind = Run::Kind::FieldSeparate;
        Run end;
        end.kind = Run::Kind::FieldEnd;
        first.runs << begin << separate << Run::plain(u" prices from"_s);
        platform::wordproc::Paragraph second;
        second.runs << Run::plain(u"another program"_s) << end;
        blocks.insert(body.first + 1, platform::wordproc::Block::of(second));
        // The bookmark is set again under its own name so that it takes in the inserted paragraph.
        // For a Mission of one block, with first and last both 4, qMax(4, 5) makes the range 4 to
        // 5; without this the second half of the field would lie outside the topic.
        document.addBookmark(body.name, body.section, body.first, qMax(body.last, body.first + 1));
    }));
    // Shows that the field really reached the file, so that its absence after the run is the work
    // of File, Save and not of the edit.
    ASSERT_TRUE(packageEntries(plan).value(u"word/document.xml"_s).contains("INCLUDETEXT"));

    const RunResult run =
        machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions><a type=\"invoke\">File_Save</a></actions>"_s);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    const QMap<QString, QByteArray> saved = packageEntries(plan);
    const QByteArray part = saved.value(u"word/document.xml"_s);
    // The list holds the field names as well as what they point at, so a target left behind
    // without its field is found too.
    for (const char* field : {"INCLUDETEXT", "INCLUDEPICTURE", "DDEAUTO", "passwd", "tracker.png", "prices.xlsx"})
        EXPECT_FALSE(part.contains(field)) << field;
    // A document may have several footer parts, so the text of every entry that starts with
    // word/footer is joined and searched as one.
    QByteArray footers;
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        if (it.key().startsWith(u"word/footer"_s))
            footers += it.value();
    }
    EXPECT_TRUE(footers.contains("PAGE")) << "the page numbers stay fields";

    // The other half of the rule: the texts the fields showed stay in the topic, including both
    // pieces of the field that crossed two paragraphs.
    WXN8_PlanData::PlanData again;
    ASSERT_TRUE(again.OpenPlan(plan));
    const QString text = again.Data()->Topics()->Item(kWordPlanMission)->Text();
    for (const QString& shown : {u"included text"_s, u"linked picture"_s, u"prices from"_s, u"another program"_s})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << " in " << text.toStdString();
}

namespace {

// One run of File, Save As: typed goes into the answer to the file dialog, written is the file
// looked for afterwards, and storage is compared with PlanDataStorage() once that file is opened.
struct WordPlanSaveAsCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    /** The name typed in the file dialog. */
    const char* typed;
    /** The file written. */
    const char* written;
    /** The form it opens in. */
    const char* storage;
};

// The extension typed decides the form. The plan here is bakery.docx: "converted.sbp" turns it
// into a plan file, while "copy" has no extension, so the document's form is kept and copy.docx is
// written.
const WordPlanSaveAsCase kWordPlanSaveAsCases[] = {
    {"PlanNameConvertsIt", "converted.sbp", "converted.sbp", "XML"},
    {"DocumentNameKeepsItsForm", "copy.docx", "copy.docx", "WXNWordDoc"},
    {"BareNameKeepsItsForm", "copy", "copy.docx", "WXNWordDoc"},
};

class WordProcessorPlanSaveAs : public testing::TestWithParam<WordPlanSaveAsCase>
{
};

} // namespace

// File, Save As of such a plan writes a file that the program opens again, with the plan's outline and texts.
TEST_P(WordProcessorPlanSaveAs, WritesAPlanTheProgramOpensAgain)
{
    ShellMachine machine;
    const QString plan = bakeryWordProcessorPlan(machine);
    const QString work = machine.path("work") + u'/';
    // The answer to the dialog is "file:" followed by the full path, here the work folder and the
    // typed name.
    const RunResult save = machine.run({u"/id=SBP"_s, plan},
                                       u"file:"_s + work + QString::fromLatin1(GetParam().typed),
                                       u"<actions><a type=\"invoke\">File_SaveAs</a></actions>"_s);
    ASSERT_EQ(save.exitCode, 0) << save.errors.toStdString();
    const QString written = work + QString::fromLatin1(GetParam().written);
    ASSERT_TRUE(QFileInfo::exists(written)) << save.errors.toStdString();
    // The workbook takes the name of the file written, not of the plan opened: copy.docx brings
    // copy.xlsx with it. This holds for all three cases.
    EXPECT_TRUE(QFileInfo::exists(work + QFileInfo(written).completeBaseName() + u".xlsx"_s));

    WXN8_PlanData::PlanData saved;
    ASSERT_TRUE(saved.OpenPlan(written));
    // The form is asked of the opened plan, so a file with the right extension but the wrong
    // content does not pass.
    EXPECT_EQ(saved.PlanDataStorage(), QString::fromLatin1(GetParam().storage));
    const auto mission = saved.Data()->Topics()->Item(kWordPlanMission);
    ASSERT_TRUE(mission);
    EXPECT_TRUE(mission->Text().contains(u"honest bread"_s)) << mission->Text().toStdString();

    // Opening through PlanData covers the data alone. This second run has the whole program open
    // the new file, which must reach the main window without a prompt.
    const RunResult reopen = machine.run({u"/id=SBP"_s, written}, QString(), u"<actions/>"_s);
    EXPECT_EQ(reopen.exitCode, 0) << reopen.errors.toStdString();
    EXPECT_TRUE(reopen.contains(u"window frmMain"_s)) << reopen.errors.toStdString();
    EXPECT_FALSE(reopen.contains(u"prompt "_s)) << reopen.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Names, WordProcessorPlanSaveAs, testing::ValuesIn(kWordPlanSaveAsCases), [](const auto& info) {
    return std::string(info.param.name);
});

// A received plan whose header and footer relationships point at parts the package lacks: the plan opens without
// them, and File, Save writes a document that opens again.
TEST(WordProcessorPlan, OpensWithoutTheHeaderAndFooterItsPackageLacks)
{
    ShellMachine machine;
    const QString plan = bakeryWordProcessorPlan(machine);
    {
        // The block ends the file object's life before the program is started, so the rewritten
        // package is flushed and closed by the time the plan is opened.
        QFile file(plan);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        platform::sheet::io::ZipReader package;
        ASSERT_TRUE(package.open(file.readAll()));
        // The same QFile is opened for writing below, and open() fails on a file that is still
        // open.
        file.close();
        platform::sheet::io::ZipWriter rewritten;
        QStringList dropped;
        // Only the header and footer parts are left out. Every other entry is copied as it was,
        // relationships included, so these go on naming parts that are no longer there.
        for (const QString& entry : package.entries()) {
            if (entry.startsWith(u"word/header"_s) || entry.startsWith(u"word/footer"_s)) {
                dropped << entry;
                continue;
            }
            rewritten.add(entry, package.read(entry).value_or(QByteArray()));
        }
        // Without this check a sample that had no header would let the test pass with nothing
        // missing from the package.
        ASSERT_FALSE(dropped.filter(u"word/header"_s).isEmpty()) << package.entries().join(u' ').toStdString();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(rewritten.finish());
    }

    const RunResult run =
        machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions><a type=\"invoke\">File_Save</a></actions>"_s);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"window frmMain"_s)) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"prompt "_s)) << run.errors.toStdString();
    WXN8_PlanData::PlanData saved;
    ASSERT_TRUE(saved.OpenPlan(plan));
    const auto mission = saved.Data()->Topics()->Item(kWordPlanMission);
    ASSERT_TRUE(mission);
    EXPECT_TRUE(mission->Text().contains(u"honest bread"_s)) << mission->Text().toStdString();
}

// The sample exported as a word-processor document through File, Export and opened on its own, without its workbook:
// it opens with every plan setting it was exported with, and File, Save As a plan file writes a plan with those
// settings and a workbook with the plan's figures.
TEST(WordProcessorPlan, AnExportedPlanKeepsItsSettingsAndFiguresThroughSaveAsAPlanFile)
{
    ShellMachine machine;
    // The document is made here by the program's own File, Export from the plan file and its
    // workbook, since the test is about the settings and figures such an export carries.
    machine.registerSampleEdition();
    const QString work = machine.path("work") + u'/';
    const QString sample = work + u"bakery.sbp"_s;
    ASSERT_TRUE(
        shelltest::ShellMachine::copyWritable(machine.sampleEdition() + u"/Samples/HarbourStreetBakery.sbp"_s, sample));
    ASSERT_TRUE(machine.copyBakeryWorkbookBeside(sample));
    const QString exported = work + u"exported.docx"_s;
    const RunResult exporting = machine.run(
        {u"/id=SBP"_s, sample}, u"doc|"_s + exported, u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
    ASSERT_EQ(exporting.exitCode, 0) << exporting.errors.toStdString();
    ASSERT_TRUE(QFileInfo::exists(exported)) << exporting.errors.toStdString();
    // With no exported.xlsx beside it, the next run opens the document without a workbook of its
    // own name.
    ASSERT_FALSE(QFileInfo::exists(work + u"exported.xlsx"_s));

    const RunResult saving = machine.run({u"/id=SBP"_s, exported},
                                         u"file:"_s + work + u"converted.sbp"_s,
                                         u"<actions><a type=\"invoke\">File_SaveAs</a></actions>"_s);
    ASSERT_EQ(saving.exitCode, 0) << saving.errors.toStdString();
    // The log is searched for errors the program carried on after, in addition to the exit code.
    EXPECT_FALSE(saving.contains(u"went on after error"_s)) << saving.errors.toStdString();
    EXPECT_FALSE(saving.contains(u"DoAction error"_s)) << saving.errors.toStdString();

    WXN8_PlanData::PlanData converted;
    ASSERT_TRUE(converted.OpenPlan(work + u"converted.sbp"_s));
    const auto settings = converted.Data()->PlanSettings();
    // Values are compared as text through toString(), so the year is given as "2027" and the
    // yes-or-no setting as "true". Exists() is asked first, so a lost setting is named in the
    // failure.
    for (const auto& [id, value] : {std::pair{u"PlanTitle"_s, u"Harbour Street Bakery"_s},
                                    std::pair{u"CompanyName"_s, u"Harbour Street Bakery Ltd"_s},
                                    std::pair{u"SalesBreakdown1"_s, u"Loaves and cakes"_s},
                                    std::pair{u"StartingYear"_s, u"2027"_s},
                                    std::pair{u"Manufacture"_s, u"true"_s}}) {
        ASSERT_TRUE(settings->Exists(id)) << id.toStdString();
        EXPECT_EQ(settings->Item(id)->Value().toString(), value) << id.toStdString();
    }
    const auto book = platform::sheet::io::WorkbookFile::load(work + u"converted.xlsx"_s);
    ASSERT_TRUE(book);
    const int sales = book->sheetIndex(u"Sales Forecast"_s);
    // Rows and columns count from 1, so (5, 1) is A5 and (5, 3) is C5. A5 holds the same words as
    // the setting SalesBreakdown1 above.
    EXPECT_EQ(book->value(sales, 5, 1).toText(), u"Loaves and cakes"_s);
    EXPECT_EQ(book->value(sales, 5, 3).number(), 900) << "the first month's units of the sample";
}
