#pragma once

// Plan Setup run on the plan of a program in this process, its window driven as a user would.
#include "ProgramInProcess.h"

#include "WXN8_Document/Document.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_PlanData/outline/OutlineCollection.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "Wxn8_TableWizard2/commonOptions.h"
#include "Wxn8_SettingRZK/pages/SetupPage.h"
#include "Wxn8_SettingRZK/wizard/SetupHooks.h"
#include "Wxn8_SettingRZK/wizard/frmWizard.h"
#include "Wxn8_SettingRZK/wizard/wizardMain.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Dispatch.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace programtest {

/**
 * Runs Plan Setup on the program's plan, handing its window to `drive`: as `open` starts it (File, New's own run, say),
 * by default as the tool bar's Plan Setup does.
 */
inline void runPlanSetup(ProgramInProcess& program,
                         const std::function<void(Wxn8_SettingRZK::frmWizard&)>& drive,
                         const std::function<void()>& open = {})
{
    bool opened = false;
    Wxn8_SettingRZK::SetupHooks::setModalRunner([&](QDialog& dialog) {
        opened = true;
        auto* form = qobject_cast<Wxn8_SettingRZK::frmWizard*>(&dialog);
        ASSERT_NE(form, nullptr);
        form->resize(760, 520);
        form->show();
        drive(*form);
    });
    if (open) {
        open();
    } else {
        const auto wizard = com::ClassRegistry::create(QStringLiteral("Wxn8_SettingRZK.Wizard"));
        QVariantList args{QVariant::fromValue<QObject*>(program.app->Document().get())};
        com::Dispatch::call(wizard.get(), QStringLiteral("Init"), args);
    }
    Wxn8_SettingRZK::SetupHooks::setModalRunner({});
    EXPECT_TRUE(opened) << "Plan Setup did not open";
}

/** Takes Plan Setup, started as `open` starts it, through its pages to Finish with Next, letting `answer` fill each page first. */
inline void answerPlanSetup(ProgramInProcess& program,
                            const std::function<void(const QString& id, QWidget* page)>& answer,
                            const std::function<void()>& open = {})
{
    runPlanSetup(
        program,
        [&](Wxn8_SettingRZK::frmWizard& form) {
            auto* body = form.body();
            for (int guard = 0; guard < 80 && !form.IsFinished; ++guard) {
                const QString id = body->wizard()->CurrentStep()->ID();
                answer(id, body->page(id));
                body->wizard()->Nav_Next();
            }
            EXPECT_TRUE(form.IsFinished);
            form.close();
        },
        open);
}

/** Plan Setup's questions answered Yes or OK; what it tells in boxes with OK alone is added to `told`. */
inline void answerSetupBoxes(QStringList& told)
{
    Wxn8_SettingRZK::SetupHooks::setQuestion(
        [&told](QWidget*, const QString&, const QString& text, Wxn8_SettingRZK::SetupHooks::Buttons buttons) {
            if (buttons == Wxn8_SettingRZK::SetupHooks::Buttons::Ok)
                told << text;
            return buttons == Wxn8_SettingRZK::SetupHooks::Buttons::OkCancel ? Wxn8_SettingRZK::SetupHooks::Answer::Ok
                                                                              : Wxn8_SettingRZK::SetupHooks::Answer::Yes;
        });
}

/**
 * Plan Setup with the start month moved to `month` (1 for January) on its start page, and the year to `year` unless it
 * is 0, then Next to Finish, each question answered Yes or OK; what Plan Setup tells on the way, in boxes with OK
 * alone, is added to `told`.
 */
inline void moveStartMonth(ProgramInProcess& program, int month, QStringList& told, int year = 0)
{
    answerSetupBoxes(told);
    runPlanSetup(program, [&](Wxn8_SettingRZK::frmWizard& form) {
        auto* body = form.body();
        body->Navigate(QStringLiteral("stepSetStartdate1"));
        auto* months = body->page(QStringLiteral("stepSetStartdate1"))->findChild<QComboBox*>(QStringLiteral("drpStartMonth"));
        ASSERT_NE(months, nullptr);
        const qsizetype toldBefore = told.size();
        months->setCurrentIndex(month - 1);
        if (year != 0) {
            auto* years =
                body->page(QStringLiteral("stepSetStartdate1"))->findChild<QComboBox*>(QStringLiteral("drpStartYear"));
            ASSERT_NE(years, nullptr);
            years->setCurrentText(QString::number(year));
        }
        body->wizard()->Nav_Next();
        EXPECT_TRUE(QTest::qWaitFor([&] { return told.size() > toldBefore; }, 5000));
        for (int guard = 0; guard < 80 && !form.IsFinished; ++guard)
            body->wizard()->Nav_Next();
        EXPECT_TRUE(form.IsFinished);
        form.close();
    });
    Wxn8_SettingRZK::SetupHooks::setQuestion({});
}

/**
 * Plan Setup with the outline `id` ticked on its Kind of plan page, then Next to Finish, each question answered Yes or
 * OK. Whether the page offered that outline.
 */
inline bool chooseOutline(ProgramInProcess& program, const QString& id)
{
    QStringList told;
    answerSetupBoxes(told);
    bool offered = false;
    runPlanSetup(program, [&](Wxn8_SettingRZK::frmWizard& form) {
        auto* body = form.body();
        const QString page = QStringLiteral("stepSetOutlineType1");
        body->Navigate(page);
        const auto outlines = program.app->Document()->Plandata()->outlineCollection();
        auto* options = body->page(page)->findChild<Wxn8_TableWizard2::commonOptions*>();
        for (qint32 i = 1; outlines && options && i <= outlines->Count(); ++i) {
            if (outlines->ItemByIndex(i)->ID() == id && options->option(i)) {
                options->option(i)->click();
                offered = true;
            }
        }
        for (int guard = 0; guard < 80 && !form.IsFinished; ++guard)
            body->wizard()->Nav_Next();
        EXPECT_TRUE(form.IsFinished);
        form.close();
    });
    Wxn8_SettingRZK::SetupHooks::setQuestion({});
    return offered;
}

} // namespace programtest
