// The sheet picker: listing a spreadsheet file's sheets and turning the ticked ones into tables of the plan.

#include "PortTestSupport.h"

#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/dialogs/SelectionBox.h"
#include "Wxn8_Port/dialogs/frmSelectionBox.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QListWidget>

#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

namespace {

using namespace porttest;
using namespace Wxn8_Port;

/**
 * The workbook master's spreadsheet-file commands, which the master does not run yet: a file of sheets, the new
 * table made for an imported sheet as the master's owner makes it, and the calls recorded.
 */
class SheetsBookview : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QVariant Execute(const QString& action, const QVariantList& args)
    {
        calls.append(args.isEmpty() ? action : action + u' ' + args.first().toString());
        if (action == QStringLiteral("open_excel_workbook"))
            return opens;
        if (action == QStringLiteral("get_excel_sheetnames"))
            return sheets;
        if (action == QStringLiteral("get_excel_error"))
            return error;
        if (action == QStringLiteral("import_excel_sheet")) {
            auto table = plan->Data()->Tables()->Add();
            table->setTitle(args.first().toString());
            std::shared_ptr<QObject> item = table;
            plan->Data()->Save(item);
            return table->ID();
        }
        return QVariant();
    }
    bool opens = true;
    QStringList sheets{QStringLiteral("Start-up"), QStringLiteral("Prices"), QStringLiteral("Notes")};
    QString error;
    Wxn8_Port::PlanRef plan;
    QStringList calls;
};

struct Picker
{
    Picker()
    {
        bookview.plan = target.plan;
        QObject::connect(target.plan.get(),
                         &WXN8_PlanData::PlanData::forceEvent,
                         [this](const QString& action, std::shared_ptr<QObject>&) { events.append(action); });
        QObject::connect(target.plan->Outline().get(), &WXN8_PlanData::PlanOutline::afterRefresh, [this] {
            events.append(QStringLiteral("refresh"));
        });
        box = std::make_unique<SelectionBox>();
        box->setsFileName(QStringLiteral("/home/ann/bakery.xlsx"));
        box->setoBookview(&bookview);
        box->setPlanData(target.plan);
        box->setLocaleID(QStringLiteral("en-us"));
    }
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < box->list()->count(); ++i)
            names.append(box->list()->item(i)->text());
        return names;
    }
    PlanCopy target{QStringLiteral("target-plan.xml")};
    SheetsBookview bookview;
    std::unique_ptr<SelectionBox> box;
    QStringList events;
    ScriptedUser user;
};

TEST(SelectionBox, TickedSheetsBecomeTablesInListOrder)
{
    Picker p;
    p.box->Init();
    ASSERT_TRUE(p.box->Success());
    EXPECT_EQ(p.listed(), p.bookview.sheets);
    p.box->list()->item(0)->setCheckState(Qt::Checked);
    p.box->list()->item(2)->setCheckState(Qt::Checked);
    p.box->Import();
    EXPECT_TRUE(p.box->Success());
    EXPECT_EQ(p.bookview.calls,
              (QStringList{QStringLiteral("open_excel_workbook /home/ann/bakery.xlsx"),
                           QStringLiteral("get_excel_sheetnames"),
                           QStringLiteral("import_excel_sheet Start-up"),
                           QStringLiteral("import_excel_sheet Notes")}));
    EXPECT_EQ(p.events,
              (QStringList{QStringLiteral("refresh"),
                           QStringLiteral("TableItemChanged"),
                           QStringLiteral("refresh"),
                           QStringLiteral("TableItemChanged")}));
    QStringList titles;
    const auto tables = p.target.plan->Data()->Tables();
    for (qint32 i = 1; i <= tables->Count(); ++i)
        titles.append(tables->ItemByIndex(i)->Title());
    // A sheet named like a table of the plan takes a unique title; the other keeps its name.
    EXPECT_TRUE(titles.contains(QStringLiteral("Notes")));
    EXPECT_EQ(titles.count(QStringLiteral("Start-up")), 1);
    EXPECT_EQ(titles.size(), 3);
    p.box.reset();
    EXPECT_EQ(p.bookview.calls.last(), QStringLiteral("close_excel_workbook"));
    EXPECT_TRUE(p.user.messages.isEmpty());
}

TEST(SelectionBox, NothingTickedImportsNothing)
{
    Picker p;
    p.box->Init();
    p.box->Import();
    EXPECT_TRUE(p.box->Success());
    EXPECT_TRUE(p.events.isEmpty());
}

struct OpenFailure
{
    const char* name;
    QString reply;
    QString message; // "%error%" and "%prefix%" stand for the two resource texts
};

const OpenFailure kOpenFailures[] = {
    {"TheMastersReason",
     QStringLiteral("<excelError><number>1</number><description><![CDATA[There are no worksheets in the "
                    "workbook]]></description></excelError>"),
     QStringLiteral("%error%There are no worksheets in the workbook")},
    {"AReplyThatIsNoXml", QStringLiteral("broken"), QStringLiteral("%prefix%broken")},
};

class SelectionBoxOpening : public testing::TestWithParam<OpenFailure>
{
};

TEST_P(SelectionBoxOpening, FailsWithAMessageAndAnEmptyList)
{
    Picker p;
    p.bookview.opens = false;
    p.bookview.error = GetParam().reply;
    p.box->Init();
    EXPECT_FALSE(p.box->Success());
    EXPECT_EQ(p.box->list()->count(), 0);
    QString expected = GetParam().message;
    expected.replace(QStringLiteral("%error%"), portText(QStringLiteral("selectionbox"), QStringLiteral("error")));
    expected.replace(QStringLiteral("%prefix%"),
                     portText(QStringLiteral("selectionbox"), QStringLiteral("error-prefix")));
    EXPECT_EQ(p.user.messages, QStringList{expected});
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionBoxOpening, testing::ValuesIn(kOpenFailures), testsupport::CaseName{});

TEST(SelectionBox, TheRealWorkbookMasterListsAFilesSheetsAndSaysWhyAFileDoesNotOpen)
{
    PlanCopy target(QStringLiteral("target-plan.xml"));
    WXN8_Workbook::BookviewMaster master;
    ScriptedUser user;
    {
        SelectionBox box;
        box.setsFileName(QStringLiteral(WXN8_SOURCE_DIR "/platform/sheet/io/tests/fixtures/libreoffice-made.xlsx"));
        box.setoBookview(&master);
        box.setPlanData(target.plan);
        box.Init();
        EXPECT_TRUE(box.Success());
        ASSERT_EQ(box.list()->count(), 2);
        EXPECT_EQ(box.list()->item(1)->text(), QStringLiteral("Model Data"));
    }
    EXPECT_TRUE(user.messages.isEmpty());
    {
        SelectionBox box;
        box.setsFileName(QStringLiteral("/home/ann/bakery.xlsx"));
        box.setoBookview(&master);
        box.setPlanData(target.plan);
        box.Init();
        EXPECT_FALSE(box.Success());
        EXPECT_EQ(box.list()->count(), 0);
    }
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_TRUE(user.messages.first().startsWith(portText(QStringLiteral("selectionbox"), QStringLiteral("error")) +
                                                 QStringLiteral("The workbook could not be opened: ")))
        << user.messages.first().toStdString();
}

TEST(SelectionBox, TheSheetWindowListsTheSheets)
{
    SheetsBookview bookview;
    QStringList listed;
    PortLibrary::setModalRunner([&](QDialog& dialog) {
        auto& window = static_cast<frmSelectionBox&>(dialog);
        dialog.show();
        QTest::qWait(10);
        for (int i = 0; i < window.selectionBox()->list()->count(); ++i)
            listed.append(window.selectionBox()->list()->item(i)->text());
        QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
        EXPECT_TRUE(dialog.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/port-sheet-picker.png")));
        dialog.close();
    });
    ImportXLS::OpenFile(QStringLiteral("/home/ann/bakery.xlsx"), &bookview);
    PortLibrary::setModalRunner({});
    EXPECT_EQ(listed, bookview.sheets);
    EXPECT_EQ(bookview.calls.last(), QStringLiteral("close_excel_workbook"));
}

} // namespace

#include "SelectionBoxTest.moc"
