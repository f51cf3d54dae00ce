#include "WXN8_PlanData/docstore/PlanMarkupTree.h"
#include "WXN8_PlanData/docstore/MovingCollectionWordDocXML.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/docstore/WordDocXMLParentChild.h"
#include "WXN8_PlanData/items/TopicItem.h"

#include "platform/wordproc/WordDocument.h"

#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;
using platform::wordproc::Block;
using platform::wordproc::Markup;
using platform::wordproc::Paragraph;
using platform::wordproc::Run;
using platform::wordproc::WordDocument;

namespace {

const QString kPlan = WordDocHelper::PlanNamespace();

/** Every node as element, id, range and parent, in document order. */
QStringList shape(const PlanMarkupTree& tree)
{
    QStringList nodes;
    for (int n = 0; n < tree.size(); ++n) {
        const Markup& mark = tree.node(n).mark;
        nodes << u"%1 %2 %3:%4-%5 in %6"_s.arg(tree.element(n), tree.id(n))
                     .arg(mark.section)
                     .arg(mark.first)
                     .arg(mark.last)
                     .arg(tree.parent(n));
    }
    return nodes;
}

/** The tree of a copy of the document, which holds all its markup and reads it afresh. */
QStringList freshShape(const WordDocument& document)
{
    WordDocument copy(document);
    return shape(PlanMarkupTree(copy, kPlan));
}

/** A plan kept as markup in a document, edited through its relationships as the store edits it. */
struct MarkupPlan
{
    MarkupPlan()
    {
        // A second section that the plan's edits never reach.
        document->appendSectionBreak();
        for (const QString& text : {u"x"_s, u"y"_s, u"z"_s}) {
            Paragraph paragraph;
            paragraph.runs << Run::plain(text);
            document->appendParagraph(paragraph);
        }
        relationships.Init(nullptr, document);
    }

    void place(NodeTypeEnum type, const QString& key, const QString& parent, qint32 order)
    {
        QVariant parentKey = parent;
        relationships.SetRelationship(type, key, parentKey, order);
    }

    void write(const QString& key, const QString& basename, const QString& title, const QString& body)
    {
        auto item = std::make_shared<TopicItem>();
        item->setBasename(basename);
        item->setTitle(title);
        item->setBody(body);
        relationships.movingCollection()->Save(key, item);
    }

    /** The plan's markup, leaving out whatever stands in the second section, and the text of every block. */
    QStringList contents() const
    {
        QStringList lines;
        for (const Markup& mark : document->markups()) {
            if (mark.section != 1)
                lines << u"%1 %2 %3:%4-%5"_s.arg(mark.element, mark.attributes.value(0).second)
                             .arg(mark.section)
                             .arg(mark.first)
                             .arg(mark.last);
        }
        for (const auto& section : document->sections()) {
            for (const Block& block : section.blocks) {
                lines << (block.kind == Block::Kind::Table
                              ? QString(u"table "_s + block.table.style)
                              : QString(block.paragraph.style + u' ' + block.paragraph.text()));
            }
        }
        return lines;
    }

    std::shared_ptr<WordDocument> document = std::make_shared<WordDocument>();
    WordDocXMLParentChild relationships;
};

// Two plans take the same random edits. The second also holds two crossing elements in its second section, which
// sends each of its edits through a full read of its markup, as every edit once went; the first moves only the
// nodes an edit reaches. Both end alike after every edit, with the nesting the rows read, and each kept tree is
// what a fresh read of its document gives.
TEST(PlanMarkupTree, EditsInPlaceEndAsAFullReadAfterEveryEditEnds)
{
    MarkupPlan inPlace;
    MarkupPlan whole;
    std::mt19937 random(2027);
    const auto pick = [&](int count) { return int(random() % unsigned(count)); };
    QStringList topics;
    QString appendix;
    int next = 0;
    const auto newKey = [&] { return u"K%1"_s.arg(++next, 3, 10, QLatin1Char('0')); };
    const auto anyTopic = [&] { return topics.isEmpty() ? QString() : topics.at(pick(int(topics.size()))); };
    const auto body = [&] {
        QString html;
        for (int paragraphs = pick(4); paragraphs > 0; --paragraphs)
            html += u"<p>text %1</p>"_s.arg(pick(100));
        return html;
    };

    const auto both = [&](const std::function<void(MarkupPlan&)>& edit) {
        edit(inPlace);
        edit(whole);
    };
    both([&](MarkupPlan& plan) { plan.place(nodeTopic, u"K000"_s, QString(), 999999); });
    topics << u"K000"_s;
    whole.document->addMarkup(planMarkup(u"plan"_s, 1, 0, 1));
    whole.document->addMarkup(planMarkup(u"plan"_s, 1, 1, 2));

    for (int step = 0; step < 250; ++step) {
        const int kind = pick(10);
        QString key = newKey();
        if (kind < 3) {
            const QString parent = pick(3) == 0 ? QString() : anyTopic();
            const qint32 order = pick(2) == 0 ? 999999 : 1 + pick(4);
            const QString title = u"Topic "_s + key;
            const QString text = body();
            both([&](MarkupPlan& plan) {
                plan.place(nodeTopic, key, parent, order);
                plan.write(key, u"topicitem"_s, title, text);
            });
            topics << key;
        } else if (kind == 3) {
            const QString parent = anyTopic();
            both([&](MarkupPlan& plan) {
                plan.place(nodeTable, key, parent, 999999);
                plan.write(key, u"table"_s, QString(), u"<table><tr><td>Sales %1</td></tr></table>"_s.arg(key));
            });
        } else if (kind == 4 || kind == 5) {
            key = anyTopic();
            const QString title = u"Retitled "_s + key;
            const QString text = body();
            both([&](MarkupPlan& plan) { plan.write(key, u"topicitem"_s, title, text); });
        } else if (kind == 6) {
            key = anyTopic();
            const QString parent = pick(3) == 0 ? QString() : anyTopic();
            const qint32 order = pick(2) == 0 ? 999999 : 1 + pick(4);
            both([&](MarkupPlan& plan) { plan.place(nodeTopic, key, parent, order); });
        } else if (kind == 7 && topics.size() > 3) {
            key = topics.takeAt(pick(int(topics.size())));
            both([&](MarkupPlan& plan) { plan.relationships.movingCollection()->RemoveItem(key); });
        } else if (kind == 8) {
            if (appendix.isEmpty()) {
                appendix = key;
                both([&](MarkupPlan& plan) { plan.place(nodeAppendix, appendix, QString(), 999999); });
            } else {
                both([&](MarkupPlan& plan) {
                    plan.place(nodeTable, key, appendix, 999999);
                    plan.write(key, u"appendix"_s, QString(), u"<table><tr><td>Month</td></tr></table>"_s);
                });
            }
        } else if (kind == 9 && step % 50 == 0) {
            both([&](MarkupPlan& plan) { plan.place(nodeCoverPage, key, QString(), 1); });
        }
        ASSERT_EQ(inPlace.contents(), whole.contents()) << "step " << step;
        ASSERT_EQ(inPlace.relationships.Serialize(), whole.relationships.Serialize()) << "step " << step;
        ASSERT_EQ(shape(PlanMarkupTree(*inPlace.document, kPlan)), freshShape(*inPlace.document)) << "step " << step;
    }
    EXPECT_EQ(shape(PlanMarkupTree(*whole.document, kPlan)), freshShape(*whole.document));
    EXPECT_GT(topics.size(), 40);
}

TEST(PlanMarkupTree, MarkupTheDocumentMovesByItselfIsReadAgain)
{
    MarkupPlan plan;
    plan.place(nodeTopic, u"A"_s, QString(), 999999);
    plan.place(nodeTopic, u"B"_s, u"A"_s, 999999);
    const PlanMarkupTree tree(*plan.document, kPlan);
    const int first = tree.node(tree.find(u"topic"_s, u"B"_s)).mark.first;

    // Blocks put in by the document itself, as the contents page is: the tree follows them.
    plan.document->insertBlocks(0, 0, {Block::of(Paragraph{}), Block::of(Paragraph{})});
    EXPECT_EQ(tree.node(tree.find(u"topic"_s, u"B"_s)).mark.first, first + 2);
    EXPECT_EQ(tree.element(tree.parent(tree.find(u"topic"_s, u"B"_s))), u"topic"_s);
    EXPECT_EQ(shape(tree), freshShape(*plan.document));

    // Markup added by hand takes its place in the tree that is already there.
    plan.document->addMarkup(planMarkup(u"chart"_s, 0, first + 2, first + 2, u"C"_s));
    EXPECT_EQ(tree.id(tree.parent(tree.find(u"chart"_s, u"C"_s))), u"B"_s);
}

} // namespace
