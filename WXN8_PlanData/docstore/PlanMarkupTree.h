#pragma once

#include "WXN8_PlanData/docstore/PlanMarkupIndex.h"

#include "platform/wordproc/WordModel.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

/** A plan element over blocks first to last of a section, in the plan namespace; `id` when not null. */
platform::wordproc::Markup
planMarkup(const QString& element, int section, int first, int last, const QString& id = QString());

/**
 * The plan's markup in a document read as a tree: `plan`, `mainBody` in it, item elements with their `title` and
 * `body` and child items, and `appendix` with its tables. Nodes are in document order, a parent before its
 * children. An `appendix` in a later section of its own (markup does not reach over a section break) still
 * belongs to `plan`, and an item outside `plan` to `mainBody`. The document lends the markup to an index that the
 * trees of the document share: an edit changes the document's blocks and the nodes it reaches together, so that a
 * document built item by item costs what each item changes. Markup changed in the document by other means is
 * read again. A tree of the plan namespace first moves markup of the earlier plan namespace into it.
 */
class PlanMarkupTree
{
public:
    using Node = PlanMarkupIndex::Node;

    PlanMarkupTree(platform::wordproc::WordDocument& document, const QString& uri);

    int size() const { return index().size(); }
    const Node& node(int n) const { return index().node(n); }
    QString element(int n) const { return index().node(n).mark.element; }
    /** The value of the node's "id" attribute; empty without one. */
    QString id(int n) const { return index().id(n); }
    int parent(int n) const { return n < 0 ? -1 : index().node(n).parent; }
    QList<int> children(int n) const { return index().children(n); }
    /** The children that are items, not `title` or `body`. */
    QList<int> itemChildren(int n) const;
    /** The first child of that element name; -1 for none. */
    int child(int n, const QString& element) const;
    /** The first node of the name (any name when empty) and id in document order; -1 for none. */
    int find(const QString& element, const QString& id) const;
    /** The first node of the name; -1 for none. */
    int first(const QString& element) const;
    QList<int> all(const QString& element) const { return index().withElement(element); }
    bool isInside(int n, int ancestor) const;
    /** The blocks the node covers. */
    QList<platform::wordproc::Block> blocks(int n) const;

    /** Puts blocks before block `at` of a section; `into` and its ancestors that end just before grow over them. */
    void insert(int section, int at, const QList<platform::wordproc::Block>& blocks, int into);
    /** Puts blocks in place of the node's, dropping the markup inside; the node covers the new blocks. */
    void replaceContent(int n, const QList<platform::wordproc::Block>& blocks);
    /** Takes the node out with its text; an ancestor over the same blocks keeps one empty paragraph. */
    void remove(int n);
    /** Adds markup (outer first). */
    void add(const QList<platform::wordproc::Markup>& marks);
    /** Sets the node's "id" attribute. */
    void setId(int n, const QString& id);

private:
    /** The index the document lends; taken anew when the document has taken the markup back. */
    PlanMarkupIndex& index() const;

    platform::wordproc::WordDocument* m_document;
    QString m_uri;
    mutable std::shared_ptr<PlanMarkupIndex> m_index;
};

} // namespace WXN8_PlanData
