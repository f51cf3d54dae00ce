// A plan kept in a word-processor document as users keep and send it, opened, saved and printed by the running
// program: its own workbook against one beside it, a part or workbook in it that cannot be read, a part written for
// another plan, product or release, and the save's question about what its workbook holds.
#include "ShellMachine.h"
#include "WordProcessorPlanPackage.h"
#include "WordProcessorPlanSample.h"

#include "testsupport/CaseNames.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <functional>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

const QString kSalesForecast = u"Sales Forecast"_s;
// The first month's units of the bakery's first product group: 900 in the sample.
constexpr int kUnitsRow = 5;
constexpr int kUnitsColumn = 3;

const QString kSave = u"<actions><a type=\"invoke\">File_Save</a></actions>"_s;

QString withActions(const QString& inner)
{
    return u"<actions>"_s + inner + u"</actions>"_s;
}

/** The first month's units typed over in the Sales Forecast, then File, Save. */
QString typeUnitsAndSave(int units)
{
    return withActions(u"<a type=\"script\"><![CDATA[Application.Document.Workbook.SetRangeValues "_s +
                   QString::number(units) + u", \"'Sales Forecast'!C5\", 1, 1]]></a><a type=\"invoke\">File_Save</a>"_s);
}

QString copyInto(const QString& from, const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    const QString to = folder + u'/' + name;
    QFile::remove(to);
    return QFile::copy(from, to) ? to : QString();
}

QByteArray documentDigest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

/** The first month's units as the document's own workbook holds them. */
QString carriedUnits(const ShellMachine& machine, const QString& document)
{
    const QString book = machine.path("tmp") + u"/carried.xlsx"_s;
    if (!writeCarriedWorkbook(document, book))
        return u"(none)"_s;
    return workbookCellText(book, kSalesForecast, kUnitsRow, kUnitsColumn);
}

/** The text of the question a run asked with that id, as the program put it. */
QString questionText(const RunResult& run, const QString& id)
{
    const QStringList lines = run.errors.split(u'\n');
    const qsizetype at = lines.indexOf(u"prompt "_s + id);
    return at >= 0 && at + 1 < lines.size() ? lines.at(at + 1) : QString();
}

/**
 * The first user's plan.docx, saved once by the program (so its workbook stands beside it), over which a copy comes
 * back in which a second user typed 777 units and saved.
 */
struct ReturnedDocument
{
    ReturnedDocument()
    {
        const QString exported = exportedWordProcessorPlan(machine);
        const QString work = machine.path("work");
        plan = copyInto(exported, work + u"/first"_s, u"plan.docx"_s);
        beside = work + u"/first/plan.xlsx"_s;
        const RunResult first = machine.run({u"/id=SBP"_s, plan}, QString(), kSave);
        EXPECT_EQ(workbookCellText(beside, kSalesForecast, kUnitsRow, kUnitsColumn), u"900"_s) << first.errors.toStdString();
        const QString copy = copyInto(exported, work + u"/second"_s, u"plan.docx"_s);
        const RunResult second = machine.run({u"/id=SBP"_s, copy}, QString(), typeUnitsAndSave(777));
        EXPECT_EQ(carriedUnits(machine, copy), u"777"_s) << second.errors.toStdString();
        ready = QFile::remove(plan) && QFile::copy(copy, plan);
    }

    ShellMachine machine;
    QString plan;
    QString beside;
    bool ready = false;
};

struct ChoiceCase
{
    const char* name;
    const char* answer;
    const char* units;
    /** Whether the workbook beside was saved after the document's own. */
    bool besideLater;
    const char* newer;
};

const ChoiceCase kChoiceCases[] = {
    {"KeepsTheDocumentsOwn", "yes", "777", false, "The document's own workbook is the newer."},
    {"TakesTheOneBeside", "no", "900", false, "The document's own workbook is the newer."},
    {"NamesTheOneBesideAsTheNewer", "no", "900", true, "plan.xlsx is the newer."},
};

class DifferentWorkbookBeside : public testing::TestWithParam<ChoiceCase>
{
};

} // namespace

// The document comes back with the second user's 777 while the first user's older workbook (900) stands beside it:
// the user is asked which to keep, each named with the date it was saved and the newer of the two named, and the save
// writes the one kept into the document and beside it.
TEST_P(DifferentWorkbookBeside, IsOfferedWithBothDatesAndTheOneKeptIsSavedInBothPlaces)
{
    ReturnedDocument returned;
    ASSERT_TRUE(returned.ready);
    QString documentSaved;
    {
        const QByteArray part = planPart(returned.plan);
        const qsizetype at = part.indexOf("saved=\"");
        ASSERT_GE(at, 0);
        documentSaved = QLocale::system().toString(
            QDateTime::fromString(QString::fromLatin1(part.mid(at + 7, part.indexOf('"', at + 7) - at - 7)), Qt::ISODate),
            QLocale::ShortFormat);
    }
    {
        // The workbook beside is a day older or a day newer than the document's own, never saved in the same second.
        QFile beside(returned.beside);
        ASSERT_TRUE(beside.open(QIODevice::ReadWrite));
        ASSERT_TRUE(beside.setFileTime(QDateTime::currentDateTime().addDays(GetParam().besideLater ? 1 : -1),
                                       QFileDevice::FileModificationTime));
    }
    // The program names dates as the system's locale writes them.
    const QString besideSaved =
        QLocale::system().toString(QFileInfo(returned.beside).lastModified(), QLocale::ShortFormat);

    const RunResult run =
        returned.machine.run({u"/id=SBP"_s, returned.plan}, QString::fromLatin1(GetParam().answer), kSave);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString question = questionText(run, u"prompt_wordworkbookchoice"_s);
    ASSERT_FALSE(question.isEmpty()) << run.errors.toStdString();
    EXPECT_TRUE(question.contains(u"plan.xlsx"_s)) << question.toStdString();
    EXPECT_TRUE(question.contains(u"saved "_s + documentSaved)) << question.toStdString();
    EXPECT_TRUE(question.contains(u"saved "_s + besideSaved)) << question.toStdString();
    EXPECT_TRUE(question.contains(QString::fromLatin1(GetParam().newer))) << question.toStdString();
    EXPECT_FALSE(question.contains(u"perhaps"_s)) << question.toStdString();
    const QString units = QString::fromLatin1(GetParam().units);
    EXPECT_EQ(carriedUnits(returned.machine, returned.plan), units);
    EXPECT_EQ(workbookCellText(returned.beside, kSalesForecast, kUnitsRow, kUnitsColumn), units);

    // Saved, the two agree: the next open asks nothing.
    const RunResult again = returned.machine.run({u"/id=SBP"_s, returned.plan}, QString(), u"<actions/>"_s);
    EXPECT_FALSE(again.contains(u"prompt_wordworkbookchoice"_s)) << again.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, DifferentWorkbookBeside, testing::ValuesIn(kChoiceCases), testsupport::CaseName{});

namespace {

struct UnreadableBesideCase
{
    const char* name;
    /** Whether the document carries its own workbook. */
    bool carried;
    /** Whether what stands beside is a link out of the plan's folder, rather than a file that is no workbook. */
    bool link;
    const char* prompt;
    /** What the question says the plan's tables then hold; empty for none. */
    const char* tables;
    const char* units;
};

const UnreadableBesideCase kUnreadableBesideCases[] = {
    {"DamagedBesideTheDocumentsOwn", true, false, "prompt_wordworkbookbesidedamaged", "", "777"},
    {"LinkBesideTheDocumentsOwn", true, true, "prompt_wordworkbookbesidelinked", "", "777"},
    {"DamagedWithoutOneOfItsOwn",
     false,
     false,
     "prompt_documentdamagedworkbook",
     "tables then show that workbook's figures, not those the document shows",
     "0"},
    {"LinkWithoutOneOfItsOwn",
     false,
     true,
     "prompt_documentlinkedworkbook",
     "tables then show that workbook's figures, not those the document shows",
     "0"},
};

class UnreadableWorkbookBeside : public testing::TestWithParam<UnreadableBesideCase>
{
};

} // namespace

// What stands beside the returned document in place of a workbook, a file that is none or a link out of the plan's
// folder, is set aside for the document's own workbook, else for the starting one, as the user is told: a link is
// named a link and is never followed, and the question says what the plan's tables then show.
TEST_P(UnreadableWorkbookBeside, IsSetAsideAsTheUserIsTold)
{
    ReturnedDocument returned;
    ASSERT_TRUE(returned.ready);
    if (!GetParam().carried) {
        QString part = QString::fromUtf8(planPart(returned.plan));
        part.remove(QRegularExpression(u"<workbook[^>]*>[^<]*</workbook>"_s));
        ASSERT_TRUE(setPlanPart(returned.plan, part.toUtf8()));
        ASSERT_EQ(carriedUnits(returned.machine, returned.plan), u"(none)"_s);
    }
    const QString elsewhere = returned.machine.path("home") + u"/notes.txt"_s;
    {
        QFile outside(elsewhere);
        ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
        outside.write("Call the bank on Monday.\n");
    }
    ASSERT_TRUE(QFile::remove(returned.beside));
    if (GetParam().link) {
        ASSERT_TRUE(QFile::link(elsewhere, returned.beside));
    } else {
        QFile damaged(returned.beside);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("not a workbook");
    }
    const RunResult run = returned.machine.run({u"/id=SBP"_s, returned.plan}, u"yes"_s, kSave);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString prompt = QString::fromLatin1(GetParam().prompt);
    const QString said = questionText(run, prompt);
    ASSERT_FALSE(said.isEmpty()) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"prompt prompt_damagedworkbook"_s)) << run.errors.toStdString();
    EXPECT_EQ(said.contains(u"a link to a file outside the plan's folder"_s), GetParam().link) << said.toStdString();
    EXPECT_EQ(said.contains(u"damaged or not a workbook"_s), !GetParam().link) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromLatin1(GetParam().tables))) << said.toStdString();
    EXPECT_FALSE(said.contains(u"table data are loaded"_s)) << said.toStdString();
    const QString units = QString::fromLatin1(GetParam().units);
    EXPECT_EQ(carriedUnits(returned.machine, returned.plan), units);
    EXPECT_EQ(workbookCellText(returned.beside, kSalesForecast, kUnitsRow, kUnitsColumn), units);
    const QFileInfo kept(returned.machine.path("work") + u"/first/plan.damaged.xlsx"_s);
    EXPECT_EQ(kept.isSymLink(), GetParam().link);
    if (GetParam().link) {
        EXPECT_EQ(kept.symLinkTarget(), elsewhere);
    } else {
        QFile file(kept.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("not a workbook"));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds,
                         UnreadableWorkbookBeside,
                         testing::ValuesIn(kUnreadableBesideCases),
                         testsupport::CaseName{});

namespace {

/** A workbook whose one sheet inflates far beyond what the reader takes, as base64 text. */
QByteArray bombWorkbook()
{
    QFile file(testsupport::fixture(u"wordplan/bomb.xlsx"_s));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toBase64() : QByteArray();
}

struct UnreadablePartCase
{
    const char* name;
    /** What the received document holds in place of its plan part or workbook. */
    std::function<bool(const ShellMachine&, const QString& document)> damage;
    const char* prompt;
};

const UnreadablePartCase kUnreadablePartCases[] = {
    {"PartCutInHalf",
     [](const ShellMachine&, const QString& document) {
         const QByteArray part = planPart(document);
         return !part.isEmpty() && setPlanPart(document, part.left(part.size() / 2));
     },
     "prompt_wordpartunread"},
    {"WorkbookThatIsNoWorkbook",
     [](const ShellMachine&, const QString& document) {
         return setPlanPart(document, withCarriedWorkbook(planPart(document), QByteArray("bm90IGEgd29ya2Jvb2s=")));
     },
     "prompt_wordworkbookunread"},
    {"WorkbookThatIsNoBase64",
     [](const ShellMachine&, const QString& document) {
         return setPlanPart(document, withCarriedWorkbook(planPart(document), QByteArray("%%% no base64 &amp;")));
     },
     "prompt_wordworkbookunread"},
    {"WorkbookBomb",
     [](const ShellMachine&, const QString& document) {
         const QByteArray bomb = bombWorkbook();
         return !bomb.isEmpty() && setPlanPart(document, withCarriedWorkbook(planPart(document), bomb));
     },
     "prompt_wordworkbookunread"},
    {"PartOutsideThePackage",
     [](const ShellMachine&, const QString& document) {
         QMap<QString, QByteArray> entries = packageEntries(document);
         QByteArray& relations = entries[u"word/_rels/document.xml.rels"_s];
         if (!relations.contains("../customXml/item1.xml"))
             return false;
         relations.replace("../customXml/item1.xml", "../../../../../etc/passwd");
         return writePackage(document, entries);
     },
     "prompt_wordpartunread"},
};

class UnreadablePart : public testing::TestWithParam<UnreadablePartCase>
{
};

} // namespace

// What the document holds that cannot be read is said at open, with that saving replaces it; the plan then prints
// without naming a workbook the user never had or a step that failed, and the save writes a readable part.
TEST_P(UnreadablePart, IsSaidAtOpenAndTheSaveReplacesIt)
{
    ShellMachine machine;
    const QString plan = exportedWordProcessorPlan(machine);
    ASSERT_FALSE(plan.isEmpty());
    ASSERT_TRUE(GetParam().damage(machine, plan));
    const QString prompt = QString::fromLatin1(GetParam().prompt);

    // Declined, the plan stays closed and its document as it was.
    const QByteArray before = documentDigest(plan);
    const RunResult declined = machine.run({u"/id=SBP"_s, plan}, u"no"_s, kSave);
    EXPECT_TRUE(declined.contains(u"prompt "_s + prompt)) << declined.errors.toStdString();
    EXPECT_EQ(documentDigest(plan), before);

    const QString pdf = machine.path("work") + u"/plan.pdf"_s;
    const RunResult run = machine.run(
        {u"/id=SBP"_s, plan},
        u"yes,pdf|"_s + pdf,
        withActions(u"<a type=\"invoke\">File_Export</a><a type=\"invoke\">File_Save</a>"_s));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString question = questionText(run, prompt);
    EXPECT_TRUE(question.contains(u"cannot be read"_s)) << run.errors.toStdString();
    EXPECT_TRUE(question.contains(u"replaces"_s)) << question.toStdString();
    // The document's tables hold no figures to load into the starting workbook: the question says what they show.
    EXPECT_TRUE(question.contains(u"tables then show"_s)) << question.toStdString();
    EXPECT_FALSE(question.contains(u"table data are loaded"_s)) << question.toStdString();
    EXPECT_TRUE(QFileInfo::exists(pdf)) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"prompt publish_workbookmissing"_s)) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"prompt publish_stepsfailed"_s)) << run.errors.toStdString();
    EXPECT_EQ(carriedUnits(machine, plan), u"0"_s) << "the starting workbook, now the document's own";

    const RunResult reopened = machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions/>"_s);
    EXPECT_FALSE(reopened.contains(u"prompt prompt_word"_s)) << reopened.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Documents, UnreadablePart, testing::ValuesIn(kUnreadablePartCases), testsupport::CaseName{});

namespace {

struct IdentityCase
{
    const char* name;
    const char* from;
    const char* to;
    const char* prompt;
};

const IdentityCase kIdentityCases[] = {
    {"AnotherPlansPart", "planid=\"", "planid=\"0123456789ABCDEF0123456789ABCDEF", "prompt_wordpartotherplan"},
    {"AnotherProductsPart", "templateid=\"SBP\"", "templateid=\"OtherProduct\"", "prompt_wordpartotherproduct"},
    {"ANewerReleasesPart", "version=\"8.", "version=\"9.99.999\" was=\"", "prompt_wordpartnewer"},
};

class ForeignPart : public testing::TestWithParam<IdentityCase>
{
};

} // namespace

// A part that records another plan, product or a newer release is said at open; declined, the plan stays closed.
TEST_P(ForeignPart, IsSaidAtOpen)
{
    ShellMachine machine;
    const QString plan = exportedWordProcessorPlan(machine);
    ASSERT_FALSE(plan.isEmpty());
    QByteArray part = planPart(plan);
    ASSERT_TRUE(part.contains(GetParam().from)) << part.left(400).toStdString();
    part.replace(GetParam().from, GetParam().to);
    ASSERT_TRUE(setPlanPart(plan, part));
    const QByteArray before = documentDigest(plan);

    const RunResult declined = machine.run({u"/id=SBP"_s, plan}, u"no"_s, kSave);
    EXPECT_TRUE(declined.contains(u"prompt "_s + QString::fromLatin1(GetParam().prompt))) << declined.errors.toStdString();
    EXPECT_EQ(documentDigest(plan), before) << "the plan was not opened, so nothing was saved";

    // Taken, the save makes the part the document's own: the next open says nothing.
    const RunResult taken = machine.run({u"/id=SBP"_s, plan}, u"yes"_s, kSave);
    EXPECT_NE(documentDigest(plan), before) << taken.errors.toStdString();
    const RunResult again = machine.run({u"/id=SBP"_s, plan}, QString(), u"<actions/>"_s);
    EXPECT_FALSE(again.contains(u"prompt prompt_wordpart"_s)) << again.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Parts, ForeignPart, testing::ValuesIn(kIdentityCases), testsupport::CaseName{});

// The workbook a received document carries links to another file: the save's question names the document that
// holds the workbook, not a workbook file beside it that does not exist.
TEST(WordProcessorPlanFiles, TheQuestionAboutTheCarriedWorkbooksLinksNamesTheDocument)
{
    ShellMachine machine;
    const QString plan = exportedWordProcessorPlan(machine);
    ASSERT_FALSE(plan.isEmpty());
    const QString book = machine.path("tmp") + u"/linked.xlsx"_s;
    ASSERT_TRUE(writeCarriedWorkbook(plan, book));
    {
        QMap<QString, QByteArray> entries = packageEntries(book);
        QByteArray& sheet = entries[u"xl/worksheets/sheet1.xml"_s];
        ASSERT_TRUE(sheet.contains("</sheetData>"));
        sheet.replace("</sheetData>",
                      "<row r=\"500\"><c r=\"Z500\"><f>'file:///home/user/[prices.xlsx]Sheet1'!A1</f><v>3</v></c></row>"
                      "</sheetData>");
        ASSERT_TRUE(writePackage(book, entries));
        QFile file(book);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(setPlanPart(plan, withCarriedWorkbook(planPart(plan), file.readAll().toBase64())));
    }
    const RunResult run = machine.run({u"/id=SBP"_s, plan}, u"cancel"_s, kSave);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString question = questionText(run, u"prompt_documentworkbooklosses"_s);
    EXPECT_TRUE(question.contains(u"exported.docx"_s)) << run.errors.toStdString();
    EXPECT_FALSE(run.contains(u"exported.xlsx"_s)) << run.errors.toStdString();
}

// A save after a setting change that reaches the Start-up table (the currency, with the table shown) writes the
// document's tables with the new figures where the document holds them: the Start-up table, which has no monthly
// copy, gains no appendix table, and no table is emptied.
TEST(WordProcessorPlanFiles, ASaveAfterASettingChangeRewritesTheTablesWhereTheDocumentHoldsThem)
{
    ShellMachine machine;
    const QString plan = exportedWordProcessorPlan(machine);
    ASSERT_FALSE(plan.isEmpty());
    const auto appendixTables = [&plan] {
        const QString document = QString::fromUtf8(packageEntries(plan).value(u"word/document.xml"_s));
        QSet<QString> names;
        for (const auto& match : QRegularExpression(u"w:name=\"(WxnAppdx[0-9A-F]+)\""_s).globalMatch(document))
            names.insert(match.captured(1));
        return names.size();
    };
    ASSERT_EQ(appendixTables(), 4);
    const RunResult run = machine.run(
        {u"/id=SBP"_s, plan},
        u"cboCurrencyFormat=€;ok,ok"_s,
        withActions(u"<a type=\"script\"><![CDATA[Application.Helper.ShowItem \"20000000000000000000000000000100\", "
                    u"False]]></a><a type=\"invoke\">Options_Tables</a><a type=\"invoke\">File_Save</a>"_s));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.contains(u"prompt Apply Currency Format"_s)) << run.errors.toStdString();
    EXPECT_EQ(appendixTables(), 4);
    const QString document = QString::fromUtf8(packageEntries(plan).value(u"word/document.xml"_s));
    EXPECT_TRUE(document.contains(u"€800"_s)) << "the Start-up table's legal costs, in the new currency";
    EXPECT_TRUE(document.contains(u"€20,850"_s)) << "its cash at opening";
}
