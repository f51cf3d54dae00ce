// How long Plan Setup takes to open on the bakery sample: from the command to the window up with its first page in.
#include "Wxn8_SettingRZK/wizard/SetupHooks.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Template/Template.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Dispatch.h"
#include "platform/html/WebEngineSetup.h"

#include <benchmark/benchmark.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QDialog>

namespace {

const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);

const QString kEdition = QStringLiteral(WXN8_EDITION_DIR);

/** The bakery sample opened in a plan document of the sample edition, as the program holds it. */
struct BakeryPlan
{
    BakeryPlan()
    {
        for (const char* suffix : {".sbp", ".xlsx"}) {
            const QString name = QStringLiteral("HarbourStreetBakery") + QLatin1String(suffix);
            QFile::copy(kEdition + QStringLiteral("/Samples/") + name, folder.filePath(name));
            QFile::setPermissions(folder.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        edition->Init(QStringLiteral("SBP"), kEdition);
        document->setTemplate(edition);
        opened = document->OpenPlan(folder.filePath(QStringLiteral("HarbourStreetBakery.sbp")), false, true);
    }
    ~BakeryPlan() { document->ClosePlan(); }

    QTemporaryDir folder;
    std::shared_ptr<WXN8_Template::Template> edition = std::make_shared<WXN8_Template::Template>();
    std::shared_ptr<WXN8_Document::Document> document = std::make_shared<WXN8_Document::Document>();
    bool opened = false;
};

// The command as the program runs it: the wizard component by its class name, its window shown with the first
// page in; the window is closed as soon as it is up.
void BM_PlanSetupOpens(benchmark::State& state)
{
    if (!kEnginePrepared) {
        state.SkipWithError("no browser engine");
        return;
    }
    BakeryPlan plan;
    if (!plan.opened) {
        state.SkipWithError("the sample plan did not open");
        return;
    }
    Wxn8_SettingRZK::SetupHooks::setModalRunner([](QDialog& dialog) {
        dialog.show();
        dialog.hide();
    });
    for (auto _ : state) {
        const auto wizard = com::ClassRegistry::create(QStringLiteral("Wxn8_SettingRZK.Wizard"));
        QVariantList args{QVariant::fromValue<QObject*>(plan.document.get())};
        com::Dispatch::call(wizard.get(), QStringLiteral("Init"), args);
    }
    Wxn8_SettingRZK::SetupHooks::setModalRunner({});
}
BENCHMARK(BM_PlanSetupOpens)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(6);

} // namespace
