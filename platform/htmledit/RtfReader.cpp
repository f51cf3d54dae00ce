/*
 * Turns RTF bytes into HTML and a list of the pictures found in it. Parser::run() goes through the
 * bytes once; braces save and restore a GroupState, whose destination decides what happens to the
 * characters that follow. Visible text moves outward in stages: bytes are decoded into a run of
 * one format, the run is written as tags into the paragraph, and the paragraph goes into a table
 * cell or the output. Each stage has to be flushed before the next one is closed or cut, which is
 * why the steps so often begin with flushBytes(), flushRun() or closeFont(). At the end of the
 * input whatever is still open is closed in that same order.
 */
#include "platform/htmledit/RtfReader.h"

#include "platform/html/HtmlEscape.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringDecoder>
#include <QtCore/QUuid>
#include <QtCore/QtEndian>

#include <memory>

using namespace Qt::StringLiterals;

namespace platform::htmledit {

namespace {

// Compared as a whole to tell where one run ends and the next begins, so a field added here also
// splits runs.
struct CharFormat
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int vertical = 0; // 1 superscript, -1 subscript
    // -1 means that no font was chosen, and flushRun() then uses the document's default font.
    int font = -1;
    // 24 half-points are 12 points, the size that HTML size 3 stands for in htmlFontSize().
    int halfPoints = 24;
    // An index into the colour table; 0 writes no colour.
    int color = 0;

    bool operator==(const CharFormat&) const = default;
};

// Where the characters of a group go. A nested group inherits the destination of its parent, so
// everything inside a skipped group is skipped too.
enum class Dest {
    Text,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    FieldInstruction,
    ListText,
};

// What a closing brace restores. Paragraph and table settings are held by the Parser instead and
// outlast the group that set them.
struct GroupState
{
    CharFormat format;
    Dest dest = Dest::Text;
    int unicodeSkip = 1;
    // True just for the group that held \pict itself. Groups nested in it inherit the destination
    // but not this mark, so closing one of them does not end the picture.
    bool ownsPicture = false;
    bool ownsInstruction = false;
    int field = 0; // the field this group opened, counted from 1
};

struct ParaFormat
{
    QString align;
    int list = 0;
    int level = 0;
    bool inTable = false;
};

struct Field
{
    // The number from m_fieldCount that GroupState::field also holds; closeGroup() finds the entry
    // by it.
    int group = 0;
    QString instruction;
    // The paragraph in which the result began. Its start offset is valid only while that paragraph
    // is still being built.
    int paragraph = -1;
    // Offset into m_paraHtml where the shown part of the field starts; -1 until \fldrslt is read.
    qsizetype resultStart = -1;
};

struct Picture
{
    QString extension;
    QByteArray bytes;
    // True while the last byte holds just its first hex digit.
    bool oddNibble = false;
    int width = 0; // twips
    int height = 0;
    int goalWidth = 0;
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    bool tooLarge = false;
};

// Destinations whose content is not part of the text.
const QSet<QByteArray> kSkipped{"stylesheet",
                                "info",
                                "header",
                                "headerl",
                                "headerr",
                                "headerf",
                                "footer",
                                "footerl",
                                "footerr",
                                "footerf",
                                "footnote",
                                "annotation",
                                "atnid",
                                "atnauthor",
                                "atnref",
                                "atndate",
                                "nonshppict",
                                "filetbl",
                                "revtbl",
                                "listtable",
                                "listoverridetable",
                                "rsidtbl",
                                "generator",
                                "xmlnstbl",
                                "pgdsctbl",
                                "themedata",
                                "colorschememapping",
                                "latentstyles",
                                "datastore",
                                "mmathPr",
                                "template",
                                "docvar",
                                "bkmkstart",
                                "bkmkend",
                                "shp",
                                "shpinst",
                                "pn",
                                "pntxta",
                                "pntxtb",
                                "txe",
                                "xe",
                                "tc",
                                "userprops",
                                "wgrffmtfilter",
                                "ftnsep",
                                "ftnsepc",
                                "aftnsep",
                                "aftnsepc",
                                "objdata",
                                "objclass",
                                "objname",
                                "fldtype",
                                "formfield",
                                "datafield",
                                "do",
                                "private",
                                "blipuid",
                                "comment",
                                "author",
                                "operator",
                                "title",
                                "subject",
                                "keywords",
                                "company",
                                "doccomm",
                                "hlinkbase",
                                "bkmkcolf",
                                "bkmkcoll",
                                "protusertbl",
                                "passwordhash",
                                "mhtmltag",
                                "htmltag",
                                "fchars",
                                "lchars",
                                "ud",
                                "nesttableprops"};

// Names the decoder for a code page. Pages outside the list, including 0, are read as
// windows-1252, so there is always a name to try.
QByteArray codec(int codePage)
{
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "EUC-KR";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    default:
        if (codePage >= 1250 && codePage <= 1258)
            return "windows-" + QByteArray::number(codePage);
        return "windows-1252";
    }
}

int codePageOfCharset(int charset)
{
    // Maps the charset number of a font to a code page, such as 204 to 1251. The 0 for other
    // numbers means that the font sets none, and codePage() falls back to the page of the
    // document.
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

/** The run's text in stored form; control characters other than tab do not show and are dropped. */
QString escape(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 || c == u'\t')
            shown += c;
    }
    return platform::html::escapeStoredText(shown);
}

// The size bands of the HTML font sizes 1 to 7 by whole points.
int htmlFontSize(int points)
{
    // Each limit belongs to the smaller size: 10 points give 2, 11 give 3, and anything above 30
    // gives 7.
    if (points <= 8)
        return 1;
    if (points <= 10)
        return 2;
    if (points <= 13)
        return 3;
    if (points <= 16)
        return 4;
    if (points <= 20)
        return 5;
    if (points <= 30)
        return 6;
    return 7;
}

// Reads one document and is then spent: run() does not reset the fields, so each document needs
// its own Parser.
class Parser
{
public:
    explicit Parser(const QByteArray& data) : m_data(data) {}

    RtfReader::Result run();

private:
    // Reading
    void controlWord(const QByteArray& word, bool hasParameter, int parameter);
    void controlSymbol(char symbol);
    void openGroup();
    void closeGroup();
    void text(const QString& chars);
    void byte(char value);
    void flushBytes();
    void special(QChar c);

    // Destinations
    void fontTableText(const QString& chars);
    void colorTableText(const QString& chars);
    void pictureData(char c);
    void endPicture();
    void endField(int id);

    // Output
    void flushRun();
    void closeFont();
    void endParagraph(bool cellEnd = false);
    void endCell();
    void endRow();
    void closeTable();
    void closeLists(int keep = 0);
    void emitBlock(const QString& html);
    int codePage() const;

    // A reference, so the bytes must outlive the Parser.
    const QByteArray& m_data;
    qsizetype m_pos = 0;

    // The saved states of the enclosing groups, innermost last; the group being read is in m_state
    // and not in this list.
    QList<GroupState> m_stack;
    GroupState m_state;
    // Groups opened beyond the depth limit. They have no saved state, so their closing braces are
    // counted off here and must not pop the stack.
    int m_overflow = 0;
    // One per code page, kept for the whole document because a decoder may hold the first half of
    // a character between two calls.
    QHash<int, std::shared_ptr<QStringDecoder>> m_decoders;
    // Set by \* and meant for the next control word alone: an unknown word then skips its group.
    bool m_ignorable = false;
    int m_skipChars = 0;

    QHash<int, QPair<QString, int>> m_fonts; // index -> (name, code page)
    int m_defaultFont = -1;
    int m_ansiCodePage = 1252;
    int m_fontIndex = -1;
    QString m_fontName;
    int m_fontCodePage = 0;
    // Text such as #ff0000 by colour index; an empty entry is the automatic colour and still takes
    // up its index.
    QStringList m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;

    // Raw bytes not yet decoded. They belong to the font and destination in force when they were
    // read.
    QByteArray m_bytes;
    std::unique_ptr<Picture> m_picture;
    // Fields whose group is still open, innermost last.
    QList<Field> m_fields;
    int m_fieldCount = 0;

    QString m_out;
    ParaFormat m_para;
    QString m_paraHtml;
    bool m_paraHasContent = false;
    // Goes up at each paragraph end, so endField() can tell whether offsets into m_paraHtml still
    // hold.
    int m_paragraphNumber = 0;
    QString m_listText;
    QString m_runText;
    // The format of the text in m_runText, which may already differ from m_state.format.
    CharFormat m_runFormat;
    // The FONT element open in the paragraph: runs of the same font share it.
    QString m_openFont;
    bool m_fontOpen = false;

    // Finished cells of the current row; m_rowAligns runs parallel to it.
    QStringList m_rowCells;
    QStringList m_rowAligns;
    QString m_cellAlign;
    QString m_cellHtml;
    bool m_cellHasContent = false;
    // Right edges of the cells in twips, measured from a common origin, not widths.
    QList<int> m_cellx;
    bool m_rowBorders = false;
    // Finished rows wait here, so that consecutive rows share one TABLE, until closeTable() writes
    // them.
    QString m_tableRows;
    bool m_tableBorders = false;
    // Tags of the lists now open, outermost first; its size is the current depth.
    QStringList m_openLists;
    // Used for list items that bring no bullet or number text of their own.
    QString m_lastListTag = u"UL"_s;

    QList<RtfReader::Picture> m_pictures;
};

RtfReader::Result Parser::run()
{
    const qsizetype size = m_data.size();
    while (m_pos < size) {
        const char c = m_data.at(m_pos);
        if (c == '{') {
            ++m_pos;
            flushBytes();
            openGroup();
        } else if (c == '}') {
            ++m_pos;
            flushBytes();
            closeGroup();
        } else if (c == '\\') {
            ++m_pos;
            if (m_pos >= size)
                break;
            const char next = m_data.at(m_pos);
            if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) {
                const qsizetype start = m_pos;
                // A word is at most 32 letters long; further letters are read as text.
                while (m_pos < size && m_pos - start < 32 &&
                       ((m_data.at(m_pos) >= 'a' && m_data.at(m_pos) <= 'z') ||
                        (m_data.at(m_pos) >= 'A' && m_data.at(m_pos) <= 'Z')))
                    ++m_pos;
                const QByteArray word = m_data.mid(start, m_pos - start);
                bool negative = false;
                bool hasParameter = false;
                qint64 parameter = 0;
                if (m_pos < size && m_data.at(m_pos) == '-') {
                    negative = true;
                    ++m_pos;
                }
                int digits = 0;
                while (m_pos < size && m_data.at(m_pos) >= '0' && m_data.at(m_pos) <= '9') {
                    // Ten digits at most are taken in, which fits 64 bits; further digits are read
                    // past. The clamp below then brings 9999999999 down to 2147483647.
                    if (digits < 10)
                        parameter = parameter * 10 + (m_data.at(m_pos) - '0');
                    ++digits;
                    ++m_pos;
                    hasParameter = true;
                }
                // One blank ends the control word and belongs to it. In "\b  x" the first blank is
                // swallowed and the second is text.
                if (m_pos < size && m_data.at(m_pos) == ' ')
                    ++m_pos;
                parameter = qBound<qint64>(-2147483647LL, negative ? -parameter : parameter, 2147483647LL);
                // The pending bytes were written under the old font and destination, so they are
                // decoded before the word can change either.
                if (word != "bin")
                    flushBytes();
                controlWord(word, hasParameter, int(parameter));
            } else if (next == '\'') {
                ++m_pos;
                if (m_pos + 1 < size + 1) {
                    // Two hex digits stand for one byte: \'e9 is 233. The byte is only collected
                    // here, because in a multibyte code page it may be half of a character whose
                    // other half follows as a second escape or as a plain character.
                    const QByteArray hex = m_data.mid(m_pos, 2);
                    m_pos += hex.size();
                    bool ok = false;
                    const int value = hex.toInt(&ok, 16);
                    if (ok)
                        byte(char(value));
                }
            } else {
                ++m_pos;
                flushBytes();
                controlSymbol(next);
            }
        } else if (c == '\r' || c == '\n') {
            // Line breaks in the source mean nothing. They do not flush either, so a two-byte
            // character broken across lines still decodes as one.
            ++m_pos;
        } else {
            // Hex digits of a picture are taken one by one and never pass through the text
            // decoder.
            if (m_state.dest == Dest::Picture) {
                ++m_pos;
                pictureData(c);
                continue;
            }
            // A run of plain characters.
            const qsizetype start = m_pos;
            while (m_pos < size && m_data.at(m_pos) != '{' && m_data.at(m_pos) != '}' && m_data.at(m_pos) != '\\' &&
                   m_data.at(m_pos) != '\r' && m_data.at(m_pos) != '\n')
                ++m_pos;
            QByteArray chunk = m_data.mid(start, m_pos - start);
            if (m_skipChars > 0) {
                const qsizetype dropped = qMin<qsizetype>(m_skipChars, chunk.size());
                chunk.remove(0, dropped);
                m_skipChars -= int(dropped);
            }
            for (const char b : std::as_const(chunk))
                m_bytes.append(b);
            flushBytes();
        }
    }
    flushBytes();
    // Groups left open by a cut-off input are closed as if their braces were there, so a pending
    // picture or link still reaches the paragraph. Each pass takes away an overflow count or a
    // stack entry, so the loop ends.
    while (!m_stack.isEmpty())
        closeGroup();
    // The last paragraph often has no \par after it. It has to end before the row below, since in
    // a table its text goes into the cell.
    if (m_paraHasContent || !m_paraHtml.isEmpty() || !m_runText.isEmpty())
        endParagraph();
    if (!m_rowCells.isEmpty() || m_cellHasContent)
        endRow();
    closeTable();
    closeLists();
    return {m_out, m_pictures};
}

int Parser::codePage() const
{
    // The font in use decides, or the default font if none was chosen. A font without a code page
    // of its own leaves the choice to the document's page.
    const auto font = m_fonts.constFind(m_state.format.font >= 0 ? m_state.format.font : m_defaultFont);
    if (font != m_fonts.constEnd() && font->second > 0)
        return font->second;
    return m_ansiCodePage;
}

void Parser::byte(char value)
{
    if (m_state.dest == Dest::Picture) {
        return;
    }
    // An escaped byte counts as one fallback character, as a plain one does.
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    m_bytes.append(value);
}

void Parser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // Inside the font table the name is written in the charset of the font being defined, which is
    // not in m_fonts yet, so its pending code page is used.
    const int page = m_state.dest == Dest::FontTable && m_fontCodePage ? m_fontCodePage : codePage();
    std::shared_ptr<QStringDecoder>& decoder = m_decoders[page];
    if (!decoder) {
        decoder = std::make_shared<QStringDecoder>(codec(page).constData());
        // Which code pages can be decoded depends on the Qt build. A missing one is read as
        // windows-1252, and if that is missing as well, the bytes are taken as Latin-1.
        if (!decoder->isValid())
            decoder = std::make_shared<QStringDecoder>("windows-1252");
    }
    const QString decoded = decoder->isValid() ? decoder->decode(m_bytes) : QString::fromLatin1(m_bytes);
    m_bytes.clear();
    text(decoded);
}

void Parser::openGroup()
{
    if (m_stack.size() >= RtfReader::kMaxDepth) {
        // Deeper groups are read as part of this one.
        ++m_overflow;
        return;
    }
    // The new group goes on with a copy of the state, so format and destination are inherited;
    // what belongs to the outer group alone is cleared below.
    m_stack.append(m_state);
    m_state.ownsPicture = false;
    m_state.ownsInstruction = false;
    m_state.field = 0;
    m_ignorable = false;
}

void Parser::closeGroup()
{
    // Overflow groups are the innermost ones, so their braces come first.
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    // A closing brace too many is ignored.
    if (m_stack.isEmpty())
        return;
    const GroupState ending = m_state;
    if (ending.ownsPicture)
        endPicture();
    // Applies to an entry written in a group inside the table, such as {\f0 Arial}. If a semicolon
    // has already stored the entry, m_fontIndex is -1 and nothing is added twice.
    if (ending.dest == Dest::FontTable && m_stack.last().dest == Dest::FontTable) {
        // A font's own group ends its entry even without a semicolon.
        if (m_fontIndex >= 0 && !m_fontName.trimmed().isEmpty())
            fontTableText(u";"_s);
    }
    const GroupState parent = m_stack.takeLast();
    if (ending.field > 0) {
        // The link is wrapped around the tail of m_paraHtml, so the last run must be in there and
        // its FONT element closed; otherwise the A and FONT tags would overlap.
        flushRun();
        closeFont();
        endField(ending.field);
    }
    m_state = parent;
    if (m_state.format != ending.format)
        flushRun();
    m_ignorable = false;
}

void Parser::controlSymbol(char symbol)
{
    switch (symbol) {
    case '*':
        m_ignorable = true;
        return;
    case '~':
        special(QChar(0xa0));
        return;
    case '_':
        special(QChar(0x2011));
        return;
    case '-':
        // An optional hyphen is a hint for breaking lines and is not shown.
        return;
    case '\\':
    case '{':
    case '}':
        text(QString(QChar::fromLatin1(symbol)));
        return;
    case '\r':
    case '\n':
        // A backslash before a line break means the same as \par.
        if (m_state.dest == Dest::Text)
            endParagraph();
        return;
    case '\t':
        text(u" "_s);
        return;
    default:
        return;
    }
}

void Parser::special(QChar c)
{
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    text(QString(c));
}

void Parser::controlWord(const QByteArray& word, bool hasParameter, int parameter)
{
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParameter || parameter != 0;
    CharFormat& f = m_state.format;

    // Destinations first: an ignorable one we do not know is skipped whole.
    if (word == "fonttbl") {
        // The destination is changed in the current group, so its closing brace brings back the
        // previous one without further work.
        m_state.dest = Dest::FontTable;
        m_fontIndex = -1;
        m_fontName.clear();
        m_ignorable = false;
        return;
    }
    if (word == "colortbl") {
        m_state.dest = Dest::ColorTable;
        m_colors.clear();
        m_red = m_green = m_blue = -1;
        m_ignorable = false;
        return;
    }
    if (word == "pict") {
        // Pictures in headers, font tables and other places outside the text are skipped, as are
        // those beyond the limit.
        if (m_state.dest == Dest::Text && m_pictures.size() < RtfReader::kMaxPictures) {
            // Text before the picture must be in the paragraph first, or the image would come out
            // ahead of it.
            flushRun();
            m_state.dest = Dest::Picture;
            m_state.ownsPicture = true;
            m_picture = std::make_unique<Picture>();
        } else {
            m_state.dest = Dest::Skip;
        }
        m_ignorable = false;
        return;
    }
    if (word == "field") {
        if (m_state.dest == Dest::Text) {
            flushRun();
            // Ties this group to its entry, so that the right field ends when nested fields close.
            m_state.field = ++m_fieldCount;
            m_fields.append({m_fieldCount, QString(), m_paragraphNumber, -1});
        }
        m_ignorable = false;
        return;
    }
    if (word == "fldinst") {
        m_state.dest = m_state.dest == Dest::Text ? Dest::FieldInstruction : Dest::Skip;
        m_ignorable = false;
        return;
    }
    if (word == "fldrslt") {
        // The result keeps the destination Text, so it is shown like other text. Run and FONT are
        // closed first so that the noted offset lies between whole elements.
        if (m_state.dest == Dest::Text && !m_fields.isEmpty()) {
            flushRun();
            closeFont();
            m_fields.last().resultStart = m_paraHtml.size();
            m_fields.last().paragraph = m_paragraphNumber;
        }
        m_ignorable = false;
        return;
    }
    if (word == "listtext" || word == "pntext") {
        if (m_state.dest == Dest::Text) {
            // The bullet or number is not shown as text; endParagraph() uses it to choose between
            // UL and OL.
            flushRun();
            m_state.dest = Dest::ListText;
            m_listText.clear();
        } else {
            m_state.dest = Dest::Skip;
        }
        m_ignorable = false;
        return;
    }
    if (word == "shppict" || word == "result") {
        // These groups may be marked with \* but hold content that is wanted, so the mark is
        // dropped and reading goes on. The counterpart nonshppict is in kSkipped, which keeps the
        // same picture from coming twice.
        m_ignorable = false;
        return;
    }
    // Has to stay below the destinations handled above: \fldinst, for one, is usually written as
    // \*\fldinst, and skipping it here would lose the links.
    if (m_ignorable || kSkipped.contains(word)) {
        m_ignorable = false;
        m_state.dest = Dest::Skip;
        return;
    }

    if (m_state.dest == Dest::FontTable) {
        if (word == "f") {
            m_fontIndex = parameter;
            m_fontName.clear();
            // Cleared for each font, so that a font without \fcharset or \cpg does not take the
            // code page of the one before.
            m_fontCodePage = 0;
        } else if (word == "fcharset") {
            m_fontCodePage = codePageOfCharset(parameter);
        } else if (word == "cpg") {
            m_fontCodePage = parameter;
        }
        // Returns for every word, so \f inside the table names an entry and does not change the
        // font of the text.
        return;
    }
    if (m_state.dest == Dest::ColorTable) {
        if (word == "red")
            m_red = parameter;
        else if (word == "green")
            m_green = parameter;
        else if (word == "blue")
            m_blue = parameter;
        return;
    }
    if (m_state.dest == Dest::Picture) {
        if (!m_picture)
            return;
        if (word == "pngblip")
            m_picture->extension = u"png"_s;
        else if (word == "jpegblip")
            m_picture->extension = u"jpg"_s;
        else if (word == "wmetafile")
            m_picture->extension = u"wmf"_s;
        else if (word == "emfblip")
            m_picture->extension = u"emf"_s;
        else if (word == "dibitmap")
            m_picture->extension = u"bmp"_s;
        else if (word == "picw")
            m_picture->width = parameter;
        else if (word == "pich")
            m_picture->height = parameter;
        else if (word == "picwgoal")
            m_picture->goalWidth = parameter;
        else if (word == "pichgoal")
            m_picture->goalHeight = parameter;
        else if (word == "picscalex")
            m_picture->scaleX = parameter;
        else if (word == "picscaley")
            m_picture->scaleY = parameter;
        else if (word == "bin" && parameter > 0) {
            // The count may claim more than is there, so it is cut to the bytes left. The blank
            // after \bin has already been read, so m_pos stands on the first data byte.
            const qsizetype length = qMin<qsizetype>(parameter, m_data.size() - m_pos);
            if (m_picture->bytes.size() + length <= RtfReader::kMaxPictureBytes)
                m_picture->bytes.append(m_data.constData() + m_pos, length);
            else
                m_picture->tooLarge = true;
            // Moves on even when the data is not kept: raw bytes may include braces and
            // backslashes, which would otherwise be read as markup.
            m_pos += length;
        }
        return;
    }
    if (word == "bin") {
        // Binary data outside a picture says nothing readable.
        m_pos += qMin<qsizetype>(qMax(0, parameter), m_data.size() - m_pos);
        return;
    }

    // Document
    if (word == "ansicpg") {
        m_ansiCodePage = parameter;
    } else if (word == "mac") {
        m_ansiCodePage = 10000;
    } else if (word == "pc") {
        m_ansiCodePage = 437;
    } else if (word == "pca") {
        m_ansiCodePage = 850;
    } else if (word == "deff") {
        m_defaultFont = parameter;
    } else if (word == "uc") {
        m_state.unicodeSkip = qBound(0, parameter, 8);
    } else if (word == "u") {
        int code = parameter;
        if (code < 0)
            code += 65536;
        m_skipChars = 0;
        text(QString(QChar(char16_t(qBound(0, code, 0xffff)))));
        // Set after the character itself has been added, since the count is for what follows it.
        m_skipChars = m_state.unicodeSkip;
    }
    // Characters
    else if (word == "plain") {
        // Goes back to the default font, 12 points and no colour, and drops every switch.
        f = CharFormat();
    } else if (word == "b") {
        f.bold = on;
    } else if (word == "i") {
        f.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash" || word == "ulth" ||
               word == "ulwave" || word == "uldashd" || word == "uldashdd") {
        f.underline = on;
    } else if (word == "ulnone") {
        f.underline = false;
    } else if (word == "strike" || word == "striked") {
        f.strike = on;
    } else if (word == "super") {
        f.vertical = on ? 1 : 0;
    } else if (word == "sub") {
        f.vertical = on ? -1 : 0;
    } else if (word == "nosupersub") {
        f.vertical = 0;
    } else if (word == "up") {
        // Raised or lowered text, as some writers mark superscripts and subscripts.
        f.vertical = hasParameter && parameter == 0 ? 0 : 1;
    } else if (word == "dn") {
        f.vertical = hasParameter && parameter == 0 ? 0 : -1;
    } else if (word == "v" || word == "webhidden") {
        f.hidden = on;
    } else if (word == "f") {
        f.font = parameter;
    } else if (word == "fs") {
        // The lower bound keeps a missing or zero parameter from giving size 0.
        f.halfPoints = qBound(1, parameter, 3276);
    } else if (word == "cf") {
        f.color = qMax(0, parameter);
    } else if (m_state.dest != Dest::Text) {
        // Paragraphs, tables and special characters belong to the text alone.
        return;
    }
    // Special characters
    else if (word == "line") {
        if (m_state.dest == Dest::Text) {
            flushRun();
            // Hidden text bypasses its line breaks too.
            if (!f.hidden) {
                m_paraHtml += u"<BR>"_s;
                m_paraHasContent = true;
            }
        }
    } else if (word == "tab") {
        special(u' ');
    } else if (word == "emdash") {
        special(QChar(0x2014));
    } else if (word == "endash") {
        special(QChar(0x2013));
    } else if (word == "bullet") {
        special(QChar(0x2022));
    } else if (word == "lquote") {
        special(QChar(0x2018));
    } else if (word == "rquote") {
        special(QChar(0x2019));
    } else if (word == "ldblquote") {
        special(QChar(0x201c));
    } else if (word == "rdblquote") {
        special(QChar(0x201d));
    }
    // Paragraphs
    else if (word == "par" || word == "page" || word == "sect" || word == "column") {
        if (m_state.dest == Dest::Text)
            endParagraph();
    } else if (word == "pard") {
        // Clears alignment, list and table membership together; without it they carry over to the
        // next paragraph.
        m_para = ParaFormat();
    } else if (word == "ql") {
        m_para.align = u"left"_s;
    } else if (word == "qc") {
        m_para.align = u"center"_s;
    } else if (word == "qr") {
        m_para.align = u"right"_s;
    } else if (word == "qj") {
        m_para.align = u"justify"_s;
    } else if (word == "ls") {
        // Kept at 1 or more, because 0 is how ParaFormat says that there is no list.
        m_para.list = qMax(1, parameter);
    } else if (word == "ilvl") {
        // The bound also limits how many nested lists endParagraph() opens for one item, to nine.
        m_para.level = qBound(0, parameter, 8);
    } else if (word == "intbl") {
        m_para.inTable = true;
    }
    // Tables
    else if (word == "trowd") {
        // Begins a new row definition. Rows without their own \trowd go on using the edges and
        // borders of the last one.
        m_cellx.clear();
        m_rowBorders = false;
    } else if (word == "cellx") {
        if (m_cellx.size() < 64)
            m_cellx.append(parameter);
    } else if (word.startsWith("clbrdr") || word == "trbrdrt" || word == "trbrdrl" || word == "trbrdrb" ||
               word == "trbrdrr") {
        // One flag for the whole row: which side has the border, and in what style, is not kept.
        m_rowBorders = true;
    } else if (word == "cell") {
        endCell();
    } else if (word == "nestcell") {
        // Nested tables are read into their outer cell, a line per cell.
        endParagraph(true);
    } else if (word == "row") {
        endRow();
    }
}

void Parser::text(const QString& chars)
{
    switch (m_state.dest) {
    case Dest::FontTable:
        fontTableText(chars);
        return;
    case Dest::ColorTable:
        colorTableText(chars);
        return;
    case Dest::FieldInstruction:
        // The length is checked before adding, which bounds the growth while letting the last
        // piece in whole.
        if (!m_fields.isEmpty() && m_fields.last().instruction.size() < 4096)
            m_fields.last().instruction += chars;
        return;
    case Dest::ListText:
        if (m_listText.size() < 64)
            m_listText += chars;
        return;
    case Dest::Skip:
    case Dest::Picture:
        return;
    case Dest::Text:
        break;
    }
    if (m_state.format.hidden || chars.isEmpty())
        return;
    // Formats are compared when text arrives, not when a word changes them, so "a\b\b0 b" stays
    // one run without empty tags.
    if (m_runFormat != m_state.format)
        flushRun();
    m_runFormat = m_state.format;
    m_runText += chars;
}

void Parser::fontTableText(const QString& chars)
{
    for (const QChar c : chars) {
        // A semicolon stores the entry. Font names can arrive in several pieces, so the name is
        // gathered until then.
        if (c == u';') {
            if (m_fontIndex >= 0)
                m_fonts.insert(m_fontIndex, {m_fontName.trimmed(), m_fontCodePage});
            m_fontName.clear();
            m_fontIndex = -1;
        } else if (m_fontName.size() < 128) {
            m_fontName += c;
        }
    }
}

void Parser::colorTableText(const QString& chars)
{
    for (const QChar c : chars) {
        if (c != u';' || m_colors.size() >= 1024)
            continue;
        // An entry without any component is the automatic colour. In ";\red255\green0\blue0;"
        // index 0 is empty and index 1 is #ff0000, so \cf1 gives red.
        if (m_red < 0 && m_green < 0 && m_blue < 0) {
            m_colors.append(QString());
        } else {
            // A component that was not given is still -1 and is raised to 0.
            const auto hex = [](int v) { return QString::number(qBound(0, v, 255), 16).rightJustified(2, u'0'); };
            m_colors.append(u'#' + hex(m_red) + hex(m_green) + hex(m_blue));
        }
        m_red = m_green = m_blue = -1;
    }
}

void Parser::pictureData(char c)
{
    if (!m_picture || m_picture->tooLarge)
        return;
    int value;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else
        return;
    if (m_picture->oddNibble) {
        // For "4d" the first digit is stored as 0x04, and the second makes it 0x4d.
        m_picture->bytes[m_picture->bytes.size() - 1] = char((uchar(m_picture->bytes.back()) << 4) | value);
        m_picture->oddNibble = false;
    } else {
        // Checked only when a new byte begins, as a second digit does not make the data longer.
        if (m_picture->bytes.size() >= RtfReader::kMaxPictureBytes) {
            m_picture->tooLarge = true;
            return;
        }
        m_picture->bytes.append(char(value));
        m_picture->oddNibble = true;
    }
}

void Parser::endPicture()
{
    // Moving it out leaves m_picture null, so the picture is finished once whichever way this
    // method returns.
    std::unique_ptr<Picture> picture = std::move(m_picture);
    if (!picture || picture->tooLarge || picture->extension.isEmpty() || picture->bytes.isEmpty())
        return;
    // A lone last digit is not a whole byte.
    if (picture->oddNibble)
        picture->bytes.chop(1);
    QByteArray bytes = picture->bytes;
    if (picture->extension == u"bmp") {
        // A device-independent bitmap becomes a bitmap file: the file header goes in front.
        if (bytes.size() < 40)
            return;
        // Read from the bitmap's information header: its own size at offset 0, bits per pixel at
        // 14 and the number of colours used at 32. The length check above covers all three.
        const quint32 headerSize = qFromLittleEndian<quint32>(bytes.constData());
        const quint16 bitCount = qFromLittleEndian<quint16>(bytes.constData() + 14);
        const quint32 colorsUsed = bytes.size() >= 36 ? qFromLittleEndian<quint32>(bytes.constData() + 32) : 0;
        // Zero colours used means the full palette for 8 bits or fewer, such as 256 entries for 8
        // bits, and none above that.
        const quint32 palette = colorsUsed ? colorsUsed : (bitCount <= 8 ? (1u << bitCount) : 0);
        QByteArray file(14, '\0');
        file[0] = 'B';
        file[1] = 'M';
        qToLittleEndian<quint32>(quint32(14 + bytes.size()), file.data() + 2);
        // Where the pixels start: with a 40-byte header and 256 colours of 4 bytes this is 14 + 40
        // + 1024 = 1078. It is capped at the end of the data.
        qToLittleEndian<quint32>(quint32(14 + qMin<quint64>(headerSize + palette * 4, quint64(bytes.size()))),
                                 file.data() + 10);
        bytes = file + bytes;
    }
    // The same text is the image source and the key of the entry in m_pictures, so the two can be
    // matched later. A fresh id keeps pictures of several documents apart.
    const QString placeholder = u"rtf-picture-"_s + QUuid::createUuid().toString(QUuid::Id128);
    // Shown at the size the text asked for: goal sizes in twips, scaled in percent.
    int width = picture->goalWidth > 0 ? picture->goalWidth : 0;
    int height = picture->goalHeight > 0 ? picture->goalHeight : 0;
    QString size;
    if (width > 0 && height > 0) {
        // A pixel is 15 twips: a goal of 1440 at 100 percent gives 96, and at 50 percent 48. The
        // product is taken in 64 bits because a large goal times 1000 does not fit an int.
        width = int(qint64(width) * qBound(1, picture->scaleX, 1000) / 100 / 15);
        height = int(qint64(height) * qBound(1, picture->scaleY, 1000) / 100 / 15);
        if (width > 0 && height > 0 && width < 20000 && height < 20000)
            size = u" width=\""_s + QString::number(width) + u"\" height=\""_s + QString::number(height) + u'"';
    }
    m_pictures.append({placeholder, picture->extension, bytes});
    m_paraHtml += u"<IMG src=\""_s + placeholder + u'"' + size + u'>';
    m_paraHasContent = true;
}

void Parser::endField(int id)
{
    const auto it = std::find_if(m_fields.begin(), m_fields.end(), [id](const Field& f) { return f.group == id; });
    if (it == m_fields.end())
        return;
    // Copied before the erase, which makes the iterator invalid.
    const Field field = *it;
    m_fields.erase(it);
    // Takes the quoted address right after HYPERLINK, as in HYPERLINK "page.htm". With \l in front
    // of the quote, a place inside the document, there is no match and the result stays plain
    // text.
    static const QRegularExpression link(u"^\\s*HYPERLINK\\s+(?!\\\\l)\"([^\"]*)\""_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = link.match(field.instruction);
    // If a paragraph ended inside the result, the offset points into text that has already been
    // written out, so the result is kept without a link.
    if (!match.hasMatch() || field.resultStart < 0 || field.paragraph != m_paragraphNumber ||
        field.resultStart > m_paraHtml.size())
        return;
    const QString address = match.captured(1).trimmed();
    if (address.isEmpty())
        return;
    const QString result = m_paraHtml.mid(field.resultStart);
    if (result.isEmpty())
        return;
    // Cuts the result off the end of the paragraph and puts it back inside the A element.
    m_paraHtml.truncate(field.resultStart);
    m_paraHtml += u"<A href=\""_s + escape(address) + u"\">"_s + result + u"</A>"_s;
}

void Parser::flushRun()
{
    if (m_runText.isEmpty())
        return;
    const CharFormat& f = m_runFormat;
    QString open;
    QString close;
    QString fontAttributes;
    const int font = f.font >= 0 ? f.font : m_defaultFont;
    const auto known = m_fonts.constFind(font);
    if (known != m_fonts.constEnd() && !known->first.isEmpty())
        fontAttributes += u" face=\""_s + escape(known->first) + u'"';
    // Half-points are rounded up to whole points: 21 becomes 11. Size 3 is the HTML default and is
    // not written.
    const int size = htmlFontSize((f.halfPoints + 1) / 2);
    if (size != 3)
        fontAttributes += u" size=\""_s + QString::number(size) + u'"';
    if (f.color > 0 && f.color < m_colors.size() && !m_colors.at(f.color).isEmpty())
        fontAttributes += u" color=\""_s + m_colors.at(f.color) + u'"';
    // Opening tags are added at the end and closing tags at the front, so bold italic text becomes
    // <B><I>text</I></B>.
    const auto wrap = [&](const QString& tag, const QString& attributes = QString()) {
        open += u'<' + tag + attributes + u'>';
        close.prepend(u"</"_s + tag + u'>');
    };
    // A run with the same attributes stays in the open FONT. Where the new run needs none, the old
    // element is closed and no other is opened.
    if (!m_fontOpen || fontAttributes != m_openFont) {
        closeFont();
        if (!fontAttributes.isEmpty()) {
            m_paraHtml += u"<FONT"_s + fontAttributes + u'>';
            m_openFont = fontAttributes;
            m_fontOpen = true;
        }
    }
    if (f.bold)
        wrap(u"B"_s);
    if (f.italic)
        wrap(u"I"_s);
    if (f.underline)
        wrap(u"U"_s);
    if (f.strike)
        wrap(u"STRIKE"_s);
    if (f.vertical > 0)
        wrap(u"SUP"_s);
    else if (f.vertical < 0)
        wrap(u"SUB"_s);
    // Blanks that the reader would merge stay as the writer typed them.
    QString body = escape(m_runText);
    // Three blanks become a blank, &nbsp; and a blank. Done after escaping, so the entity put in
    // here is not escaped itself.
    body.replace(u"  "_s, u" &nbsp;"_s);
    m_paraHtml += open + body + close;
    m_paraHasContent = true;
    m_runText.clear();
}

void Parser::closeFont()
{
    // Safe to call with no FONT open, so callers need not check.
    if (m_fontOpen)
        m_paraHtml += u"</FONT>"_s;
    m_fontOpen = false;
    m_openFont.clear();
}

void Parser::emitBlock(const QString& html)
{
    // Line breaks go between blocks, so the output does not begin with one.
    if (!m_out.isEmpty())
        m_out += u"\r\n"_s;
    m_out += html;
}

void Parser::closeLists(int keep)
{
    // Closes from the innermost list outward until the given number is left.
    while (m_openLists.size() > keep) {
        const QString tag = m_openLists.takeLast();
        m_out += u"</"_s + tag + u'>';
    }
}

void Parser::closeTable()
{
    // Called before each paragraph outside a table, mostly with no rows waiting.
    if (m_tableRows.isEmpty())
        return;
    emitBlock(u"<TABLE border=\""_s + (m_tableBorders ? u"1"_s : u"0"_s) + u"\">"_s + m_tableRows + u"\r\n</TABLE>"_s);
    m_tableRows.clear();
    m_tableBorders = false;
}

void Parser::endParagraph(bool cellEnd)
{
    flushRun();
    closeFont();
    QString content = m_paraHtml;
    const bool hasContent = m_paraHasContent;
    m_paraHtml.clear();
    m_paraHasContent = false;
    // Counts paragraphs in cells as well, because they empty m_paraHtml in the same way.
    ++m_paragraphNumber;
    if (m_para.inTable || cellEnd) {
        // A cell takes the alignment of its first paragraph.
        if (!m_cellHasContent && m_cellHtml.isEmpty())
            m_cellAlign = m_para.align == u"left" ? QString() : m_para.align;
        // Paragraphs of one cell are joined by BR instead of being nested as P elements.
        if (!m_cellHtml.isEmpty() || m_cellHasContent)
            m_cellHtml += u"<BR>"_s;
        m_cellHtml += content;
        m_cellHasContent = m_cellHasContent || hasContent || !m_cellHtml.isEmpty();
        m_listText.clear();
        return;
    }
    // The first paragraph outside the table ends it, and the table must be written before that
    // paragraph.
    closeTable();
    // An empty P would take up no height, so the blank line is held open by a blank that does not
    // collapse.
    if (content.isEmpty())
        content = u"&nbsp;"_s;
    const QString align =
        m_para.align.isEmpty() || m_para.align == u"left" ? QString() : u" align=\""_s + m_para.align + u'"';
    if (m_para.list > 0) {
        // Text such as "1.", "(a)" or "iv)" makes the list numbered; any other bullet text makes
        // it UL.
        static const QRegularExpression numbered(u"^\\s*[(]?([0-9]+|[a-zA-Z]|[ivxlcdmIVXLCDM]+)[.)]"_s);
        if (!m_listText.isEmpty())
            m_lastListTag = numbered.match(m_listText).hasMatch() ? u"OL"_s : u"UL"_s;
        // Level 0 is the outermost list, so an item at level 2 needs three lists open.
        const int depth = m_para.level + 1;
        if (m_openLists.size() > depth)
            closeLists(depth);
        // A change between bullets and numbers at the same depth ends that list and starts a new
        // one beside it.
        if (m_openLists.size() == depth && m_openLists.last() != m_lastListTag)
            closeLists(depth - 1);
        // Opens as many lists as are missing. Going from level 0 straight to level 2 opens two,
        // both with the tag of this item.
        while (m_openLists.size() < depth) {
            if (m_openLists.isEmpty())
                emitBlock(u"<"_s + m_lastListTag + u'>');
            else
                m_out += u"\r\n<"_s + m_lastListTag + u'>';
            m_openLists.append(m_lastListTag);
        }
        const QString style = align.isEmpty() ? QString() : u" style=\"TEXT-ALIGN: "_s + m_para.align + u'"';
        m_out += u"\r\n<LI"_s + style + u'>' + content + u"</LI>"_s;
    } else {
        // Any ordinary paragraph ends all open lists, so items after it start a new list.
        closeLists();
        emitBlock(u"<P"_s + align + u'>' + content + u"</P>"_s);
    }
    m_listText.clear();
}

void Parser::endCell()
{
    // The last paragraph of a cell ends with \cell instead of \par. Passing true sends it to the
    // cell even if \intbl was not given.
    if (m_paraHasContent || !m_paraHtml.isEmpty() || !m_runText.isEmpty())
        endParagraph(true);
    // An empty cell is added too; without it the cells after it would move one column to the left.
    m_rowCells.append(m_cellHtml);
    m_rowAligns.append(m_cellAlign);
    m_cellHtml.clear();
    m_cellAlign.clear();
    m_cellHasContent = false;
}

void Parser::endRow()
{
    // Text left over without a closing \cell becomes the last cell of the row.
    if (m_cellHasContent || !m_cellHtml.isEmpty())
        endCell();
    if (m_rowCells.isEmpty())
        return;
    // The rows are written to the output later than this, so an open list has to be closed now, or
    // the table would end up inside it.
    closeLists();
    QString row = u"\r\n<TR>"_s;
    int left = 0;
    for (int i = 0; i < m_rowCells.size(); ++i) {
        QString width;
        if (i < m_cellx.size()) {
            // Edges become widths by subtraction: edges at 1500 and 4500 give 1500 and 3000 twips,
            // written as 100 and 200 pixels. A width that is not positive, or is far too large, is
            // left out, as it is for cells beyond the known edges.
            const int twips = m_cellx.at(i) - left;
            left = m_cellx.at(i);
            if (twips > 0 && twips < 200000)
                width = u" width=\""_s + QString::number(twips / 15) + u'"';
        }
        const QString align = m_rowAligns.value(i);
        row += u"<TD"_s + width + (align.isEmpty() ? QString() : u" align=\""_s + align + u'"') + u'>' +
               m_rowCells.at(i) + u"</TD>"_s;
    }
    row += u"</TR>"_s;
    m_tableRows += row;
    // One row with borders gives the whole table a border, since HTML sets it on the TABLE
    // element.
    m_tableBorders = m_tableBorders || m_rowBorders;
    m_rowCells.clear();
    m_rowAligns.clear();
}

} // namespace

RtfReader::Result RtfReader::read(const QByteArray& rtf)
{
    // A new Parser for each call, so nothing carries over between documents; the caller's bytes
    // stay alive until run() returns.
    Parser parser(rtf);
    return parser.run();
}

} // namespace platform::htmledit
