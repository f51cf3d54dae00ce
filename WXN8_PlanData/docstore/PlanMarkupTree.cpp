#include "WXN8_PlanData/docstore/PlanMarkupTree.h"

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

Markup planMarkup(const QString& element, int section, int first, int last, const QString& id)
{
    Markup mark;
    mark.uri = WordDocHelper::PlanNamespace();
    mark.element = element;
    mark.section = section;
    mark.first = first;
    mark.last = last;
    if (!id.isNull())
        mark.attributes << std::make_pair(u"id"_s, id);
    return mark;
}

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

bool contains(const Markup& outer, const Markup& inner)
{
    return outer.section == inner.section && outer.first <= inner.first && outer.last >= inner.last;
}

} // namespace

PlanMarkupTree::PlanMarkupTree(WordDocument& document, const QString& uri) : m_document(&document), m_uri(uri)
{
    if (uri == WordDocHelper::PlanNamespace())
        WordDocHelper::AdoptPlanNamespace(document);
    read();
}

void PlanMarkupTree::read()
{
    m_other.clear();
    m_nodes.clear();
    QList<Markup> marks;
    for (const Markup& mark : m_document->markups()) {
        if (mark.uri == m_uri)
            marks << mark;
        else
            m_other << mark;
    }
    std::stable_sort(marks.begin(), marks.end(), [](const Markup& a, const Markup& b) {
        return std::tuple(a.section, a.first, -a.last, rank(a.element)) <
               std::tuple(b.section, b.first, -b.last, rank(b.element));
    });
    QList<int> open;
    for (const Markup& mark : std::as_const(marks)) {
        while (!open.isEmpty() && !contains(m_nodes.at(open.last()).mark, mark))
            open.removeLast();
        Node node{mark, open.isEmpty() ? -1 : open.last()};
        if (node.parent < 0 && mark.element != u"plan"_s && mark.element != u"mainBody"_s)
            node.parent = first(mark.element == u"appendix"_s ? u"plan"_s : u"mainBody"_s);
        m_nodes << node;
        open << int(m_nodes.size()) - 1;
    }
}

QString PlanMarkupTree::id(int n) const
{
    if (n < 0 || n >= m_nodes.size())
        return {};
    for (const auto& [name, value] : m_nodes.at(n).mark.attributes) {
        if (name.toLower() == u"id"_s)
            return value;
    }
    return {};
}

QList<int> PlanMarkupTree::children(int n) const
{
    QList<int> result;
    for (int i = n + 1; i < m_nodes.size(); ++i) {
        if (m_nodes.at(i).parent == n)
            result << i;
    }
    return result;
}

QList<int> PlanMarkupTree::itemChildren(int n) const
{
    QList<int> result;
    for (int child : children(n)) {
        const QString name = element(child).toLower();
        if (name != u"title"_s && name != u"body"_s)
            result << child;
    }
    return result;
}

int PlanMarkupTree::child(int n, const QString& name) const
{
    for (int c : children(n)) {
        if (element(c) == name)
            return c;
    }
    return -1;
}

int PlanMarkupTree::find(const QString& name, const QString& key) const
{
    for (int n = 0; n < m_nodes.size(); ++n) {
        if ((name.isEmpty() || element(n) == name) && id(n) == key && !id(n).isNull())
            return n;
    }
    return -1;
}

int PlanMarkupTree::first(const QString& name) const
{
    for (int n = 0; n < m_nodes.size(); ++n) {
        if (element(n) == name)
            return n;
    }
    return -1;
}

QList<int> PlanMarkupTree::all(const QString& name) const
{
    QList<int> result;
    for (int n = 0; n < m_nodes.size(); ++n) {
        if (element(n) == name)
            result << n;
    }
    return result;
}

bool PlanMarkupTree::isInside(int n, int ancestor) const
{
    for (int p = n; p >= 0; p = parent(p)) {
        if (p == ancestor)
            return true;
    }
    return false;
}

QList<Block> PlanMarkupTree::blocks(int n) const
{
    const Markup& mark = m_nodes.at(n).mark;
    return m_document->sections().value(mark.section).blocks.mid(mark.first, mark.last - mark.first + 1);
}

QList<Markup> PlanMarkupTree::allMarks() const
{
    QList<Markup> marks = m_other;
    for (const Node& node : m_nodes)
        marks << node.mark;
    return marks;
}

void PlanMarkupTree::store(QList<Markup> marks)
{
    m_document->setMarkups(marks);
    read();
}

void PlanMarkupTree::insert(int section, int at, const QList<Block>& blocks, int into)
{
    if (blocks.isEmpty() || section < 0 || section >= m_document->sections().size())
        return;
    const int count = int(blocks.size());
    QList<Markup> marks = m_other;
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
    for (qsizetype i = 0; i < m_other.size(); ++i) {
        Markup& mark = marks[i];
        if (mark.section == section && mark.first >= at) {
            mark.first += count;
            mark.last += count;
        } else if (mark.section == section && mark.last >= at) {
            mark.last += count;
        }
    }
    m_document->insertBlocks(section, at, blocks);
    store(marks);
}

void PlanMarkupTree::replaceContent(int n, const QList<Block>& blocks)
{
    if (n < 0 || blocks.isEmpty())
        return;
    const Markup target = m_nodes.at(n).mark;
    const int delta = int(blocks.size()) - (target.last - target.first + 1);
    const auto moved = [&](Markup mark) {
        if (mark.section != target.section)
            return mark;
        if (mark.first > target.last) {
            mark.first += delta;
            mark.last += delta;
        } else if (mark.first <= target.first && mark.last >= target.last) {
            mark.last += delta;
        }
        return mark;
    };
    QList<Markup> marks;
    for (const Markup& mark : std::as_const(m_other)) {
        if (!(contains(target, mark)))
            marks << moved(mark);
    }
    for (int i = 0; i < m_nodes.size(); ++i) {
        if (i == n || !isInside(i, n))
            marks << moved(m_nodes.at(i).mark);
    }
    m_document->insertBlocks(target.section, target.last + 1, blocks);
    m_document->removeBlocks(target.section, target.first, target.last);
    store(marks);
}

void PlanMarkupTree::remove(int n)
{
    if (n < 0)
        return;
    const Markup target = m_nodes.at(n).mark;
    bool keepOne = false;
    for (int p = parent(n); p >= 0; p = parent(p)) {
        const Markup& mark = m_nodes.at(p).mark;
        keepOne = keepOne || (mark.section == target.section && mark.first == target.first && mark.last == target.last);
    }
    QList<Block> rest;
    if (keepOne)
        rest << Block::of(Paragraph{});
    const int delta = int(rest.size()) - (target.last - target.first + 1);
    QList<Markup> marks;
    const auto keep = [&](Markup mark) {
        if (mark.section == target.section) {
            if (mark.first > target.last) {
                mark.first += delta;
                mark.last += delta;
            } else if (mark.first <= target.first && mark.last >= target.last) {
                mark.last += delta;
            }
        }
        marks << mark;
    };
    for (const Markup& mark : std::as_const(m_other)) {
        if (!contains(target, mark))
            keep(mark);
    }
    for (int i = 0; i < m_nodes.size(); ++i) {
        if (!isInside(i, n))
            keep(m_nodes.at(i).mark);
    }
    if (!rest.isEmpty())
        m_document->insertBlocks(target.section, target.last + 1, rest);
    m_document->removeBlocks(target.section, target.first, target.last);
    store(marks);
}

void PlanMarkupTree::add(const QList<Markup>& added)
{
    QList<Markup> marks = allMarks();
    for (Markup mark : added) {
        mark.uri = m_uri;
        marks << mark;
    }
    store(marks);
}

void PlanMarkupTree::setId(int n, const QString& key)
{
    if (n < 0)
        return;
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
    store(allMarks());
}

} // namespace WXN8_PlanData
