#include "WXN8_PlanData/docstore/WordDocTables.h"

#include "WXN8_PlanData/docstore/PublishedLayout.h"
#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/interfaces/IcolMovingCollection.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QScopeGuard>

#include <optional>

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

namespace {

const QString kAppendix = u"appendix"_s;
const QString kContent = u"content"_s;

/** The style name of the first table among a bookmark's blocks (empty when it has no style); none without a table. */
std::optional<QString> heldTableStyle(const platform::wordproc::WordDocument& document, const QString& bookmark)
{
    const auto mark = document.bookmark(bookmark);
    if (!mark)
        return std::nullopt;
    const QList<platform::wordproc::Block> blocks = document.sections().value(mark->section).blocks;
    for (int b = mark->first; b <= mark->last && b < blocks.size(); ++b) {
        if (blocks.at(b).kind != platform::wordproc::Block::Kind::Table)
            continue;
        const platform::wordproc::Style* style = document.style(blocks.at(b).table.style);
        return style ? style->name : QString();
    }
    return std::nullopt;
}

/**
 * The table style of a document the export built: that of the first table it shows in the plan's body; none when the
 * export built no document of it (its tables carry no titles).
 */
std::optional<QString> exportTableStyle(const platform::wordproc::WordDocument& document)
{
    if (!WordDocHelper::TitledIn(document, u"WxnTable"_s, u"WxnTitle"_s))
        return std::nullopt;
    for (const platform::wordproc::Bookmark& mark : document.bookmarks()) {
        if (!mark.name.startsWith(u"WxnTable"_s, Qt::CaseInsensitive))
            continue;
        if (const std::optional<QString> style = heldTableStyle(document, u"WxnBody"_s + mark.name.mid(8)))
            return style;
    }
    return QString();
}

} // namespace

WordDocTables::WordDocTables() = default;

WordDocTables::~WordDocTables() = default;

void WordDocTables::Init(IData* oData,
                         const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
                         qint32 /*PlanType*/,
                         const QString& InitXML)
{
    m_tableStyle = InitXML.isEmpty() ? u"Table Classic 1"_s : InitXML;
    m_items.setCurrent(std::make_shared<TableItem>());
    const QString mode = oWordDocument
                             ? WordDocHelper::GetDocumentStorageMode(*oWordDocument, WordDocHelper::PlanNamespace())
                             : QString();
    const QString keyPrefix = mode == u"xmlmarkup"_s ? u"table,appdxTable"_s : u"WxnTable"_s;
    m_items.init(oData, oWordDocument, keyPrefix, m_tableStyle, nodeTable, [this] {
        auto item = std::make_shared<TableItem>();
        m_items.forwardPlanComponent(*item);
        return item;
    });
}

std::shared_ptr<TableItem> WordDocTables::Add(const QVariant& Key,
                                              const QVariant& ParentKey,
                                              const QVariant& /*Order*/,
                                              bool /*RemoveRelationships*/)
{
    const QString parent = ParentKey.toString();
    // A table added under a topic stands there alone: the appendix holds only the tables put in it.
    const QString place = parent == kAppendix                                      ? kAppendix
                          : parent.isEmpty() || parent == u"cancelapplystyle"_s ? QString()
                                                                                  : kContent;
    return m_items.addItem(Key, ParentKey, QString(), [place](IXMLObjectLoad& item) {
        if (!place.isEmpty())
            item.setBasename(place);
    });
}

std::shared_ptr<TableItem> WordDocTables::Item(const QVariant& Key)
{
    auto item = m_items.typedItem(Key);
    // The outline's row of an appendix table ("appendix.table") stands for the table its last part names.
    const QString key = Key.toString();
    if (!item && key.contains(u'.') && m_items.storageMode() != u"xmlmarkup"_s)
        item = m_items.typedItem(key.section(u'.', -1));
    if (item)
        m_readBack.insert(item->ID());
    return item;
}

std::shared_ptr<TableItem> WordDocTables::ItemByIndex(qint32 Index)
{
    auto item = m_items.typedItemByIndex(Index);
    if (item)
        m_readBack.insert(item->ID());
    return item;
}

qint32 WordDocTables::Count()
{
    return m_items.count();
}

void WordDocTables::Remove(const QVariant& Key)
{
    m_items.remove(Key);
}

void WordDocTables::Save(std::shared_ptr<TableItem>& Item)
{
    m_items.markDirty();
    // A table the body leaves out is kept in the part, with no copy in the appendix; its figures come when it is back.
    if (!Item || m_items.keptLeftOut(Item))
        return;
    m_items.setCurrent(Item);
    const QString place = Item->Basename();
    bool content = place != kAppendix;
    bool appendix = place != kContent;
    bool heldContent = false;
    bool heldAppendix = false;
    std::optional<PublishedLayout> published;
    if (content && appendix && m_readBack.contains(Item->ID()) && m_items.storageMode() != u"xmlmarkup"_s) {
        // A table of neither place (one read back from the document) is written where the document holds it: a
        // table without an appendix copy never gains one.
        const std::shared_ptr<platform::wordproc::WordDocument> document = m_items.document();
        heldContent = document && document->bookmarkExists(u"WxnTable"_s + Item->ID());
        heldAppendix = document && document->bookmarkExists(u"WxnAppdx"_s + Item->ID());
        if (heldContent || heldAppendix) {
            content = heldContent;
            appendix = heldAppendix;
        }
        // A table of a document the export built carries its title: it is written again as the export wrote it, in
        // the document's table style and fitted to its page.
        if ((heldContent && document->bookmarkExists(u"WxnTitle"_s + Item->ID())) ||
            (heldAppendix && document->bookmarkExists(u"WxnATitl"_s + Item->ID()))) {
            std::optional<QString> style =
                heldContent ? heldTableStyle(*document, u"WxnBody"_s + Item->ID()) : std::nullopt;
            if ((!style || style->isEmpty()) && heldAppendix) {
                if (std::optional<QString> appendixStyle = heldTableStyle(*document, u"WxnABody"_s + Item->ID()))
                    style = appendixStyle->replace(u"Table Appdx "_s, u"Table "_s, Qt::CaseInsensitive);
            }
            // A table that shows no figures yet takes the style of the document's other tables.
            if (!style)
                style = exportTableStyle(*document);
            published = PublishedLayout{style.value_or(QString())};
        }
    } else if (const std::shared_ptr<platform::wordproc::WordDocument> document = m_items.document();
               document && m_items.storageMode() != u"xmlmarkup"_s) {
        // A table added to a document the export built is written as the export writes its tables.
        if (const std::optional<QString> style = exportTableStyle(*document))
            published = PublishedLayout{*style};
    }
    // A table that brings no published text of its own is written with the figures its plan publishes now; when
    // there are none either, the document's table stays as it is.
    const auto hasText = [&Item](const QString& where) {
        Item->setBasename(where);
        return !Item->Body().isEmpty();
    };
    if ((content && !hasText(kContent)) || (appendix && !hasText(kAppendix))) {
        if (PlanData* plan = m_items.store() ? m_items.store()->Parent() : nullptr) {
            // The export publishes its tables without the workbook's own look, unless its table style is that look.
            const qint32 options = !published                   ? 0
                                   : published->tableStyle.isEmpty() ||
                                           published->tableStyle.compare(u"Table Wysiwyg"_s, Qt::CaseInsensitive) == 0
                                       ? qint32(sxmlWysiwig)
                                       : qint32(sxmlExcludeTableFormatting);
            QVariant texts = QVariantList{QString(), QString(), QString()};
            plan->RaiseSerializePublishTable(Item->ID(), texts, options);
            const QVariantList parts = texts.toList();
            if (!parts.value(1).toString().isEmpty() || !parts.value(2).toString().isEmpty())
                Item->setPublishedText(parts.value(1).toString(), parts.value(2).toString());
        }
    }
    // Where the document's table stays as it is, its title still follows the item's.
    const auto keepTable = [&](const QString& titlePrefix) {
        if (const std::shared_ptr<platform::wordproc::WordDocument> document = m_items.document())
            WordDocHelper::SetBookmarkedTitle(*document, titlePrefix + Item->ID(), Item->Title());
        return false;
    };
    if (content && heldContent && !hasText(kContent))
        content = keepTable(u"WxnTitle"_s);
    if (appendix && heldAppendix && !hasText(kAppendix))
        appendix = keepTable(u"WxnATitl"_s);
    const auto write = [&] {
        if (content) {
            Item->setBasename(kContent);
            m_items.save(Item, QString(), false);
        }
        if (appendix) {
            Item->setBasename(kAppendix);
            if (content && !heldAppendix) {
                // The appendix copy is a second item of the same id.
                Add(Item->ID(), kAppendix, QString(), false);
                m_items.setCurrent(Item);
            }
            m_items.save(Item, kAppendix, false);
        }
    };
    if (published) {
        m_items.writePublished(published->tableStyle, [&] {
            m_items.moving().Execute(u"DefaultTableStyle"_s, QVariantList{published->tableStyle});
            const auto asBefore =
                qScopeGuard([this] { m_items.moving().Execute(u"DefaultTableStyle"_s, QVariantList{m_tableStyle}); });
            write();
        });
    } else {
        write();
    }
    if (!content && !appendix) {
        Item->setBasename(place);
        m_items.keepFields(*Item);
    }
    // Written again on a page it no longer fits (the document's paper or margins changed), a table of the export's
    // body goes across, as the export lays such a table; a build lays its own.
    auto* store = dynamic_cast<WordDocData*>(m_items.store());
    if (published && content && heldContent && store && !WordDocData::publishedLayoutOf(store)) {
        Item->setBasename(kContent);
        store->turnWideTable(Item);
        Item->setBasename(place);
    }
    m_items.notify(m_items.current(), u"save"_s);
}

DeserXMLStatus WordDocTables::Deserialize(const QVariant& SerialData)
{
    const platform::xml::XmlNode element = Helper::GetXMLElement(SerialData, QString());
    if (!element.isNull() && element.baseName() == u"tablestyle"_s) {
        m_tableStyle = element.text();
        m_items.moving().Execute(u"DefaultTableStyle"_s, QVariantList{m_tableStyle});
        return dxmlFailed;
    }
    const bool markup = m_items.storageMode() == u"xmlmarkup"_s;
    m_items.deserialize(
        SerialData, u"tableitem"_s, u"tables"_s, [this, markup](const QString& id, const QVariant& child) {
            std::shared_ptr<TableItem> item;
            if (markup) {
                item = Item(id);
                if (!item)
                    item = std::make_shared<TableItem>();
            } else {
                // Loaded tables keep the style the plan gave them.
                item = Add(id, u"cancelapplystyle"_s);
            }
            if (!item)
                return;
            item->Deserialize(child);
            item->setLastSavedID(Helper::NewItemID());
            Save(item);
        });
    return dxmlFailed;
}

} // namespace WXN8_PlanData
