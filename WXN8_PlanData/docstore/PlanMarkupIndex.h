#pragma once

#include "platform/wordproc/MarkupKeeper.h"
#include "platform/wordproc/WordModel.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

/**
 * The markup of one namespace that a document lends: its elements in document order, a parent before its
 * children, found by id and by element name. Of two elements over the same blocks the outer is the one of lower
 * rank (`plan`, then `mainBody` and `appendix`, then items, then `title` and `body`), else the one listed first.
 * An edit changes the document's blocks and moves the nodes it reaches: those after the place, and the ones that
 * hold it. When the result cannot be told that way (elements that cross, a new `plan` or `mainBody`), the edit
 * reads all the markup again.
 */
class PlanMarkupIndex final : public platform::wordproc::MarkupKeeper
{
public:
    struct Node
    {
        platform::wordproc::Markup mark;
        int parent = -1;
    };

    /** The index the document lends its markup of the namespace to; made and lent when there is none. */
    static std::shared_ptr<PlanMarkupIndex> lentBy(platform::wordproc::WordDocument& document, const QString& uri);

    QList<platform::wordproc::Markup> keptMarkups() const override;
    void released() override { m_lent = false; }
    bool isLent() const { return m_lent; }

    int size() const { return int(m_nodes.size()); }
    const Node& node(int n) const { return m_nodes.at(n); }
    /** The value of the node's "id" attribute; null without one. */
    QString id(int n) const;
    /** The node's children in document order; for -1 the nodes without a parent. */
    QList<int> children(int n) const;
    /** The nodes with the id, in document order. */
    QList<int> withId(const QString& id) const { return m_byId.value(id); }
    /** The nodes of the element name, in document order. */
    QList<int> withElement(const QString& element) const { return m_byElement.value(element); }

    /** Puts blocks before block `at` of a section; `into` and its ancestors that end just before grow over them. */
    void insert(int section, int at, const QList<platform::wordproc::Block>& blocks, int into);
    /** Puts blocks in place of the node's, dropping the markup inside; the node covers the new blocks. */
    void replaceContent(int n, const QList<platform::wordproc::Block>& blocks);
    /** Takes the node out with its text; an ancestor over the same blocks keeps one empty paragraph. */
    void remove(int n);
    /** Adds markup, placing each element given after the ones before it. */
    void add(const QList<platform::wordproc::Markup>& marks);
    /** Sets the node's "id" attribute. */
    void setId(int n, const QString& id);

private:
    PlanMarkupIndex(platform::wordproc::WordDocument& document, const QString& uri);

    /** Runs an edit of the document on the markup lent. */
    void edit(const std::function<void(QList<platform::wordproc::Markup>& own)>& change);
    /** Reads the markup in the order given; elements over the same blocks keep it within their rank. */
    void read(QList<platform::wordproc::Markup> marks);
    bool isInside(int n, int ancestor) const;
    int firstOf(const QString& element) const;
    /** The node's parent when it holds the node's blocks; -1 for a parent it only belongs to. */
    int holderOf(int n) const;
    /** The end of the run of nodes from n on that n holds; -1 when n or one of them is `plan` or `mainBody`. */
    int runEnd(int n) const;
    /** The first node at or after block `at` of a section. */
    int firstFrom(int section, int at) const;
    /** Whether nodes n and n + 1 are in document order (true when either is missing). */
    bool ordered(int n) const;
    bool growInPlace(int section, int at, int count, int into);
    /** Puts blocks in place of node n's, dropping the markup inside; with `keepNode` n stays over them, else goes. */
    void replaceSpan(int n, const QList<platform::wordproc::Block>& blocks, bool keepNode);
    bool addInPlace(const platform::wordproc::Markup& mark);
    /** Takes nodes first..end - 1 out, renumbering the ones after them. */
    void eraseRun(int first, int end);
    /** Adds nodes from n on to the lookups, and takes them out again (last first). */
    void indexFrom(int n);
    void unindexFrom(int n);

    platform::wordproc::WordDocument* m_document;
    QString m_uri;
    bool m_lent = true;
    QList<Node> m_nodes;
    QList<QList<int>> m_children;
    QHash<QString, QList<int>> m_byId;
    QHash<QString, QList<int>> m_byElement;
    /** Whether any two elements of a section nest or stand apart, so that edits can move nodes in place. */
    bool m_nested = true;
};

} // namespace WXN8_PlanData
