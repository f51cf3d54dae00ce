/*
 * Turns the bytes of a word-processing package, a zip of linked XML parts, into a WordDocument.
 * DocxReader::read opens the zip under size limits, follows the package's relations to the main
 * part, then reads styles and list numbering before the body, because paragraphs refer to lists by
 * ids that must already be mapped. BodyReader walks one forward-moving XML stream: a helper that
 * reads an element's content leaves the stream on that element's end tag, and its caller counts on
 * that. A fault met while parsing is thrown as a Failure, which read catches and turns into
 * m_error and an empty result.
 */
#include "platform/wordproc/DocxReader.h"

#include "platform/htmledit/TopicMarkup.h"
#include "platform/sheet/io/ZipReader.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QXmlStreamReader>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace platform::wordproc {

namespace {

// Levels of nesting allowed for blocks and tables. A table in a table costs three levels (table,
// row, cell), so tables of the body start at depths 1, 4, 7 and so on to 22, and a ninth one
// inside the others, at 25, is refused. Drawings are allowed twice this depth.
constexpr int kMaxDepth = 24;
// Upper bound for the blocks one BodyReader adds, over all its sections together.
constexpr qsizetype kMaxBlocks = 2'000'000;

// What the parsing code throws to give up on the whole document. The type is local to this file,
// so it has to be caught in DocxReader::read and must not travel further.
struct Failure
{
    QString message;
};

// Never returns, so callers may go on as if the checked condition held: PackageReader::part
// dereferences its optional right after the check.
[[noreturn]] void fail(const QString& message)
{
    throw Failure{message};
}

/** The address a link may keep: a web or mail address; any other (a file, a script) links nowhere. */
QString keptLink(const QString& address)
{
    return platform::htmledit::TopicMarkup::isAllowedLink(address) ? address : QString();
}

/**
 * The address of a link field's instruction: its first argument that is no switch, quoted or not (empty when it has
 * none); nothing for another field.
 */
std::optional<QString> linkFieldAddress(const QString& instruction)
{
    // Splits an instruction into quoted arguments (group 1, the closing quote may be absent) and
    // bare words (group 2). HYPERLINK \o "Tip" "page" gives HYPERLINK, \o, Tip and page; the
    // switch takes Tip with it, and page is the address.
    static const QRegularExpression token(u"\"([^\"]*)\"?|(\\S+)"_s);
    QRegularExpressionMatchIterator tokens = token.globalMatch(instruction);
    // The condition itself uses up the first token. A quoted first token leaves group 2 empty, so
    // it is not taken for the field's name.
    if (!tokens.hasNext() || tokens.next().captured(2).compare(u"HYPERLINK"_s, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    while (tokens.hasNext()) {
        const QRegularExpressionMatch next = tokens.next();
        const QString bare = next.captured(2);
        // A quoted argument has an empty bare text and so counts as no switch, even if its content
        // begins with a backslash. Asking whether group 1 took part keeps an empty quoted address
        // apart from a bare word.
        if (!bare.startsWith(u'\\'))
            return next.hasCaptured(1) ? next.captured(1) : bare;
        // The bookmark, tip and frame switches take a value of their own.
        if (bare.size() == 2 && QStringView(u"lot").contains(bare.at(1).toLower()) && tokens.hasNext())
            tokens.next();
    }
    // Switches alone, as in a link to a bookmark, give an empty address rather than nothing: the
    // field is a link, but it names no address.
    return QString();
}

/** Whether the field links to an address that no link may keep. */
bool linksOutside(const QString& instruction)
{
    // False for three cases that callers treat alike: no link field, a link field without an
    // address, and an address that may be kept.
    const std::optional<QString> address = linkFieldAddress(instruction);
    return address && !address->trimmed().isEmpty() && keptLink(*address).isEmpty();
}

// One entry of a part's relations, found by its id.
struct Relation
{
    // The last segment of the type's address, such as "styles", which is what the callers compare
    // with.
    QString type;
    // For a part, its full name within the package, or empty when the name would leave the
    // package; for an external relation, the address as written.
    QString target;
    /** An address outside the package (a link), not a part. */
    bool external = false;
};

// Text that is absent or no number reads as 0, so callers can pass a missing attribute straight
// in. Where absence means something else than 0, they ask hasAttribute first.
double number(QStringView text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0;
}

// Reads an on/off element while the stream still stands on its start tag. The element's mere
// presence switches it on, so <w:b/> is on and <w:b w:val="0"/> is off. Attributes are looked up
// with their w: prefix, elements by local name.
bool isOn(const QXmlStreamReader& xml)
{
    const QStringView value = xml.attributes().value(u"w:val"_s);
    return value.isEmpty() || (value != u"0" && value != u"false" && value != u"off");
}

/** Resolves a target against a part's folder; empty when it would leave the package. */
QString resolve(const QString& folder, const QString& target)
{
    // A leading slash counts from the package's root, anything else from the part's folder. From
    // "word/", the target "../customXml/item1.xml" gives "customXml/item1.xml", while "../../x"
    // climbs above the root and gives an empty name.
    QString path = target.startsWith(u'/') ? target.mid(1) : folder + target;
    QStringList parts;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".."_s) {
            if (parts.isEmpty())
                return QString();
            parts.removeLast();
        } else if (part != u"."_s) {
            parts << part;
        }
    }
    const QString resolved = parts.join(u'/');
    // The joined name must also pass the zip reader's own test of names, so one it refuses comes
    // back empty like one that climbs out.
    return sheet::io::isSafeEntryName(resolved) ? resolved : QString();
}

// Gives the parts of an open zip by name and turns its errors into a Failure. It holds the zip by
// reference, so the zip must outlive it.
class PackageReader
{
public:
    explicit PackageReader(sheet::io::ZipReader& zip) : m_zip(zip) {}

    bool contains(const QString& name) const { return m_zip.contains(name); }

    // An absent part fails the document when required and otherwise gives empty bytes, which
    // callers take as "not there". A part that is present but cannot be read fails in both cases.
    QByteArray part(const QString& name, bool required)
    {
        if (!m_zip.contains(name)) {
            if (required)
                fail(u"The document has no part "_s + name);
            return QByteArray();
        }
        std::optional<QByteArray> data = m_zip.read(name);
        if (!data)
            fail(m_zip.error());
        return *data;
    }

    // The relations of a part by id, empty when it has none. They stand beside the part:
    // "word/document.xml" has "word/_rels/document.xml.rels", and an empty name gives
    // "_rels/.rels", the relations of the package itself.
    QHash<QString, Relation> relations(const QString& partName)
    {
        const qsizetype slash = partName.lastIndexOf(u'/');
        const QString folder = slash < 0 ? QString() : partName.left(slash + 1);
        const QString relsName = folder + u"_rels/"_s + partName.mid(slash + 1) + u".rels"_s;
        QHash<QString, Relation> out;
        const QByteArray data = part(relsName, false);
        if (data.isEmpty())
            return out;
        QXmlStreamReader xml(data);
        while (next(xml)) {
            if (xml.isStartElement() && xml.name() == u"Relationship") {
                const QXmlStreamAttributes attributes = xml.attributes();
                // An external address is stored unresolved: joining it to the folder and splitting
                // it at its slashes would spoil it.
                if (attributes.value(u"TargetMode"_s) == u"External") {
                    out.insert(attributes.value(u"Id"_s).toString(),
                               Relation{attributes.value(u"Type"_s).toString().section(u'/', -1),
                                        attributes.value(u"Target"_s).toString(),
                                        true});
                    continue;
                }
                // If an id occurs twice, the later entry replaces the earlier one.
                out.insert(attributes.value(u"Id"_s).toString(),
                           Relation{attributes.value(u"Type"_s).toString().section(u'/', -1),
                                    resolve(folder, attributes.value(u"Target"_s).toString())});
            }
        }
        return out;
    }

    // The step that the parsing loops take through the XML. It throws on a document type
    // declaration, so entities declared by a document are never expanded, and on an XML error met
    // in this step. It returns false at the end of the document, so a loop does not see the
    // closing token.
    static bool next(QXmlStreamReader& xml)
    {
        if (xml.atEnd())
            return false;
        xml.readNext();
        if (xml.tokenType() == QXmlStreamReader::DTD)
            fail(u"The document holds a document type declaration"_s);
        if (xml.hasError())
            fail(u"The document's XML is damaged: "_s + xml.errorString() + u" (line "_s +
                 QString::number(xml.lineNumber()) + u')');
        return !xml.atEnd();
    }

private:
    sheet::io::ZipReader& m_zip;
};

/** Reads the paragraphs and tables of the main part or of a header or footer part. */
class BodyReader
{
public:
    // Keeps references to the package, the document and the list numbers, which must outlive the
    // reader, but copies the relations, so a caller may pass a temporary.
    BodyReader(PackageReader& package,
               WordDocument& document,
               const QHash<QString, Relation>& relations,
               const QHash<int, int>& listNumbers)
        : m_package(package), m_document(document), m_relations(relations), m_listNumbers(listNumbers)
    {
    }

    /** The main part: fills the document's sections and bookmarks. */
    void readDocument(QXmlStreamReader& xml)
    {
        // Switches on what belongs to the main part alone: bookmarks, and the header and footer
        // parts that sections refer to.
        m_main = true;
        m_document.sections().clear();
        // One section exists before the first block is read, because the code below calls
        // sections().last() without asking whether there is one.
        m_document.sections() << Section{};
        while (PackageReader::next(xml)) {
            if (xml.isStartElement() && xml.name() == u"body") {
                // With body set, blocks go to whichever section is last at the time; the list
                // passed here does not receive them.
                readBlocks(xml, m_document.sections().last().blocks, 0, true);
                break;
            }
        }
        // A bookmark whose end never came covers just the block it started at.
        for (const Bookmark& mark : std::as_const(m_openMarks))
            m_document.addBookmark(mark.name, mark.section, mark.first, mark.first);
        // Added in the order the elements opened. Slots left empty belong to markup that was
        // dropped.
        for (const std::optional<Markup>& markup : std::as_const(m_readMarkups)) {
            if (markup)
                m_document.addMarkup(*markup);
        }
    }

    /** A header or footer part's paragraphs; tables give their cells' paragraphs. */
    QList<Paragraph> readParagraphs(QXmlStreamReader& xml)
    {
        QList<Block> blocks;
        while (PackageReader::next(xml)) {
            if (xml.isStartElement() && (xml.name() == u"hdr" || xml.name() == u"ftr")) {
                // Without body, section breaks, bookmarks and markup are not recorded, and the
                // blocks land in the local list.
                readBlocks(xml, blocks, 0, false);
                break;
            }
        }
        QList<Paragraph> paragraphs;
        for (const Block& block : blocks) {
            if (block.kind == Block::Kind::Paragraph) {
                paragraphs << block.paragraph;
                continue;
            }
            for (const TableRow& row : block.table.rows) {
                for (const TableCell& cell : row.cells)
                    paragraphs << cell.paragraphs;
            }
        }
        return paragraphs;
    }

private:
    // Reads the children of the element the stream stands on. Every branch takes its child up to
    // and including the child's end tag, so the first end tag this loop meets is the container's
    // own. A new branch that leaves part of its child unread would end the loop too early.
    void readBlocks(QXmlStreamReader& xml, QList<Block>& outside, int depth, bool body)
    {
        if (depth > kMaxDepth)
            fail(u"The document nests too deeply"_s);
        // The body's blocks go to its last section, which a section break replaces.
        auto blocks = [&]() -> QList<Block>& { return body ? m_document.sections().last().blocks : outside; };
        while (PackageReader::next(xml)) {
            if (xml.isEndElement())
                return;
            if (!xml.isStartElement())
                continue;
            // Names are compared without their prefix, and an element that no branch knows is
            // skipped with all it holds.
            const QStringView name = xml.name();
            if (name == u"p") {
                std::optional<Section> ended;
                Paragraph paragraph =
                    readParagraph(xml, depth + 1, body ? &ended : nullptr, body ? &blocks() : nullptr);
                // A section that ends inside markup goes on as a part of the one the markup began in.
                const bool part = ended && !m_markups.isEmpty();
                // Marks the break on the paragraph itself, since no new section will show where it
                // stood.
                paragraph.endsSection = part;
                // A paragraph without runs that ends a section is there to carry the break and is
                // dropped. An empty paragraph without a break stays, as does one whose break falls
                // inside markup, which has to hold endsSection.
                if (!ended || part || !isEmptyParagraph(paragraph))
                    addBlock(blocks(), Block::of(paragraph));
                // The settings come at the end of the section they describe, so they go to the
                // last section before a new one is started.
                if (ended)
                    takeSection(*ended);
                // The following blocks go here. The last section gets its settings from the sectPr
                // that stands directly in the body.
                if (ended && !part)
                    m_document.sections() << Section{};
            } else if (name == u"tbl") {
                // A bookmark that starts or ends in a table of the body (as LibreOffice saves those around a table)
                // stands at the table.
                const int outer = m_tableBlock;
                // The table is added after it has been read, so the present size is the index it
                // will have, and bookmarks inside it can already name that index.
                if (body && outer < 0)
                    m_tableBlock = int(blocks().size());
                const Table table = readTable(xml, depth + 1);
                m_tableBlock = outer;
                addBlock(blocks(), Block::of(table));
            } else if (name == u"sectPr" && body) {
                // Describes the section already being filled and starts no new one.
                takeSection(readSection(xml, depth + 1));
            } else if (name == u"bookmarkStart" && body) {
                // A start between blocks stands at the next block, an end at the one just read.
                // With three blocks read before the start and five before the end, the bookmark
                // runs from block 3 to block 4.
                startMark(xml, int(blocks().size()));
                xml.skipCurrentElement();
            } else if (name == u"bookmarkEnd" && body) {
                endMark(xml, int(blocks().size()) - 1);
                xml.skipCurrentElement();
            } else if (name == u"customXml" && body) {
                // In the body this element is recorded as markup; in headers and footers the
                // branch below treats it as a plain wrapper.
                readMarkup(xml, outside, depth + 1);
            } else if (name == u"customXmlPr" && body && !m_markups.isEmpty()) {
                readMarkupAttributes(xml, m_markups.last());
            } else if (name == u"sdt" || name == u"sdtContent" || name == u"customXml") {
                // Wrappers are read through: their blocks join the surrounding ones as if the
                // wrapper were not there, at the cost of one level of depth.
                readBlocks(xml, outside, depth + 1, body);
            } else {
                xml.skipCurrentElement();
            }
        }
    }

    /** An element of the document's own markup around blocks: its name, attributes and the blocks it holds. */
    void readMarkup(QXmlStreamReader& xml, QList<Block>& outside, int depth)
    {
        // Two lists work together here: m_markups is the stack of elements now open, m_readMarkups
        // holds the results in opening order. The block range runs from the number of blocks at
        // the start to the last block present at the end.
        Markup markup;
        markup.uri = xml.attributes().value(u"w:uri"_s).toString();
        markup.element = xml.attributes().value(u"w:element"_s).toString();
        markup.section = int(m_document.sections().size()) - 1;
        markup.first = int(m_document.sections().last().blocks.size());
        // Pushed before the content is read, because the attributes come as a child element that
        // readBlocks adds to the top of the stack.
        m_markups << markup;
        // Kept in the order the elements open, so that of two over the same blocks the outer comes first.
        const qsizetype slot = m_readMarkups.size();
        // Reserves the place now: elements inside this one finish first and would otherwise come
        // before it.
        m_readMarkups << std::nullopt;
        readBlocks(xml, outside, depth, true);
        // The entry on the stack has the attributes by now; the local markup copied onto it does
        // not.
        Markup read = m_markups.takeLast();
        const int blocks = int(m_document.sections().value(read.section).blocks.size());
        // Markup that ended in a later section reaches to the end of the section it began in.
        read.last = read.section == int(m_document.sections().size()) - 1
                        ? int(m_document.sections().last().blocks.size()) - 1
                        : blocks - 1;
        // Markup without a name, or around no block, leaves its slot empty. Opened at block 4 with
        // nothing inside, its last block is 3, which is below its first.
        if (!read.element.isEmpty() && read.last >= read.first)
            m_readMarkups[slot] = read;
    }

    static void readMarkupAttributes(QXmlStreamReader& xml, Markup& markup)
    {
        // Runs to the end tag of the properties themselves; the end tags of the single attributes
        // pass through the loop without effect.
        while (PackageReader::next(xml)) {
            if (xml.isEndElement() && xml.name() == u"customXmlPr")
                return;
            if (xml.isStartElement() && xml.name() == u"attr")
                markup.attributes << std::make_pair(xml.attributes().value(u"w:name"_s).toString(),
                                                    xml.attributes().value(u"w:val"_s).toString());
        }
    }

    // Copies the settings one by one instead of assigning the section, which would throw away the
    // blocks already gathered in the current one.
    void takeSection(const Section& section)
    {
        Section& current = m_document.sections().last();
        current.page = section.page;
        current.header = section.header;
        current.footer = section.footer;
        // Numbering restarts with a section's first part.
        current.restartNumbering = current.restartNumbering || section.restartNumbering;
    }

    void addBlock(QList<Block>& blocks, const Block& block)
    {
        // Counted before adding, so exactly kMaxBlocks blocks are accepted and the next one fails.
        if (++m_blockCount > kMaxBlocks)
            fail(u"The document holds too many paragraphs"_s);
        blocks << block;
    }

    // Looks at runs alone: a paragraph with a style or a border but no run counts as empty.
    static bool isEmptyParagraph(const Paragraph& paragraph) { return paragraph.runs.isEmpty(); }

    // Opens a bookmark at the given block of the current section. The caller moves the stream past
    // the element.
    void startMark(const QXmlStreamReader& xml, int block)
    {
        if (!m_main)
            return;
        const QString name = xml.attributes().value(u"w:name"_s).toString();
        const QString id = xml.attributes().value(u"w:id"_s).toString();
        // Word keeps the place of the last edit in _GoBack; that is no bookmark the user has set.
        if (name.isEmpty() || name == u"_GoBack"_s)
            return;
        // Begins as a range of one block; endMark works out the real last block.
        Bookmark mark{name, int(m_document.sections().size()) - 1, block, block};
        // A bookmark started again before its end (as LibreOffice saves overlapping ones that span paragraphs)
        // reaches from its first start.
        for (auto open = m_openMarks.begin(); open != m_openMarks.end(); ++open) {
            // Names are compared without regard to case. The old entry is copied before it is
            // erased, and the loop stops at once because erasing invalidates the iterator.
            if (open->name.compare(name, Qt::CaseInsensitive) == 0) {
                mark = *open;
                m_openMarks.erase(open);
                break;
            }
        }
        // Stored by id, since the end element carries the id and not the name. A restarted
        // bookmark is therefore found under its newest id.
        m_openMarks.insert(id, mark);
    }

    void endMark(const QXmlStreamReader& xml, int block)
    {
        if (!m_main)
            return;
        const auto found = m_openMarks.find(xml.attributes().value(u"w:id"_s).toString());
        // An end without a known start is passed over. The ends of bookmarks that startMark
        // ignored come through here.
        if (found == m_openMarks.end())
            return;
        const int section = int(m_document.sections().size()) - 1;
        // The last block never comes before the first: a start and an end with no block between
        // them, at block 3, give an end of 2, which is raised to 3. A bookmark that ends in a
        // later section shrinks to its first block, as its range lies in one section.
        const int last = section == found->section ? qMax(found->first, block) : found->first;
        m_document.addBookmark(found->name, found->section, found->first, last);
        m_openMarks.erase(found);
    }

    /** A bookmark's start or end between the rows or cells of a table of the body, taken at the table. */
    bool tableMark(QXmlStreamReader& xml)
    {
        // Returns true when it has used up the element. On false the stream has not moved, and the
        // caller must skip or read the element itself.
        const bool start = xml.name() == u"bookmarkStart";
        if (m_tableBlock < 0 || (!start && xml.name() != u"bookmarkEnd"))
            return false;
        if (start)
            startMark(xml, m_tableBlock);
        else
            endMark(xml, m_tableBlock);
        xml.skipCurrentElement();
        return true;
    }

    // Reads to the paragraph's end tag. ended receives the section whose settings the paragraph
    // carries, and is null where a break does not count, as in cells and headers. blocks is null
    // outside the body's own level and serves to tell the index this paragraph will get.
    Paragraph readParagraph(QXmlStreamReader& xml, int depth, std::optional<Section>* ended, QList<Block>* blocks)
    {
        Paragraph paragraph;
        const int index = blocks ? int(blocks->size()) : -1;
        m_links.clear();
        while (PackageReader::next(xml)) {
            if (xml.isEndElement() && xml.name() == u"p")
                break;
            // Each link element put one entry on the stack when it opened, even an empty one, so
            // taking one off here brings back the link around it.
            if (xml.isEndElement() && xml.name() == u"hyperlink" && !m_links.isEmpty())
                m_links.removeLast();
            if (!xml.isStartElement())
                continue;
            // Tracked insertions are entered like any wrapper, while deletions match no branch and
            // are skipped whole, so the text reads with the insertions in and the deletions gone.
            const QStringView name = xml.name();
            if (name == u"pPr")
                readParagraphProperties(xml, paragraph, depth + 1, ended);
            else if (name == u"bookmarkStart" && (blocks || m_tableBlock >= 0))
                startMark(xml, blocks ? index : m_tableBlock);
            else if (name == u"bookmarkEnd" && (blocks || m_tableBlock >= 0))
                endMark(xml, blocks ? index : m_tableBlock);
            else if (name == u"r")
                readRun(xml, paragraph, depth + 1);
            else if (name == u"fldSimple")
                readSimpleField(xml, paragraph, depth + 1);
            else if (name == u"hyperlink")
                startLink(xml);
            else if (name == u"smartTag" || name == u"customXml" || name == u"sdt" || name == u"sdtContent" ||
                     name == u"ins")
                continue; // their runs are read as the paragraph's own
            else
                xml.skipCurrentElement();
        }
        // m_openField is an index into this paragraph's runs and would point at an unrelated run
        // in the next paragraph.
        closeOpenField(paragraph);
        m_links.clear();
        return paragraph;
    }

    /** A link element's runs link to its external target; one inside the document links nowhere here. */
    void startLink(const QXmlStreamReader& xml)
    {
        // An id that is absent or unknown gives an empty relation that is not external. Such a
        // link takes over the address of the link around it, if there is one, and an entry is
        // pushed in either case to match the removal at its end tag.
        const Relation target = m_relations.value(xml.attributes().value(u"r:id"_s).toString());
        m_links << (target.external ? keptLink(target.target) : (m_links.isEmpty() ? QString() : m_links.last()));
    }

    QString currentLink() const { return m_links.isEmpty() ? QString() : m_links.last(); }

    // Walks all elements below the properties in one flat loop, so settings inside groups, such as
    // a list level, a border or a tab stop, are met by their own names without a branch for the
    // group.
    void readParagraphProperties(QXmlStreamReader& xml, Paragraph& paragraph, int depth, std::optional<Section>* ended)
    {
        while (PackageReader::next(xml)) {
            if (xml.isEndElement() && xml.name() == u"pPr")
                return;
            if (!xml.isStartElement())
                continue;
            const QStringView name = xml.name();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (name == u"pStyle") {
                paragraph.style = attributes.value(u"w:val"_s).toString();
            } else if (name == u"jc") {
                const QStringView value = attributes.value(u"w:val"_s);
                // Records that the paragraph sets its own alignment, which tells an explicit left
                // from none given. Values not named below also count as left.
                paragraph.alignSet = true;
                paragraph.align = value == u"center"                     ? Paragraph::Align::Center
                                  : value == u"right" || value == u"end" ? Paragraph::Align::Right
                                  : value == u"both"                     ? Paragraph::Align::Justify
                                                                         : Paragraph::Align::Left;
            } else if (name == u"ilvl") {
                // Nine levels, 0 to 8; numbers outside are moved to the nearest one.
                paragraph.listLevel = qBound(0, int(number(attributes.value(u"w:val"_s))), 8);
            } else if (name == u"numId") {
                // Translates the package's numbering id through the table readLists has built. An
                // id missing from it gives 0.
                paragraph.list = m_listNumbers.value(int(number(attributes.value(u"w:val"_s))), 0);
            } else if (name == u"top" || name == u"bottom") {
                // A border element without a value counts as a border; "nil" and "none" switch it
                // off.
                if (attributes.value(u"w:val"_s) != u"nil" && attributes.value(u"w:val"_s) != u"none")
                    paragraph.borders |= name == u"top" ? Paragraph::TopBorder : Paragraph::BottomBorder;
            } else if (name == u"tab") {
                // "clear" takes away a stop rather than setting one, so nothing is added for it.
                // Positions are in twentieths of a point: 1440 becomes 72 points.
                const QStringView value = attributes.value(u"w:val"_s);
                if (value != u"clear")
                    paragraph.tabs << TabStop{value == u"center"  ? TabStop::Align::Center
                                              : value == u"right" ? TabStop::Align::Right
                                                                  : TabStop::Align::Left,
                                              number(attributes.value(u"w:pos"_s)) / 20};
            } else if (name == u"ind") {
                // The indent goes by either of two attribute names; left is preferred when
                // present. 720 twentieths give 36 points.
                paragraph.indentLeft = number(attributes.hasAttribute(u"w:left"_s) ? attributes.value(u"w:left"_s)
                                                                                   : attributes.value(u"w:start"_s)) /
                                       20;
            } else if (name == u"spacing") {
                // Either attribute alone marks the spacing as set, and the absent one then counts
                // as 0.
                if (attributes.hasAttribute(u"w:before"_s) || attributes.hasAttribute(u"w:after"_s)) {
                    paragraph.spacingSet = true;
                    paragraph.spaceBefore = number(attributes.value(u"w:before"_s)) / 20;
                    paragraph.spaceAfter = number(attributes.value(u"w:after"_s)) / 20;
                }
                const QStringView rule = attributes.value(u"w:lineRule"_s);
                // Under the automatic rule the value is in 240ths of a line, so dividing by 2.4
                // gives percent: 276 becomes 115. With any other rule the value is a length, not a
                // share of a line, and lineHeight is left alone.
                if (attributes.hasAttribute(u"w:line"_s) && (rule.isEmpty() || rule == u"auto"))
                    paragraph.lineHeight = qRound(number(attributes.value(u"w:line"_s)) / 2.4);
            } else if (name == u"pageBreakBefore") {
                paragraph.pageBreakBefore = isOn(xml);
            } else if (name == u"keepNext") {
                paragraph.keepWithNext = isOn(xml);
            } else if (name == u"sectPr") {
                // Read even when nobody wants the section, so that the stream gets past it and its
                // elements are not taken for paragraph settings.
                Section section = readSection(xml, depth + 1);
                if (ended)
                    *ended = section;
            } else if (name == u"rPr") {
                // These are the character settings of the paragraph mark. Skipping them keeps
                // their elements out of the comparisons above.
                xml.skipCurrentElement();
            }
        }
    }

    // Builds a fresh format, so whatever the element does not mention has the default of
    // RunFormat. style may be null when the caller has no use for the style's name.
    RunFormat readRunProperties(QXmlStreamReader& xml, QString* style)
    {
        RunFormat format;
        while (PackageReader::next(xml)) {
            if (xml.isEndElement() && xml.name() == u"rPr")
                break;
            if (!xml.isStartElement())
                continue;
            // Sizes are in half points, so 24 becomes 12. The colour "auto" leaves the colour
            // unset.
            const QStringView name = xml.name();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (name == u"b")
                format.bold = isOn(xml);
            else if (name == u"i")
                format.italic = isOn(xml);
            else if (name == u"strike")
                format.strike = isOn(xml);
            else if (name == u"u")
                format.underline = attributes.value(u"w:val"_s) != u"none";
            else if (name == u"sz")
                format.size = number(attributes.value(u"w:val"_s)) / 2;
            else if (name == u"color" && attributes.value(u"w:val"_s) != u"auto")
                format.color = attributes.value(u"w:val"_s).toString();
            else if (name == u"rFonts")
                format.font = attributes.value(u"w:ascii"_s).toString();
            else if (name == u"vertAlign")
                format.vertical = attributes.value(u"w:val"_s) == u"superscript" ? 1
                                  : attributes.value(u"w:val"_s) == u"subscript" ? -1
                                                                                 : 0;
            else if (name == u"rStyle" && style)
                *style = attributes.value(u"w:val"_s).toString();
        }
        return format;
    }

    void readRun(QXmlStreamReader& xml, Paragraph& paragraph, int depth)
    {
        RunFormat format;
        // Set at once, because a run need not have properties of its own.
        format.link = currentLink();
        while (PackageReader::next(xml)) {
            if (xml.isEndElement() && xml.name() == u"r")
                return;
            if (!xml.isStartElement())
                continue;
            const QStringView name = xml.name();
            if (name == u"rPr") {
                // The returned format replaces the whole of the old one, including its link, which
                // is why the link is set again below.
                format = readRunProperties(xml, nullptr);
                format.link = currentLink();
            } else if (name == u"t") {
                // readElementText moves to the end tag itself, so no skip follows.
                const QString text = xml.readElementText();
                // Text that continues the last run with an equal format, link included, is joined
                // to it: "Hel" and "lo" in two elements become one run. A tab, break, field mark
                // or picture between them keeps them apart.
                if (!paragraph.runs.isEmpty() && paragraph.runs.last().kind == Run::Kind::Text &&
                    paragraph.runs.last().format == format)
                    paragraph.runs.last().text += text;
                else
                    paragraph.runs << Run::plain(text, format);
            } else if (name == u"instrText") {
                const QString text = xml.readElementText();
                // The instruction may come in several pieces, which gather in the text of the
                // field's begin run. Without an open field in this paragraph they are dropped.
                if (m_openField >= 0 && m_openField < paragraph.runs.size())
                    paragraph.runs[m_openField].text += text;
            } else if (name == u"tab") {
                Run tab;
                tab.kind = Run::Kind::Tab;
                tab.format = format;
                paragraph.runs << tab;
                xml.skipCurrentElement();
            } else if (name == u"br" || name == u"cr") {
                // Just the page type makes a page break; other types become line breaks. The run
                // keeps the default format, so it has neither the run's look nor its link.
                Run lineBreak;
                lineBreak.kind =
                    xml.attributes().value(u"w:type"_s) == u"page" ? Run::Kind::PageBreak : Run::Kind::LineBreak;
                paragraph.runs << lineBreak;
                xml.skipCurrentElement();
            } else if (name == u"fldChar") {
                fieldMark(xml.attributes().value(u"w:fldCharType"_s), paragraph, format);
                xml.skipCurrentElement();
            } else if (name == u"drawing" || name == u"pict" || name == u"object") {
                // The name is copied because it is a view into the XML reader, which is about to
                // move on.
                readDrawing(xml, paragraph, depth + 1, name.toString());
            } else {
                xml.skipCurrentElement();
            }
        }
    }

    // Handles the three marks of a field: begin, separate (between instruction and shown result)
    // and end. When begin and end lie in one paragraph, the end replaces the marks: by linked text
    // for a plain link, otherwise by a single run. Marks of a field that spans paragraphs stay as
    // runs.
    void fieldMark(QStringView type, Paragraph& paragraph, const RunFormat& format)
    {
        Run mark;
        mark.format = format;
        if (type == u"begin") {
            mark.kind = Run::Kind::FieldBegin;
            // The index the begin run is about to get. An index rather than a pointer, because the
            // list of runs may move as it grows.
            m_openField = int(paragraph.runs.size());
            paragraph.runs << mark;
        } else if (type == u"separate") {
            mark.kind = Run::Kind::FieldSeparate;
            paragraph.runs << mark;
        } else if (type == u"end") {
            // Links are tried first, since they keep their shown runs with formats and pictures,
            // which the folding below reduces to text.
            if (m_openField >= 0 && m_openField < paragraph.runs.size() &&
                paragraph.runs.at(m_openField).kind == Run::Kind::FieldBegin && endLinkField(paragraph)) {
                m_openField = -1;
            } else if (m_openField >= 0 && m_openField < paragraph.runs.size() &&
                       paragraph.runs.at(m_openField).kind == Run::Kind::FieldBegin) {
                // A field held in one paragraph becomes one run with its shown text.
                QString result;
                bool separated = false;
                // Text before the separator is not part of the result. Begin "PAGE ", separator
                // and text "3" become one field run with instruction "PAGE" and result "3".
                for (qsizetype i = m_openField + 1; i < paragraph.runs.size(); ++i) {
                    const Run& run = paragraph.runs.at(i);
                    if (run.kind == Run::Kind::FieldSeparate)
                        separated = true;
                    else if (separated && run.kind == Run::Kind::Text)
                        result += run.text;
                }
                // Refers into the run list, so the new run has to be built before the resize below
                // ends the reference.
                const Run& begin = paragraph.runs.at(m_openField);
                // A link to an address no link may keep leaves its shown text only.
                const Run field = linksOutside(begin.text) ? Run::plain(result, begin.format)
                                                           : Run::field(begin.text.trimmed(), result, begin.format);
                paragraph.runs.resize(m_openField);
                // A field is kept even with an empty result, but a plain run without text would
                // add nothing. A refused link with no separator ends up here with an empty result
                // and leaves no run.
                if (field.kind == Run::Kind::Field || !field.text.isEmpty())
                    paragraph.runs << field;
                m_openField = -1;
            } else {
                // No field is open here, so it began in an earlier paragraph or its begin is
                // unknown; the end mark stays as a run.
                mark.kind = Run::Kind::FieldEnd;
                paragraph.runs << mark;
            }
        }
    }

    /**
     * A link field ending in its paragraph: its shown runs link to the address, and its marks go. A field linking to
     * an address no link may keep leaves its shown runs linking nowhere.
     */
    bool endLinkField(Paragraph& paragraph) const
    {
        // Matches a link field that has a quoted address and nothing else. One with switches and
        // an address that may be kept fails here and becomes a field run, so its instruction is
        // not lost.
        static const QRegularExpression link(u"^\\s*HYPERLINK\\s+\"([^\"]*)\"\\s*$"_s);
        const QString instruction = paragraph.runs.at(m_openField).text;
        const QRegularExpressionMatch match = link.match(instruction);
        if (!match.hasMatch() && !linksOutside(instruction))
            return false;
        // Shown runs begin after the separator. Without one there is nothing to link, and the
        // field is left to the folding in fieldMark.
        qsizetype separate = m_openField + 1;
        while (separate < paragraph.runs.size() && paragraph.runs.at(separate).kind != Run::Kind::FieldSeparate)
            ++separate;
        if (separate >= paragraph.runs.size())
            return false;
        for (qsizetype i = separate + 1; i < paragraph.runs.size(); ++i) {
            // When the pattern did not match, the field is here because its address is refused;
            // the captured text is then empty, and so is the link.
            if (paragraph.runs.at(i).kind != Run::Kind::Picture)
                paragraph.runs[i].format.link = keptLink(match.captured(1));
        }
        // Removes begin, instruction and separator together: with begin at 2 and separator at 3,
        // two runs go. Done after the loop, as it shifts the indexes the loop uses. The caller
        // resets m_openField.
        paragraph.runs.remove(m_openField, separate - m_openField + 1);
        return true;
    }

    void closeOpenField(Paragraph& paragraph)
    {
        // A field still open here goes on in a later paragraph. Its begin run stays, and its
        // instruction is trimmed now, since no end mark will do it.
        if (m_openField >= 0 && m_openField < paragraph.runs.size()) {
            QString& instruction = paragraph.runs[m_openField].text;
            // A link across paragraphs to an address no link may keep shows its text and links nowhere.
            instruction = linksOutside(instruction) ? QString() : instruction.trimmed();
        }
        m_openField = -1;
    }

    // The short form of a field, with the instruction as an attribute and the result as its child
    // runs.
    void readSimpleField(QXmlStreamReader& xml, Paragraph& paragraph, int depth)
    {
        const QString instruction = xml.attributes().value(u"w:instr"_s).toString().trimmed();
        // The runs go to a paragraph of their own first, because it depends on the instruction
        // whether they are used as they are or just for their text.
        Paragraph inner;
        while (PackageReader::next(xml)) {
            if (xml.isEndElement() && xml.name() == u"fldSimple")
                break;
            if (xml.isStartElement() && xml.name() == u"r")
                readRun(xml, inner, depth + 1);
            else if (xml.isStartElement())
                xml.skipCurrentElement();
        }
        if (linksOutside(instruction))
            paragraph.runs << inner.runs;
        else
            paragraph.runs << Run::field(instruction, inner.text());
    }

    // Looks for the size, description and image of a drawing at any depth below the element, and
    // adds a picture when the image is a part of the package.
    void readDrawing(QXmlStreamReader& xml, Paragraph& paragraph, int depth, const QString& element)
    {
        if (depth > kMaxDepth * 2)
            fail(u"The document nests too deeply"_s);
        // A drawing that states no extent keeps this default, which QSizeF treats as invalid.
        QSizeF size;
        QString relation;
        QString description;
        // Counts the open elements, starting with the drawing itself. The loop ends when the count
        // falls to 0, at the drawing's own end tag, even if elements of the same name lie inside.
        int level = 1;
        while (level > 0 && PackageReader::next(xml)) {
            if (xml.isEndElement()) {
                --level;
                continue;
            }
            if (!xml.isStartElement())
                continue;
            ++level;
            if (level > kMaxDepth * 2)
                fail(u"The document nests too deeply"_s);
            const QStringView name = xml.name();
            // Extents are in units of 12700 to the point, so 914400 becomes 72 points.
            if (name == u"extent")
                size = QSizeF(number(xml.attributes().value(u"cx"_s)) / 12700,
                              number(xml.attributes().value(u"cy"_s)) / 12700);
            else if (name == u"docPr")
                description = xml.attributes().value(u"descr"_s).toString();
            else if (name == u"blip")
                relation = xml.attributes().value(u"r:embed"_s).toString();
            else if (name == u"imagedata")
                relation = xml.attributes().value(u"r:id"_s).toString();
        }
        Q_UNUSED(element);
        // An image that is linked instead of embedded, or whose relation is missing, gives no
        // picture; nothing outside the package is fetched.
        const Relation target = m_relations.value(relation);
        if (target.target.isEmpty() || target.external)
            return;
        Picture picture;
        // Asked for as optional: a package without the image part loses the picture, not the
        // document.
        picture.bytes = m_package.part(target.target, false);
        picture.extension = target.target.section(u'.', -1).toLower();
        picture.size = size;
        picture.name = description;
        if (!picture.bytes.isEmpty())
            paragraph.runs << Run::image(picture);
    }

    // Reads a table row by row. The groups of properties and grid columns are entered by simply
    // going on, and just the table's own end tag ends the loop.
    Table readTable(QXmlStreamReader& xml, int depth)
    {
        if (depth > kMaxDepth)
            fail(u"The document nests too deeply"_s);
        Table table;
        // The cell a vertical merge continues, by grid column: row and cell index.
        QHash<int, std::pair<int, int>> merges;
        while (PackageReader::next(xml)) {
            if (xml.isEndElement() && xml.name() == u"tbl")
                break;
            if (!xml.isStartElement())
                continue;
            const QStringView name = xml.name();
            if (name == u"tblStyle") {
                table.style = xml.attributes().value(u"w:val"_s).toString();
            } else if (name == u"gridCol") {
                table.columns << number(xml.attributes().value(u"w:w"_s)) / 20;
            } else if (name == u"tr") {
                // The row sees the table read so far, because a cell that continues a vertical
                // merge makes a cell of an earlier row taller. merges lives here so that it lasts
                // from row to row.
                table.rows << readRow(xml, depth + 1, table, merges);
            } else if (name == u"jc") {
                table.centred = xml.attributes().value(u"w:val"_s) == u"center";
                xml.skipCurrentElement();
            } else if (name == u"tblPr" || name == u"tblGrid") {
                continue;
            } else if (tableMark(xml)) {
                continue;
            } else {
                xml.skipCurrentElement();
            }
        }
        return table;
    }

    TableRow readRow(QXmlStreamReader& xml, int depth, Table& table, QHash<int, std::pair<int, int>>& merges)
    {
        TableRow row;
        // The index this row will have; it is added after it has been read.
        const int rowIndex = int(table.rows.size());
        // The grid column, which is not the cell's index in the row: after a cell spanning two
        // columns, the next cell has index 1 but column 2. Merges are tracked by column because
        // rows may divide the grid differently.
        int column = 0;
        while (PackageReader::next(xml)) {
            if (xml.isEndElement() && xml.name() == u"tr")
                break;
            if (!xml.isStartElement())
                continue;
            const QStringView name = xml.name();
            if (name == u"tblHeader") {
                // Read before the skip, which moves the stream off the element's attributes.
                row.header = isOn(xml);
                xml.skipCurrentElement();
            } else if (name == u"tc") {
                bool continued = false;
                bool restart = false;
                TableCell cell = readCell(xml, depth + 1, continued, restart);
                // A continuing cell is not added; it lengthens the cell that began the merge and
                // its own paragraphs are dropped. A start followed by two continuing rows adds 2
                // to the row span. One with no merge above it is kept as an ordinary cell.
                if (continued && merges.contains(column)) {
                    const auto [mergeRow, mergeCell] = merges.value(column);
                    if (mergeRow < table.rows.size() && mergeCell < table.rows.at(mergeRow).cells.size())
                        table.rows[mergeRow].cells[mergeCell].rowSpan += 1;
                } else {
                    // A cell that starts a merge becomes the target for its column, replacing an
                    // older one. An ordinary cell ends the column's merge, so a later continuation
                    // cannot reach past it.
                    if (restart)
                        merges.insert(column, {rowIndex, int(row.cells.size())});
                    else
                        merges.remove(column);
                    row.cells << cell;
                }
                // Cells merged away move the column on too, or those to their right would be
                // matched with the wrong merge.
                column += qMax(1, cell.columnSpan);
            } else if (name == u"trPr") {
                continue;
            } else if (tableMark(xml)) {
                continue;
            } else {
                xml.skipCurrentElement();
            }
        }
        return row;
    }

    // Reads one cell and reports through continued and restart how it takes part in a vertical
    // merge. Both stay as the caller set them when the cell has no such property.
    TableCell readCell(QXmlStreamReader& xml, int depth, bool& continued, bool& restart)
    {
        TableCell cell;
        QList<Block> blocks;
        while (PackageReader::next(xml)) {
            if (xml.isEndElement() && xml.name() == u"tc")
                break;
            if (!xml.isStartElement())
                continue;
            const QStringView name = xml.name();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (name == u"tcPr") {
                continue;
            } else if (name == u"gridSpan") {
                // Held between 1 and 1000; a missing or unreadable number reads as 0 and becomes
                // 1.
                cell.columnSpan = qBound(1, int(number(attributes.value(u"w:val"_s))), 1000);
                xml.skipCurrentElement();
            } else if (name == u"vMerge") {
                // The element without a value means that the merge goes on; just "restart" begins
                // a new one.
                restart = attributes.value(u"w:val"_s) == u"restart";
                continued = !restart;
                xml.skipCurrentElement();
            } else if (name == u"shd") {
                const QString fill = attributes.value(u"w:fill"_s).toString();
                // "auto" names no colour, so the fill stays unset.
                if (fill != u"auto"_s)
                    cell.fill = fill;
                xml.skipCurrentElement();
            } else if (name == u"p") {
                // Breaks inside cells do not end sections, and bookmarks stand at the table, so
                // neither argument is given.
                cell.paragraphs << readParagraph(xml, depth + 1, nullptr, nullptr);
            } else if (name == u"tbl") {
                // Cells hold paragraphs and no blocks, so a nested table gives up its grid and its
                // paragraphs follow in row order.
                const Table inner = readTable(xml, depth + 1);
                for (const TableRow& row : inner.rows) {
                    for (const TableCell& innerCell : row.cells)
                        cell.paragraphs << innerCell.paragraphs;
                }
            } else if (name == u"tcW" || name == u"tcBorders" || name == u"vAlign" || name == u"noWrap") {
                xml.skipCurrentElement();
            } else if (name == u"sdt" || name == u"sdtContent" || name == u"customXml") {
                continue;
            } else if (tableMark(xml)) {
                continue;
            } else {
                xml.skipCurrentElement();
            }
        }
        return cell;
    }

    // Reads page settings and the default header and footer. Lengths are in twentieths of a point:
    // a width of 11906 is 595.3 points. A setting whose element is absent keeps the default of
    // Section.
    Section readSection(QXmlStreamReader& xml, int depth)
    {
        Q_UNUSED(depth);
        Section section;
        bool orientationLandscape = false;
        while (PackageReader::next(xml)) {
            if (xml.isEndElement() && xml.name() == u"sectPr")
                break;
            if (!xml.isStartElement())
                continue;
            const QStringView name = xml.name();
            const QXmlStreamAttributes attributes = xml.attributes();
            // References for even pages and for the first page are passed over; one without a type
            // counts as the default.
            if ((name == u"headerReference" || name == u"footerReference") &&
                attributes.value(u"w:type"_s) != u"even" && attributes.value(u"w:type"_s) != u"first") {
                const Relation target = m_relations.value(attributes.value(u"r:id"_s).toString());
                // A header or footer whose part the package lacks is left out, as other broken relations are.
                if (!target.target.isEmpty() && m_main && m_package.contains(target.target)) {
                    // m_main is false in the reader made below, so a section inside a header does
                    // not load headers in turn, and a header that refers to itself cannot recurse.
                    const QByteArray data = m_package.part(target.target, false);
                    QXmlStreamReader part(data);
                    // A reader of its own keeps the open links, fields and bookmarks of the body
                    // untouched. It gets the header's own relations, since ids are valid within
                    // one part. The outer stream has not moved, so name still holds below.
                    BodyReader reader(m_package, m_document, m_package.relations(target.target), m_listNumbers);
                    (name == u"headerReference" ? section.header : section.footer) = reader.readParagraphs(part);
                }
            } else if (name == u"pgSz") {
                section.page.width = number(attributes.value(u"w:w"_s)) / 20;
                section.page.height = number(attributes.value(u"w:h"_s)) / 20;
                orientationLandscape = attributes.value(u"w:orient"_s) == u"landscape";
            } else if (name == u"pgMar") {
                section.page.top = number(attributes.value(u"w:top"_s)) / 20;
                section.page.bottom = number(attributes.value(u"w:bottom"_s)) / 20;
                section.page.left = number(attributes.value(u"w:left"_s)) / 20;
                section.page.right = number(attributes.value(u"w:right"_s)) / 20;
                section.page.header = number(attributes.value(u"w:header"_s)) / 20;
                section.page.footer = number(attributes.value(u"w:footer"_s)) / 20;
                section.page.gutter = number(attributes.value(u"w:gutter"_s)) / 20;
            } else if (name == u"pgNumType") {
                // That a start number is given is what counts; the number itself is not kept.
                section.restartNumbering = attributes.hasAttribute(u"w:start"_s);
            }
            if (xml.isStartElement())
                xml.skipCurrentElement();
        }
        // Either the stated orientation or a width greater than the height makes the page
        // landscape.
        section.page.landscape = orientationLandscape || section.page.width > section.page.height;
        return section;
    }

    PackageReader& m_package;
    WordDocument& m_document;
    // The relations of the part being read; link and image ids are looked up here.
    QHash<QString, Relation> m_relations;
    /** The addresses of the link elements open around the runs being read, innermost last. */
    QStringList m_links;
    // From the package's numbering ids to the document's list numbers, as readLists returns them.
    const QHash<int, int>& m_listNumbers;
    // Bookmarks started but not yet ended, by their id in the part.
    QHash<QString, Bookmark> m_openMarks;
    // Markup elements open around the blocks being read, innermost last. While there are any, a
    // section break starts no new section.
    QList<Markup> m_markups;
    // One slot for each markup element in opening order, filled when the element ends.
    QList<std::optional<Markup>> m_readMarkups;
    bool m_main = false;
    /** The block of the body's table being read, at which bookmarks inside it stand; -1 outside one. */
    int m_tableBlock = -1;
    // Index of the begin run of the field open in the current paragraph, -1 when there is none. It
    // has no meaning beyond that paragraph.
    int m_openField = -1;
    qsizetype m_blockCount = 0;
};

// Reads the style definitions in one flat pass: current is the style being filled, and
// inTableStyle is true inside settings for a certain part of a table. No data gives no styles.
QList<Style> readStyles(const QByteArray& data)
{
    QList<Style> styles;
    if (data.isEmpty())
        return styles;
    QXmlStreamReader xml(data);
    // Points into the list, and growing the list may move its elements, so it is set again after
    // each addition and cleared at the style's end.
    Style* current = nullptr;
    bool inTableStyle = false;
    while (PackageReader::next(xml)) {
        if (xml.isEndElement() && xml.name() == u"style") {
            current = nullptr;
            inTableStyle = false;
            continue;
        }
        if (xml.isEndElement() && xml.name() == u"tblStylePr") {
            inTableStyle = false;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == u"style") {
            Style style;
            style.id = attributes.value(u"w:styleId"_s).toString();
            const QStringView type = attributes.value(u"w:type"_s);
            style.type = type == u"table"       ? Style::Type::Table
                         : type == u"character" ? Style::Type::Character
                                                : Style::Type::Paragraph;
            styles << style;
            current = &styles.last();
            continue;
        }
        // Settings outside a style, such as the document's defaults, are not taken.
        if (!current)
            continue;
        if (name == u"tblStylePr") {
            inTableStyle = true;
        } else if (name == u"shd" && inTableStyle) {
            current->headerFill = attributes.value(u"w:fill"_s).toString();
        } else if (inTableStyle) {
            // Formatting for one part of a table must not overwrite what the style sets for
            // itself.
            continue;
        } else if (name == u"name") {
            current->name = attributes.value(u"w:val"_s).toString();
        } else if (name == u"basedOn") {
            current->basedOn = attributes.value(u"w:val"_s).toString();
        } else if (name == u"next") {
            current->next = attributes.value(u"w:val"_s).toString();
        } else if (name == u"outlineLvl") {
            // Counted from 0, so the topmost heading level is 0.
            current->outlineLevel = int(number(attributes.value(u"w:val"_s)));
        } else if (name == u"spacing") {
            current->spaceBefore = number(attributes.value(u"w:before"_s)) / 20;
            current->spaceAfter = number(attributes.value(u"w:after"_s)) / 20;
        } else if (name == u"ind") {
            current->indentLeft = number(attributes.value(u"w:left"_s)) / 20;
        } else if (name == u"tblBorders") {
            // The borders lie inside the table's properties, whose start tag has already reset the
            // flag below, so this value stands.
            current->tableBorders = true;
        } else if (name == u"tblPr") {
            current->tableBorders = false;
        } else if (name == u"b") {
            current->format.bold = isOn(xml);
        } else if (name == u"i") {
            current->format.italic = isOn(xml);
        } else if (name == u"u") {
            current->format.underline = attributes.value(u"w:val"_s) != u"none";
        } else if (name == u"sz") {
            current->format.size = number(attributes.value(u"w:val"_s)) / 2;
        } else if (name == u"rFonts") {
            current->format.font = attributes.value(u"w:ascii"_s).toString();
        } else if (name == u"color" && attributes.value(u"w:val"_s) != u"auto") {
            current->format.color = attributes.value(u"w:val"_s).toString();
        }
    }
    return styles;
}

/** The document's list numbers by the package's numbering ids; adds one list definition per id. */
QHash<int, int> readLists(const QByteArray& data, WordDocument& document)
{
    // Numbering comes in two steps: an abstract definition gives the format of the levels, and a
    // numbering id refers to one. The definitions have to come first in the part, since their kind
    // is looked up as soon as an id is met.
    QHash<int, int> numbers;
    if (data.isEmpty())
        return numbers;
    // By abstract id, whether the first level is numbered rather than bulleted.
    QHash<int, bool> orderedAbstract;
    QXmlStreamReader xml(data);
    int abstractId = -1;
    int num = -1;
    bool firstLevel = false;
    while (PackageReader::next(xml)) {
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == u"abstractNum") {
            abstractId = int(number(attributes.value(u"w:abstractNumId"_s)));
            num = -1;
        } else if (name == u"lvl") {
            // The outermost level decides for the whole list.
            firstLevel = attributes.value(u"w:ilvl"_s) == u"0";
        } else if (name == u"numFmt" && firstLevel && abstractId >= 0 && !orderedAbstract.contains(abstractId)) {
            // Every format except the bullet counts as ordered, decimal and roman alike. The first
            // format found for a definition stands.
            orderedAbstract.insert(abstractId, attributes.value(u"w:val"_s) != u"bullet");
        } else if (name == u"num") {
            num = int(number(attributes.value(u"w:numId"_s)));
            // Ends the definition, so a level format that a numbering id overrides is not booked
            // to the last abstract list.
            abstractId = -1;
        } else if (name == u"abstractNumId" && num >= 0 && !numbers.contains(num)) {
            const int target = int(number(attributes.value(u"w:val"_s)));
            // An id whose definition is unknown becomes an unordered list. If an id occurs twice,
            // the first one stands.
            numbers.insert(num, document.addList(orderedAbstract.value(target, false)));
            if (numbers.size() > 100000)
                fail(u"The document holds too many lists"_s);
        }
    }
    return numbers;
}

/** The document's custom properties of text; others, and a part that cannot be read, are left out. */
void readCustomProperties(const QByteArray& data, WordDocument& document)
{
    // Steps through the XML without PackageReader::next, because that throws: damage here ends the
    // reading quietly, keeps the properties already set and leaves the document readable.
    QXmlStreamReader xml(data);
    QString name;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.tokenType() == QXmlStreamReader::DTD || xml.hasError())
            return;
        if (xml.isStartElement() && xml.name() == u"property")
            name = xml.attributes().value(u"name"_s).toString();
        else if (xml.isStartElement() && xml.name() == u"lpwstr" && !name.isEmpty())
            document.setCustomProperty(name, xml.readElementText());
        else if (xml.isEndElement() && xml.name() == u"property")
            name.clear();
    }
}

} // namespace

std::optional<WordDocument> DocxReader::read(const QByteArray& package)
{
    // A message from an earlier call must not outlive a successful one.
    m_error.clear();
    // Document parts are text that packs some ten times; far beyond that is a bomb.
    sheet::io::ZipReader::Limits limits;
    // 128 MiB for one entry and 512 MiB for all together, with at most 200 bytes unpacked from
    // each packed byte.
    limits.maxEntrySize = 128LL << 20;
    limits.maxTotalSize = 512LL << 20;
    limits.maxRatio = 200;
    sheet::io::ZipReader zip(limits);
    if (!zip.open(package)) {
        m_error = zip.error();
        return std::nullopt;
    }
    // One such name refuses the whole package, whether or not any relation leads to that entry.
    if (!zip.unsafeEntries().isEmpty()) {
        m_error = u"The document holds an entry whose name leaves the package: "_s + zip.unsafeEntries().first();
        return std::nullopt;
    }
    try {
        PackageReader reader(zip);
        // The usual place of the main part, used when the package's relations do not name another.
        QString main = u"word/document.xml"_s;
        QString propertiesPart;
        for (const Relation& relation : reader.relations(QString())) {
            if (relation.type == u"officeDocument"_s && !relation.target.isEmpty())
                main = relation.target;
            else if (relation.type == u"custom-properties"_s && !relation.external)
                propertiesPart = relation.target;
        }
        // The one part that must be there; without it the document fails.
        const QByteArray documentData = reader.part(main, true);
        const QHash<QString, Relation> relations = reader.relations(main);
        WordDocument document;
        QString stylesPart;
        QString numberingPart;
        for (const Relation& relation : relations) {
            if (relation.type == u"styles"_s)
                stylesPart = relation.target;
            else if (relation.type == u"numbering"_s)
                numberingPart = relation.target;
        }
        if (!stylesPart.isEmpty()) {
            const QList<Style> styles = readStyles(reader.part(stylesPart, false));
            // The styles of a new WordDocument give way just when the package brings some of its
            // own.
            if (!styles.isEmpty()) {
                document.clearStyles();
                for (const Style& style : styles)
                    document.setStyle(style);
            }
        }
        // Must come before the body, whose paragraphs are given their list numbers from this
        // table.
        const QHash<int, int> lists =
            numberingPart.isEmpty() ? QHash<int, int>() : readLists(reader.part(numberingPart, false), document);
        QXmlStreamReader xml(documentData);
        BodyReader body(reader, document, relations, lists);
        body.readDocument(xml);
        // Custom XML parts in the order of their relationships' ids, each as it stands: their readers check them.
        QStringList customIds;
        int missing = 0;
        for (auto it = relations.begin(); it != relations.end(); ++it) {
            if (it.value().type != u"customXml"_s)
                continue;
            // A part named outside the package is never read, and is counted as missing.
            if (it.value().external || it.value().target.isEmpty())
                ++missing;
            else
                customIds << it.key();
        }
        // Shorter ids come first, so rId2 stands before rId10, which plain text order would
        // reverse. The hash has no order of its own to rely on.
        std::sort(customIds.begin(), customIds.end(), [](const QString& a, const QString& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        QList<QByteArray> customParts;
        QStringList customTargets;
        for (const QString& id : customIds) {
            const QString target = relations.value(id).target;
            // Several relations may lead to the same part; it is taken once, at its first id, and
            // the repeats do not count as missing.
            if (customTargets.contains(target))
                continue;
            customTargets << target;
            const QByteArray data = reader.part(target, false);
            // A part that is absent and one that is empty look the same here, and both are counted
            // as missing.
            if (!data.isEmpty())
                customParts << data;
            else
                ++missing;
        }
        document.setCustomXmlParts(customParts);
        document.setMissingCustomXmlParts(missing);
        if (!propertiesPart.isEmpty())
            readCustomProperties(reader.part(propertiesPart, false), document);
        return document;
    } catch (const Failure& failure) {
        m_error = failure.message;
        return std::nullopt;
    }
}

// Reads a file from disk and hands its bytes to read. The two messages set here tell a missing
// file from one that cannot be opened.
std::optional<WordDocument> DocxReader::load(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        m_error = u"The document "_s + path + u" does not exist"_s;
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = u"The document "_s + path + u" cannot be read: "_s + file.errorString();
        return std::nullopt;
    }
    // What the document holds is told without its path: the caller names the file as the user knows it.
    return read(file.readAll());
}

} // namespace platform::wordproc
