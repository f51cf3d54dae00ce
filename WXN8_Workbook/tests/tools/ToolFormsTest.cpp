// The forecaster's and the cash pilot's dialogs: their buttons, keys, texts and how they look.
#include "WXN8_Workbook/tools/Forecaster.h"
#include "WXN8_Workbook/tools/frmForecaster.h"

#include "platform/com/VariantArray.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using WXN8_Workbook::frmForecaster;

namespace {

/** Where screenshots go: the build folder, never the repository. */
QString screenshot(const QString& name)
{
    const QString folder = QDir::current().filePath(u"screenshots"_s);
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

TEST(frmForecaster, ReportsOkAndCancelThenClosesAndEscapeIsCancel)
{
    struct Case
    {
        std::function<void(frmForecaster&)> press;
        QString tag;
        int result;
    };
    const Case cases[] = {
        {[](frmForecaster& d) { d.cmdButton(0)->click(); }, u"ok"_s, QDialog::Accepted},
        {[](frmForecaster& d) { d.cmdButton(1)->click(); }, u"cancel"_s, QDialog::Rejected},
        {[](frmForecaster& d) { QTest::keyClick(&d, Qt::Key_Escape); }, u"cancel"_s, QDialog::Rejected},
        {[](frmForecaster& d) { d.cmdButton(2)->click(); }, u"help_forecaster"_s, -1},
    };
    for (const Case& c : cases) {
        frmForecaster dialog;
        dialog.show();
        QStringList tags;
        QObject::connect(&dialog, &frmForecaster::ButtonClicked, [&](const QString& tag, bool& cancel) {
            tags << tag;
            cancel = true;
        });
        c.press(dialog);
        EXPECT_EQ(tags, QStringList{c.tag});
        EXPECT_EQ(dialog.isVisible(), c.result < 0) << c.tag.toStdString() << ": closes whatever Cancel says";
        if (c.result >= 0) {
            EXPECT_EQ(dialog.result(), c.result);
        }
    }
}

TEST(frmForecaster, TakesItsTextsFromTheLibrarysResourcesAndLooksRight)
{
    frmForecaster dialog;
    EXPECT_EQ(dialog.LocaleID(), u"en-us"_s);
    EXPECT_EQ(dialog.windowTitle(), u"Forecaster"_s);
    EXPECT_FALSE(dialog.cmdButton(2)->isVisibleTo(&dialog)) << "Help is not offered";
    EXPECT_TRUE(dialog.Forecaster1()->findChild<QPushButton*>(u"Command1"_s)->toolTip().contains(u"Grow"_s))
        << "the forecaster's own section of the library's resources";

    platform::xml::XmlDocument resources;
    ASSERT_TRUE(resources.loadXML(u"<form type=\"frmForecaster\"><Caption>Prognose</Caption>"
                                  u"<control id=\"cmdButton\"><item id=\"1\"><caption>&amp;Abbrechen</caption></item>"
                                  u"</control></form>"_s));
    dialog.DeserializeResources(resources.documentElement());
    EXPECT_EQ(dialog.windowTitle(), u"Prognose"_s);
    EXPECT_EQ(dialog.cmdButton(1)->text(), u"&Abbrechen"_s);
    EXPECT_EQ(dialog.cmdButton(0)->text(), u"&OK"_s);

    // A bakery's loaves over a year, with the growth box and total filled in.
    frmForecaster shown;
    com::VariantArray months({{1, 12}});
    const double loaves[] = {900, 940, 980, 1020, 1060, 1100, 1140, 1180, 1220, 1260, 1300, 1340};
    for (int i = 1; i <= 12; ++i)
        months.at(i) = loaves[i - 1];
    shown.Forecaster1()->setStartMonth(3);
    shown.Forecaster1()->setInitArray(QVariant::fromValue(months));
    shown.Forecaster1()->setGrowthPercent(4);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    const QRect forecaster = shown.Forecaster1()->geometry();
    EXPECT_LE(forecaster.bottom(), shown.cmdButton(0)->y()) << "the buttons lie under the month strip";
    EXPECT_LE(shown.cmdButton(0)->geometry().bottom(), shown.height());
    EXPECT_TRUE(shown.grab().save(screenshot(u"forecaster-dialog.png"_s)));
}

} // namespace
