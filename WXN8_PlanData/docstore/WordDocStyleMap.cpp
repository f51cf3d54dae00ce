/*
 * Turns the standard style names of a plan document into the names its template uses, and feeds
 * serialized table style settings or relationship rows to callbacks. The lookup table is built on
 * the first translation after a template is set, then reused until another template is set. The
 * deserializer takes one of two paths by the root element: style settings go through the
 * translation to the caller's function, while rows are placed one by one through the relationships
 * object.
 */
#include "WXN8_PlanData/docstore/WordDocStyleMap.h"

#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"

#include "platform/com/ComError.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlNode.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WordDocStyleMap::WordDocStyleMap(bool appendixTableStyles)
    : m_names{u"Heading 1"_s,
              u"Heading 2"_s,
              u"Heading 3"_s,
              u"Heading 4"_s,
              u"Heading 5"_s,
              u"WXNBody"_s,
              u"WXNBody1"_s,
              u"WXNBody2"_s,
              u"WXNBody3"_s,
              u"WXNBody4"_s,
              u"Table Classic 1"_s,
              u"Table Colorful 2"_s,
              u"Table Columns 5"_s,
              u"Table Simple 1"_s,
              u"Table List 6"_s,
              u"Table Normal"_s}
{
    if (appendixTableStyles) {
        m_names << u"Table Appdx Classic 1"_s << u"Table Appdx Colorful 2"_s << u"Table Appdx Columns 5"_s
                << u"Table Appdx Simple 1"_s << u"Table Appdx List 6"_s << u"Table Appdx Normal"_s;
    }
}

// Dropping the map makes the next translate() read the new template. Bookmarks changed in the same
// template after a translation are not seen until this is called again.
void WordDocStyleMap::setTemplate(const std::shared_ptr<const platform::wordproc::WordDocument>& document)
{
    m_template = document;
    m_map.reset();
}

QString WordDocStyleMap::translate(const QString& key)
{
    // Emplaced before the template is checked, so a missing template or marker bookmark leaves an
    // empty map and is not looked up again.
    if (!m_map) {
        m_map.emplace();
        if (m_template && m_template->bookmarkExists(u"WxnLoc_Section"_s)) {
            for (const QString& name : std::as_const(m_names)) {
                QString value = name;
                QString bookmarkName = name;
                // For "Heading 1" the bookmark is "WxnLoc_Heading_1"; if its first block is a
                // paragraph styled "Plan Head", translate("HEADING 1") gives "Plan Head". Without
                // a bookmark, paragraph or style the name maps to itself. The replace works on a
                // copy, as the map key keeps its spaces.
                if (const auto mark = m_template->bookmark(u"WxnLoc_"_s + bookmarkName.replace(u' ', u'_'))) {
                    const auto& blocks = m_template->sections().value(mark->section).blocks;
                    if (mark->first < blocks.size() &&
                        blocks.at(mark->first).kind == platform::wordproc::Block::Kind::Paragraph) {
                        if (const auto* style = m_template->style(blocks.at(mark->first).paragraph.style))
                            value = style->name;
                    }
                }
                m_map->insert(name.toLower(), value);
            }
        }
    }
    return m_map->value(key.toLower(), key);
}

void DeserializeDocumentRelationships(const QVariant& SerialData,
                                      IParentChild& relationships,
                                      const std::function<void(const QString&, const QVariant&)>& execute,
                                      WordDocStyleMap& styles)
{
    try {
        XmlNode element = Helper::GetXMLElement(SerialData, QString());
        if (element.isNull())
            return;
        if (element.baseName() == u"tablestyle"_s) {
            const QString fontSize = element.attribute(u"fontsize"_s);
            if (!fontSize.isNull())
                execute(u"TableFontSize"_s, QVariantList{fontSize});
            const QString appendixFontSize = element.attribute(u"appdxfontsize"_s);
            if (!appendixFontSize.isNull())
                execute(u"AppdxFontSize"_s, QVariantList{appendixFontSize});
            // Sent after the font sizes, each of which is sent only when its attribute is present.
            execute(u"DefaultTableStyle"_s, QVariantList{styles.translate(element.text())});
            return;
        }
        // A lone row is wrapped in a parent, because the loop below looks only at the children of
        // the element.
        if (element.baseName() == u"parentchild"_s)
            element =
                Helper::GetXMLElement(QString(u"<relationships>"_s + element.xml() + u"</relationships>"_s), QString());
        QList<XmlNode> rows;
        for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isElement() && child.nodeName() == u"parentchild"_s)
                rows.append(child);
        }
        // The rows are gathered first, so walking the siblings is over before any placement runs.
        // Each has its own try, so one failing row does not stop the later ones.
        for (const XmlNode& child : std::as_const(rows)) {
            try {
                AttachedItem row;
                row.Deserialize(QVariant::fromValue(child));
                QVariant parentKey = row.ParentID();
                relationships.SetRelationship(NodeTypeEnum(row.TypeID()), row.IDValue(), parentKey, row.Order(), true);
            } catch (const com::ComError&) {
                // A row that cannot be read or placed is skipped.
            }
        }
    } catch (const com::ComError&) {
        // Text that is no XML places nothing.
    }
}

} // namespace WXN8_PlanData
