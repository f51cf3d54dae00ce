#pragma once

#include "platform/wordproc/WordModel.h"

#include <QtCore/QList>
#include <QtCore/QString>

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
 * belongs to `plan`, and an item outside `plan` to `mainBody`. A tree is read afresh after every change: the edits
 * change the document's blocks and the nodes' ranges together and write the markup back. A tree of the plan
 * namespace first moves markup of the earlier plan namespace into it.
 */
class PlanMarkupTree
{
public:
    struct Node
    {
        platform::wordproc::Markup mark;
        int parent = -1;
    };

    PlanMarkupTree(platform::wordproc::WordDocument& document, const QString& uri);

    int size() const { return int(m_nodes.size()); }
    const Node& node(int n) const { return m_nodes.at(n); }
    QString element(int n) const { return m_nodes.at(n).mark.element; }
    /** The value of the node's "id" attribute; empty without one. */
    QString id(int n) const;
    int parent(int n) const { return n < 0 ? -1 : m_nodes.at(n).parent; }
    QList<int> children(int n) const;
    /** The children that are items, not `title` or `body`. */
    QList<int> itemChildren(int n) const;
    /** The first child of that element name; -1 for none. */
    int child(int n, const QString& element) const;
    /** The first node of the name (any name when empty) and id in document order; -1 for none. */
    int find(const QString& element, const QString& id) const;
    /** The first node of the name; -1 for none. */
    int first(const QString& element) const;
    QList<int> all(const QString& element) const;
    bool isInside(int n, int ancestor) const;
    /** The blocks the node covers. */
    QList<platform::wordproc::Block> blocks(int n) const;

    /** Puts blocks before block `at` of a section; `into` and its ancestors that end just before grow over them. */
    void insert(int section, int at, const QList<platform::wordproc::Block>& blocks, int into);
    /** Puts blocks in place of the node's, dropping the markup inside; the node covers the new blocks. */
    void replaceContent(int n, const QList<platform::wordproc::Block>& blocks);
    /** Takes the node out with its text; an ancestor over the same blocks keeps one empty paragraph. */
    void remove(int n);
    /** Adds markup (outer first) and reads the tree again. */
    void add(const QList<platform::wordproc::Markup>& marks);
    /** Sets the node's "id" attribute. */
    void setId(int n, const QString& id);

private:
    void read();
    void store(QList<platform::wordproc::Markup> marks);
    QList<platform::wordproc::Markup> allMarks() const;

    platform::wordproc::WordDocument* m_document;
    QString m_uri;
    QList<platform::wordproc::Markup> m_other;
    QList<Node> m_nodes;
};

} // namespace WXN8_PlanData
