/*
 * Checks the text and the capacity of StringBuilder, which grows in steps of 2,048 characters.
 * Replacing the whole text follows a rounding rule, while appending adds a step only when the text
 * no longer fits.
 */
#include "common/StringBuilder.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using common::StringBuilder;

namespace {

struct CapacityCase
{
    qint32 length;
    qint32 capacity;
};

void PrintTo(const CapacityCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.length);
}

// Replacing the buffer rounds the step count half to even, so at least 1,024 characters stay free.
const CapacityCase kReplace[] = {{0, 2048}, {1023, 2048}, {1024, 4096}, {3072, 4096}, {3073, 6144}, {5120, 8192}};

// The step count is length / 2,048 + 1, rounded. Length 1,024 gives 1.5, so 2 steps or 4,096;
// length 3,072 gives 2.5, also 2 steps; 3,073 is just above the half and gives 3 steps or 6,144.
class ReplaceCapacity : public ::testing::TestWithParam<CapacityCase>
{
};

TEST_P(ReplaceCapacity, RoundsTheStepCount)
{
    StringBuilder builder;
    const QString text(GetParam().length, QLatin1Char('x'));
    builder.setBuffer(text);
    EXPECT_EQ(builder.capacity(), GetParam().capacity);
    EXPECT_EQ(builder.Buffer(), text);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(,
                         ReplaceCapacity,
                         ::testing::ValuesIn(kReplace),
                         testsupport::NameFrom<&CapacityCase::length>{});

TEST(StringBuilder, OutputGrowsInStepsAndKeepsOrder)
{
    StringBuilder builder;
    builder.Output(QString(2048, QLatin1Char('a')));
    // An exactly full buffer does not grow yet.
    EXPECT_EQ(builder.capacity(), 2048);
    // Adds three characters with the line end, 2,051 in all, which needs the second step.
    builder.OutputLine(QStringLiteral("b"));
    EXPECT_EQ(builder.capacity(), 4096);
    builder.Output(QStringLiteral("c"));
    EXPECT_EQ(builder.Buffer(), QString(2048, QLatin1Char('a')) + QStringLiteral("b\r\nc"));
}

TEST(StringBuilder, ClearEmptiesButKeepsTheFinishedFlag)
{
    StringBuilder builder;
    EXPECT_TRUE(builder.CanContinue());
    builder.Output(QString(5000, QLatin1Char('a')));
    builder.Finish();
    builder.Clear();
    EXPECT_EQ(builder.Buffer(), QString());
    // The capacity falls back to one step, although 5,000 characters had needed more.
    EXPECT_EQ(builder.capacity(), 2048);
    EXPECT_FALSE(builder.CanContinue());
}

} // namespace
