/*
 * Lets the user choose plan items, serializes them into one XML document and saves it as a plan
 * component file. Choosing, serializing and asking for the path go by name through the
 * application's Helper member, while the items themselves are read from the plan store. The
 * document is built completely before the path is asked for, so cancelling either dialog writes
 * nothing.
 */
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/Helper.h"

#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

// Chosen plan items written to a plan component file; each table asks whether it travels with its formulas.

using namespace Qt::Literals::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_App {

namespace {

constexpr qint32 planComponent = 2048;
constexpr qint32 valuesOnly = 4096;

} // namespace

void Helper::ExportComponent()
{
    QObject* helper = AppCalls::objectMember(m_application, u"Helper"_s);
    if (!helper)
        com::raise(com::ComError::ObjectVariableNotSet);
    QVariantList choose{QVariant(), appText(u"misc"_s, u"caption_exportplancomponent"_s)};
    // The answer holds the collection alive while it is read.
    const QVariant selection = com::Dispatch::call(helper, u"GetSelectedItems"_s, choose);
    QObject* chosen = com::objectOf(selection);
    if (!chosen)
        return;

    const auto data = m_app->planStore();
    XmlDocument document;
    XmlNode items = document.appendChild(document.createElement(u"items"_s));
    items.setAttribute(u"filter"_s, u"export"_s);
    const QString caption = title();
    auto mode = WXN8_Document::Overwrite_Unknown;
    const qint32 count = com::CLng(com::Dispatch::get(chosen, u"Count"_s));
    // The chosen collection counts from 1, so the last index is count itself.
    for (qint32 i = 1; i <= count; ++i) {
        QVariantList index{i};
        const QVariant id = com::Dispatch::call(chosen, u"Item"_s, index);
        qint32 options = planComponent;
        const auto item = data->Item(id, WXN8_PlanData::nodePlansetting);
        // The cast gives null for anything but a table; such items are exported without a
        // question.
        if (auto* table = qobject_cast<WXN8_PlanData::TableItem*>(item.get())) {
            // "No" and "Yes" ask again at the next table; the "to All" answers hold for the rest.
            if (mode == WXN8_Document::Overwrite_Unknown || mode == WXN8_Document::Overwrite_No
                || mode == WXN8_Document::Overwrite_Yes) {
                QString question = appText(u"misc"_s, u"prompt_includeformulas"_s);
                question.replace(u"#title#"_s, table->Title());
                mode = WXN8_Document::DocumentHooks::current().askSeries(question, caption);
                AppCalls::log(u"AskSeries\t"_s + QString::number(qint32(mode)));
            }
            // Answering Yes at the first table and "No to All" at the second gives options 2048,
            // then 2048 + 4096 = 6144, and 6144 for a third table without asking.
            if (mode == WXN8_Document::Overwrite_No || mode == WXN8_Document::Overwrite_NoToAll)
                options |= valuesOnly;
        }
        QVariantList serialize{id, QVariant::fromValue(items), false, options, false};
        com::Dispatch::call(helper, u"SerializeAll"_s, serialize);
    }

    // The plan's title becomes the suggested file name; without plan settings or a title the
    // suggestion is empty. The last argument, false, marks it as a bare name and not a path.
    const auto planTitle = data->PlanSettings() ? data->PlanSettings()->Item(u"PlanTitle"_s) : nullptr;
    QVariantList saveAs{appText(u"misc"_s, u"filter_port"_s), QString(),
        planTitle ? com::CStr(planTitle->Value()) : QString(), u"pdp"_s, false};
    const QString path = com::CStr(com::Dispatch::call(helper, u"SaveAs"_s, saveAs));
    if (path.isEmpty())
        return;
    QString error;
    // Whatever stopped the save is raised as PermissionDenied, with the writer's own message as
    // the description.
    if (!document.save(path, &error))
        com::raise(com::ComError::PermissionDenied, u"WXN8_App.Helper"_s, error);
}

} // namespace WXN8_App
