/*
 * Checks how start arguments are divided into edition id, plan file and switches, and how a list
 * of arguments is joined into one command text. Each row of a table becomes a test that parses the
 * arguments and compares all four results. Two further tests cover joining: where quotes are
 * added, and that Qt's own splitter gets the same list back.
 */
#include "WXN8_App/Shell/CommandLine.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>

using WXN8_App::CommandLine;

namespace {

struct ParseCase
{
    const char* name;
    QStringList arguments;
    const char* editionId;
    const char* file;
    bool afterUpdate;
    bool embedding;
};

// googletest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of ParseCase.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

// What is neither id nor switch is joined with blanks into the file: "my" and "plan.sbp" give "my
// plan.sbp". -Embedding counts as a switch only when it stands alone; beside an id it becomes the
// file. The id switch ignores case, while /AfterUpdate in capitals is kept as file text.
const ParseCase kParseCases[] = {
    {"Empty", {}, "", "", false, false},
    {"BareEmbeddingStartsNothing", {"-Embedding"}, "", "", false, true},
    {"EmbeddingWithIdIsAFile", {"-Embedding", "/id=rzkenu"}, "rzkenu", "-Embedding", false, false},
    {"IdInCapitals", {"/ID=rzkenu"}, "rzkenu", "", false, false},
    {"UpdateSwitchInCapitalsStaysInTheFile", {"/id=rzkenu", "/AfterUpdate"}, "rzkenu", "/AfterUpdate", false, false},
    {"QuotedPathAfterId", {"/id=rzkenu", "C:/My Plans/a plan.rzk"}, "rzkenu", "C:/My Plans/a plan.rzk", false, false},
    {"QuotedPathBeforeId", {"C:/My Plans/a plan.rzk", "/id=rzkenu"}, "rzkenu", "C:/My Plans/a plan.rzk", false, false},
    {"AfterUpdateCleared", {"/id=rzkenu", "/afterupdate"}, "rzkenu", "", true, false},
    {"IdWithNothingAfterIt", {"/id="}, "", "", false, false},
    {"UnquotedFileKeptWhole", {"/id=SBP", "my", "plan.sbp"}, "SBP", "my plan.sbp", false, false},
    {"IdAndFileInOneArgument", {"/id=SBP /tmp/a plan.sbp"}, "SBP", "/tmp/a plan.sbp", false, false},
    {"FileOnly", {"/tmp/plan.sbp"}, "", "/tmp/plan.sbp", false, false},
    // A switch is a whole argument, never a piece of a path.
    {"AFolderNamedAfterupdateIsPartOfThePath",
     {"/id=SBP", "/home/pat/afterupdate/plan.sbp"},
     "SBP",
     "/home/pat/afterupdate/plan.sbp",
     false,
     false},
    {"AFolderNamedIdIsPartOfThePath",
     {"/home/pat/id=7/plan.sbp", "/id=SBP"},
     "SBP",
     "/home/pat/id=7/plan.sbp",
     false,
     false},
    {"APlanBeforeTheIdKeepsNoBlank", {"/tmp/plan.sbp", "/id=SBP"}, "SBP", "/tmp/plan.sbp", false, false},
    {"AQuoteIsPartOfTheName",
     {"/id=SBP", "/tmp/the \"best\" plan.sbp"},
     "SBP",
     "/tmp/the \"best\" plan.sbp",
     false,
     false},
    {"ADashedNameIsAFile", {"-plan.sbp"}, "", "-plan.sbp", false, false},
};

class CommandLineParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(CommandLineParse, SplitsIdFileAndSwitches)
{
    const ParseCase& c = GetParam();
    const CommandLine line = CommandLine::parse(c.arguments);
    EXPECT_EQ(line.embedding(), c.embedding);
    EXPECT_EQ(line.editionId(), QString::fromUtf8(c.editionId));
    EXPECT_EQ(line.file(), QString::fromUtf8(c.file));
    EXPECT_EQ(line.afterUpdate(), c.afterUpdate);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineParse, ::testing::ValuesIn(kParseCases), testsupport::CaseName{});

TEST(CommandLine, ArgumentsWithBlanksAreQuotedWhenJoined)
{
    // Only the argument that holds a blank gets quotes. Pieces that arrive separately, as in the
    // next line, stay separate.
    EXPECT_EQ(CommandLine::join({"/tmp/my plan.sbp", "/id=SBP"}), "\"/tmp/my plan.sbp\" /id=SBP");
    EXPECT_EQ(CommandLine::join({"/id=SBP", "my", "plan.sbp"}), "/id=SBP my plan.sbp");
    EXPECT_EQ(CommandLine::join({"-Embedding"}), "-Embedding");
}

TEST(CommandLine, AJoinedCommandSplitsBackIntoTheSameArguments)
{
    // The hard cases for quoting: quotes inside a path, an argument that is nothing but a quote,
    // and a tab. splitCommand reads three quotes in a row as one literal quote, so a quote has to
    // be written in a form it can turn back.
    const QList<QStringList> lines = {
        {"/id=SBP", "/tmp/my plan.sbp"},
        {"/tmp/the \"best\" plan.sbp", "/id=SBP"},
        {"\"", "a\tb", "/afterupdate"},
    };
    for (const QStringList& arguments : lines)
        EXPECT_EQ(QProcess::splitCommand(CommandLine::join(arguments)), arguments) << arguments.join('|').toStdString();
}

} // namespace
