/*
 * Offers a view of plan elements over the PlanMarkupIndex that the document lends to, passing
 * edits on to it and answering lookups by name, id and position. Node numbers are the index's own,
 * so they should be looked up afresh after an edit. The marks that add takes can be made with
 * planMarkup.
 */
#include "WXN8_PlanData/docstore/PlanMarkupTree.h"

#include "WXN8_PlanData/docstore/WordDocHelper.h"

#include "platform/wordproc/WordDocument.h"

using namespace Qt::StringLiterals;
using platform::wordproc::Block;
using platform::wordproc::Markup;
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
    // A null id leaves the attribute out, while an empty but non-null one is written.
    if (!id.isNull())
        mark.attributes << std::make_pair(u"id"_s, id);
    return mark;
}

PlanMarkupTree::PlanMarkupTree(WordDocument& document, const QString& uri) : m_document(&document), m_uri(uri)
{
    index();
}

PlanMarkupIndex& PlanMarkupTree::index() const
{
    // The document can take its markup back, which ends the loan; a new index is then fetched.
    if (!m_index || !m_index->isLent())
        m_index = PlanMarkupIndex::lentBy(*m_document, m_uri);
    return *m_index;
}

QList<int> PlanMarkupTree::itemChildren(int n) const
{
    QList<int> result;
    for (int child : children(n)) {
        // Names are compared in lower case here, whereas child() needs an exact match.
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
    // Several nodes may share an id; the first in document order with the name wins, and an empty
    // name accepts any element.
    for (int n : index().withId(key)) {
        if (name.isEmpty() || element(n) == name)
            return n;
    }
    return -1;
}

int PlanMarkupTree::first(const QString& name) const
{
    return index().withElement(name).value(0, -1);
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
    const Markup& mark = node(n).mark;
    // The range is inclusive, hence the + 1: 4..6 yields three blocks.
    return m_document->sections().value(mark.section).blocks.mid(mark.first, mark.last - mark.first + 1);
}

void PlanMarkupTree::insert(int section, int at, const QList<Block>& blocks, int into)
{
    index().insert(section, at, blocks, into);
}

void PlanMarkupTree::replaceContent(int n, const QList<Block>& blocks)
{
    index().replaceContent(n, blocks);
}

void PlanMarkupTree::remove(int n)
{
    index().remove(n);
}

void PlanMarkupTree::add(const QList<Markup>& marks)
{
    index().add(marks);
}

void PlanMarkupTree::setId(int n, const QString& key)
{
    index().setId(n, key);
}

} // namespace WXN8_PlanData
