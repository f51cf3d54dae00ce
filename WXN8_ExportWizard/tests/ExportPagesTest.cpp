/*
 * Tests three wizard pages one at a time, with no wizard around them. Each test builds a page,
 * sets its fields, then reads the outcome through the page's getters or through child widgets
 * found by object name, so those object names are part of what is tested. The file and folder
 * dialogs are replaced through the shared hooks of ExportTexts, and a test that sets hooks has to
 * reset them before it ends.
 */
#include "WXN8_ExportWizard/ExportTexts.h"
#include "WXN8_ExportWizard/pages/Choices.h"
#include "WXN8_ExportWizard/pages/Finish.h"
#include "WXN8_ExportWizard/pages/SaveAs.h"

#include "testsupport/CaseNames.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace WXN8_ExportWizard;

namespace {

// Reads the list widget itself, so a hidden format is missing here and the rows after it move up.
QStringList rows(Choices& page)
{
    QStringList out;
    auto* list = page.findChild<QListWidget*>(QStringLiteral("lstFormats"));
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

struct PathCase
{
    const char* name;
    const char* defaultExt;
    const char* given;
    const char* shown;
};

// The end of the path is compared with regard to letter case: "Plan.PDF" does not end in ".pdf"
// and becomes "Plan.PDF.pdf". An empty default extension adds nothing.
const PathCase kPathCases[] = {
    {"extension appended", ".pdf", "/home/me/Plan", "/home/me/Plan.pdf"},
    {"extension kept", ".pdf", "/home/me/Plan.pdf", "/home/me/Plan.pdf"},
    {"other letter case gets it again", ".pdf", "/home/me/Plan.PDF", "/home/me/Plan.PDF.pdf"},
    {"no default extension", "", "/home/me/Charts", "/home/me/Charts"},
};

class SaveAsPath : public testing::TestWithParam<PathCase>
{
};

} // namespace

TEST(Choices, ListsEveryFormatWithItsDescriptionAndHidesTwo)
{
    Choices page;
    page.ProductName = QStringLiteral("Plan Writer");
    page.DocumentName = QStringLiteral("business plan");
    page.Init();
    const QStringList all = rows(page);
    ASSERT_EQ(all.size(), 8);
    // The product name was set before Init and is part of this row's text.
    EXPECT_EQ(all.last(), QStringLiteral("Plan Writer plan component"));
    // No row was chosen by the test, so this is the page's starting choice.
    EXPECT_EQ(page.GetExportType(), Export_Word);

    page.HideOption(Export_Excel);
    page.HideOption(Export_Charts);
    // Old rows 1 and 6 are gone. Row 5 is now old row 7, the plan component, and row 1 is old row
    // 2, PDF, so the type has to follow the format and not the row number.
    EXPECT_EQ(rows(page), QStringList({all.at(0), all.at(2), all.at(3), all.at(4), all.at(5), all.at(7)}));
    auto* list = page.findChild<QListWidget*>(QStringLiteral("lstFormats"));
    list->setCurrentRow(5);
    EXPECT_EQ(page.GetExportType(), Export_Plancomponent);
    EXPECT_TRUE(
        page.findChild<QLabel*>(QStringLiteral("lblDescription"))->text().contains(QStringLiteral("business plan")));
    list->setCurrentRow(1);
    EXPECT_EQ(page.GetExportType(), Export_PDF);
    EXPECT_TRUE(page.findChild<QLabel*>(QStringLiteral("lblDescription"))->text().contains(QStringLiteral("PDF")));
}

TEST(Choices, DoubleClickMovesOn)
{
    Choices page;
    page.Init();
    int moves = 0;
    QObject::connect(&page, &Choices::OnNext, [&] { ++moves; });
    page.show();
    // The row's rectangle is used for the clicks, so the list must be laid out on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* list = page.findChild<QListWidget*>(QStringLiteral("lstFormats"));
    const QRect row = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    // The plain click and the double click together may move on only once.
    EXPECT_EQ(moves, 1);
}

TEST_P(SaveAsPath, GetsTheDefaultExtensionWhenItDoesNotEndInIt)
{
    SaveAs page;
    page.DefaultExt = QString::fromLatin1(GetParam().defaultExt);
    page.setPath(QString::fromLatin1(GetParam().given));
    EXPECT_EQ(page.Path(), QString::fromLatin1(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Table, SaveAsPath, testing::ValuesIn(kPathCases), testsupport::CaseName{});

TEST(SaveAs, BrowseFillsTheBoxAndACancelledFolderPickerEmptiesIt)
{
    ExportTexts::hooks().saveFile = [](QWidget*, const QString& filter, const QString& ext, const QString& start) {
        EXPECT_EQ(filter, QStringLiteral("PDF documents (*.pdf)|*.pdf"));
        EXPECT_EQ(ext, QStringLiteral(".pdf"));
        // The picker starts from the completed path: "/tmp/Plan" was given, and setPath added the
        // extension.
        EXPECT_EQ(start, QStringLiteral("/tmp/Plan.pdf"));
        return QString();
    };
    ExportTexts::hooks().browseFolder = [](QWidget*, const QString&) { return QString(); };
    SaveAs page;
    page.Filter = QStringLiteral("PDF documents (*.pdf)|*.pdf");
    page.DefaultExt = QStringLiteral(".pdf");
    page.setPath(QStringLiteral("/tmp/Plan"));
    auto* browse = page.findChild<QPushButton*>(QStringLiteral("cmdBrowse"));
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(page.Path(), QStringLiteral("/tmp/Plan.pdf")) << "a cancelled save dialog leaves the box alone";

    // The same page is switched to folder mode; Init runs again so that the header text follows.
    page.SaveFolder = true;
    page.Init();
    EXPECT_TRUE(page.findChild<QLabel*>(QStringLiteral("lblHeader"))->text().contains(QStringLiteral("folder")));
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(page.Path(), QString());
    // The hooks outlive this test, and later tests in the same run would otherwise still get these
    // answers.
    ExportTexts::resetHooks();
}

TEST(Finish, OffersToOpenTheFileOrFolderButNotAPlanComponent)
{
    Finish file;
    file.Init(Export_PDF);
    auto* open = file.findChild<QCheckBox*>(QStringLiteral("chkOpen"));
    EXPECT_TRUE(open->text().contains(QStringLiteral("file")));
    // Nobody touched the box, so opening the export is the default for a file.
    EXPECT_TRUE(file.OpenExport());
    Finish folder;
    folder.Init(Export_Charts);
    EXPECT_TRUE(folder.findChild<QCheckBox*>(QStringLiteral("chkOpen"))->text().contains(QStringLiteral("folder")));
    Finish component;
    component.Init(Export_Plancomponent);
    EXPECT_FALSE(component.OpenExport());
    // The page is not shown here, so isVisible would be false whatever Init did; isHidden asks for
    // the box's own state.
    EXPECT_TRUE(component.findChild<QCheckBox*>(QStringLiteral("chkOpen"))->isHidden());
}
