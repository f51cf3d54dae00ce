/*
 * Decides how plan items are found in a word-processor document, by markup of the plan namespace
 * or by bookmarks whose names contain an item prefix, and turns such names into node types and
 * keys. The mode text from GetDocumentStorageMode is what CreateMovingCollection takes to pick a
 * reader. The other routines edit a loaded document in memory: they rename a namespace, fill a
 * bookmarked title or strip fields that bring in outside content. Nothing is kept between calls
 * but constant lookup tables.
 */
#include "WXN8_PlanData/docstore/WordDocHelper.h"

#include "WXN8_PlanData/docstore/MovingCollectionWordDoc.h"
#include "WXN8_PlanData/docstore/MovingCollectionWordDocXML.h"

#include "platform/wordproc/WordDocument.h"

#include <QtCore/QSet>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace WXN8_PlanData::WordDocHelper {

namespace {

// Searched in this order: the first one a name contains decides.
constexpr std::array<std::pair<const char16_t*, qint16>, 8> kKeyPrefixes{{
    {u"WxnTopic", 12},
    {u"WxnTable", 13},
    {u"WxnChart", 10},
    {u"WxnOrgCh", 15},
    {u"WxnPyram", 16},
    {u"WxnCover", 9},
    {u"WxnLegal", 8},
    {u"WxnAppdx", 7},
}};

} // namespace

QString PlanNamespace()
{
    return u"http://www.quendral.example/wxn8/WXNWordDoc"_s;
}

QString EarlierPlanNamespace()
{
    return u"urn:wxn8:plan:WXNWordDoc"_s;
}

void AdoptPlanNamespace(platform::wordproc::WordDocument& document)
{
    // This is a copy of the list, so the renamed entries reach the document only through
    // setMarkups, which is skipped when no entry carried the earlier namespace.
    QList<platform::wordproc::Markup> markups = document.markups();
    bool changed = false;
    for (platform::wordproc::Markup& markup : markups) {
        if (markup.uri == EarlierPlanNamespace()) {
            markup.uri = PlanNamespace();
            changed = true;
        }
    }
    if (changed)
        document.setMarkups(markups);
}

QString GetDocumentStorageMode(const platform::wordproc::WordDocument& document, const QString& vNamespace)
{
    // Asking for the plan namespace accepts either form, so the answer is the same before and
    // after AdoptPlanNamespace. Any other namespace has to match exactly.
    const bool plan = vNamespace == PlanNamespace();
    for (const platform::wordproc::Markup& markup : document.markups()) {
        if (markup.uri == vNamespace || (plan && markup.uri == EarlierPlanNamespace()))
            return u"xmlmarkup"_s;
    }
    return u"bookmarks"_s;
}

std::unique_ptr<IcolMovingCollection> CreateMovingCollection(const QString& StorageMode)
{
    if (StorageMode == u"bookmarks"_s)
        return std::make_unique<MovingCollectionWordDoc>();
    if (StorageMode == u"xmlmarkup"_s)
        return std::make_unique<MovingCollectionWordDocXML>();
    // The comparisons above heed letter case, so "Bookmarks" ends here too; the caller must test
    // the pointer.
    return nullptr;
}

qint16 NodeTypeFromKeyPrefix(const QString& Name)
{
    for (const auto& [prefix, type] : kKeyPrefixes) {
        // The order of the table decides, not the position in the name: one holding WxnTable first
        // and WxnTopic later still gives 12.
        if (Name.contains(QString::fromUtf16(prefix), Qt::CaseInsensitive))
            return type;
    }
    return 0;
}

QString KeyPrefixFromBookmarkName(const QString& Name)
{
    for (const auto& [prefix, type] : kKeyPrefixes) {
        // "wxntable7" gives "WxnTable". "WxnTitle7" gives an empty text, as the title prefix is
        // not in the table.
        if (Name.contains(QString::fromUtf16(prefix), Qt::CaseInsensitive))
            return QString::fromUtf16(prefix);
    }
    return {};
}

QString KeyFromBookmarkName(const QString& Name)
{
    // Unlike kKeyPrefixes this list holds WxnTitle, so "WxnTitleAB12" and "WxnTopicAB12" both give
    // "AB12", the key that ties a title to its item.
    static const QStringList order{u"WxnTopic"_s,
                                   u"WxnTitle"_s,
                                   u"WxnTable"_s,
                                   u"WxnChart"_s,
                                   u"WxnOrgCh"_s,
                                   u"WxnPyram"_s,
                                   u"WxnCover"_s,
                                   u"WxnLegal"_s,
                                   u"WxnAppdx"_s};
    for (const QString& prefix : order) {
        if (Name.contains(prefix, Qt::CaseInsensitive)) {
            // Removing works in place, so it needs a copy of the const name.
            QString key = Name;
            return key.remove(prefix, Qt::CaseInsensitive);
        }
    }
    return {};
}

qint16 NodeTypeFromElementName(const QString& Name)
{
    static const QHash<QString, qint16> types{{u"topic"_s, 12},
                                              {u"table"_s, 13},
                                              {u"chart"_s, 10},
                                              {u"coverpage"_s, 9},
                                              {u"legalpage"_s, 8},
                                              {u"strategypyramid"_s, 16},
                                              {u"orgchart"_s, 15},
                                              {u"appdxtable"_s, 13},
                                              {u"appendix"_s, 7},
                                              {u"toc"_s, 6}};
    // The name is lowered before the lookup, so keys added to the table must be in lower case. An
    // appendix table shares 13 with a plain table.
    return types.value(Name.toLower(), 0);
}

int OutlineLevel(const platform::wordproc::WordDocument& document, const platform::wordproc::Paragraph& paragraph)
{
    const platform::wordproc::Style* style = document.style(paragraph.style);
    // Styles count from 0, callers from 1: a stored 0 becomes 1. An unknown style or a negative
    // level gives 0.
    return style && style->outlineLevel >= 0 ? style->outlineLevel + 1 : 0;
}

bool TitledIn(const platform::wordproc::WordDocument& document, const QString& itemPrefix, const QString& titlePrefix)
{
    for (const platform::wordproc::Bookmark& bookmark : document.bookmarks()) {
        // The rest of the name after the prefix is the shared key: with "WxnTable" and "WxnTitle",
        // the bookmark "WxnTable7" is looked up as "WxnTitle7". One such pair is enough, so true
        // does not mean that every item has a title.
        if (bookmark.name.startsWith(itemPrefix, Qt::CaseInsensitive) &&
            document.bookmarkExists(titlePrefix + bookmark.name.mid(itemPrefix.size())))
            return true;
    }
    return false;
}

bool SetBookmarkedTitle(platform::wordproc::WordDocument& document, const QString& name, const QString& text)
{
    const auto title = document.bookmark(name);
    if (!title)
        return false;
    platform::wordproc::Block& block = document.sections()[title->section].blocks[title->first];
    if (block.kind == platform::wordproc::Block::Kind::Paragraph)
        block.paragraph.runs = {platform::wordproc::Run::plain(text)};
    // The starting block is given as both ends, so the name marks this one block.
    document.addBookmark(name, title->section, title->first, title->first);
    return true;
}

namespace {

/** Whether a field's instruction brings in a file, a picture or another program's data. */
bool fetches(const QString& instruction)
{
    static const QSet<QString> kinds{
        u"INCLUDETEXT"_s, u"INCLUDEPICTURE"_s, u"INCLUDE"_s, u"IMPORT"_s, u"LINK"_s, u"DDE"_s, u"DDEAUTO"_s};
    const QString trimmed = instruction.trimmed();
    // Only the first word names the kind: " includetext a.doc " is trimmed, cut to "includetext"
    // and raised to upper case, which matches. "PAGE" does not.
    return kinds.contains(trimmed.section(u' ', 0, 0).toUpper());
}

/** A field open at a point of the walk through the paragraphs: whether it is dropped, and past its instruction. */
struct OpenField
{
    bool dropped = false;
    // Set at the separator mark, or at the end mark of a field without one. Runs before it belong
    // to the instruction, runs after it to the text shown.
    bool separated = false;
};

/** The paragraph without the fields that fetch: their marks and instructions go, the text they show stays. */
void dropFetchingFields(platform::wordproc::Paragraph& paragraph, QList<OpenField>& open)
{
    using platform::wordproc::Run;
    // Looks at all open fields, not just the innermost, because a harmless field nested in the
    // instruction of a dropped one has to vanish with it.
    const auto inDroppedInstruction = [&open] {
        return std::any_of(
            open.begin(), open.end(), [](const OpenField& field) { return field.dropped && !field.separated; });
    };
    QList<Run> kept;
    for (const Run& run : std::as_const(paragraph.runs)) {
        // Taken before this run changes the list of open fields, so it tells what surrounds the
        // run.
        const bool hidden = inDroppedInstruction();
        if (run.kind == Run::Kind::FieldBegin) {
            // Recorded even when hidden, so that its end mark removes its own entry and not that
            // of the field around it.
            open.append(OpenField{fetches(run.text), false});
            if (!hidden && !open.last().dropped)
                kept << run;
        } else if (run.kind == Run::Kind::FieldSeparate || run.kind == Run::Kind::FieldEnd) {
            // Read before the entry is removed below, since the end mark of a dropped field must
            // go too. A stray mark with no field open counts as not dropped and is kept.
            const bool dropped = !open.isEmpty() && open.last().dropped;
            if (!open.isEmpty())
                open.last().separated = true;
            if (run.kind == Run::Kind::FieldEnd && !open.isEmpty())
                open.removeLast();
            if (!dropped && !hidden)
                kept << run;
        } else if (run.kind == Run::Kind::Field && fetches(run.text)) {
            // A field held in a single run carries its shown text in the result: that becomes a
            // plain run of the same format, and an empty result leaves nothing.
            if (!hidden && !run.result.isEmpty())
                kept << Run::plain(run.result, run.format);
        } else if (!hidden) {
            kept << run;
        }
    }
    paragraph.runs = kept;
}

} // namespace

void DropFetchingFields(platform::wordproc::WordDocument& document)
{
    using platform::wordproc::Block;
    for (platform::wordproc::Section& section : document.sections()) {
        // A field may span the paragraphs of its section's body; a header or footer holds its own.
        QList<OpenField> open;
        for (Block& block : section.blocks) {
            if (block.kind == Block::Kind::Paragraph) {
                // The list of open fields is passed on from block to block and through the table
                // cells, so a field begun in one paragraph is still known where it ends in
                // another.
                dropFetchingFields(block.paragraph, open);
                continue;
            }
            for (platform::wordproc::TableRow& row : block.table.rows) {
                for (platform::wordproc::TableCell& cell : row.cells) {
                    for (platform::wordproc::Paragraph& paragraph : cell.paragraphs)
                        dropFetchingFields(paragraph, open);
                }
            }
        }
        for (QList<platform::wordproc::Paragraph>* part : {&section.header, &section.footer}) {
            // A fresh list for each part keeps a field left open in the body from hiding header or
            // footer text.
            QList<OpenField> inPart;
            for (platform::wordproc::Paragraph& paragraph : *part)
                dropFetchingFields(paragraph, inPart);
        }
    }
}

} // namespace WXN8_PlanData::WordDocHelper
