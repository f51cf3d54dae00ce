// The plan-component import walked in the wizard: a file over the engine's size limit is refused before it is
// read, with the reason, and the file page stays.
#include "Wxn8_ImportWizard/ImportWizard.h"
#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_ImportWizard/tests/WizardWalk.h"
#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/PortTexts.h"
#include "Wxn8_Port/engine/Import.h"

#include "WXN8_PlanData/plan/PlanData.h"
#include "testsupport/Modal.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kComponentStepOptions =
    u"<options><option><deserialize><filter>Plan components (*.pdp)|*.pdp</filter></deserialize>"
    "<caption>Plan components</caption><description>d</description></option></options>"_s;

class ComponentStep : public testing::Test, protected wizardtest::WizardWalk
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString planPath = dir.filePath(u"target.xml"_s);
        ASSERT_TRUE(QFile::copy(QStringLiteral(WXN8_SOURCE_DIR "/Wxn8_Port/tests/fixtures/target-plan.xml"), planPath));
        // QFile::copy carries the permissions over, so a fixture that is read-only in the source
        // tree would give a read-only plan.
        QFile::setPermissions(planPath, QFile::ReadOwner | QFile::WriteOwner);
        plan = std::make_shared<WXN8_PlanData::PlanData>();
        ASSERT_TRUE(plan->OpenPlan(planPath));
        Wxn8_Port::PortLibrary::setMessageHook(
            [this](const QString& prompt, qint32, const QString&) { boxes << prompt; });
    }
    void TearDown() override
    {
        // Hook and limit are static and outlive the test: the hook points to this fixture, and the
        // lowered limit would refuse files in later tests.
        Wxn8_Port::PortLibrary::setMessageHook({});
        Wxn8_Port::Import::setMaxComponentBytes(savedLimit);
    }

    QTemporaryDir dir;
    std::shared_ptr<WXN8_PlanData::PlanData> plan;
    QStringList boxes;
    // Read while the fixture is being constructed, before a test lowers the limit, so that
    // TearDown can put the former value back.
    const qint64 savedLimit = Wxn8_Port::Import::maxComponentBytes();
};

TEST_F(ComponentStep, AFileOverTheLimitIsRefusedAsTooLargeAndTheFilePageStays)
{
    // 1 << 20 is 1048576 bytes, which the message gives as a limit of 1.
    Wxn8_Port::Import::setMaxComponentBytes(qint64(1) << 20);
    // Sound apart from its size: padded with blanks after the document.
    const QString path = dir.filePath(u"Suppliers.pdp"_s);
    {
        QByteArray text = "<importitems EditionID=\"SBP8\" Version=\"8\"><editions/></importitems>";
        // Fills up to 1048577 bytes, one over the limit, whatever the length of the document
        // before the blanks.
        text += QByteArray((qint64(1) << 20) + 1 - text.size(), ' ');
        // The file closes at the end of this block, so everything is written before the wizard
        // looks at it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text), text.size());
    }
    bool fileShownBefore = false;
    bool fileShownAfter = false;
    bool stillOpen = false;
    Wxn8_ImportWizard::ImportWizard wizard;
    // Set up before Go, which holds the test until the window closes. The callback works the pages
    // meanwhile and must end with reject().
    testsupport::whenModal<QDialog>([&](QDialog* window) {
        next(*window);
        auto* page = qobject_cast<Wxn8_ImportWizard::GetFileStep*>(shown(*window));
        fileShownBefore = page != nullptr;
        if (page) {
            page->Text()->setText(path);
            next(*window);
            // The same page object must still be shown, not merely another page of its type.
            fileShownAfter = shown(*window) == page;
        }
        stillOpen = window->isVisible();
        window->reject();
    });
    wizard.Go(plan.get(), nullptr, kComponentStepOptions, u"en-us"_s, QString());
    wizard.Dispose();

    // Checked out here because a failed ASSERT inside the callback would leave it before reject()
    // and the window would stay open.
    ASSERT_TRUE(fileShownBefore);
    EXPECT_TRUE(fileShownAfter);
    EXPECT_TRUE(stillOpen);
    const QString tooLarge = Wxn8_Port::PortTexts::text(u"deserialize"_s, u"cannot-too-large"_s);
    ASSERT_TRUE(tooLarge.contains(u"#LIMIT#"_s));
    // Exactly one message, naming the file without its folder.
    EXPECT_EQ(boxes,
              QStringList{QString(tooLarge).replace(u"#FILE#"_s, u"Suppliers.pdp"_s).replace(u"#LIMIT#"_s, u"1"_s)})
        << boxes.join(u'\n').toStdString();
}

} // namespace
