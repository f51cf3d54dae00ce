// A received plan component of many topics imported in the running program: it shows in the progress area, and
// the progress's Cancel stops it with the plan as it was.
#include "ProgramInProcess.h"

#include "WXN8_App/Actions/IProgress.h"
#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_Document/Document.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "Wxn8_Port/engine/Import.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const bool kComponentImportEnginePrepared = (platform::html::prepareWebEngine(), true);

/** Keeps the text of each message as well as its id. */
class MessagePrompts : public programtest::QuietPrompts
{
public:
    void Message(const QString& id, const QString& text, Icon) override
    {
        asked << id;
        texts << text;
    }
    QStringList texts;
};

/** A component of `topics` new topics, each with a short paragraph. */
platform::xml::XmlDocument componentOf(int topics)
{
    QString text = u"<importitems EditionID=\"SBP8\" Version=\"8\">"_s;
    for (int i = 0; i < topics; ++i) {
        const QString id = u"7%1"_s.arg(i, 31, 10, QLatin1Char('0'));
        text += u"<importitem sourceid=\"%1\" addasnew=\"-1\" allowmap=\"0\" allowadd=\"-1\" import=\"-1\" "
                u"nodetype=\"12\"><planitem id=\"%1\"><title><![CDATA[Received topic %2]]></title><text><![CDATA["
                u"<P>Paragraph of topic %2.</P>]]></text></planitem></importitem>"_s.arg(id)
                    .arg(i);
    }
    platform::xml::XmlDocument document;
    document.loadXML(text + u"<editions><edition id=\"SBP\"/></editions></importitems>"_s);
    return document;
}

/** The Cancel button the progress area shows beside its bar. */
QPushButton* cancelButton()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == u"ProgressCancel"_s && window->isVisible())
            return window->findChild<QPushButton*>(u"cmdCancel"_s);
    }
    return nullptr;
}

} // namespace

TEST(ComponentImportInTheProgram, CancelInTheProgressAreaStopsTheReadAndLeavesThePlanAsItWas)
{
    ASSERT_TRUE(kComponentImportEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = machine.copySamplePlan(u"bakery.sbp"_s);
    // The main window with its menu bar, which holds the progress area.
    WXN8_App::DesktopPanes::installMenuBar(WXN8_App::MenuBar::newMenuBar);
    struct NoMenuBarAfter
    {
        ~NoMenuBarAfter() { WXN8_App::DesktopPanes::installMenuBar(nullptr); }
    } noMenuBarAfter;
    programtest::ProgramInProcess program(machine);
    MessagePrompts prompts;
    WXN8_App::ShellPrompts::install(&prompts);
    ASSERT_TRUE(program.open(plan));
    program.window()->resize(1100, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()));
    const auto data = program.app->Document()->Plandata()->Data();
    // Every import first writes the tables into the plan, each under a new save id; the rest stays as it was.
    const auto written = [&data]() -> QString {
        static const QRegularExpression saveId(u"<lastsavedid>[0-9A-F]*</lastsavedid>"_s);
        return data->Serialize().remove(saveId);
    };
    const QString before = written();
    WXN8_App::Actions::IProgress* bar = program.window()->ProgressBar();
    ASSERT_NE(bar, nullptr);

    // The user presses Cancel once the read has shown some progress.
    const platform::xml::XmlDocument component = componentOf(1500);
    QList<qint32> shown;
    const auto pressCancel = QObject::connect(program.app->PortEngine().get(),
                                              &Wxn8_Port::Import::progressBar,
                                              program.window(),
                                              [&](qint32& first, qint32&, QString&) {
                                                  if (first < 0)
                                                      return;
                                                  shown << first;
                                                  if (first >= 20 && bar->InProgress() && !bar->Canceled())
                                                      QTest::mouseClick(cancelButton(), Qt::LeftButton);
                                              });
    program.app->DoImport(component.documentElement());
    QObject::disconnect(pressCancel);

    ASSERT_FALSE(shown.isEmpty()) << "the read shows in the progress area";
    EXPECT_EQ(shown.last(), 20) << "stopped at the point after the press";
    EXPECT_FALSE(bar->InProgress());
    EXPECT_EQ(written(), before) << "nothing of the component is in the plan";
    EXPECT_FALSE(program.app->Document()->IsDirty());
    ASSERT_EQ(prompts.asked, QStringList{u"Import.Error"_s});
    EXPECT_TRUE(prompts.texts.first().contains(u"canceled"_s)) << prompts.texts.first().toStdString();

    // The program goes on: the next import reads the whole component.
    program.app->DoImport(componentOf(3).documentElement());
    EXPECT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(data->Serialize().contains(u"Received topic 2"_s));
    WXN8_App::ShellPrompts::install(&program.prompts);
}
