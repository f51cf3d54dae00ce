#pragma once

#include <QtCore/QString>

#include <memory>

namespace platform::wordproc {
class WordDocument;
struct Paragraph;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class IcolMovingCollection;

/** Routines the classes of the document plan store share: storage mode, bookmark names, node types. */
namespace WordDocHelper {

/** The namespace of the plan's own markup in a document. */
QString PlanNamespace();
/** The namespace plan documents of earlier builds carry; read as the plan namespace. */
QString EarlierPlanNamespace();
/** Moves markup of the earlier plan namespace into the plan namespace, so the document saves in today's form. */
void AdoptPlanNamespace(platform::wordproc::WordDocument& document);

/**
 * "xmlmarkup" when the document carries markup of the namespace (for the plan namespace, also of the earlier
 * one), else "bookmarks".
 */
QString GetDocumentStorageMode(const platform::wordproc::WordDocument& document, const QString& vNamespace);
/**
 * The moving collection that reads and writes items in a document of the storage mode ("bookmarks" or
 * "xmlmarkup"); none for any other text. Every collection of the store takes its moving collection from here.
 */
std::unique_ptr<IcolMovingCollection> CreateMovingCollection(const QString& StorageMode);
/** The node type of the first key prefix found anywhere in the name, letter case ignored; 0 for none. */
qint16 NodeTypeFromKeyPrefix(const QString& Name);
/** The node type of a markup element name; 0 for any other name. */
qint16 NodeTypeFromElementName(const QString& Name);
/** The key prefix found in the name, spelled as the store spells it; empty for none. */
QString KeyPrefixFromBookmarkName(const QString& Name);
/** The name with every occurrence of its first known prefix (title prefix included) removed; empty for none. */
QString KeyFromBookmarkName(const QString& Name);

/** The paragraph's outline level from its style: 1 for the first heading level, 0 for body text. */
int OutlineLevel(const platform::wordproc::WordDocument& document, const platform::wordproc::Paragraph& paragraph);

/** Whether items named `itemPrefix` in `document` carry a `titlePrefix` title, as the program's export writes tables. */
bool TitledIn(const platform::wordproc::WordDocument& document, const QString& itemPrefix, const QString& titlePrefix);

/** Puts `text` in the paragraph the bookmark `name` starts on, the bookmark kept on it; false without the bookmark. */
bool SetBookmarkedTitle(platform::wordproc::WordDocument& document, const QString& name, const QString& text);

/**
 * Replaces each field that brings in what lies outside the document (an included text or picture, another program's
 * data) by the text it shows, in the body, its tables and the headers and footers, as the exports write fields.
 */
void DropFetchingFields(platform::wordproc::WordDocument& document);

} // namespace WordDocHelper

} // namespace WXN8_PlanData
