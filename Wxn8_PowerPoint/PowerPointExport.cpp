/*
 * Writes a plan published as XML to a PowerPoint file. Export2 and Export3 parse a string or a
 * source and pass the root element to Export, which keeps it in m_root, derives the body font tag
 * from it and then adds the title slide and the slides of the plan items. The HTML of topics and
 * tables becomes text blocks, charts bring a finished picture, and a table too big for one slide
 * goes on over several. An item that throws or a design template that cannot be used is only
 * logged; a failed write makes the export return false.
 */
#include "Wxn8_PowerPoint/PowerPointExport.h"

#include "platform/com/ClassRegistry.h"
#include "platform/present/PptxWriter.h"
#include "platform/present/Presentation.h"
#include "platform/present/SlideLayout.h"
#include "platform/sheet/io/ZipReader.h"
#include "platform/wordproc/HtmlImport.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace platform::present;
using platform::xml::XmlNode;

namespace Wxn8_PowerPoint {

WXN8_REGISTER_CLASS("Wxn8_PowerPoint.PowerPointExport", PowerPointExport);

Q_LOGGING_CATEGORY(lcPresentation, "wxn8.presentation")

namespace {

const QString kProgress = u"exporting presentation..."_s;
// Where the pictures of an item stand on its slide, as the layout places them.
constexpr double kPictureLeft = 77;
constexpr double kPictureTop = 120;

// Decodes the base64 text of an image element and works out where the picture stands. On a slide
// 720 wide the room across is 720 - 77 - 18 = 625, so a picture 1250 wide is halved, unless its
// height asks for a smaller factor still. Smaller pictures are not enlarged.
SlidePicture slidePicture(const XmlNode& image, const Presentation& presentation)
{
    SlidePicture picture;
    picture.bytes = QByteArray::fromBase64(image.text().toLatin1());
    picture.extension = image.attribute(u"extension"_s).toLower();
    QSizeF size = platform::wordproc::HtmlImport::pictureSize(picture.bytes, picture.extension);
    if (size.isEmpty())
        size = QSizeF(320, 240);
    // A picture larger than the room below the title is shrunk to it, keeping its shape.
    const double room = qMin((presentation.width - kPictureLeft - 18) / size.width(),
                             (presentation.height - kPictureTop - 18) / size.height());
    if (room < 1)
        size *= room;
    picture.frame = QRectF(QPointF(kPictureLeft, kPictureTop), size);
    return picture;
}

// A design template is a presentation, presentation template or theme file; what it gives is its theme.
constexpr qint64 kMaxTemplateSize = 64LL << 20;
const QString kThemeRelation = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme"_s;
const QString kDrawingNamespace = u"http://schemas.openxmlformats.org/drawingml/2006/main"_s;

/** The theme part that the first slide master of a package uses, or a theme file's own theme. */
QString themeEntry(platform::sheet::io::ZipReader& zip)
{
    // A package may hold several themes, so the master's relationships are asked first which one
    // it uses. Fixed names are tried only when that leads nowhere.
    const QString masterRelations = u"ppt/slideMasters/_rels/slideMaster1.xml.rels"_s;
    if (const std::optional<QByteArray> relations = zip.read(masterRelations)) {
        platform::xml::XmlDocument document;
        if (document.loadBytes(*relations)) {
            const platform::xml::XmlNodeList relationList = document.documentElement().childNodes();
            for (const XmlNode& relation : relationList.nodes()) {
                if (relation.attribute(u"Type"_s) != kThemeRelation)
                    continue;
                // Targets are relative to the folder of the master: ../theme/theme2.xml becomes
                // ppt/theme/theme2.xml.
                const QString entry = QDir::cleanPath(u"ppt/slideMasters/"_s + relation.attribute(u"Target"_s));
                // The target is text from the file, so it is taken only when it is an acceptable
                // entry name and the package has that entry.
                if (platform::sheet::io::isSafeEntryName(entry) && zip.contains(entry))
                    return entry;
            }
        }
    }
    for (const QString& entry : {u"theme/theme/theme1.xml"_s, u"ppt/theme/theme1.xml"_s}) {
        if (zip.contains(entry))
            return entry;
    }
    return QString();
}

// Gives the bytes of the template's theme, or nothing together with the reason in why, which the
// caller logs.
std::optional<QByteArray> designTheme(const QString& path, QString& why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return std::nullopt;
    }
    // Checked before readAll, so that an oversized file is not loaded into memory first.
    if (file.size() > kMaxTemplateSize) {
        why = u"the file is too large"_s;
        return std::nullopt;
    }
    platform::sheet::io::ZipReader zip;
    if (!zip.open(file.readAll())) {
        why = zip.error();
        return std::nullopt;
    }
    const QString entry = themeEntry(zip);
    const std::optional<QByteArray> theme = entry.isEmpty() ? std::nullopt : zip.read(entry);
    platform::xml::XmlDocument document;
    // Finding an entry is not enough: its root must be a theme element in the DrawingML namespace,
    // whatever its prefix, because the bytes go into the presentation as they are. A missing theme
    // is tested first, since the later conditions read it.
    if (!theme || !document.loadBytes(*theme) || document.documentElement().baseName() != u"theme"_s ||
        document.documentElement().namespaceURI() != kDrawingNamespace) {
        why = u"it holds no theme"_s;
        return std::nullopt;
    }
    return theme;
}

} // namespace

PowerPointExport::PowerPointExport(QObject* parent) : QObject(parent) {}

PowerPointExport::~PowerPointExport() = default;

QString PowerPointExport::TempPath()
{
    // Without a path of its own the export uses the system's temporary folder. The result ends in
    // a slash, so a file name can be appended directly: /tmp gives /tmp/.
    if (m_tempPath.isEmpty())
        m_tempPath = QDir::tempPath();
    return m_tempPath.endsWith(u'/') ? m_tempPath : m_tempPath + u'/';
}

// Maps points to the seven sizes of the HTML font element, each step reaching up to its bound: 12
// gives 3, 13 gives 4, and 30 or more gives 7. Zero or less gives no size, and the caller then
// leaves the attribute out.
std::optional<int> PowerPointExport::HtmlFontSize(int points)
{
    if (points <= 0)
        return std::nullopt;
    if (points <= 8)
        return 1;
    if (points <= 10)
        return 2;
    if (points <= 12)
        return 3;
    if (points <= 15)
        return 4;
    if (points <= 20)
        return 5;
    if (points <= 29)
        return 6;
    return 7;
}

void PowerPointExport::InitBodyFontTag()
{
    // Cleared first, so that the font of an earlier export does not reach a plan without a body
    // style. An empty tag tells ItemHtml to write no font element.
    m_bodyFontTag.clear();
    if (m_root.isNull())
        return;
    const XmlNode style = m_root.selectSingleNode(u"//style[@id=\"body\"]"_s);
    if (style.isNull())
        return;
    const XmlNode family = style.selectSingleNode(u"./prop[@name=\"font-family\"]"_s);
    const XmlNode size = style.selectSingleNode(u"./prop[@name=\"font-size\"]"_s);
    if (family.isNull() && size.isNull())
        return;
    QString tag = u"<font"_s;
    // The name goes into a quoted attribute, so quotes and angle brackets in it must be escaped.
    if (!family.isNull())
        tag += u" face=\""_s + family.text().toHtmlEscaped() + u'"';
    if (!size.isNull()) {
        bool ok = false;
        // "11.5pt" is read as 11.5, rounded to 12 and given as size 3. A value in another unit,
        // such as "1em", is not a number here, and the tag then goes without a size.
        const double points = QString(size.text()).remove(u"pt"_s, Qt::CaseInsensitive).trimmed().toDouble(&ok);
        if (ok) {
            if (const std::optional<int> html = HtmlFontSize(int(std::nearbyint(points))))
                tag += u" size="_s + QString::number(*html);
        }
    }
    m_bodyFontTag = tag + u'>';
}

bool PowerPointExport::Export(const QString& ExportFileName, const QVariant& PublishXMLObject)
{
    // A document gives its root element and a node is used as it is. Anything else leaves m_root
    // null, and the file then holds a single title slide with no title.
    if (PublishXMLObject.canConvert<platform::xml::XmlDocument>() &&
        PublishXMLObject.metaType() == QMetaType::fromType<platform::xml::XmlDocument>())
        m_root = PublishXMLObject.value<platform::xml::XmlDocument>().documentElement();
    else if (PublishXMLObject.canConvert<XmlNode>())
        m_root = PublishXMLObject.value<XmlNode>();
    else
        m_root = XmlNode();

    Presentation presentation;
    InitBodyFontTag();
    // This path starts at the given node, so planheader must be its direct child, while the items
    // below are found at any depth.
    const QString title = m_root.isNull() ? QString() : m_root.selectSingleNode(u"./planheader/title"_s).text();
    AddTitleSlide(presentation, title);

    const QList<XmlNode> items = m_root.isNull() ? QList<XmlNode>() : m_root.selectNodes(u"//planitem"_s).nodes();
    const qsizetype count = items.size();
    for (qsizetype i = 0; i < count; ++i) {
        // With three items the steps are 33, 66 and 100. Each is sent before its slide is made, so
        // 100 does not yet mean that the file is written. An empty list does not enter the loop,
        // so there is no division by zero.
        emit ProgressBarChange(qint16((i + 1) * 100 / count), kProgress);
        // An item that throws loses only what it had not yet added; the items after it are still
        // exported.
        try {
            AddItemSlide(presentation, items.at(i));
        } catch (const std::exception& error) {
            qCWarning(lcPresentation) << "A slide was skipped:" << error.what();
        }
    }
    if (!m_templateName.isEmpty())
        ApplyTemplate(presentation);
    m_lastError.clear();
    const bool written = PptxWriter::save(presentation, ExportFileName, &m_lastError);
    if (!written)
        qCWarning(lcPresentation) << "The presentation was not written:" << m_lastError;
    // Sent after a failed write as well, so that a progress display can close either way.
    emit ProgressBarChange(-1, QString());
    return written;
}

// A template that cannot be used leaves the presentation with the theme it already had.
void PowerPointExport::ApplyTemplate(Presentation& presentation) const
{
    QString why;
    if (const std::optional<QByteArray> theme = designTheme(m_templateName, why))
        presentation.theme = *theme;
    else
        qCWarning(lcPresentation).noquote() << "The design template" << m_templateName << "is not applied:" << why;
}

bool PowerPointExport::Export2(const QString& ExportFileName, const QString& PublishXML)
{
    platform::xml::XmlDocument document;
    if (!document.loadXML(PublishXML))
        return false;
    return Export(ExportFileName, QVariant::fromValue(document.documentElement()));
}

bool PowerPointExport::Export3(const QString& ExportFileName, const QString& PublishXMLSource)
{
    platform::xml::XmlDocument document;
    // A source that does not load ends here with the parser's reason in m_lastError, before any
    // output is begun.
    if (!document.load(PublishXMLSource)) {
        m_lastError = document.parseError().reason();
        return false;
    }
    return Export(ExportFileName, QVariant::fromValue(document.documentElement()));
}

void PowerPointExport::AddTitleSlide(Presentation& presentation, const QString& title)
{
    // The title slide opens the presentation: no blank slide goes in front of it.
    Slide slide;
    slide.layout = Slide::Layout::Title;
    slide.title = title;
    presentation.slides << slide;
}

QString PowerPointExport::ItemHtml(const XmlNode& item) const
{
    const bool topic = item.attribute(u"type"_s).compare(u"topic"_s, Qt::CaseInsensitive) == 0;
    // A topic keeps its HTML in a text element inside content; for the other types it is the text
    // of content itself.
    QString body = topic ? item.selectSingleNode(u"content/text"_s).text() : item.selectSingleNode(u"content"_s).text();
    // A table of the appendix carries its monthly view alone; its slide shows that rather than nothing.
    if (!topic && item.selectSingleNode(u"content"_s).isNull())
        body = item.selectSingleNode(u"appendix"_s).text();
    // An empty paragraph or div stands for no text. Cleared here, it does not pick up a line break
    // in the next step.
    const QString lower = body.trimmed().toLower();
    if (lower == u"<p></p>"_s || lower == u"<div></div>"_s)
        body.clear();
    // Puts a line break after each paragraph: <p>One</p> becomes <p>One</P><BR>. Closing tags in
    // either case are matched.
    body.replace(QRegularExpression(u"</P>"_s, QRegularExpression::CaseInsensitiveOption), u"</P><BR>"_s);
    if (m_bodyFontTag.isEmpty())
        return u"<html><body>"_s + body + u"</body></html>"_s;
    return u"<html><body>"_s + m_bodyFontTag + body + u"</font></body></html>"_s;
}

void PowerPointExport::AddItemSlide(Presentation& presentation, const XmlNode& item)
{
    // The type is compared in lower case, and an item of a type not named below adds no slide.
    const QString type = item.attribute(u"type"_s).toLower();
    const QString title = item.selectSingleNode(u"title"_s).text().trimmed();
    if (type == u"topic"_s || type == u"table"_s) {
        Slide slide;
        slide.layout = Slide::Layout::Text;
        QString label = item.selectSingleNode(u"label"_s).text().trimmed();
        // The label is parted from the title by two spaces, as in "1.2  Market". It shows only
        // together with a title, since an item without one leaves the slide's title unset.
        if (!label.isEmpty())
            label += u"  "_s;
        if (!title.isEmpty()) {
            slide.title = label + title;
            slide.titleSize = 24;
        }
        slide.titleLeft = type == u"topic"_s;

        platform::wordproc::WordDocument scratch;
        platform::wordproc::HtmlImport::Options options;
        // The import is told the width of the slide's body, so that it works with the room the
        // text will really have.
        options.textWidth = PptxWriter::bodyArea(presentation).width();
        QList<SlidePicture> pictures;
        const platform::xml::XmlNodeList images = item.selectNodes(u"content/embeddedimages/image"_s);
        for (const XmlNode& image : images) {
            // The pictures end at the first image without an id; those after it are not taken.
            if (!image.hasAttribute(u"id"_s))
                break;
            pictures << slidePicture(image, presentation);
        }
        slide.body = platform::wordproc::HtmlImport::blocks(scratch, ItemHtml(item), options);
        // The scratch document ends with this block, so its lists are handed to the slide along
        // with the body.
        slide.lists = scratch.lists();
        // The HTML's pictures are the topic's embedded ones; they stand on the slide apart from the text.
        for (platform::wordproc::Block& block : slide.body) {
            if (block.kind == platform::wordproc::Block::Kind::Paragraph)
                block.paragraph.runs.removeIf([](const platform::wordproc::Run& run) {
                    return run.kind == platform::wordproc::Run::Kind::Picture;
                });
        }
        // Drops blank paragraphs from the end, such as those left by the added line breaks or
        // emptied when their pictures were taken out, so it must run after that step. A table at
        // the end stops it.
        while (!slide.body.isEmpty() && slide.body.last().kind == platform::wordproc::Block::Kind::Paragraph &&
               slide.body.last().paragraph.text().trimmed().isEmpty())
            slide.body.removeLast();
        slide.pictures = pictures;
        if (type == u"table"_s)
            AddTableSlides(presentation, slide);
        else
            presentation.slides << slide;
    } else if (type == u"chart"_s || type == u"orgchart"_s || type == u"pyramid"_s) {
        Slide slide;
        slide.layout = Slide::Layout::TitleOnly;
        if (!title.isEmpty()) {
            slide.title = title;
            slide.titleSize = 24;
        }
        const XmlNode image = item.selectSingleNode(u"image"_s);
        // A chart without an image still gets its slide, with the title alone.
        if (!image.isNull())
            slide.pictures << slidePicture(image, presentation);
        presentation.slides << slide;
    }
}

void PowerPointExport::AddTableSlides(Presentation& presentation, const Slide& slide)
{
    using platform::wordproc::Block;
    using platform::wordproc::Table;
    // Only a slide that shows a table alone goes on; one with text beside it stays as it is.
    const Table* only = nullptr;
    // Blank paragraphs around the table do not count as text. The loop must stop at a second table
    // or at real text, or a later table would be taken for the only one.
    for (const Block& block : slide.body) {
        const bool table = block.kind == Block::Kind::Table;
        if ((table && only) || (!table && !block.paragraph.text().trimmed().isEmpty())) {
            only = nullptr;
            break;
        }
        if (table)
            only = &block.table;
    }
    if (!only) {
        presentation.slides << slide;
        return;
    }
    // A table too wide for readable type goes on by its columns, its labels again on each slide; every slide of a
    // part shows its columns alike, fitted to the part's figures.
    const QRectF area = PptxWriter::bodyArea(presentation);
    // Shared by all column parts, so that the slide's pictures appear only on the very first slide
    // of the table.
    bool first = true;
    for (const Table& table : SlideLayout::columnParts(*only, area.width()))
        AddRowSlides(presentation, slide, table, first);
}

// Spreads the rows of one column part over as many slides as they need. It first finds the heading
// rows, then fills each slide until one more row would be too high, and starts the next slide with
// the heading again.
void PowerPointExport::AddRowSlides(Presentation& presentation,
                                    const Slide& slide,
                                    const platform::wordproc::Table& table,
                                    bool& first)
{
    using platform::wordproc::Block;
    using platform::wordproc::Table;
    using platform::wordproc::TableRow;
    const QRectF area = PptxWriter::bodyArea(presentation);
    const double room = area.height();
    // The rows above the first figure that head its columns come again on each slide the table goes on to.
    static const QRegularExpression figure(u"^[-(]?[$€£¥]?\\s?[0-9][0-9,.]*\\s?%?\\)?$"_s);
    // A cell that is missing or has no paragraph reads as empty, so short rows need no check of
    // their own.
    auto cellText = [](const TableRow& row, qsizetype c) {
        return c < row.cells.size() && !row.cells.at(c).paragraphs.isEmpty()
                   ? row.cells.at(c).paragraphs.first().text().trimmed()
                   : QString();
    };
    // The number of rows at the top that count as heading. With a title in the first column only,
    // then a row with Jan and Feb, then Rent with 500, the second row sets it to 2 and the third
    // ends the search, so the title row is repeated too.
    qsizetype heading = 0;
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const TableRow& row = table.rows.at(r);
        bool figures = false;
        bool labels = row.header;
        // Starts at the second column, because the first holds the labels of the rows.
        for (qsizetype c = 1; c < row.cells.size(); ++c) {
            const QString text = cellText(row, c);
            figures = figures || figure.match(text).hasMatch();
            labels = labels || !text.isEmpty();
        }
        if (figures)
            break;
        if (labels)
            heading = r + 1;
    }
    Table part = table;
    part.rows = table.rows.mid(0, heading);
    // A heading higher than half the body would leave too little room for the rows. It is then not
    // repeated, and its rows go through the loop below like the others.
    if (PptxWriter::tableHeight(part, area.width()) > room / 2) {
        heading = 0;
        part.rows.clear();
    }
    bool shown = false;
    // Adds a slide with the rows gathered so far, keeping the title and layout of the given slide,
    // and starts the next part with the heading rows alone.
    auto flush = [&] {
        Slide next = slide;
        next.body = {Block::of(part)};
        if (!first)
            next.pictures.clear();
        presentation.slides << next;
        first = false;
        shown = true;
        part.rows = table.rows.mid(0, heading);
    };
    // Rows go on while the table, its columns fitted as the slide shows them, stays inside the slide's body.
    for (qsizetype r = heading; r < table.rows.size(); ++r) {
        part.rows << table.rows.at(r);
        // The size test keeps at least one row below the heading on a slide, even if that row
        // alone is too high; otherwise slides with nothing but a heading would come out. If ten
        // rows fit and one is heading, 24 further rows are spread as 9, 9 and 6.
        if (part.rows.size() > heading + 1 && PptxWriter::tableHeight(part, area.width()) > room) {
            part.rows.removeLast();
            flush();
            part.rows << table.rows.at(r);
        }
    }
    // Shows the rows left over. A table that is all heading, or has no rows, has nothing left over
    // but still gets its one slide.
    if (part.rows.size() > heading || !shown)
        flush();
}

} // namespace Wxn8_PowerPoint
