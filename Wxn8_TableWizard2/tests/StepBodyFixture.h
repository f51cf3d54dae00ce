#pragma once

#include "Wxn8_TableWizard2/TableWizard.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Template/Template.h"
#include "platform/html/SyncWait.h"
#include "platform/html/WebEngineSetup.h"
#include "testsupport/Fixtures.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace stepbodytest {

// The text body's footer needs the browser engine set up before the application object exists.
inline const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);

inline const QString kEdition = QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan");

/**
 * The sample edition's seed plan opened in a plan document that the step bodies' context holds, with the run-log
 * lines and the actions it hands to its holder recorded.
 */
class StepBodyTest : public ::testing::Test
{
protected:
    /** With `bakeryFigures`, the plan opens on the bakery sample's workbook instead of a new plan's. */
    explicit StepBodyTest(bool bakeryFigures = false)
    {
        EXPECT_TRUE(kEnginePrepared);
        const QString plan = m_dir.filePath(QStringLiteral("plan.sbp"));
        QFile::copy(kEdition + QStringLiteral("/default.xml"), plan);
        QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
        if (bakeryFigures) {
            const QString book = m_dir.filePath(QStringLiteral("plan.xlsx"));
            EXPECT_TRUE(QFile::copy(kEdition + QStringLiteral("/Samples/HarbourStreetBakery.xlsx"), book));
            QFile::setPermissions(book, QFile::ReadOwner | QFile::WriteOwner);
        }
        auto edition = std::make_shared<WXN8_Template::Template>();
        EXPECT_TRUE(edition->Init(QStringLiteral("SBP"), kEdition));
        document->setTemplate(edition);
        EXPECT_TRUE(document->OpenPlan(plan, false, true));
        QObject::connect(
            document.get(), &WXN8_Document::Document::LogEntry, [this](const QString& line) { log.append(line); });
        QObject::connect(document.get(),
                         &WXN8_Document::Document::DoActionEvent,
                         [this](const QString& id, const QVariant& request, QVariant& response) {
                             actions.append(id);
                             if (answer)
                                 response = answer(request);
                         });
        Wxn8_TableWizard2::TableWizard::setPTableWizardDocument(document);
        Wxn8_TableWizard2::TableWizard::setPID(QString());
        host.resize(480, 300);
        host.show();
    }

    ~StepBodyTest() override
    {
        Wxn8_TableWizard2::TableWizard::setPTableWizardDocument(nullptr);
        document->ClosePlan();
    }

    /** Saves a picture of the host window into the build folder. */
    void screenshot(const QString& name) { testsupport::saveScreenshot(host, name); }

    QTemporaryDir m_dir;
    std::shared_ptr<WXN8_Document::Document> document = std::make_shared<WXN8_Document::Document>();
    QStringList log;
    QStringList actions;
    /** The holder's answer; as the program's, an action without a type comes back as it stands. */
    std::function<QVariant(const QVariant&)> answer = [](const QVariant& request) { return request; };
    QWidget host;
};

} // namespace stepbodytest
