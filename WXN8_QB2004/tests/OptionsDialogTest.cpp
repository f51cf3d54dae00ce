/*
 * Drives the options dialog through its two modes, one test for each, and checks which controls
 * are visible or enabled once the form is shown. The export test also clicks button 2 and expects
 * the form to be hidden afterwards. Both save a picture of the form to the build folder, without
 * checking its content. The widgets need a QApplication to exist before the tests run.
 */
#include "WXN8_QB2004/QBDataExchange.h"
#include "WXN8_QB2004/frmOptions.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

using namespace WXN8_QB2004;

namespace {

TEST(OptionsDialog, ImportModeShowsOnlyTheButtons)
{
    QBDataExchange exchange;
    frmOptions form;
    form.setQBDataExchangeObject(&exchange);
    form.setMode(frmOptions::OptionsQBtoWXN);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Import From Quickbooks");
    // isVisible() is false for any child of a hidden form, so this check says something about the
    // mode because show() ran before it.
    EXPECT_FALSE(form.OptionsWXNtoQB1()->isVisible());
    EXPECT_FALSE(form.cmdButton(0)->isEnabled());
    EXPECT_TRUE(form.cmdButton(2)->isVisible());
    EXPECT_FALSE(form.cmdButton(3)->isVisible());
    form.grab().save(QStringLiteral(WXN8_BINARY_DIR "/qb2004-options-import.png"));
}

TEST(OptionsDialog, ExportModeShowsFourClearChoicesAndCancelCloses)
{
    frmOptions form;
    form.setMode(frmOptions::OptionsWXNtoQB_);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Export Into Quickbooks");
    ASSERT_TRUE(form.OptionsWXNtoQB1()->isVisible());
    for (int i = 0; i < 4; ++i) {
        // ASSERT ends the test on a null check box, which the next line would dereference.
        ASSERT_TRUE(form.OptionsWXNtoQB1()->chkImport(i));
        EXPECT_FALSE(form.OptionsWXNtoQB1()->chkImport(i)->isChecked());
    }
    EXPECT_EQ(form.OptionsWXNtoQB1()->chkImport(1)->text(), "Include Expense Sub-Accounts");
    form.grab().save(QStringLiteral(WXN8_BINARY_DIR "/qb2004-options-export.png"));
    QTest::mouseClick(form.cmdButton(2), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
