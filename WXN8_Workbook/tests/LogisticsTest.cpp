/*
 * Checks the list of named plan settings kept on the Logistics sheet. A setting has its name in
 * column 1, its value in column 2 with a range name pointing at that cell, and a type wording in
 * column 3 when Add writes it. Tests change the list through builder.logistics() and then look at
 * the sheet and range names through book(), because rows, names and the note under the list have
 * to stay in step. Most start from the sample workbook with its 22 settings.
 */
#include "WXN8_Workbook/definitions/Logistics.h"

#include "WorkbookTestSupport.h"

#include "platform/com/Variant.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_Workbook;
using namespace workbooktest;

namespace {

// noteRow() compares the whole cell text with this, so it must match the sheet's wording exactly.
const QString kNote = QStringLiteral("New values are added above this line.");

// Rows count from 1, so a result of 0 means that the note was not found in column 1.
int noteRow(Fixture& f)
{
    const int sheet = f.book().sheetIndex(QStringLiteral("Logistics"));
    for (int row = 1; row <= f.book().lastUsedRow(sheet); ++row) {
        if (f.book().value(sheet, row, 1).toText() == kNote)
            return row;
    }
    return 0;
}

TEST(Logistics, SeedWorkbookHoldsThePlanSettings)
{
    auto f = sampleFixture();
    auto logistics = f->builder.logistics();
    ASSERT_TRUE(logistics);
    EXPECT_EQ(logistics->Count(), 22);
    EXPECT_EQ(logistics->Item(QStringLiteral("PS_currencysymbol"))->Value.toString(), QStringLiteral("$"));
    auto month = logistics->Item(QStringLiteral("PS_StartingMonth"));
    // DataType follows the kind of value: 4 for a number here, 11 for the Boolean below, and 8 for
    // text in kAddCases.
    EXPECT_EQ(month->DataType, 4);
    EXPECT_EQ(month->Value, QVariant(1.0));
    auto percent = logistics->Item(QStringLiteral("PS_ShowPercentRows"));
    EXPECT_EQ(percent->Value, QVariant(true));
    EXPECT_EQ(percent->DataType, 11);
}

TEST(Logistics, AddOfAKnownNameChangesItsRowInPlace)
{
    auto f = sampleFixture();
    auto logistics = f->builder.logistics();
    // Read before Add, since a second row for the known name would push the note down and a second
    // range name would raise this count.
    const int names = f->book().nameCount();
    const int note = noteRow(*f);
    ASSERT_TRUE(logistics->Add(QStringLiteral("PS_SalesTaxRate"), 20.0));
    EXPECT_EQ(logistics->Count(), 22);
    EXPECT_EQ(noteRow(*f), note);
    EXPECT_EQ(f->book().nameCount(), names);
    EXPECT_EQ(logistics->Item(QStringLiteral("PS_SalesTaxRate"))->Value, QVariant(20.0));
}

// column2 is the displayed text of the value cell and column3 the type wording beside it. readBack
// and dataType are what Item() gives after the book is saved and reopened with load formulas off.
struct AddCase
{
    const char* name;
    QVariant value;
    QString column2;
    QString column3;
    QVariant readBack;
    int dataType;
};

class LogisticsAdd : public testing::TestWithParam<AddCase>
{
};

TEST_P(LogisticsAdd, InsertsANamedRowUnderTheList)
{
    const AddCase& c = GetParam();
    auto f = sampleFixture();
    auto logistics = f->builder.logistics();
    const int note = noteRow(*f);
    const int count = int(logistics->Count());
    ASSERT_TRUE(logistics->Add(QStringLiteral("PS_NewValue"), c.value));
    EXPECT_EQ(logistics->Count(), count + 1);
    // The note moves down with the insertion, which keeps a free row above it for the next value.
    // For example, a note at row 28 puts the new value in $B$27 and ends up at row 29.
    EXPECT_EQ(noteRow(*f), note + 1);
    // The new value takes the free row between the list and its note.
    const int row = note - 1;
    EXPECT_EQ(f->book().nameRefersTo(QStringLiteral("PS_NewValue")), QStringLiteral("Logistics!$B$%1").arg(row));
    const int sheet = f->book().sheetIndex(QStringLiteral("Logistics"));
    // The formula case depends on a computed result: its cell must display 2028, not the formula.
    f->book().recalc();
    EXPECT_EQ(f->book().formattedText(sheet, row, 2), c.column2);
    EXPECT_EQ(f->book().value(sheet, row, 3).toText(), c.column3);

    // Reading from a reopened copy shows that the value, its type and its range name were saved
    // with the book, not just held by the first list.
    Fixture again(saveAndReopen(f->book()));
    auto reopened = again.builder.logistics();
    // With this off, Item() returns the formula's result; left at its default, it returns the
    // formula itself, as FormulaValueReadsAsFormulaWithFormulasOn expects.
    reopened->setUseLoadFormulas(false);
    auto back = reopened->Item(QStringLiteral("PS_NewValue"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Value, c.readBack);
    EXPECT_EQ(back->DataType, c.dataType);
}

// A formula is passed to Add as a string, so it is labelled "text" and its result comes back as
// the string "2028" with type 8, not as a number with type 4.
const AddCase kAddCases[] = {
    {"Boolean", QVariant(true), QStringLiteral("True"), QStringLiteral("true or false"), QVariant(true), 11},
    {"Number", QVariant(12.5), QStringLiteral("12.5"), QStringLiteral("number"), QVariant(12.5), 4},
    {"Text",
     QVariant(QStringLiteral("Main Street")),
     QStringLiteral("Main Street"),
     QStringLiteral("text"),
     QVariant(QStringLiteral("Main Street")),
     8},
    {"Formula",
     QVariant(QStringLiteral("=PS_StartingYear+1")),
     QStringLiteral("2028"),
     QStringLiteral("text"),
     QVariant(QStringLiteral("2028")),
     8},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, LogisticsAdd, testing::ValuesIn(kAddCases), testsupport::CaseName{});

TEST(Logistics, FormulaValueReadsAsFormulaWithFormulasOn)
{
    auto f = sampleFixture();
    auto logistics = f->builder.logistics();
    logistics->Add(QStringLiteral("PS_NextYear"), QStringLiteral("=PS_StartingYear+1"));
    EXPECT_EQ(logistics->Item(QStringLiteral("PS_NextYear"))->Value.toString(), QStringLiteral("=PS_StartingYear+1"));
}

TEST(Logistics, RowWhoseNameIsNoRangeNameEndsTheList)
{
    auto f = sampleFixture();
    const int sheet = f->book().sheetIndex(QStringLiteral("Logistics"));
    // Row 26 holds the last of the 22 settings, PS_SalesTaxRate. Once its column 1 shows a name
    // that no range has, counting stops before it, at 21.
    f->book().setValue(sheet, 26, 1, platform::sheet::Value::fromText(QStringLiteral("PS_NotNamed")));
    EXPECT_EQ(f->builder.logistics()->Count(), 21);
}

TEST(Logistics, ChangeNameMovesTheRangeName)
{
    auto f = sampleFixture();
    auto logistics = f->builder.logistics();
    auto renamed = logistics->ChangeName(QStringLiteral("PS_SalesTaxRate"), QStringLiteral("PS_Growth"));
    ASSERT_TRUE(renamed);
    EXPECT_FALSE(f->book().hasName(QStringLiteral("PS_SalesTaxRate")));
    // The value cell stays where it was; just the name pointing at it changes.
    EXPECT_EQ(f->book().nameRefersTo(QStringLiteral("PS_Growth")), QStringLiteral("Logistics!$B$26"));
    EXPECT_TRUE(logistics->Item(QStringLiteral("PS_Growth")));
    // An unknown old name gives an empty result.
    EXPECT_FALSE(logistics->ChangeName(QStringLiteral("PS_Missing"), QStringLiteral("PS_Other")));
}

TEST(Logistics, RemoveAllDataRemovesRowsAndNames)
{
    // A plain fixture starts with no settings, so three additions must give a count of exactly 3.
    Fixture f;
    auto logistics = f.builder.logistics();
    for (const char* name : {"PS_A", "PS_B", "PS_C"})
        ASSERT_TRUE(logistics->Add(QString::fromLatin1(name), QStringLiteral("x")));
    EXPECT_EQ(logistics->Count(), 3);
    logistics->RemoveAllData();
    EXPECT_EQ(logistics->Count(), 0);
    // Checked apart from Count(), because a range name could outlast the row it pointed at.
    for (const char* name : {"PS_A", "PS_B", "PS_C"})
        EXPECT_FALSE(f.book().hasName(QString::fromLatin1(name)));
}

TEST(Logistics, RemoveMovesTheRowsBelowUp)
{
    auto f = sampleFixture();
    const int note = noteRow(*f);
    f->builder.logistics()->Remove(QStringLiteral("PS_ShowPercentRows"));
    EXPECT_EQ(noteRow(*f), note - 1);
    EXPECT_FALSE(f->book().hasName(QStringLiteral("PS_ShowPercentRows")));
    // This setting lies below the removed row, so its range name must follow its cell up by one;
    // otherwise it would point at a neighbour's value.
    EXPECT_EQ(f->book().nameRefersTo(QStringLiteral("PS_SalesBreakdown1")), QStringLiteral("Logistics!$B$9"));
}

TEST(LogisticItem, SerializeWritesFourLines)
{
    LogisticItem item;
    item.Name = QStringLiteral("Rate");
    item.Value = QStringLiteral("abc");
    item.DataType = 8;
    // The name goes into the id attribute, while value and type are wrapped in CDATA. Lines are
    // joined by \r\n, with none after the last.
    EXPECT_EQ(item.Serialize(0, 1),
              QStringLiteral("\t<logisticItem id=\"Rate\">\r\n\t\t<value><![CDATA[abc]]></value>\r\n"
                             "\t\t<type><![CDATA[8]]></type>\r\n\t</logisticItem>"));
    LogisticItem back;
    back.Deserialize(item.Serialize());
    EXPECT_EQ(back.Name, item.Name);
    EXPECT_EQ(back.Value, item.Value);
}

} // namespace
