/*
 * Checks where error texts come from and how their arguments are filled in. A refused open shows
 * which text was chosen, with TextsFrom switching the resource folder for the length of a block.
 */
#include "PlanTestSupport.h"

#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanTexts.h"

#include "testsupport/Fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using testsupport::fixture;

namespace {

QString refusalOf(const QString& planFile)
{
    PlanData plan;
    EXPECT_FALSE(plan.OpenPlan(planFile));
    return plan.Error().selectSingleNode(QStringLiteral("description")).text();
}

/** The library reads its texts from `folder` while alive, and from its own file again afterwards. */
class TextsFrom
{
public:
    // The folder is state shared by the whole process, so the destructor must reset it or later
    // tests would read the temporary file.
    explicit TextsFrom(const QString& folder) { PlanTexts::setResourceFolder(folder); }
    ~TextsFrom() { PlanTexts::setResourceFolder(QString()); }
};

TEST(PlanTexts, ErrorTextsComeFromTheResourceFile)
{
    EXPECT_EQ(refusalOf(fixture("no-plandata.xml")), "Unknown XML file");
    QTemporaryDir dir;
    QFile file(dir.filePath("WXN8_PlanData.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<resources><resource id=\"unknownxmlfile\">Unbekannte XML-Datei</resource></resources>");
    file.close();
    {
        TextsFrom texts(dir.path());
        EXPECT_EQ(refusalOf(fixture("no-plandata.xml")), QString::fromUtf8("Unbekannte XML-Datei"));
        // A text the file lacks falls back to English.
        EXPECT_EQ(refusalOf(fixture("v9.xml")), "Version number not supported");
    }
    EXPECT_EQ(refusalOf(fixture("no-plandata.xml")), "Unknown XML file");
}

TEST(PlanTexts, ArgumentsAreFilledInOnePass)
{
    // Filling %1 with "%2" must not make it a placeholder again; replacing one after another would
    // give "a x b x c %3". %3 has no argument and stays.
    EXPECT_EQ(PlanTexts::text("no-such-text", "a %1 b %2 c %3", {"%2", "x"}), "a %2 b x c %3");
}

} // namespace
