#include "WXN8_PlanData/docstore/WordDocBookmarkRepair.h"

#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/docstore/WordDocParentChild.h"

#include "platform/wordproc/WordDocument.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using platform::wordproc::Block;
using platform::wordproc::Bookmark;
using platform::wordproc::Run;
using platform::wordproc::WordDocument;

namespace WXN8_PlanData {

namespace {

/**
 * The bookmark names of one kind of place: an item's title, its body, the kinds of item found there, and the
 * contents and appendix pages, which have a title and body of their own too.
 */
struct Places
{
    QString title;
    QString body;
    QStringList items;
    QStringList pages;
};

const Places kContent{u"WxnTitle"_s,
                      u"WxnBody"_s,
                      {u"WxnTopic"_s,
                       u"WxnTable"_s,
                       u"WxnChart"_s,
                       u"WxnOrgCh"_s,
                       u"WxnPyram"_s,
                       u"WxnCover"_s,
                       u"WxnLegal"_s},
                      {u"toc"_s, u"appendix"_s}};
const Places kAppendix{u"WxnATitl"_s, u"WxnABody"_s, {u"WxnAppdx"_s}, {}};

// The plan's contents page, which a contents list without a bookmark of its own stands for.
const QString kContentsPage = u"40000000000000000000000000000003"_s;

const Block* blockAt(const WordDocument& document, int section, int block)
{
    if (section < 0 || section >= document.sections().size())
        return nullptr;
    const QList<Block>& blocks = document.sections().at(section).blocks;
    return block >= 0 && block < blocks.size() ? &blocks.at(block) : nullptr;
}

/** Whether the paragraph is a title: a heading, or the title line of a table or chart. */
bool isTitle(const WordDocument& document, const Block* block)
{
    if (!block || block->kind != Block::Kind::Paragraph || block->paragraph.text().trimmed().isEmpty())
        return false;
    if (WordDocHelper::OutlineLevel(document, block->paragraph) > 0)
        return true;
    const auto* style = document.style(block->paragraph.style);
    return style && style->name.startsWith(u"wxntableorchartheading"_s, Qt::CaseInsensitive);
}

/** The kind of a content item told by its text: a topic under a heading, a table, a picture's chart. */
QString kindOfText(const WordDocument& document, const std::optional<Bookmark>& title, const Bookmark& body)
{
    const Block* heading = title ? blockAt(document, title->section, title->first) : nullptr;
    if (heading && heading->kind == Block::Kind::Paragraph &&
        WordDocHelper::OutlineLevel(document, heading->paragraph) > 0)
        return u"WxnTopic"_s;
    for (int i = body.first; i <= body.last; ++i) {
        const Block* block = blockAt(document, body.section, i);
        if (!block)
            break;
        if (block->kind == Block::Kind::Table)
            return u"WxnTable"_s;
        for (const Run& run : block->paragraph.runs) {
            if (run.kind == Run::Kind::Picture)
                return u"WxnChart"_s;
        }
    }
    // An untitled body (a cover or legal page) is told only by the plan's part.
    return title ? u"WxnTopic"_s : QString();
}

void repairPlaces(WordDocument& document, const Places& places, const QHash<QString, QString>& kinds)
{
    QStringList keys;
    QSet<QString> seen;
    QSet<qint64> titled;
    const auto blockKey = [](int section, int block) { return (qint64(section) << 32) | quint32(block); };
    for (const Bookmark& mark : document.bookmarks()) {
        for (const QString& prefix : {places.title, places.body}) {
            if (mark.name.size() > prefix.size() && mark.name.startsWith(prefix, Qt::CaseInsensitive)) {
                const QString key = mark.name.mid(prefix.size());
                if (!seen.contains(key.toCaseFolded())) {
                    seen.insert(key.toCaseFolded());
                    keys << key;
                }
            }
        }
        if (mark.name.startsWith(places.title, Qt::CaseInsensitive))
            titled.insert(blockKey(mark.section, mark.first));
    }
    for (const QString& key : std::as_const(keys)) {
        std::optional<Bookmark> title = document.bookmark(places.title + key);
        const std::optional<Bookmark> body = document.bookmark(places.body + key);
        if (!body)
            continue;
        // A title whose bookmark is gone is the heading right before the body that no other item claims.
        if (!title && &places == &kContent && body->first > 0 &&
            !titled.contains(blockKey(body->section, body->first - 1)) &&
            isTitle(document, blockAt(document, body->section, body->first - 1))) {
            document.addBookmark(places.title + key, body->section, body->first - 1, body->first - 1);
            titled.insert(blockKey(body->section, body->first - 1));
            title = document.bookmark(places.title + key);
        }
        const auto page = [&](const QString& prefix) { return document.bookmarkExists(prefix + key); };
        if (std::any_of(places.pages.begin(), places.pages.end(), page))
            continue;
        std::optional<Bookmark> item;
        QString kind;
        for (const QString& prefix : places.items) {
            if ((item = document.bookmark(prefix + key))) {
                kind = prefix;
                break;
            }
        }
        if (!item) {
            // An appendix copy is always a table's.
            kind = places.items.size() == 1 ? places.items.first() : kinds.value(key);
            if (!places.items.contains(kind, Qt::CaseInsensitive))
                kind = kindOfText(document, title, *body);
            if (kind.isEmpty())
                continue;
        }
        // The item reaches over its title and body, in the body's section.
        int first = body->first;
        int last = body->last;
        if (title && title->section == body->section && title->first < first)
            first = title->first;
        if (item && item->section == body->section) {
            first = qMin(first, item->first);
            last = qMax(last, item->last);
        }
        if (!item || item->section != body->section || item->first != first || item->last != last)
            document.addBookmark(kind + key, body->section, first, last);
    }
}

/** A contents list (its field) that no bookmark names gets the bookmark of the plan's contents page. */
void repairContents(WordDocument& document)
{
    const QString prefix = WordDocParentChild::ContentsPrefix();
    for (const Bookmark& mark : document.bookmarks()) {
        if (mark.name.size() > prefix.size() && mark.name.startsWith(prefix, Qt::CaseInsensitive))
            return;
    }
    const QList<platform::wordproc::Section>& sections = document.sections();
    for (int s = 0; s < sections.size(); ++s) {
        const QList<Block>& blocks = sections.at(s).blocks;
        for (int b = 0; b < blocks.size(); ++b) {
            if (blocks.at(b).kind != Block::Kind::Paragraph)
                continue;
            bool begins = false;
            for (const Run& run : blocks.at(b).paragraph.runs)
                begins = begins || (run.kind == Run::Kind::FieldBegin &&
                                    run.text.trimmed().startsWith(u"TOC"_s, Qt::CaseInsensitive));
            if (!begins)
                continue;
            int last = b;
            for (int e = b; e < blocks.size(); ++e) {
                last = e;
                bool ends = false;
                if (blocks.at(e).kind == Block::Kind::Paragraph) {
                    for (const Run& run : blocks.at(e).paragraph.runs)
                        ends = ends || run.kind == Run::Kind::FieldEnd;
                }
                if (ends)
                    break;
            }
            document.addBookmark(prefix + kContentsPage, s, b, last);
            return;
        }
    }
}

} // namespace

void WordDocBookmarkRepair::repair(WordDocument& document, const QHash<QString, QString>& kinds)
{
    repairPlaces(document, kContent, kinds);
    repairPlaces(document, kAppendix, kinds);
    repairContents(document);
}

QHash<QString, QString> WordDocBookmarkRepair::itemKinds(const WordDocument& document)
{
    QHash<QString, QString> kinds;
    for (const Bookmark& mark : document.bookmarks()) {
        for (const QString& prefix : kContent.items) {
            if (mark.name.size() > prefix.size() && mark.name.startsWith(prefix, Qt::CaseInsensitive))
                kinds.insert(mark.name.mid(prefix.size()), prefix);
        }
    }
    return kinds;
}

} // namespace WXN8_PlanData
