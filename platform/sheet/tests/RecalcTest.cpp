/*
 * Drives a Book from setValue, setFormula and defineName through recalc and checks what the cells
 * then show. Writes alone leave computed cells as they were; a recalculation brings everything
 * that depends on them up to date, through names, ranges, other sheets and references built at run
 * time. Cycles are either iterated until they settle or held at 0 and named by circularReference.
 * The table-driven cases at the end of each group run one test body over many formulas, and
 * evaluate computes a formula without placing it in a cell.
 */
#include "platform/sheet/Book.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::sheet;

namespace {

class Recalc : public testing::Test
{
protected:
    // The sheet comes last here and defaults to 1, while Book::value takes it first: number(1, 2)
    // is B1 on the first sheet, number(1, 1, 2) is A1 on the second.
    double number(int row, int col, int sheet = 1) { return book.value(sheet, row, col).number(); }
    Book book;
};

TEST_F(Recalc, WritesWaitForRecalc)
{
    book.setValue(1, 1, 1, Value::fromNumber(2));
    book.setFormula(1, 1, 2, "A1*10");
    book.recalc();
    book.setValue(1, 1, 1, Value::fromNumber(3));
    // A1 already holds 3, but B1 keeps the 2*10 of the last recalculation.
    EXPECT_EQ(number(1, 2), 20);
    book.recalc();
    EXPECT_EQ(number(1, 2), 30);
}

TEST_F(Recalc, ChangedInputReachesEveryDependent)
{
    book.addSheet("Two");
    book.defineName("Input", "Sheet1!$A$1");
    book.setValue(1, 1, 1, Value::fromNumber(1));
    book.setFormula(1, 2, 1, "Input+1");
    book.setFormula(2, 1, 1, "Sheet1!A2*2");
    // The chain runs A1, A2, Two!A1, A3, A4 and crosses sheets both ways. With A1 at 1 it gives 2,
    // 4, 4+2=6 and 1006; with A1 at 5 it gives 6, 12, 18 and 1018. A3 reads both A2 and Two!A1, so
    // it comes out right only if it is computed after both.
    book.setFormula(1, 3, 1, "SUM(Two!A1,A2)");
    book.setFormula(1, 4, 1, "A3+1000"); // independent chain start below
    book.recalc();
    EXPECT_EQ(number(3, 1), 6);
    book.setValue(1, 1, 1, Value::fromNumber(5));
    book.recalc();
    EXPECT_EQ(number(2, 1), 6);
    EXPECT_EQ(number(1, 1, 2), 12);
    EXPECT_EQ(number(3, 1), 18);
    EXPECT_EQ(number(4, 1), 1018);
}

TEST_F(Recalc, NewCellInsideARangeCounts)
{
    book.setFormula(1, 1, 2, "SUM(A1:A10)");
    book.recalc();
    // A5 did not exist when the sum was first computed, so the dependency has to rest on the range
    // and not on the cells found in it.
    book.setValue(1, 5, 1, Value::fromNumber(7));
    book.recalc();
    EXPECT_EQ(number(1, 2), 7);
}

TEST_F(Recalc, RenamedAndRedefinedNamesAreFollowed)
{
    book.setValue(1, 1, 1, Value::fromNumber(1));
    book.setValue(1, 2, 1, Value::fromNumber(2));
    book.defineName("Pick", "Sheet1!$A$1");
    // Names match whatever their case, so "pick" finds "Pick".
    book.setFormula(1, 1, 2, "pick*3");
    book.recalc();
    EXPECT_EQ(number(1, 2), 3);
    // Defining the name again in another case replaces its target. B1 must move from A1 to A2
    // without its formula being entered again.
    book.defineName("PICK", "Sheet1!$A$2");
    book.recalc();
    EXPECT_EQ(number(1, 2), 6);
    book.deleteName("Pick");
    book.recalc();
    EXPECT_EQ(book.value(1, 1, 2).toText(), "#NAME?");
    // The formula text shows the name as it was last defined, not as it was typed, and keeps it
    // even after the name is deleted. That is how the formula can recover once the name is defined
    // again.
    EXPECT_EQ(book.formula(1, 1, 2), "PICK*3");
    book.defineName("Pick", "Sheet1!$A$1");
    book.recalc();
    EXPECT_EQ(number(1, 2), 3);
}

TEST_F(Recalc, CircularInterestConvergesAndStaysPut)
{
    // Interest on the closing balance, which includes the interest.
    book.setValue(1, 1, 1, Value::fromNumber(1000));
    book.setFormula(1, 2, 1, "A1+A3");
    book.setFormula(1, 3, 1, "A2*0.05");
    book.recalc();
    // Solving x = (1000 + x) * 0.05 gives x = 50 / 0.95, about 52.63. Iteration only comes near
    // this, hence the tolerance. It is on by default, as nothing here switches it on.
    const double interest = 1000 * 0.05 / 0.95;
    EXPECT_NEAR(number(3, 1), interest, 1e-3);
    // Recalculating a settled cycle with unchanged input must not move it away from its result.
    book.recalc();
    book.recalc();
    EXPECT_NEAR(number(3, 1), interest, 1e-3);
}

TEST_F(Recalc, AnErrorInsideACycleLeavesOnceItsInputIsCorrected)
{
    // Interest on the closing balance, with a wrong entry in the opening amount.
    book.setValue(1, 1, 1, Value::fromText("x"));
    book.setFormula(1, 2, 1, "A1+A3");
    // The text in A1 turns A2 into #VALUE!, which A3 hands back to A2. Once A1 is corrected, a
    // pass that went on from the old cell values would keep reading that error, so the cycle has
    // to be freed of it.
    book.setFormula(1, 3, 1, "MAX(0,A2)*0.05");
    book.setFormula(1, 4, 1, "A3*2");
    book.recalc();
    EXPECT_EQ(book.value(1, 3, 1).toText(), "#VALUE!");
    EXPECT_EQ(book.value(1, 4, 1).toText(), "#VALUE!");
    // A cycle that ends in an error value does not count as unresolved, so no cell is named.
    EXPECT_EQ(book.circularReference(), "");
    book.setValue(1, 1, 1, Value::fromNumber(1000));
    book.recalc();
    const double interest = 1000 * 0.05 / 0.95;
    EXPECT_NEAR(number(3, 1), interest, 1e-3);
    EXPECT_NEAR(number(4, 1), 2 * interest, 1e-3);
    // A full pass heals it the same way.
    book.setValue(1, 1, 1, Value::fromText("x"));
    book.recalc();
    EXPECT_TRUE(book.value(1, 2, 1).isError());
    book.setValue(1, 1, 1, Value::fromNumber(500));
    book.recalcAll();
    EXPECT_NEAR(number(3, 1), 500 * 0.05 / 0.95, 1e-3);
}

TEST_F(Recalc, WithoutIterationACycleIsPassedOnce)
{
    book.setIteration(false);
    // A single pass over the old value would give 1, then 2 at the next recalculation. The cell
    // must hold 0 at both.
    book.setFormula(1, 1, 1, "A1+1");
    book.recalc();
    EXPECT_EQ(number(1, 1), 0);
    book.recalc();
    EXPECT_EQ(number(1, 1), 0);
    EXPECT_EQ(book.circularReference(), "Sheet1!$A$1");
}

TEST_F(Recalc, WithoutIterationACycleHoldsZeroUntilItIsBroken)
{
    // Interest on the closing balance: the cycle's cells hold 0, what reads them goes on from there.
    book.setIteration(false);
    book.setValue(1, 1, 1, Value::fromNumber(1000));
    book.setFormula(1, 2, 1, "A1+A3");
    book.setFormula(1, 3, 1, "A2*0.05");
    book.setFormula(1, 4, 1, "A3+1");
    // A5 reads only A1, which is outside the cycle, so it is computed as usual.
    book.setFormula(1, 5, 1, "A1*2");
    book.recalc();
    EXPECT_EQ(book.value(1, 2, 1).toText(), "0");
    EXPECT_EQ(book.value(1, 3, 1).toText(), "0");
    EXPECT_EQ(number(4, 1), 1);
    EXPECT_EQ(number(5, 1), 2000);
    // Both A2 and A3 are in the cycle, and A2 is the one reported.
    EXPECT_EQ(book.circularReference(), "Sheet1!$A$2");
    book.setValue(1, 1, 1, Value::fromNumber(500));
    book.recalc();
    EXPECT_EQ(number(2, 1), 0);
    EXPECT_EQ(book.circularReference(), "Sheet1!$A$2");
    // A constant in place of A3's formula breaks the cycle: A2 becomes 500+50 and A4 becomes 50+1,
    // and the report is cleared.
    book.setValue(1, 3, 1, Value::fromNumber(50));
    book.recalc();
    EXPECT_EQ(number(2, 1), 550);
    EXPECT_EQ(number(4, 1), 51);
    EXPECT_EQ(book.circularReference(), "");
    book.setIteration(true);
    // The same cycle again, now with iteration on, settles at 25 / 0.95, about 26.32.
    book.setFormula(1, 3, 1, "A2*0.05");
    book.recalc();
    EXPECT_NEAR(number(3, 1), 500 * 0.05 / 0.95, 1e-3);
    EXPECT_EQ(book.circularReference(), "");
}

TEST_F(Recalc, DivergingCycleStopsAfterTheIterationLimit)
{
    // At most 10 passes, ending early once the change is within 0.001. A1+1 changes by 1 at each
    // pass, so it can only run into the limit.
    book.setIteration(true, 10, 0.001);
    book.setFormula(1, 1, 1, "A1+1");
    book.recalc();
    // A cycle that does not settle within the limit is left unresolved, never carried on by the next recalculation.
    EXPECT_EQ(number(1, 1), 0);
    EXPECT_EQ(book.circularReference(), "Sheet1!$A$1");
    book.recalc();
    EXPECT_EQ(number(1, 1), 0);
}

struct UnsettledCycle
{
    const char* name;
    bool acrossSheets; // the second cell is Two!A1, else Sheet1!A2
    const char* first; // Sheet1!A1
    const char* second;
};

// None of these settles. In the growing pairs, one round turns A1 into 2*A1+1, which moves ever
// further from its solution at -1. The stepping pair adds 150 a round. The oscillating pair turns
// A1 into 1-A1, so from 0 it goes to 1 and back, although 0.5 would solve it. The pairs that span
// two sheets check that such a cycle is handled like one on a single sheet.
const UnsettledCycle kUnsettledCycles[] = {
    {"GrowingOnOneSheet", false, "A2+1", "A1*2"},
    {"GrowingAcrossTwoSheets", true, "Two!A1+1", "Sheet1!A1*2"},
    {"SteppingAcrossTwoSheets", true, "Two!A1+50", "Sheet1!A1+100"},
    {"Oscillating", false, "1-A2", "A1"},
};

class UnsettledCycles : public testing::TestWithParam<UnsettledCycle>
{
};

TEST_P(UnsettledCycles, AreNamedAndHoldTheSameValuesAtEveryRecalculation)
{
    const UnsettledCycle& c = GetParam();
    Book book;
    book.addSheet("Two");
    book.setIteration(true, 100, 0.001);
    book.setFormula(1, 1, 1, c.first);
    if (c.acrossSheets)
        book.setFormula(2, 1, 1, c.second);
    else
        book.setFormula(1, 2, 1, c.second);
    // B1 is outside the cycle and goes on from the held 0, giving 5.
    book.setFormula(1, 1, 2, "A1+5");
    // Reads the cells afresh at each call: A1, the cycle's second cell on whichever sheet the case
    // puts it, and B1.
    const auto values = [&] {
        return QStringList{book.value(1, 1, 1).toText(),
                           book.value(c.acrossSheets ? 2 : 1, c.acrossSheets ? 1 : 2, 1).toText(),
                           book.value(1, 1, 2).toText()};
    };
    const QStringList unresolved{"0", "0", "5"};
    book.recalc();
    EXPECT_EQ(values(), unresolved);
    EXPECT_EQ(book.circularReference(), "Sheet1!$A$1");
    for (int run = 0; run < 3; ++run) {
        // The last run is a full recalculation, which must give the same values as the ordinary
        // ones.
        if (run == 2)
            book.recalcAll();
        else
            book.recalc();
        EXPECT_EQ(values(), unresolved) << "run " << run;
        EXPECT_EQ(book.circularReference(), "Sheet1!$A$1");
    }
}

INSTANTIATE_TEST_SUITE_P(Recalc, UnsettledCycles, testing::ValuesIn(kUnsettledCycles), testsupport::CaseName{});

TEST_F(Recalc, AnUnresolvedCycleSettlesOnceWhatItReadsLetsIt)
{
    book.setIteration(true, 100, 0.001);
    book.setValue(1, 1, 2, Value::fromNumber(2));
    // One round turns A1 into (A1 + 1) * B1. With B1 at 2 the distance from the solution doubles
    // each time; with 0.5 it halves.
    book.setFormula(1, 1, 1, "A2*B1");
    book.setFormula(1, 2, 1, "A1+1");
    book.recalc();
    EXPECT_EQ(number(1, 1), 0);
    EXPECT_EQ(book.circularReference(), "Sheet1!$A$1");
    // A1 = (A1 + 1) / 2 settles at 1.
    book.setValue(1, 1, 2, Value::fromNumber(0.5));
    book.recalc();
    EXPECT_NEAR(number(1, 1), 1, 1e-2);
    EXPECT_EQ(book.circularReference(), "");
    // Back at 2 the cycle is unresolved again, and A1 returns to 0 instead of keeping the 1 it had
    // settled at.
    book.setValue(1, 1, 2, Value::fromNumber(2));
    book.recalc();
    EXPECT_EQ(number(1, 1), 0);
    EXPECT_EQ(book.circularReference(), "Sheet1!$A$1");
}

TEST_F(Recalc, VolatileFunctionsFollowTheClock)
{
    QDateTime now(QDate(2024, 1, 31), QTime(12, 0));
    // The clock reads the local variable by reference, so changing now is enough to move the
    // book's time.
    book.setClock([&] { return now; });
    book.setFormula(1, 1, 1, "TODAY()");
    book.setFormula(1, 2, 1, "A1+1");
    book.recalc();
    // The serial day number of 31 January 2024.
    EXPECT_EQ(number(1, 1), 45322);
    // No cell is written here, so A1 and its dependent A2 change only if recalc computes TODAY()
    // again by itself.
    now = now.addDays(1);
    book.recalc();
    EXPECT_EQ(number(1, 1), 45323);
    EXPECT_EQ(number(2, 1), 45324);
}

TEST_F(Recalc, NowAndRandAreRecomputedEachTime)
{
    QDateTime now(QDate(2024, 1, 31), QTime(18, 0));
    book.setClock([&] { return now; });
    book.setFormula(1, 1, 1, "NOW()");
    book.setFormula(1, 2, 1, "RAND()");
    book.recalc();
    EXPECT_DOUBLE_EQ(number(1, 1), 45322.75);
    const double first = number(2, 1);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1);
    // 18:00 is the .75 of a day seen above; six hours more reach midnight, the whole number 45323.
    now = now.addSecs(6 * 3600);
    book.recalc();
    EXPECT_DOUBLE_EQ(number(1, 1), 45323);
    EXPECT_NE(number(2, 1), first);
}

TEST_F(Recalc, IndirectStaysInsideTheBook)
{
    book.setValue(1, 1, 1, Value::fromNumber(4));
    book.setFormula(1, 1, 2, "INDIRECT(\"Sheet1!A1\")");
    // A reference to another book or to a web address gives #REF! instead of a value.
    book.setFormula(1, 2, 2, "INDIRECT(\"[other.xls]Sheet1!A1\")");
    book.setFormula(1, 3, 2, "INDIRECT(\"http://example.com/x\")");
    book.recalc();
    EXPECT_EQ(number(1, 2), 4);
    EXPECT_EQ(book.value(1, 2, 2).toText(), "#REF!");
    EXPECT_EQ(book.value(1, 3, 2).toText(), "#REF!");
}

TEST_F(Recalc, RunTimeReferencesSeeUpToDateValues)
{
    // B5 appears only inside a string, so the dependency is not visible in the formula's
    // references. A1 must still wait for B5: C1 at 1 makes B5 2 and A1 4, and C1 at 10 makes them
    // 11 and 22.
    book.setFormula(1, 1, 1, "INDIRECT(\"B5\")*2");
    // The OFFSET spans B4:B5. B4 is empty, so the sum equals B5.
    book.setFormula(1, 2, 1, "SUM(OFFSET(B4,0,0,2,1))");
    book.setFormula(1, 5, 2, "C1+1");
    book.setValue(1, 1, 3, Value::fromNumber(1));
    book.recalc();
    EXPECT_EQ(number(1, 1), 4);
    book.setValue(1, 1, 3, Value::fromNumber(10));
    book.recalc();
    EXPECT_EQ(number(1, 1), 22);
    EXPECT_EQ(number(2, 1), 11);
}

TEST_F(Recalc, IrrFindsRatesNewtonsMethodMisses)
{
    book.setValue(1, 1, 1, Value::fromNumber(-1000));
    book.setValue(1, 2, 1, Value::fromNumber(300));
    book.setFormula(1, 1, 2, "IRR(A1:A2)");
    book.recalc();
    // -1000 + 300 / (1 + r) = 0 gives 1 + r = 0.3, so the rate is -0.7.
    EXPECT_NEAR(number(1, 2), -0.7, 1e-9);
}

TEST_F(Recalc, EvaluateComputesScratchFormulas)
{
    book.setValue(1, 1, 1, Value::fromNumber(3));
    // No recalc comes before this: evaluate computes at once, reads the book's cells and keeps the
    // type of the result.
    EXPECT_EQ(book.evaluate("1+1").toText(), "2");
    EXPECT_TRUE(book.evaluate("1>0").isBool());
    EXPECT_EQ(book.evaluate("A1*2").number(), 6);
}

TEST_F(Recalc, RunningTotalsOverLongRangesFollowEveryChange)
{
    constexpr int kRows = 300;
    for (int r = 1; r <= kRows; ++r) {
        book.setValue(1, r, 1, Value::fromNumber(1));
        // Every A cell holds 1, so the total in row r is r.
        book.setFormula(1, r, 2, "SUM($A$1:A" + QString::number(r) + ")");
    }
    book.setFormula(1, 1, 3, "SUM(A:A)");
    book.setFormula(1, 2, 3, "SUM(B200:B300)");
    book.recalc();
    EXPECT_EQ(number(kRows, 2), kRows);
    EXPECT_EQ(number(1, 3), kRows);
    // The 101 totals from 200 to 300 average 250, which makes 25250.
    EXPECT_EQ(number(2, 3), 25250);

    // Raising A150 by 10 leaves the totals up to row 149 alone and adds 10 to each from row 150
    // on. The 101 totals in B200:B300 therefore gain 1010 together.
    book.setValue(1, 150, 1, Value::fromNumber(11));
    book.recalc();
    EXPECT_EQ(number(149, 2), 149);
    EXPECT_EQ(number(150, 2), 160);
    EXPECT_EQ(number(kRows, 2), kRows + 10);
    EXPECT_EQ(number(1, 3), kRows + 10);
    EXPECT_EQ(number(2, 3), 25250 + 1010);

    book.setValue(1, 1000, 1, Value::fromNumber(5)); // a new cell below the used rows
    book.recalc();
    // Only the whole-column sum reaches row 1000: 300 + 10 + 5.
    EXPECT_EQ(number(1, 3), kRows + 15);
}

TEST_F(Recalc, CycleThroughALongRangeIsFound)
{
    // A100 reads itself through A1:A200 and through a name: x = x / 2 + 1 converges to 2.
    book.defineName("Column", "Sheet1!$A$1:$A$200");
    // The range and the name each contribute x / 4. Every pass halves the distance to 2, so
    // iteration stops a little short of it.
    book.setFormula(1, 100, 1, "SUM(A1:A200)/4+SUM(Column)/4+1");
    book.recalc();
    EXPECT_NEAR(number(100, 1), 2, 0.01);
}

// Hostile formulas give an error value, never a runaway loop or allocation.
struct HostileFormula
{
    const char* name;
    const char* formula;
    const char* text; // the value as text, or nullptr to compare `number`
    // Compared with a relative tolerance of 1e-5, and ignored when text is set.
    double number;
};

class HostileFormulas : public testing::TestWithParam<HostileFormula>
{
};

TEST_P(HostileFormulas, GiveTheirValue)
{
    Book book;
    const HostileFormula& c = GetParam();
    const Value v = book.evaluate(c.formula);
    if (c.text)
        EXPECT_EQ(v.toText(), c.text);
    else
        EXPECT_NEAR(v.number(), c.number, 1e-5 * std::fabs(c.number));
}

// A text may hold 32767 characters: 16384 + 16383 just fits, while 20000 + 20000 gives #VALUE!.
// The limit also covers results that grow inside a function: replacing 16000 of 32000 characters
// by three each would make 64000. The depreciation cases use period counts far too large to step
// through one by one. For DDB the value is 10000 * 2e-10 * (1 - 2e-10)^(5e9 - 1), close to 2e-6 /
// e.
const HostileFormula kHostileFormulas[] = {
    {"ReptAtTheLimit", "LEN(REPT(\"a\",32767))", "32767", 0},
    {"ConcatAtTheLimit", "LEN(REPT(\"a\",16384)&REPT(\"b\",16383))", "32767", 0},
    {"ConcatPastTheLimit", "REPT(\"a\",20000)&REPT(\"b\",20000)", "#VALUE!", 0},
    {"ConcatenatePastTheLimit", "CONCATENATE(REPT(\"a\",20000),REPT(\"b\",20000))", "#VALUE!", 0},
    {"SubstituteMultiplies", "SUBSTITUTE(REPT(\"a\",32767),\"a\",REPT(\"b\",32767))", "#VALUE!", 0},
    {"SubstitutePastTheLimit", "SUBSTITUTE(REPT(\"ab\",16000),\"a\",\"xyz\")", "#VALUE!", 0},
    {"SubstituteWithinTheLimit", "LEN(SUBSTITUTE(REPT(\"a\",100),\"a\",\"bb\"))", "200", 0},
    {"SubstituteHugeInstance", "SUBSTITUTE(\"abc\",\"b\",\"x\",1E300)", "abc", 0},
    {"TextFunctionPastTheLimit", "UPPER(REPLACE(REPT(\"a\",30000),1,1,REPT(\"b\",5000)))", "#VALUE!", 0},
    {"DdbOverTenBillionPeriods", "DDB(10000,1000,1E10,5E9)", nullptr, 7.3575882e-7},
    {"DbOverBillionsOfPeriods", "DB(10000,1000,1E10,5E9)", "0", 0},
    {"DollarWithHugeDecimals", "DOLLAR(-1234.567,1999999999991)", "#VALUE!", 0},
    {"FixedWithHugeNegativeDecimals", "FIXED(1,-3E9)", "#VALUE!", 0},
    {"VdbOverTooManyPeriods", "VDB(10000,1000,1E10,0,5E9)", "#NUM!", 0},
};
using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Recalc, HostileFormulas, testing::ValuesIn(kHostileFormulas), testsupport::CaseName{});

} // namespace
