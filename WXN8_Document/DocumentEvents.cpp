/*
 * Ties the open plan, its store, its outline and its workbook wrapper to the document's own
 * signals, and decides what happens to content updates before they are applied. Progress from all
 * four sources ends in relayProgress. Updates from the store reach BeforePropertyUpdate, which
 * passes values to the workbook or settles title conflicts through the answer kept in
 * m_overwriteAnswer. bindPlanEvents connects to m_planData and m_workbook without a check, so both
 * must exist before it is called.
 */
#include "WXN8_Document/Document.h"

#include "WXN8_Document/DocumentHelpers.h"
#include "WXN8_Document/DocumentTexts.h"
#include "WXN8_Document/WorkbookWrapper.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/store/XMLData.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"

#include "platform/com/Variant.h"
#include "platform/files/SaveTemporary.h"

using namespace Qt::StringLiterals;
using platform::files::SaveTemporary;
using WXN8_PlanData::PlanData;

namespace WXN8_Document {

using namespace detail;

bool Document::IsDirty()
{
    // Directly connected listeners finish before the flag is read, so a change they hand to the
    // plan data here counts in the result.
    emit TestDirty();
    return m_planData && m_planData->Data() && m_planData->Data()->IsDirty();
}

void Document::setIsDirty(bool dirty)
{
    if (m_planData && m_planData->Data())
        m_planData->Data()->setIsDirty(dirty);
    // Sent even when no plan data is loaded; setting the flag to true sends nothing.
    if (!dirty)
        emit ResetDirty();
}

void Document::bindPlanEvents()
{
    using WXN8_PlanData::XMLData;
    connect(m_planData.get(), &PlanData::progressBarChange, this, [this](qint16 p, const QString&) {
        relayProgress(p);
    });
    connect(m_workbook.get(), &WorkbookWrapper::ProgressBarChange, this, [this](qint16 p, const QString&) {
        relayProgress(p);
    });
    // The outline's progress is relayed too, from whichever outline is current.
    const auto followOutline = [this](const std::shared_ptr<WXN8_PlanData::PlanOutline>& outline) {
        // Dropping the previous connection keeps an outline that is no longer current from
        // reporting; on the first call there is nothing to drop.
        disconnect(m_outlineProgress);
        if (outline)
            m_outlineProgress = connect(outline.get(),
                                        &WXN8_PlanData::PlanOutline::progressBarChange,
                                        this,
                                        [this](qint16 p, const QString&) { relayProgress(p); });
    };
    // Failing to get the outline must not stop the connections below from being made.
    ignoringErrors([&] { followOutline(m_planData->Outline()); });
    connect(m_planData.get(),
            &PlanData::forceEvent,
            this,
            [followOutline](const QString& actionID, std::shared_ptr<QObject>& args) {
                // Arguments that are not an outline cast to null, which only ends the old
                // connection.
                if (actionID == u"CurrOutlineChange"_s)
                    followOutline(std::dynamic_pointer_cast<WXN8_PlanData::PlanOutline>(args));
            });
    // The signals below belong to XMLData; with another kind of store only plan, outline and
    // workbook progress is relayed.
    auto* store = dynamic_cast<XMLData*>(m_planData->Data().get());
    if (!store)
        return;
    connect(store, &XMLData::progressBarChange, this, [this](qint16 p, const QString&) { relayProgress(p); });
    connect(store, &XMLData::beforePlanSettingChange, this, [this](const QString&, QVariant&, bool&) {
        BeforePlanSettingChange();
    });
    // cancel is handed on by reference, so the store can read the decision once its emit returns.
    connect(store,
            &XMLData::beforePropertyUpdate,
            this,
            [this](const QString& property,
                   const QString& id,
                   bool isCustom,
                   const QVariant& oldValue,
                   QVariant& newValue,
                   bool& cancel) { BeforePropertyUpdate(property, id, isCustom, oldValue, newValue, cancel); });
}

void Document::relayProgress(qint16 percent)
{
    // While m_inProgress is set, reports are dropped, including the -1 that ends progress.
    if (m_inProgress)
        return;
    // -1 marks the end of the work: 40 goes out as ProgressUpdated(40), -1 as EndProgress.
    if (percent == -1)
        emit EndProgress();
    else
        emit ProgressUpdated(percent);
}

void Document::BeforePlanSettingChange()
{
    m_overwriteAnswer = Overwrite_Unknown;
}

void Document::BeforePropertyUpdate(const QString& property,
                                    const QString& id,
                                    bool isCustomContent,
                                    const QVariant& oldValue,
                                    const QVariant& newValue,
                                    bool& cancel)
{
    if (property == u"workbook"_s) {
        if (!m_skipWorkbookUpdates && m_workbook)
            m_workbook->SetRangeValues(newValue, id, 1, 1);
        // cancel stays as it was, so the update goes on even when the workbook write was skipped.
        return;
    }
    if (property != u"title"_s)
        return;
    // No question is asked during ReassertTitles: a handwritten title is kept, a generated one may
    // be replaced.
    if (m_reasserting) {
        cancel = isCustomContent;
        return;
    }
    if (!isCustomContent)
        return;
    // A plain yes or no covers one title, so the next one asks again. An answer such as
    // Overwrite_NoToAll skips the question until BeforePlanSettingChange clears it.
    if (m_overwriteAnswer == Overwrite_Unknown || m_overwriteAnswer == Overwrite_No ||
        m_overwriteAnswer == Overwrite_Yes) {
        const QString question = DocumentTexts::text(
            u"overwrite_title_message"_s,
            u"The title \"#OldValue#\" was written by hand. Replace it with \"#NewValue#\"?"_s,
            {{u"#OldValue#"_s, oldValue.toString()}, {u"#NewValue#"_s, newValue.toString()}});
        const QString caption = m_template ? m_template->ProductName() : QString();
        const auto& ask = DocumentHooks::current().askSeries;
        // With no askSeries hook set, handwritten titles are kept.
        m_overwriteAnswer = ask ? ask(question, caption) : Overwrite_No;
        // Closing the question without an answer keeps the title.
        if (m_overwriteAnswer == Overwrite_Unknown)
            m_overwriteAnswer = Overwrite_No;
    }
    if (m_overwriteAnswer == Overwrite_No || m_overwriteAnswer == Overwrite_NoToAll)
        cancel = true;
}

void Document::ReassertTitles()
{
    if (!m_planData || !m_planData->Data())
        return;
    // Updates raised by Deserialize pass through BeforePropertyUpdate, where these two flags
    // suppress the question and the workbook writes. They must be set before it runs and cleared
    // afterwards.
    m_reasserting = true;
    m_skipWorkbookUpdates = true;
    const auto data = m_planData->Data();
    ignoringErrors([&] {
        data->setUseAutoLastModified(false);
        data->Deserialize(data->PlanSettings()->Serialize(0, 1));
    });
    // Kept apart from the block above so that a failed Deserialize does not leave the automatic
    // date switched off.
    ignoringErrors([&] { data->setUseAutoLastModified(true); });
    m_reasserting = false;
    m_skipWorkbookUpdates = false;
}

void Document::RefreshTemplates()
{
    auto& global = WXN8_Template::GlobalTemplates::instance();
    global.setTemplates(nullptr);
    global.InitTemplates();
}

QString Document::InstallTemplate(const QString& Filename)
{
    auto installed = std::make_shared<WXN8_Template::Template>();
    // Import comes before the shared list is touched, so a failed import leaves the registered
    // templates as they were.
    installed->Import(Filename);
    auto& global = WXN8_Template::GlobalTemplates::instance();
    if (!global.Templates())
        global.InitTemplates();
    const auto templates = global.Templates();
    // The id may not be in the list yet; that failure is ignored because add follows either way.
    ignoringErrors([&] { templates->remove(installed->ID()); });
    templates->add(installed, installed->ID());
    if (!installed->ParentID().isEmpty())
        installed->setParent(templates->item(installed->ParentID()));
    installed->Register();
    return installed->ID();
}

QVariant Document::DoAction(const QString& actionID, const QVariant& actionRequest)
{
    QVariant response;
    // Listeners fill response by reference during the emit; if several write to it, the last value
    // stands.
    emit DoActionEvent(actionID, actionRequest, response);
    return response;
}

} // namespace WXN8_Document
