/*
 * Runs the plan tool's commands to turn an XML plan into a Word document and checks that the
 * document gives back the same plan. The pattern is the same in most tests: the same command is
 * run on the XML plan and on the document, and the two outputs are compared. Documents come in two
 * forms, bookmarks and markup, and the tests are repeated for both where the form matters. The two
 * documents of the sample plan are built once and shared, so tests must only read them; those that
 * need a changed plan work in a temporary folder of their own.
 */
#include "PlanTestSupport.h"

#include "testsupport/Fixtures.h"

#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using plantest::plantool;
using plantest::ToolRun;
using testsupport::fixture;

namespace {

QString samplePlan()
{
    // The sample is kept with the templates and not with the fixtures, so the path climbs out of
    // the fixture folder.
    return fixture(u"../../../templates/SmallBusinessPlan/Samples/HarbourStreetBakery.sbp"_s);
}

/** The outline lines of one node type ("level<TAB>number<TAB>type<TAB>id<TAB>title"). */
QStringList linesOfType(const QString& outline, const QString& type)
{
    QStringList lines;
    for (const QString& line : outline.split(u'\n', Qt::SkipEmptyParts)) {
        // Field 2 is the third column, the type. An empty number column still counts as a field,
        // so a cover page line with two tabs after its level is matched correctly.
        if (line.section(u'\t', 2, 2) == type)
            lines << line;
    }
    return lines;
}

struct ItemsCase
{
    const char* name;
    // The collection name passed to the tool's items command.
    const char* type;
    bool titledInMarkup = true; // a markup element of the kind has no title, so the item reads back untitled
};

/** Each line's first column, the item's id. */
QStringList ids(const QString& lines)
{
    QStringList ids;
    for (const QString& line : lines.split(u'\n', Qt::SkipEmptyParts))
        ids << line.section(u'\t', 0, 0);
    return ids;
}

/** The outline lines without their outline numbers. */
QStringList unnumbered(const QStringList& lines)
{
    QStringList result;
    for (const QString& line : lines) {
        QStringList fields = line.split(u'\t');
        // The number is blanked but its column stays, so a line with the fields 2, 1.3, topic
        // becomes 2, nothing, topic. That is how an outline without numbers is printed, and the
        // two can be compared as text.
        if (fields.size() > 1)
            fields[1].clear();
        result << fields.join(u'\t');
    }
    return result;
}

enum class PlanToolDocumentForm { Bookmarks, Markup };

// The result becomes part of a test name, so it may hold only letters, digits and underscores.
std::string planToolDocumentFormName(PlanToolDocumentForm form)
{
    return form == PlanToolDocumentForm::Markup ? "Markup" : "Bookmarks";
}

/** The sample plan loaded into a document of each form, once for all the tests. */
class SampleDocuments
{
public:
    static QString document(PlanToolDocumentForm form)
    {
        // A local static is built on the first call and lives until the program ends, so the
        // conversion costs its time once and the files stay there for every test.
        static SampleDocuments documents;
        return form == PlanToolDocumentForm::Markup ? documents.m_markup : documents.m_bookmarks;
    }

private:
    SampleDocuments()
        : m_bookmarks(m_folder.filePath(u"bakery.docx"_s)), m_markup(m_folder.filePath(u"bakery-markup.docx"_s))
    {
        // Expectations that let the code go on are used because the fatal kind cannot stand in a
        // constructor. A failure here is reported in the test that asked for a document first.
        const ToolRun bookmarks = plantool({u"todoc"_s, samplePlan(), m_bookmarks});
        EXPECT_EQ(bookmarks.status, 0) << bookmarks.err.toStdString();
        const ToolRun markup = plantool({u"todoc"_s, u"--markup"_s, samplePlan(), m_markup});
        EXPECT_EQ(markup.status, 0) << markup.err.toStdString();
    }

    // Declared before the two paths because members are initialized in this order and both paths
    // are made from the folder. Its destructor removes the documents.
    QTemporaryDir m_folder;
    QString m_bookmarks;
    QString m_markup;
};

class PlanToolDocument : public ::testing::TestWithParam<std::tuple<PlanToolDocumentForm, ItemsCase>>
{
};

// Items that the document keeps with their titles read back as the XML plan lists them.
TEST_P(PlanToolDocument, ItemsOfTheSamplePlanReadBackFromItsDocument)
{
    const QString type = QString::fromLatin1(std::get<1>(GetParam()).type);
    // The XML plan's own listing is the reference, so no expected items are written down here and
    // the sample can change without touching this test.
    const ToolRun xml = plantool({u"items"_s, samplePlan(), type});
    const ToolRun doc = plantool({u"items"_s, SampleDocuments::document(std::get<0>(GetParam())), type});
    EXPECT_EQ(doc.status, 0);
    // Guards against two empty outputs, which would compare as equal and prove nothing.
    EXPECT_FALSE(xml.out.isEmpty());
    // Only this pairing loses titles, so only here is the comparison cut down to ids. Order and
    // number of the items still have to agree.
    if (std::get<0>(GetParam()) == PlanToolDocumentForm::Markup && !std::get<1>(GetParam()).titledInMarkup)
        EXPECT_EQ(ids(doc.out), ids(xml.out));
    else
        EXPECT_EQ(doc.out, xml.out);
}

// The two kinds marked false are those whose titles do not come back from the markup form.
const ItemsCase kItems[] = {
    {"Topics", "topics"},
    {"Charts", "charts"},
    {"OrgCharts", "orgcharts"},
    {"CoverPage", "coverpage"},
    {"Contents", "tableofcontents", false},
    {"Appendix", "appendix", false},
};

// Two forms times six kinds gives twelve tests, named like MarkupTopics or BookmarksCharts.
INSTANTIATE_TEST_SUITE_P(Collections,
                         PlanToolDocument,
                         ::testing::Combine(::testing::Values(PlanToolDocumentForm::Bookmarks,
                                                              PlanToolDocumentForm::Markup),
                                            ::testing::ValuesIn(kItems)),
                         [](const auto& info) {
                             return planToolDocumentFormName(std::get<0>(info.param)) +
                                    std::string(std::get<1>(info.param).name);
                         });

class PlanToolDocumentOutline : public ::testing::TestWithParam<PlanToolDocumentForm>
{
};

TEST_P(PlanToolDocumentOutline, TheDocumentOpensAsAWordProcessorPlanWithTheSampleOutline)
{
    const QString document = SampleDocuments::document(GetParam());
    const ToolRun open = plantool({u"open"_s, document});
    // The output is compared as a whole, so a line added to the open command has to be added here
    // as well. The empty error fields at the end are part of the expectation.
    EXPECT_EQ(open.out,
              u"OpenPlan=True\nPlanType=103\nMajorVersion=8\nPlanProduct=2\nVersion=8.00.00\n"
              "PlanDataStorage=WXNWordDoc\nPlanLocaleID=sbp\nErrorNumber=\nErrorDescription=\n"_s)
        << "the language of the template the plan's options name";

    const ToolRun xml = plantool({u"outline"_s, samplePlan()});
    const ToolRun doc = plantool({u"outline"_s, document});
    ASSERT_EQ(doc.status, 0);
    // Topics keep level, number (none in markup form), id and title; the cover page keeps its place at the top.
    if (GetParam() == PlanToolDocumentForm::Markup)
        EXPECT_EQ(linesOfType(doc.out, u"topic"_s), unnumbered(linesOfType(xml.out, u"topic"_s)));
    else
        EXPECT_EQ(linesOfType(doc.out, u"topic"_s), linesOfType(xml.out, u"topic"_s));
    // The comparison above would also hold for two empty lists; the fixed count rules that out.
    EXPECT_EQ(linesOfType(doc.out, u"topic"_s).size(), 30);
    // Checked with startsWith because the position matters: the cover page has to be the first
    // line. Its number column is empty, hence the two tabs in a row.
    EXPECT_TRUE(doc.out.startsWith(u"1\t\tcoverpage\t40000000000000000000000000000001\tCover Page\n"_s));
    // Tables and charts hang under the item before them, the appendix copies under the appendix.
    EXPECT_EQ(linesOfType(doc.out, u"chart"_s).size(), 4);
    EXPECT_TRUE(doc.out.contains(u"1\t\tappendix\t40000000000000000000000000000005\tAppendix\n"_s));
    // A table copied under the appendix has an id made of two parts, the appendix's id and the
    // table's own, joined by a dot. Its level is 2, one below the appendix.
    EXPECT_TRUE(
        doc.out.contains(u"2\t\ttable\t40000000000000000000000000000005.20000000000000000000000000000400\tTable\n"_s));
}

INSTANTIATE_TEST_SUITE_P(Forms,
                         PlanToolDocumentOutline,
                         ::testing::Values(PlanToolDocumentForm::Bookmarks, PlanToolDocumentForm::Markup),
                         [](const auto& info) { return planToolDocumentFormName(info.param); });

class PlanToolDocumentTexts : public ::testing::TestWithParam<PlanToolDocumentForm>
{
};

TEST_P(PlanToolDocumentTexts, EveryTopicOfTheSamplePlanKeepsItsStoredText)
{
    const ToolRun xml = plantool({u"texts"_s, samplePlan()});
    const ToolRun doc = plantool({u"texts"_s, SampleDocuments::document(GetParam())});
    ASSERT_EQ(doc.status, 0) << doc.err.toStdString();
    // The texts command prints one line for each topic, so this count matches the thirty topics of
    // the outline. It also keeps the next comparison from passing on empty output.
    EXPECT_EQ(xml.out.count(u'\n'), 30);
    EXPECT_EQ(doc.out, xml.out);
}

/** The files a plan's pictures make, by name. */
QMap<QString, QByteArray> pictureFiles(const QString& plan, const QString& folder)
{
    // Callers pass a folder inside their temporary directory that does not exist yet.
    QDir().mkpath(folder);
    const ToolRun run = plantool({u"blobs"_s, plan, folder});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    QMap<QString, QByteArray> files;
    // The tool prints the name of each file it wrote, one to a line, relative to the folder.
    // Reading them into a map sorted by name makes two plans comparable whatever order they list
    // their pictures in.
    for (const QString& name : run.out.split(u'\n', Qt::SkipEmptyParts)) {
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        files.insert(name, file.readAll());
    }
    return files;
}

// A summary that begins with a centred, red, Courier paragraph and shows a picture.
TEST_P(PlanToolDocumentTexts, AFormattedTopicWithAPictureComesBackFromItsDocument)
{
    QTemporaryDir dir;
    QFile sample(samplePlan());
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QString plan = QString::fromUtf8(sample.readAll());
    // Finds the first paragraph of the summary topic. A missing text gives -1 and stops the test
    // before anything is inserted in the wrong place.
    const qsizetype summary = plan.indexOf(u"<P>Harbour Street Bakery is a new"_s);
    ASSERT_GT(summary, 0);
    // The picture is tied to its data by the id: the same 32 characters stand in the IMG element,
    // in the file name and in the blobitem inserted next.
    plan.insert(summary,
                u"<P align=\"center\"><FONT face=\"Courier New\" color=\"#ff0000\">Centred red mono</FONT></P>\r\n"
                "<P>Our shop <IMG id=\"WXN://0F0E0D0C0B0A09080706050403020100\" "
                "src=\"0F0E0D0C0B0A09080706050403020100.png\"></P>\r\n"_s);
    // The search starts again from summary, after the first insertion has moved the text behind
    // it. It finds the end of the same topic, so picture and paragraph belong together.
    plan.insert(plan.indexOf(u"</topicitem>"_s, summary),
                u"<blobs><blobitem id=\"0F0E0D0C0B0A09080706050403020100\"><groupid>0</groupid><miscid></miscid>"
                "<extension>png</extension><data xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" "
                "dt:dt=\"bin.base64\">iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAIAAAASFvFNAAAAEElEQVR4nGM4IacBQQxwFgBDHAZVhuW"
                "bagAAAABJRU5ErkJggg==</data></blobitem></blobs>"_s);
    const QString edited = dir.filePath(u"edited.sbp"_s);
    QFile out(edited);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(plan.toUtf8());
    // Closed before the tool reads the file, so that no bytes are still waiting in the buffer.
    out.close();

    const QString document = dir.filePath(u"edited.docx"_s);
    const ToolRun todoc =
        plantool(GetParam() == PlanToolDocumentForm::Markup ? QStringList{u"todoc"_s, u"--markup"_s, edited, document}
                                                            : QStringList{u"todoc"_s, edited, document});
    ASSERT_EQ(todoc.status, 0) << todoc.err.toStdString();
    const ToolRun xml = plantool({u"texts"_s, edited});
    const ToolRun doc = plantool({u"texts"_s, document});
    // Makes sure that the inserted paragraph really arrived in the reference output; otherwise
    // both sides could lack it and still be equal.
    EXPECT_TRUE(xml.out.contains(u"<FONT face=\"Courier New\" color=\"#ff0000\">Centred red mono</FONT>"_s));
    EXPECT_EQ(doc.out, xml.out);
    const auto pictures = pictureFiles(document, dir.filePath(u"doc"_s));
    EXPECT_EQ(pictures.keys(), QStringList{u"0F0E0D0C0B0A09080706050403020100.png"_s});
    // Each plan writes to a folder of its own, so neither result can contain the other's files.
    // Equal maps mean equal names and equal bytes.
    EXPECT_EQ(pictures, pictureFiles(edited, dir.filePath(u"xml"_s)));
}

INSTANTIATE_TEST_SUITE_P(Forms,
                         PlanToolDocumentTexts,
                         ::testing::Values(PlanToolDocumentForm::Bookmarks, PlanToolDocumentForm::Markup),
                         [](const auto& info) { return planToolDocumentFormName(info.param); });

// The export's way into a document that carries the plan's markup: the publish outline, item by item.
TEST(PlanToolDocumentPublish, TheSamplePlanBuiltInMarkupFormKeepsEveryTopicsTextAndHasItsHeaders)
{
    QTemporaryDir dir;
    const QString document = dir.filePath(u"published.docx"_s);
    const ToolRun todoc = plantool({u"todoc"_s, u"--publish"_s, u"--markup"_s, samplePlan(), document});
    ASSERT_EQ(todoc.status, 0) << todoc.err.toStdString();
    const ToolRun xml = plantool({u"texts"_s, samplePlan()});
    const ToolRun doc = plantool({u"texts"_s, document});
    ASSERT_EQ(doc.status, 0) << doc.err.toStdString();
    EXPECT_EQ(xml.out.count(u'\n'), 30);
    EXPECT_EQ(doc.out, xml.out);
    const auto topicIds = [](const QString& outline) { return ids(linesOfType(outline, u"topic"_s).join(u'\n')); };
    EXPECT_EQ(topicIds(plantool({u"outline"_s, document}).out), topicIds(plantool({u"outline"_s, samplePlan()}).out));

    platform::wordproc::DocxReader reader;
    // The file is read directly here and not through the tool, since headers and footers are no
    // part of what the commands above print.
    const auto read = reader.load(document);
    ASSERT_TRUE(read) << reader.error().toStdString();
    QStringList headers;
    bool pageNumbers = false;
    for (const platform::wordproc::Section& section : read->sections()) {
        // A section without a header adds an empty string instead of being skipped, so positions
        // in the list stay the positions of the sections. Line breaks and repeated spaces are
        // reduced to single spaces.
        headers << (section.header.isEmpty() ? QString() : section.header.first().text().simplified());
        for (const platform::wordproc::Paragraph& footer : section.footer) {
            // PAGE is the name of Word's page number field. One run that holds it, in any
            // section's footer, is enough.
            for (const platform::wordproc::Run& run : footer.runs)
                pageNumbers = pageNumbers || run.text.contains(u"PAGE"_s);
        }
    }
    // Cover and legal page blank, then the contents, the plan's body and the appendix.
    ASSERT_GE(headers.size(), 5);
    // Only the first five sections are compared, and more may follow. The check on the size comes
    // first, as mid would quietly return a shorter list.
    EXPECT_EQ(headers.mid(0, 5),
              (QStringList{QString(), QString(), u"Table of Contents"_s, u"Harbour Street Bakery"_s, u"Appendix"_s}));
    EXPECT_TRUE(pageNumbers);
}

TEST(PlanToolDocumentErrors, APlanThatDoesNotOpenOrATargetThatCannotBeWrittenFails)
{
    QTemporaryDir dir;
    // The two failures during the work need only a status other than zero: a file that is no plan,
    // and a target in a folder that does not exist.
    EXPECT_NE(plantool({u"todoc"_s, fixture(u"no-plandata.xml"_s), dir.filePath(u"a.docx"_s)}).status, 0);
    EXPECT_NE(plantool({u"todoc"_s, samplePlan(), dir.filePath(u"no/such/a.docx"_s)}).status, 0);
    // With the target argument left out the status must be exactly 2, which sets wrong usage apart
    // from success.
    EXPECT_EQ(plantool({u"todoc"_s, samplePlan()}).status, 2);
}

} // namespace
