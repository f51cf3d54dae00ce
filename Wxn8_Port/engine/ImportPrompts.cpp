/*
 * Asks the user which target items an import may replace and shows either item of a pair in a
 * browser window. One path hands the engine's whole item list to a mapping dialog and returns
 * whether it was accepted. The other walks the list pair by pair, shows a question and stores each
 * answer in the entry's import flag. An answer given for the rest is kept in m_promptToAll
 * together with m_promptResponse, so later pairs are decided without a window. Dialogs live on the
 * stack, and their handlers write results into members read after the modal loop returns.
 */
#include "Wxn8_Port/engine/Import.h"

#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/PortTexts.h"
#include "Wxn8_Port/SafeNames.h"
#include "Wxn8_Port/dialogs/OverwritePrompt.h"
#include "Wxn8_Port/dialogs/WebBrowserForm.h"
#include "Wxn8_Port/dialogs/frmItemMap.h"
#include "Wxn8_Port/document/PlanItems.h"

#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "common/FileAPI.h"
#include "common/Resources.h"
#include "common/TempFolder.h"
#include "platform/com/Date.h"
#include "platform/com/Variant.h"
#include "platform/htmledit/HtmlPasteCleaner.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

// Asking before each overwrite, and the preview of either item of a pair.

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace Wxn8_Port {

namespace {

// Takes a date as a count of days and leaves its text form to CStr. Zero means no date, and the
// caller filters it out.
QString dateText(double days)
{
    return com::CStr(QVariant::fromValue(com::Date(days)));
}

} // namespace

// The two handlers record the outcome in m_userMapAccepted and then close the dialog, which ends
// runModal. They capture the dialog by reference, which holds because it outlives the modal loop
// and its connections go with it.
bool Import::PromptUserMap()
{
    PortTexts::setLocale(m_localeId);
    if (!m_items)
        Init();
    frmItemMap dialog(PortLibrary::ownerWindow());
    dialog.Source = SourcePlandata();
    dialog.Target = TargetPlandata();
    dialog.Items = m_items.get();
    dialog.Map = m_map;
    dialog.TargetRules = m_targetRules;
    dialog.LocaleID = m_localeId;
    dialog.Init();
    connect(&dialog, &frmItemMap::onImport, this, [this, &dialog] {
        m_userMapAccepted = true;
        dialog.done(QDialog::Accepted);
    });
    connect(&dialog, &frmItemMap::onCancel, this, [this, &dialog] {
        m_userMapAccepted = false;
        dialog.done(QDialog::Rejected);
    });
    PortLibrary::runModal(dialog);
    return m_userMapAccepted;
}

// The outcome lies in the entries' import flags, not in the return value, which is false on both
// paths.
bool Import::MapPrompt()
{
    PortTexts::setLocale(m_localeId);
    // A for-all answer holds for one run; without this reset the next run would skip its questions
    // and reuse the old answer.
    m_promptToAll = false;
    if (!m_items)
        return false;
    // Every entry's source item is an outline node here, so each pair is asked in the prompt.
    for (const Entry& entry : m_items->Items()) {
        // An entry is asked about when it is to be imported, has a target and is not added as new.
        // A no clears its import flag; entries left out keep the flag they had.
        if (entry->Import() && entry->TargetItem() && !entry->AddAsNew() && entry->SourceItem())
            entry->setImport(AskOverwrite(entry->SourceItem(), entry->TargetItem()));
    }
    return false;
}

bool Import::AskOverwrite(const Node& source, const Node& target)
{
    PortTexts::setLocale(m_localeId);
    m_sourceData = source->GetDataItem();
    m_targetData = target->GetDataItem();
    // After a for-all answer the window is skipped and m_promptResponse still holds that answer,
    // so the switch below repeats it: after OnYestoAll the next pair returns true at once.
    if (!m_promptToAll) {
        // Each showing starts from the window's design state.
        OverwritePrompt prompt(PortLibrary::ownerWindow());
        m_prompt = &prompt;
        auto answer = [this, &prompt](PromptFilter response) {
            m_promptResponse = response;
            prompt.done(QDialog::Accepted);
        };
        connect(&prompt, &OverwritePrompt::onNo, this, [answer] { answer(OnNo); });
        connect(&prompt, &OverwritePrompt::onYes, this, [answer] { answer(OnYes); });
        connect(&prompt, &OverwritePrompt::onNotoAll, this, [answer] { answer(OnNotoAll); });
        connect(&prompt, &OverwritePrompt::onYestoAll, this, [answer] { answer(OnYestoAll); });
        connect(&prompt, &OverwritePrompt::onSourcePreview, this, [this] { ShowPreview(m_sourceData.get()); });
        connect(&prompt, &OverwritePrompt::onTargetPreview, this, [this] { ShowPreview(m_targetData.get()); });
        // Mode 0 counts as OnNotoAll, so neither this pair nor the remaining ones of the run are
        // overwritten.
        connect(&prompt, &OverwritePrompt::onQueryUnload, this, [this](qint16&, qint16& mode) {
            if (mode == 0)
                m_promptResponse = OnNotoAll;
        });

        const auto texts = PortTexts::load()->resources(u"overwrite-prompt"_s);
        prompt.setWindowTitle(texts->ItemValue(u"caption"_s));
        prompt.button("btnSourcePreview")->setEnabled(m_sourceData && !PlanItems::body(m_sourceData.get()).isEmpty());
        prompt.button("btnTargetPreview")->setEnabled(m_targetData && !PlanItems::body(m_targetData.get()).isEmpty());
        prompt.label("lblSourceTitle")->setText(m_sourceData ? PlanItems::title(m_sourceData.get()) : QString());
        prompt.label("lblTargetTitle")->setText(m_targetData ? PlanItems::title(m_targetData.get()) : QString());
        prompt.SetImages(source->NodeType(), target->NodeType());
        const std::pair<const char*, const char16_t*> captions[] = {
            {"btnNo", u"button-no"},
            {"btnNotoAll", u"button-notoall"},
            {"btnYes", u"button-yes"},
            {"btnYestoAll", u"button-yestoall"},
            {"btnSourcePreview", u"button-sourcepreview"},
            {"btnTargetPreview", u"button-targetpreview"},
        };
        for (const auto& [name, id] : captions)
            prompt.button(name)->setText(texts->ItemValue(QString::fromUtf16(id)));
        const std::pair<const char*, const char16_t*> labels[] = {
            {"lblModified1", u"label-modified"},
            {"lblModified2", u"label-modified"},
            {"lblSourceModified", u"label-date-modified-default"},
            {"lblTargetModified", u"label-date-modified-default"},
            {"lblSourceCaption", u"label-source-caption"},
            {"lblTargetCaption", u"label-target-caption"},
        };
        for (const auto& [name, id] : labels)
            prompt.label(name)->setText(texts->ItemValue(QString::fromUtf16(id)));
        // A known date replaces the default wording set by the loop above, so this has to come
        // after it.
        if (m_sourceData && PlanItems::lastModified(m_sourceData.get()) != 0)
            prompt.label("lblSourceModified")->setText(dateText(PlanItems::lastModified(m_sourceData.get())));
        if (m_targetData && PlanItems::lastModified(m_targetData.get()) != 0)
            prompt.label("lblTargetModified")->setText(dateText(PlanItems::lastModified(m_targetData.get())));
        PortLibrary::runModal(prompt);
        // The prompt ends with this block, so the pointer to it is dropped first.
        m_prompt = nullptr;
    }
    switch (m_promptResponse) {
    case OnNotoAll:
        m_promptToAll = true;
        return false;
    case OnYestoAll:
        m_promptToAll = true;
        return true;
    case OnYes:
        return true;
    // OnNo lands here and leaves m_promptToAll unset, so the next pair is asked again.
    default:
        return false;
    }
}

// Writes the body as a page into a temporary folder, puts the item's pictures beside it and shows
// the page modally. The folder is removed together with its object on return, so the page has to
// stay on screen within this call.
void Import::ShowPreview(QObject* dataItem)
{
    if (!dataItem)
        return;
    XmlDocument document;
    document.loadXML(PlanItems::serialize(dataItem));
    const XmlNode root = document.documentElement();

    // A folder of its own inside the process's private folder; names from the item reduced to plain ones.
    QTemporaryDir folder(QDir(common::TempFolder::path()).filePath(u"preview-XXXXXX"_s));
    if (!folder.isValid()) {
        PortLibrary::ShowMessage(PortTexts::text(u"messages"_s, u"preview-failed"_s), PortLibrary::Critical);
        return;
    }
    const QString page = folder.filePath(SafeNames::safeBaseName(root.attribute(u"id"_s), u"page"_s) + u".htm"_s);
    // Cleaned as pasted markup is: no script, and pictures only those written beside the page.
    const QString html = u"<html><head><meta charset=\"utf-8\"></head><body>"_s +
                         platform::htmledit::HtmlPasteCleaner::clean(PlanItems::body(dataItem), folder.path()) +
                         u"</body></html>"_s;
    if (!SafeNames::StringToFile(page, html, false)) {
        PortLibrary::ShowMessage(PortTexts::text(u"messages"_s, u"preview-failed"_s), PortLibrary::Critical);
        return;
    }
    const auto blobs = root.selectNodes(u"blobs/blobitem"_s);
    for (qsizetype i = 0; i < blobs.length(); ++i) {
        const XmlNode blob = blobs.item(i);
        const QString extension = blob.selectSingleNode(u"extension"_s).text().trimmed();
        if (!SafeNames::isPictureExtension(extension))
            continue;
        const QString name = SafeNames::safeBaseName(blob.attribute(u"id"_s), u"picture"_s + QString::number(i + 1));
        const QVariant bytes = blob.selectSingleNode(u"data"_s).nodeTypedValue();
        const QString path = folder.filePath(name + u'.' + extension.toLower());
        // Data that did not come out as bytes is passed over, and when two blobs arrive at the
        // same name and extension the first one written stays.
        if (bytes.metaType() == QMetaType::fromType<QByteArray>() && !QFileInfo::exists(path))
            common::FileAPI::ByteArray2File(path, bytes.toByteArray(), false);
    }

    PortTexts::setLocale(m_localeId);
    WebBrowserForm preview(PortLibrary::ownerWindow());
    preview.URL = page;
    preview.setWindowTitle(PortTexts::text(u"preview-browser"_s, u"caption"_s));
    preview.closeButton()->setText(PortTexts::text(u"preview-browser"_s, u"close"_s));
    PortLibrary::runModal(preview);
}

} // namespace Wxn8_Port
