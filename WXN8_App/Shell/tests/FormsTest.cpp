/*
 * Drives the shell's small dialogs as real widgets: values go in through setters, Init or
 * simulated clicks and keys, and are read back from accessors or from child widgets found by
 * object name. Each test builds a ShellMachine first, so it is destroyed after the forms that
 * follow it. What the about box shows is prepared as registry values and a registered edition
 * before Init reads them. The system information tests swap in a message recorder and take it out
 * again before checking what it caught.
 */
#include "ShellMachine.h"

#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_App/Shell/frmAbout.h"
#include "WXN8_App/Shell/frmFMK.h"
#include "WXN8_App/Shell/frmSplash.h"

#include "WXN8_Template/Template.h"

#include <gtest/gtest.h>

#include <QtCore/QSysInfo>

#include <QtCore/QTimer>
#include <QtGui/QPixmap>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

// Saving does not create directories, hence the mkpath. A failed save is only an EXPECT, so the
// calling test carries on.
void screenshot(QWidget& window, const QString& name)
{
    QDir().mkpath(testsupport::built(u"screenshots"_s));
    EXPECT_TRUE(window.grab().save(testsupport::built(u"screenshots/"_s + name + u".png"_s)));
}

TEST(frmFMK, OkKeepsTheBoxesAndTheCloseBoxLeavesOkUnset)
{
    ShellMachine machine;
    WXN8_App::frmFMK dialog;
    dialog.setEnableAutoUpdate(true);
    dialog.setEnableFMK(false);
    EXPECT_EQ(dialog.findChild<QLabel*>(u"Label1"_s)->text(), "Automatic Updates");
    dialog.show();
    screenshot(dialog, u"frmFMK"_s);

    // The box starts cleared by the setter, so a true EnableFMK() afterwards can only come from
    // this click.
    dialog.findChild<QCheckBox*>(u"chkFMK"_s)->click();
    dialog.findChild<QPushButton*>(u"cmdOK"_s)->click();
    EXPECT_TRUE(dialog.OK());
    EXPECT_TRUE(dialog.EnableAutoUpdate());
    EXPECT_TRUE(dialog.EnableFMK());

    // A second dialog is needed because the first already has OK set.
    WXN8_App::frmFMK closed;
    closed.show();
    closed.close();
    EXPECT_FALSE(closed.OK());
}

// Escape normally cancels a dialog; here it has to count as OK, unlike the close box.
TEST(frmFMK, EscapePressesOk)
{
    ShellMachine machine;
    WXN8_App::frmFMK dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.OK());
}

TEST(frmSplash, TakesTheSizeOfItsPicture)
{
    ShellMachine machine;
    WXN8_App::frmSplash splash;
    const QPixmap picture(machine.sampleEdition() + u"/splash.png"_s);
    // A null pixmap has an empty size, which would make the size comparison below meaningless.
    ASSERT_FALSE(picture.isNull());
    splash.SetPicture(picture);
    EXPECT_EQ(splash.size(), picture.size());
    splash.show();
    screenshot(splash, u"frmSplash"_s);
}

TEST(frmAbout, ShowsVersionsLicenceAndProductName)
{
    ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    common::RegAPI::SetValue(
        Hive::Machine, common::AppGlobal::SettingsKey(u"SBP"_s), u"Version"_s, u"2.00"_s, common::RegAPI::String);
    // Two different version numbers, so a label that reads the wrong source fails.
    machine.setMachine(u"Version"_s, u"8.0.1"_s);
    WXN8_App::Application application;
    application.Init(u"SBP"_s);

    WXN8_App::frmAbout about;
    about.Init(&application);
    EXPECT_EQ(about.windowTitle(), "About WXN8 Plan Writer");
    EXPECT_EQ(about.findChild<QLabel*>(u"lblAppdataVersion"_s)->text(), "Content version 2.00");
    EXPECT_EQ(about.findChild<QLabel*>(u"lblCoreVersion"_s)->text(), "Program version 8.0.1");
    EXPECT_TRUE(about.findChild<QTextBrowser*>(u"txtAgreement"_s)->toPlainText().contains(u"licence agreement"_s));
    EXPECT_FALSE(about.findChild<QLabel*>(u"Picture1"_s)->pixmap().isNull());
    about.show();
    screenshot(about, u"frmAbout"_s);
}

// No Version value is written here: the content label ends after its trailing space, while the
// program label falls back to the built-in WXN8_VERSION.
TEST(frmAbout, AMissingContentVersionIsReplacedByNothingAndTheProgramKnowsItsOwn)
{
    ShellMachine machine;
    machine.registerEdition(u"FRE"_s, machine.firstRunEdition());
    WXN8_App::Application application;
    application.Init(u"FRE"_s);
    WXN8_App::frmAbout about;
    about.Init(&application);
    EXPECT_EQ(about.findChild<QLabel*>(u"lblAppdataVersion"_s)->text(), "Content version ");
    EXPECT_EQ(about.findChild<QLabel*>(u"lblCoreVersion"_s)->text(),
              u"Program version "_s + QStringLiteral(WXN8_VERSION));
}

class RecordedMessages : public WXN8_App::ShellPrompts
{
public:
    void Message(const QString& id, const QString& text, Icon icon) override
    {
        // One string per message, such as "nosysinfo|No system information tool is available on
        // this computer.|3", so that id, text and icon are compared together.
        shown << id + u'|' + text + u'|' + QString::number(int(icon));
    }
    bool Question(const QString&, const QString&) override { return false; }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }
    QStringList shown;
};

TEST(frmAbout, WithoutASystemInformationToolItShowsItsOwn)
{
    ShellMachine machine;
    RecordedMessages messages;
    WXN8_App::ShellPrompts::install(&messages);
    WXN8_App::frmAbout about;
    about.SysInfo();
    // Taken out before the ASSERT, which would leave the function early while the recorder, a
    // local, was still installed.
    WXN8_App::ShellPrompts::install(nullptr);
    ASSERT_EQ(messages.shown.size(), 1);
    const QString shown = messages.shown.first();
    EXPECT_TRUE(shown.startsWith(u"sysinfo|Program version "_s + QStringLiteral(WXN8_VERSION))) << shown.toStdString();
    // Chromium is matched by its label alone; the Qt version is the one loaded at run time.
    const QStringList parts = {QString(u"Qt "_s + QString::fromLatin1(qVersion())),
                               u"Chromium "_s,
                               QSysInfo::prettyProductName(),
                               QSysInfo::currentCpuArchitecture()};
    for (const QString& part : parts)
        EXPECT_TRUE(shown.contains(part)) << part.toStdString() << " in " << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u"|1"_s)) << "an information box";
}

TEST(frmAbout, ARegisteredSystemInformationToolThatDoesNotStartIsReported)
{
    ShellMachine machine;
    // The registered path points into the work folder at a file that is not created, so starting
    // it fails and one message with icon 3 is expected.
    common::RegAPI::SetValue(Hive::Machine,
                             u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"_s,
                             u"PATH"_s,
                             QString(machine.path("work") + u"/no-such-tool"_s),
                             common::RegAPI::String);
    RecordedMessages messages;
    WXN8_App::ShellPrompts::install(&messages);
    WXN8_App::frmAbout about;
    about.SysInfo();
    WXN8_App::ShellPrompts::install(nullptr);
    EXPECT_EQ(messages.shown,
              QStringList({u"nosysinfo|No system information tool is available on this computer.|3"_s}));
}

} // namespace
