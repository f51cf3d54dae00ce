/*
 * Keeps a document's markup of one namespace as a flat sorted list of nodes with parent numbers,
 * and changes blocks and markup together. The index is handed out by lentBy, built by read, and
 * changed inside edit(), which needs the markup to be still lent. While the elements nest cleanly,
 * edits shift and renumber the nodes in place; otherwise the marks go through read again. Node
 * numbers are positions in the list, so an edit can make numbers a caller holds stale. The lookups
 * keep their numbers ascending, and several steps depend on that.
 */
#include "WXN8_PlanData/docstore/PlanMarkupIndex.h"

#include "WXN8_PlanData/docstore/WordDocHelper.h"

#include "platform/wordproc/WordDocument.h"

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;
using platform::wordproc::Block;
using platform::wordproc::Markup;
using platform::wordproc::Paragraph;
using platform::wordproc::WordDocument;

namespace WXN8_PlanData {

namespace {

/** Of two elements over the same blocks, the one of lower rank is the outer. */
int rank(const QString& element)
{
    if (element == u"plan"_s)
        return 0;
    if (element == u"mainBody"_s || element == u"appendix"_s)
        return 1;
    if (element == u"title"_s || element == u"body"_s)
        return 3;
    return 2;
}

auto orderKey(const Markup& mark)
{
    // The negated end puts the longer of two ranges with the same start first: 2..9 gives -9 and
    // comes before 2..4 with -4. Rank decides only between equal ranges.
    return std::tuple(mark.section, mark.first, -mark.last, rank(mark.element));
}

bool contains(const Markup& outer, const Markup& inner)
{
    return outer.section == inner.section && outer.first <= inner.first && outer.last >= inner.last;
}

bool overlaps(const Markup& a, const Markup& b)
{
    // Ends are inclusive: 2..4 and 4..6 share block 4 and overlap, 2..4 and 5..6 do not.
    return a.section == b.section && a.first <= b.last && b.first <= a.last;
}

/** The elements that items stand in when nothing holds them. */
bool isRoot(const QString& element)
{
    return element == u"plan"_s || element == u"mainBody"_s;
}

/** A range never ends before it starts, as the document keeps it. */
void normalize(Markup& mark)
{
    mark.last = qMax(mark.first, mark.last);
}

void dropLast(QList<int>& list, int n)
{
    // Removing only the last entry is enough because the lists are ascending and numbers are taken
    // out from the highest down.
    Q_ASSERT(!list.isEmpty() && list.last() == n);
    list.removeLast();
}

} // namespace

PlanMarkupIndex::PlanMarkupIndex(WordDocument& document, const QString& uri) : m_document(&document), m_uri(uri) {}

std::shared_ptr<PlanMarkupIndex> PlanMarkupIndex::lentBy(WordDocument& document, const QString& uri)
{
    // The cast gives null for a keeper of another type, and an index of another namespace is not
    // reused either.
    if (auto kept = std::dynamic_pointer_cast<PlanMarkupIndex>(document.markupKeeper()); kept && kept->m_uri == uri)
        return kept;
    if (uri == WordDocHelper::PlanNamespace())
        WordDocHelper::AdoptPlanNamespace(document);
    std::shared_ptr<PlanMarkupIndex> index(new PlanMarkupIndex(document, uri));
    // The index must exist before the document can lend to it; the marks handed over in return are
    // what it is built from.
    index->read(document.lendMarkup(uri, index));
    return index;
}

QList<Markup> PlanMarkupIndex::keptMarkups() const
{
    QList<Markup> marks;
    marks.reserve(m_nodes.size());
    for (const Node& node : m_nodes)
        marks << node.mark;
    return marks;
}

QString PlanMarkupIndex::id(int n) const
{
    if (n < 0 || n >= m_nodes.size())
        return {};
    // The attribute name is matched without regard to case and the first match wins.
    for (const auto& [name, value] : m_nodes.at(n).mark.attributes) {
        if (name.toLower() == u"id"_s)
            return value;
    }
    return {};
}

QList<int> PlanMarkupIndex::children(int n) const
{
    // Nodes without a parent are in no child list, so for -1 they are gathered by a scan of all
    // nodes.
    if (n >= 0)
        return m_children.value(n);
    QList<int> roots;
    for (int i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes.at(i).parent < 0)
            roots << i;
    }
    return roots;
}

void PlanMarkupIndex::edit(const std::function<void(QList<Markup>& own)>& change)
{
    Q_ASSERT(m_lent);
    m_document->editForKeeper(change);
}

void PlanMarkupIndex::read(QList<Markup> marks)
{
    for (Markup& mark : marks)
        normalize(mark);
    // The sort must be stable: marks with equal keys keep the order given, and the earlier one
    // becomes the outer.
    std::stable_sort(
        marks.begin(), marks.end(), [](const Markup& a, const Markup& b) { return orderKey(a) < orderKey(b); });
    m_nodes.clear();
    m_children.clear();
    m_byId.clear();
    m_byElement.clear();
    m_nested = true;
    m_nodes.reserve(marks.size());
    m_children.reserve(marks.size());
    QList<int> open;
    for (const Markup& mark : std::as_const(marks)) {
        // `open` is the chain of elements around the current place. One that does not contain the
        // new mark is closed; if it still shares blocks with the mark the two cross, as 0..3 and
        // 2..5 do, and in-place edits are ruled out until the next read.
        while (!open.isEmpty() && !contains(m_nodes.at(open.last()).mark, mark)) {
            m_nested = m_nested && !overlaps(m_nodes.at(open.last()).mark, mark);
            open.removeLast();
        }
        Node node{mark, open.isEmpty() ? -1 : open.last()};
        // An appendix in a section of its own still belongs to the plan, an item outside it to the main body.
        if (node.parent < 0 && !isRoot(mark.element))
            node.parent = firstOf(mark.element == u"appendix"_s ? u"plan"_s : u"mainBody"_s);
        m_nodes << node;
        m_children << QList<int>();
        // Each node is indexed as soon as it is added, so firstOf finds only earlier nodes and a
        // parent gets a lower number than its child.
        indexFrom(size() - 1);
        open << size() - 1;
    }
}

bool PlanMarkupIndex::isInside(int n, int ancestor) const
{
    for (int p = n; p >= 0; p = m_nodes.at(p).parent) {
        if (p == ancestor)
            return true;
    }
    return false;
}

int PlanMarkupIndex::firstOf(const QString& element) const
{
    const auto found = m_byElement.constFind(element);
    return found == m_byElement.cend() || found->isEmpty() ? -1 : found->first();
}

int PlanMarkupIndex::holderOf(int n) const
{
    // Parentage alone does not mean containment: an appendix in section 1 can have the plan in
    // section 0 as its parent, and then it has no holder.
    const int parent = m_nodes.at(n).parent;
    return parent >= 0 && contains(m_nodes.at(parent).mark, m_nodes.at(n).mark) ? parent : -1;
}

int PlanMarkupIndex::runEnd(int n) const
{
    // Items belong to the first plan or main body even where it does not hold them: those take a full read.
    const Markup& mark = m_nodes.at(n).mark;
    if (isRoot(mark.element))
        return -1;
    // In sorted order the nodes that n contains follow it directly, so the first one it does not
    // contain ends the run. This holds only while the elements nest.
    int end = n + 1;
    for (; end < m_nodes.size() && contains(mark, m_nodes.at(end).mark); ++end) {
        if (isRoot(m_nodes.at(end).mark.element))
            return -1;
    }
    return end;
}

int PlanMarkupIndex::firstFrom(int section, int at) const
{
    // The binary search relies on the nodes being sorted by section and first block. The result
    // equals size() when no node starts at or after the place.
    const auto place = std::partition_point(m_nodes.cbegin(), m_nodes.cend(), [&](const Node& node) {
        return std::pair(node.mark.section, node.mark.first) < std::pair(section, at);
    });
    return int(place - m_nodes.cbegin());
}

bool PlanMarkupIndex::ordered(int n) const
{
    // Accepting -1 and the last node lets callers test the neighbours of a node without checking
    // bounds first.
    if (n < 0 || n + 1 >= m_nodes.size())
        return true;
    return !(orderKey(m_nodes.at(n + 1).mark) < orderKey(m_nodes.at(n).mark));
}

void PlanMarkupIndex::indexFrom(int n)
{
    // Going upwards keeps each list ascending. The lookups must hold no number from n on
    // beforehand, or entries would be doubled.
    for (; n < m_nodes.size(); ++n) {
        const Node& node = m_nodes.at(n);
        if (node.parent >= 0)
            m_children[node.parent] << n;
        if (const QString key = id(n); !key.isNull())
            m_byId[key] << n;
        m_byElement[node.mark.element] << n;
    }
}

void PlanMarkupIndex::unindexFrom(int from)
{
    // Going downwards makes each number the last of its lists when its turn comes. This has to run
    // while the nodes still have the parents, ids and positions they were indexed with.
    for (int n = size() - 1; n >= from; --n) {
        const Node& node = m_nodes.at(n);
        if (node.parent >= 0)
            dropLast(m_children[node.parent], n);
        if (const QString key = id(n); !key.isNull()) {
            const auto found = m_byId.find(key);
            dropLast(*found, n);
            if (found->isEmpty())
                m_byId.erase(found);
        }
        dropLast(m_byElement[node.mark.element], n);
    }
}

void PlanMarkupIndex::eraseRun(int first, int end)
{
    const int count = end - first;
    if (count <= 0)
        return;
    unindexFrom(first);
    m_nodes.remove(first, count);
    m_children.remove(first, count);
    // Parents behind the gap move down with it: after nodes 4 and 5 are removed (first 4, end 6),
    // parent 7 becomes 5 and parent 3 stays. No remaining node may have a parent inside the gap.
    for (int n = first; n < m_nodes.size(); ++n) {
        int& parent = m_nodes[n].parent;
        Q_ASSERT(parent < first || parent >= end);
        if (parent >= end)
            parent -= count;
    }
    indexFrom(first);
}

void PlanMarkupIndex::insert(int section, int at, const QList<Block>& blocks, int into)
{
    if (blocks.isEmpty() || section < 0 || section >= m_document->sections().size())
        return;
    const int count = int(blocks.size());
    edit([&](QList<Markup>&) {
        // The document moves its own markup as the rule here has it for any element not given.
        m_document->insertBlocks(section, at, blocks);
        // When growInPlace refuses, it has not changed any node, so the loop below still starts
        // from the old ranges.
        if (m_nested && growInPlace(section, at, count, into))
            return;
        QList<Markup> marks;
        marks.reserve(m_nodes.size());
        // With 2 blocks put at 5, a mark over 5..7 moves to 7..9 and one over 3..6 grows to 3..8.
        // One over 2..4 grows to 2..6 if it is `into` or an ancestor of it, and otherwise stays.
        for (int n = 0; n < m_nodes.size(); ++n) {
            Markup mark = m_nodes.at(n).mark;
            if (mark.section == section) {
                // The element the blocks go into, and its ancestors, hold them even at their very start or end.
                if (isInside(into, n) && mark.first <= at && mark.last >= at - 1) {
                    mark.last += count;
                } else if (mark.first >= at) {
                    mark.first += count;
                    mark.last += count;
                } else if (mark.last >= at) {
                    mark.last += count;
                }
            }
            marks << mark;
        }
        read(marks);
    });
}

bool PlanMarkupIndex::growInPlace(int section, int at, int count, int into)
{
    // What grows: `into` and those of its ancestors that reach the place, and whatever spans the place. Growing
    // one that `into` only belongs to could make elements cross.
    QList<int> growing;
    bool held = true;
    // `below` is the node of the previous step. Once one link of the chain is membership without
    // containment, `held` stays false for all ancestors above; those are passed over unless they
    // reach the place.
    for (int n = into, below = -1; n >= 0; below = n, n = m_nodes.at(n).parent) {
        const Markup& mark = m_nodes.at(n).mark;
        held = held && (below < 0 || contains(mark, m_nodes.at(below).mark));
        if (mark.section == section && mark.first <= at && mark.last >= at - 1) {
            if (!held)
                return false;
            growing << n;
        }
    }
    // Whatever spans the place holds the last node that starts before it.
    const int from = firstFrom(section, at);
    for (int n = from - 1; n >= 0 && m_nodes.at(n).mark.section == section; n = holderOf(n)) {
        if (m_nodes.at(n).mark.last >= at && !growing.contains(n))
            growing << n;
    }
    // A growing node that starts exactly at the place keeps its start, so that it covers the new
    // blocks; the others from here on move as a whole.
    for (int n = from; n < m_nodes.size() && m_nodes.at(n).mark.section == section; ++n) {
        Markup& mark = m_nodes[n].mark;
        if (mark.first == at && growing.contains(n))
            continue;
        mark.first += count;
        mark.last += count;
    }
    for (int n : std::as_const(growing))
        m_nodes[n].mark.last += count;
    // Moved and grown alike, the nodes keep their order and nesting; the places where that could fail are checked.
    bool inOrder = ordered(from - 1);
    // Only a grown node's end has changed relative to its neighbours, so comparing it with the one
    // before and the one after is enough.
    for (int n : std::as_const(growing))
        inOrder = inOrder && ordered(n - 1) && ordered(n);
    if (!inOrder)
        read(keptMarkups());
    return true;
}

void PlanMarkupIndex::replaceContent(int n, const QList<Block>& blocks)
{
    // An empty list is ignored, since a mark covers at least one block and the node could not stay
    // over nothing.
    if (n >= 0 && !blocks.isEmpty())
        replaceSpan(n, blocks, true);
}

void PlanMarkupIndex::remove(int n)
{
    if (n < 0)
        return;
    const Markup& target = m_nodes.at(n).mark;
    // If `mainBody` and its only item both cover 3..8, taking the item's blocks out would leave
    // `mainBody` without a block; an empty paragraph then takes their place.
    bool keepOne = false;
    for (int p = m_nodes.at(n).parent; p >= 0; p = m_nodes.at(p).parent) {
        const Markup& mark = m_nodes.at(p).mark;
        keepOne = keepOne || (mark.section == target.section && mark.first == target.first && mark.last == target.last);
    }
    QList<Block> rest;
    if (keepOne)
        rest << Block::of(Paragraph{});
    replaceSpan(n, rest, false);
}

void PlanMarkupIndex::replaceSpan(int n, const QList<Block>& blocks, bool keepNode)
{
    // This is a copy because the nodes are changed or rebuilt below while the old range is still
    // needed.
    const Markup target = m_nodes.at(n).mark;
    // For a node over 4..6 replaced by one block, delta is 1 - 3 = -2: a mark over 9..10 moves to
    // 7..8 and a holder over 2..8 shrinks to 2..6.
    const int delta = int(blocks.size()) - (target.last - target.first + 1);
    const auto moved = [&](Markup& mark) {
        if (mark.section != target.section)
            return;
        if (mark.first > target.last) {
            mark.first += delta;
            mark.last += delta;
        } else if (mark.first <= target.first && mark.last >= target.last) {
            mark.last += delta;
        }
        normalize(mark);
    };
    edit([&](QList<Markup>& own) {
        // The new ranges are worked out from the old ones before the blocks change and assigned
        // afterwards, replacing whatever the two block calls did to `own`.
        QList<Markup> others;
        for (Markup mark : std::as_const(own)) {
            if (!contains(target, mark)) {
                moved(mark);
                others << mark;
            }
        }
        // The new blocks go in behind the old ones, so the target's range still names the old
        // blocks when they are removed.
        m_document->insertBlocks(target.section, target.last + 1, blocks);
        m_document->removeBlocks(target.section, target.first, target.last);
        own = others;

        const int end = m_nested ? runEnd(n) : -1;
        if (end < 0) {
            QList<Markup> marks;
            for (int i = 0; i < m_nodes.size(); ++i) {
                // isInside counts n as inside itself, so a node that stays has to be let through
                // explicitly.
                if ((keepNode && i == n) || !isInside(i, n)) {
                    Markup mark = m_nodes.at(i).mark;
                    moved(mark);
                    marks << mark;
                }
            }
            read(marks);
            return;
        }
        // The node when it stays, and what holds it, grow or shrink with the content; what follows in the section
        // moves.
        const int firstGone = keepNode ? n + 1 : n;
        // The chain is collected before any range changes, because holderOf compares ranges and a
        // half-updated chain could break off early.
        QList<int> holders;
        for (int h = keepNode ? n : holderOf(n); h >= 0; h = holderOf(h))
            holders << h;
        for (int h : std::as_const(holders))
            moved(m_nodes[h].mark);
        for (int i = end; i < m_nodes.size() && m_nodes.at(i).mark.section == target.section; ++i)
            moved(m_nodes[i].mark);
        // The holders have numbers below firstGone, so they remain valid after the erasure for the
        // order check.
        eraseRun(firstGone, end);
        bool inOrder = ordered(firstGone - 1);
        for (int h : std::as_const(holders))
            inOrder = inOrder && ordered(h - 1) && ordered(h);
        if (!inOrder)
            read(keptMarkups());
    });
}

void PlanMarkupIndex::add(const QList<Markup>& marks)
{
    edit([&](QList<Markup>&) {
        for (qsizetype i = 0; i < marks.size(); ++i) {
            Markup mark = marks.at(i);
            mark.uri = m_uri;
            normalize(mark);
            if (m_nested && !isRoot(mark.element) && addInPlace(mark))
                continue;
            // Marks before i are already nodes by now. Mark i and the rest go to the end of the
            // list, where the stable sort places them after existing ones with equal keys.
            QList<Markup> all = keptMarkups();
            for (qsizetype j = i; j < marks.size(); ++j) {
                Markup rest = marks.at(j);
                rest.uri = m_uri;
                all << rest;
            }
            read(all);
            return;
        }
    });
}

bool PlanMarkupIndex::addInPlace(const Markup& mark)
{
    // After the nodes it does not come before, as a full read places it.
    const auto place =
        std::upper_bound(m_nodes.cbegin(), m_nodes.cend(), orderKey(mark), [](const auto& key, const Node& node) {
            return key < orderKey(node.mark);
        });
    const int at = int(place - m_nodes.cbegin());
    // It stands in the nearest node before it that holds it; those passed on the way must end before it.
    int parent = -1;
    // To place 5..6 after 2..9 and its child 3..4, the walk passes 3..4, which ends before it, and
    // stops at 2..9 as the parent. A child over 3..5 would cross the mark, so the caller does a
    // full read.
    for (int n = at - 1; n >= 0; n = holderOf(n)) {
        const Markup& before = m_nodes.at(n).mark;
        if (contains(before, mark)) {
            parent = n;
            break;
        }
        if (overlaps(before, mark))
            return false;
    }
    if (parent < 0) {
        const int root = firstOf(mark.element == u"appendix"_s ? u"plan"_s : u"mainBody"_s);
        // A root that comes later in the list is not taken, just as read sees only earlier nodes.
        parent = root < at ? root : -1;
    }
    // The nodes after it that it reaches must nest in it.
    int end = at;
    for (; end < m_nodes.size() && overlaps(mark, m_nodes.at(end).mark); ++end) {
        if (!contains(mark, m_nodes.at(end).mark))
            return false;
    }

    // All refusals lie above this line, so a false result leaves the index unchanged. The lookups
    // are cleared first because the insertion renumbers everything from `at` on.
    unindexFrom(at);
    m_nodes.insert(at, Node{mark, parent});
    m_children.insert(at, QList<int>());
    for (int n = at + 1; n < m_nodes.size(); ++n) {
        // The new node takes number `at`, so parents from there on move up by one: with `at` 3,
        // parent 3 becomes 4 and parent 2 stays.
        int& up = m_nodes[n].parent;
        if (up >= at)
            ++up;
    }
    // Those it holds whose holder stood before it, or that had none, now stand in it.
    for (int n = at + 1; n <= end; ++n) {
        // The nodes it holds now have the numbers at + 1 to end. One whose parent also lies in the
        // new node and contains it keeps that parent, as a title does its item.
        const int up = m_nodes.at(n).parent;
        if (up < at || !contains(m_nodes.at(up).mark, m_nodes.at(n).mark))
            m_nodes[n].parent = at;
    }
    indexFrom(at);
    return true;
}

void PlanMarkupIndex::setId(int n, const QString& key)
{
    if (n < 0)
        return;
    edit([&](QList<Markup>&) {
        // The old id has to leave the lookup before the attribute changes, since afterwards its
        // list could no longer be found from the node.
        if (const QString old = id(n); !old.isNull()) {
            const auto found = m_byId.find(old);
            found->removeOne(n);
            if (found->isEmpty())
                m_byId.erase(found);
        }
        auto& attributes = m_nodes[n].mark.attributes;
        bool set = false;
        for (auto& [name, value] : attributes) {
            if (!set && name == u"id"_s) {
                value = key;
                set = true;
            }
        }
        if (!set)
            attributes << std::make_pair(u"id"_s, key);
        if (const QString now = id(n); !now.isNull()) {
            QList<int>& list = m_byId[now];
            // The number goes in at its sorted place (5 into 2, 7 gives 2, 5, 7), because
            // unindexFrom expects ascending lists.
            list.insert(std::lower_bound(list.begin(), list.end(), n) - list.begin(), n);
        }
    });
}

} // namespace WXN8_PlanData
