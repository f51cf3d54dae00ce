/*
 * Applies texts from an XML resource tree to the control and its tool bar, and keeps the messages
 * and type resources for later use. Setting a new locale finds its file, loads it and passes the
 * root to DeserializeResources, which also accepts a tree directly. LookupMessage answers from the
 * messages that the latest such call left.
 */
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "WXN8_Workbook/helper/WorkbookResources.h"

#include "common/widgets/ResXMLDeserialize.h"
#include "common/widgets/ResXMLMessageItem.h"
#include "platform/com/Variant.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/xml/XmlDocument.h"

// Resources of the control: the locale's file beside the library, resources from the host, and message lookup.
using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_Workbook {

namespace {

/** Sets the captions and tooltips of tool-bar items from a "toolbar" section: item elements keyed by id. */
void applyToolBarTexts(platform::commandbar::CommandBar& bar, const XmlNode& section)
{
    // Entries whose id is not on the bar are skipped. A caption or tooltip that the entry does not
    // give keeps its present text.
    for (const XmlNode& entry : WorkbookHelper::ChildElements(section, u"item"_s)) {
        platform::commandbar::Item* item = bar.find(entry.attribute(u"id"_s));
        if (!item)
            continue;
        for (const XmlNode& part : WorkbookHelper::ChildElements(entry)) {
            const QString name = part.nodeName().toLower();
            if (name == u"caption"_s)
                item->setCaption(part.text());
            else if (name == u"tooltiptext"_s)
                item->setToolTip(part.text());
        }
    }
}

} // namespace

void Spreadsheet::DeserializeResources(const XmlNode& resourceData)
{
    common::ResXMLDeserialize applier;
    applier.Init(this, resourceData, true);
    for (const XmlNode& child : WorkbookHelper::ChildElements(resourceData)) {
        if (child.attribute(u"type"_s).compare(u"toolbar"_s, Qt::CaseInsensitive) == 0)
            applyToolBarTexts(*m_toolBar, child);
    }
    applier.Go();
    // Clearing first keeps types of the previous resources from lingering when the new ones lack
    // them.
    m_typeResources.clear();
    if (const auto types = applier.TypeResourceXML()) {
        // The collection counts from 1, and each type keeps its key, by which dialogs look up
        // their resources.
        for (qsizetype i = 1; i <= types->count(); ++i)
            m_typeResources.add(types->item(qint32(i)), types->keyAt(i));
    }
    m_messages = applier.Messages();
}

void Spreadsheet::setLocaleID(const QString& locale)
{
    // An empty or unchanged locale does nothing, so setting the same one again does not reload its
    // file.
    if (locale.isEmpty() || locale == m_localeID)
        return;
    // This must be set before the load, which finds the file by it. It stays set even when no file
    // is found.
    m_localeID = locale;
    applyLocaleResources();
}

void Spreadsheet::applyLocaleResources()
{
    try {
        const QString path = localeResourceFile(m_localeID);
        if (path.isEmpty())
            return;
        platform::xml::XmlDocument document;
        // A missing or unreadable file leaves the resources already applied in place.
        if (!document.load(path))
            return;
        const XmlNode root = document.documentElement();
        if (!root.isNull())
            DeserializeResources(root);
    } catch (const std::exception&) {
    }
}

bool Spreadsheet::LookupMessage(const QString& id, QString& title, QString& prompt) const
{
    try {
        // For an unknown id the title and prompt are left untouched, so a caller can fill them
        // with default texts first.
        if (!m_messages || m_messages->isEmpty() || !m_messages->contains(id))
            return false;
        const auto& message = m_messages->item(id);
        title = com::CStr(message->Title());
        prompt = com::CStr(message->prompt());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString Spreadsheet::HelpFile() const
{
    return LibraryHelpFile();
}

void Spreadsheet::setHelpFile(const QString& file)
{
    setLibraryHelpFile(file);
}

} // namespace WXN8_Workbook
