#pragma once

// The program on the sample edition with a copy of the sample plan open, as the import tests drive it.

#include "ProgressDesktop.h"
#include "SavedWorkbook.h"
#include "ShellMachine.h"

#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "Wxn8_Port/document/PlanItems.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace shelltest {

/** The program's messages as "id text"; its questions are answered No. */
class RecordedPrompts : public WXN8_App::ShellPrompts
{
public:
    void Message(const QString& id, const QString& text, Icon) override { shown << id + u' ' + text; }
    bool Question(const QString&, const QString&) override { return false; }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }
    QStringList shown;
};

/** Every cell of a sheet of the book, as "row,column: entry", those of hidden rows and columns too. */
inline QStringList sheetEntries(const platform::sheet::Book& book, const QString& sheetName)
{
    const int sheet = book.sheetIndex(sheetName);
    if (sheet == 0)
        return {QStringLiteral("(no sheet ") + sheetName + u')'};
    QStringList entries;
    for (int row = 1; row <= book.lastUsedRow(sheet); ++row) {
        for (int col = 1; col <= book.lastUsedColumn(sheet); ++col) {
            const QString entry = book.entry(sheet, row, col);
            if (!entry.isEmpty())
                entries << QString::number(row) + u',' + QString::number(col) + QStringLiteral(": ") + entry;
        }
    }
    return entries;
}

/** A plan's text without the save ids, which each writing of a table renews. */
inline QString withoutSaveIds(QString text)
{
    static const QRegularExpression id(QStringLiteral("<lastsavedid>[^<]*</lastsavedid>"));
    return text.replace(id, QString());
}

class SamplePlanInProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        machine.registerEdition(QStringLiteral("SBP"), edition());
        WXN8_App::ShellPrompts::install(&messages);
        WXN8_Document::DocumentHooks::current().message = [](const WXN8_Document::MessageRequest&) {
            return WXN8_Document::MessageAnswer::Ok;
        };
        WXN8_App::DesktopPanes::installDesktop([this] { return std::make_shared<ProgressDesktop>(progress); });
        app = std::make_unique<WXN8_App::Application>();
        app->Init(QStringLiteral("SBP"));
        app->ShowDesktop();
        const QString file = planFile();
        ASSERT_FALSE(file.isEmpty());
        if (withBakeryFigures()) {
            ASSERT_TRUE(machine.copyBakeryWorkbookBeside(file));
        }
        ASSERT_TRUE(
            app->OpenPlan(file, true, false, std::shared_ptr<WXN8_Template::Template>(), WXN8_App::Open_Normal));
    }
    void TearDown() override
    {
        app.reset();
        WXN8_App::DesktopPanes::installDesktop(nullptr);
        WXN8_Document::DocumentHooks::reset();
        WXN8_App::ShellPrompts::install(nullptr);
    }
    /** The edition folder the program runs. */
    virtual QString edition() { return machine.sampleEdition(); }
    /** The plan the program opens: a copy of the edition's own. */
    virtual QString planFile() { return machine.copySamplePlan(QStringLiteral("plan.sbp")); }
    /** Whether the plan opens on the bakery sample's figures instead of a new plan's empty ones. */
    virtual bool withBakeryFigures() { return false; }
    /**
     * A copy of the edition's plan, named `fileName`, with the values of some of its settings changed ("StartingYear"
     * to "2026"); empty when the plan holds no such setting.
     */
    QString samplePlanWith(const QString& fileName, const QList<std::pair<QString, QString>>& settings)
    {
        return withSettings(machine.copySamplePlan(fileName), settings);
    }
    /** The plan file `plan` with the values of some of its settings changed; empty when it holds no such setting. */
    static QString withSettings(const QString& plan, const QList<std::pair<QString, QString>>& settings)
    {
        QFile file(plan);
        if (plan.isEmpty() || !file.open(QIODevice::ReadOnly))
            return QString();
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        for (const auto& [name, value] : settings) {
            const QRegularExpression setting(QStringLiteral("(<setting id=\"") + QRegularExpression::escape(name) +
                                             QStringLiteral("\">\\s*<type>\\d+</type><value>)[^<]*(</value>)"));
            if (!text.contains(setting))
                return QString();
            text.replace(setting, QStringLiteral("\\1") + value + QStringLiteral("\\2"));
        }
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
            return QString();
        return plan;
    }

    WXN8_PlanData::PlanData& plan() { return *app->Document()->Plandata(); }
    /** A fresh program on the edition, with the plan `file` open, as after the program ended and started again. */
    void reopen(const QString& file)
    {
        app.reset();
        app = std::make_unique<WXN8_App::Application>();
        app->Init(QStringLiteral("SBP"));
        app->ShowDesktop();
        ASSERT_TRUE(
            app->OpenPlan(file, true, false, std::shared_ptr<WXN8_Template::Template>(), WXN8_App::Open_Normal));
    }
    QString itemXml(const QString& id)
    {
        const auto item = plan().Data()->Item(id, WXN8_PlanData::nodePlansetting);
        return item ? Wxn8_Port::PlanItems::serialize(item.get()) : QString();
    }

    /** File, Import: the script drives the wizard's window, which is closed after it when still open. */
    void runImportWizard(const std::function<void(QDialog&)>& script)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            ran = true;
            script(*window);
            if (window->isVisible())
                window->reject();
        });
        app->ImportWizard();
        EXPECT_TRUE(ran);
    }
    static QPushButton* nextButton(QDialog& window) { return window.findChild<QPushButton*>(QStringLiteral("cmdNext")); }
    static void next(QDialog& window) { nextButton(window)->click(); }
    static void back(QDialog& window) { window.findChild<QPushButton*>(QStringLiteral("cmdBack"))->click(); }
    template <class Page> static Page* shown(QDialog& window)
    {
        for (Page* page : window.findChildren<Page*>()) {
            if (page->isVisible())
                return page;
        }
        return nullptr;
    }
    /** Saves the window's picture, once drawn, as screenshots/<prefix><name>.png beside the test program. */
    void snap(QWidget& window, const QString& name) const
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        testsupport::settledPicture(window).save(folder + u'/' + shotPrefix + name + QStringLiteral(".png"));
    }

    ShellMachine machine;
    RecordedPrompts messages;
    RecordedProgress progress;
    std::unique_ptr<WXN8_App::Application> app;
    QString shotPrefix = QStringLiteral("import-");
};

} // namespace shelltest
