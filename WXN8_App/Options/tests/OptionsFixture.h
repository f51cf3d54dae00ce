/*
 * Gives the option tests a plan to work on and keeps them from stopping at a question or font
 * dialog. Before each test the sample plan is copied to a temporary folder and opened, and the two
 * hooks of the options code are pointed at members of the fixture. A test fills answers and
 * nextFont before it acts, then reads questions and the stored options. The hooks are global, so
 * they are cleared again after each test.
 */
#pragma once

#include "testsupport/Fixtures.h"
#include "testsupport/Modal.h"
#include "testsupport/Screenshot.h"

#include "WXN8_App/Options/FontPage.h"
#include "WXN8_App/Options/OptionHooks.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <functional>

namespace optionstest {

using namespace Qt::Literals::StringLiterals;

/** Saves a picture of the dialog as laid out now, and checks that every control and caption fits in it. */
inline void screenshot(QWidget& window, const QString& name)
{
    EXPECT_TRUE(testsupport::saveScreenshot(window, name));
    EXPECT_TRUE(testsupport::fitsItsContents(window)) << name.toStdString();
}

using testsupport::answerModal;

/**
 * A copy of the sample plan, opened, with every question answered from a list (recorded as "title: text") and the
 * font dialog answered with `nextFont`.
 */
class PlanFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString file = folder.filePath(u"plan.sbp"_s);
        ASSERT_TRUE(QFile::copy(testsupport::built(u"templates/SmallBusinessPlan/default.xml"_s), file));
        // QFile::copy carries the permissions of the source over, so a read-only template would
        // give a read-only plan.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(plan->OpenPlan(file));
        WXN8_App::Options::setOptionQuestion([this](const QString& title, const QString& text) {
            questions << title + u": "_s + text;
            // Answers are used up in order, and a question without one left gets No.
            return answers.isEmpty() ? false : answers.takeFirst();
        });
        WXN8_App::Options::FontPage::setChooser([this](QFont& font, QWidget*) {
            // Without nextFont the chooser reports a cancelled dialog and leaves the font
            // untouched. The value is not used up, so later calls get the same font.
            if (!nextFont)
                return false;
            font = *nextFont;
            return true;
        });
    }
    void TearDown() override
    {
        // Both hooks hold a pointer to this fixture, which is destroyed after the test.
        WXN8_App::Options::setOptionQuestion(nullptr);
        WXN8_App::Options::FontPage::setChooser(nullptr);
    }

    std::shared_ptr<WXN8_PlanData::IData> data() const { return plan->Data(); }
    /** The option's stored text, or "(none)". */
    QString option(WXN8_PlanData::PreferencesEnum group, const QString& key) const
    {
        const auto item = data()->OtherSettings()->Item(group, key);
        return item ? com::CStr(item->Value()) : u"(none)"_s;
    }
    void setOption(WXN8_PlanData::PreferencesEnum group, const QString& key, const QVariant& value)
    {
        data()->OtherSettings()->Add(group, key, value);
    }
    void removeGroup(WXN8_PlanData::PreferencesEnum group) { data()->OtherSettings()->RemoveAllData(group); }

    // Declared before plan, so the fixture lets go of the plan before the folder is deleted.
    QTemporaryDir folder;
    std::shared_ptr<WXN8_PlanData::PlanData> plan = std::make_shared<WXN8_PlanData::PlanData>();
    QStringList questions;
    QList<bool> answers;
    std::optional<QFont> nextFont;
};

} // namespace optionstest
