/*
 * Converts one chart definition between its fields, a seven-column sheet row and an XML element.
 * The chart format travels inside both forms as XML: reading goes through UpgradeChartFormat, then
 * ParseChartFormatXML fills FormatSettings and derives ChartType, and SerializeChartFormat writes
 * the settings back in their order. The variant family data is stored as a builderDef element;
 * when a row has none, it is worked out from the id and from the answer to the
 * DetermineIsPAVobject signal. The id must therefore be set before the builder text is read.
 */
#include "WXN8_Workbook/definitions/ChartDefItem.h"

#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"

namespace WXN8_Workbook {

using namespace WorkbookHelper;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// Holds each element that UpgradeChartFormat would add, so it is parsed without an upgrade. Its
// type, clusteredbar, has no case of its own in ChartTypeCode and gives 12.
const QString ChartDefItem::kBlankFormat = QStringLiteral(
    "<chartformat><titlevisible>true</titlevisible><titlelocation>4</titlelocation><legendvisible>true</legendvisible>"
    "<legendlocation>4</legendlocation><type>clusteredbar</type><dimensions>3</dimensions><style>2</style>"
    "<yformat>$#,##0_);[Red]($#,##0)</yformat><typerows>true</typerows><footnote>Your footnote here</footnote>"
    "<footnotevisible>false</footnotevisible><footnotelocation>4</footnotelocation><backdrop>0</backdrop>"
    "<backdropcolor>50331647</backdropcolor><frame>0</frame><framewidth>1</framewidth>"
    "<framecolor>33554432</framecolor><seriesformats/></chartformat>");

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// This is a plain text search that ignores case, so the brackets in the tag matter: "<frame>" does
// not match "<framewidth>".
bool hasTag(const QString& text, const QString& tag)
{
    return text.contains(tag, Qt::CaseInsensitive);
}

} // namespace

ChartDefItem::ChartDefItem(QObject* parent) : QObject(parent) {}

ChartDefItem::~ChartDefItem() = default;

// Works on the text, before any parsing, and adds a default for each group of elements whose tag
// is not found. Title and legend defaults go right after the opening chartformat tag, the others
// right before the closing one. A group that is present keeps its values, so upgrading a current
// format changes nothing.
QString ChartDefItem::UpgradeChartFormat(const QString& original)
{
    QString text = original;
    const QString open = QStringLiteral("<chartformat>");
    const QString close = QStringLiteral("</chartformat>");
    if (!hasTag(text, QStringLiteral("<titlevisible>")))
        text.replace(open, open + u"<titlevisible>true</titlevisible><titlelocation>1</titlelocation>");
    if (hasTag(text, QStringLiteral("<legend>"))) {
        // "legend>" ends both the opening and the closing tag, so one replacement renames the
        // pair. The next one adds the location: <legend>true</legend> becomes
        // <legendvisible>true</legendvisible><legendlocation>4</legendlocation>.
        text.replace(QStringLiteral("legend>"), QStringLiteral("legendvisible>"));
        text.replace(QStringLiteral("</legendvisible>"),
                     QStringLiteral("</legendvisible><legendlocation>4</legendlocation>"));
    } else if (!hasTag(text, QStringLiteral("<legendvisible>"))) {
        text.replace(open, open + u"<legendvisible>true</legendvisible><legendlocation>4</legendlocation>");
    }
    if (!hasTag(text, QStringLiteral("<footnote>")))
        text.replace(close,
                     u"<footnote>Your footnote goes here</footnote><footnotevisible>false</footnotevisible>"
                     u"<footnotelocation>6</footnotelocation>" +
                         close);
    if (!hasTag(text, QStringLiteral("<backdrop>")))
        text.replace(close, u"<backdrop>0</backdrop><backdropcolor>50331647</backdropcolor>" + close);
    if (!hasTag(text, QStringLiteral("<frame>")))
        text.replace(close, u"<frame>0</frame><framecolor>33554432</framecolor><framewidth>1</framewidth>" + close);
    // The tag is searched without its closing bracket so that the empty form <seriesformats/>
    // counts as present too.
    if (!hasTag(text, QStringLiteral("<seriesformats")))
        text.replace(close, u"<seriesformats/>" + close);
    return text;
}

// The type word is compared without regard to case, and a word that has no case here gives 12.
// Only "line" looks at the dimensions.
qint16 ChartDefItem::ChartTypeCode(const QString& typeWord, const QString& dimensions)
{
    const QString word = typeWord.toLower();
    if (word == u"gantt")
        return 21;
    if (word == u"pie")
        return 13;
    if (word == u"line") {
        bool ok = false;
        const double value = dimensions.trimmed().toDouble(&ok);
        // Dimensions "3" or " 3.0 " give 2; "2", an empty text or one that is no number gives 3.
        return ok && value == 3 ? 2 : 3;
    }
    if (word == u"bubble")
        return 19;
    if (word == u"radar")
        return 18;
    return 12;
}

bool ChartDefItem::ParseChartFormatXML(const QString& chartFormatXML)
{
    const QString text = chartFormatXML.isEmpty() ? kBlankFormat : UpgradeChartFormat(chartFormatXML);
    XmlDocument document;
    // Nothing has been assigned yet, so a text that does not load leaves the earlier settings and
    // ChartType in place.
    if (!document.loadXML(text))
        return false;
    const XmlNode root = document.documentElement();
    if (root.nodeName() != u"chartformat")
        throw com::ComError(com::ComError::TypeMismatch,
                            QStringLiteral("ChartDefItem"),
                            QStringLiteral("The chart format's root is not chartformat"));
    // A new collection is filled instead of clearing the old one, so a holder of the earlier
    // pointer keeps its settings unchanged.
    FormatSettings = std::make_shared<FormatCollection>();
    for (XmlNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QString name = node.nodeName();
        // The series formats are nested elements, so their markup is kept whole; text() would lose
        // the tags. The other settings need only their text.
        const QString value = name == u"seriesformats" ? node.xml() : node.text();
        FormatSettings->add(QStringList{name, value}, name);
    }
    if (!FormatSettings->contains(QStringLiteral("type")))
        throw com::ComError(com::ComError::InvalidProcedureCall,
                            QStringLiteral("ChartDefItem"),
                            QStringLiteral("The chart format has no type"));
    ChartType = ChartTypeCode(setting(QStringLiteral("type")), setting(QStringLiteral("dimensions")));
    return false;
}

QString ChartDefItem::setting(const QString& name) const
{
    if (!FormatSettings || !FormatSettings->contains(name))
        return QString();
    return FormatSettings->item(name).value(1);
}

QString ChartDefItem::SerializeChartFormat(int, int level) const
{
    if (!FormatSettings)
        return QString();
    QString text = Indent(level) + u"<chartformat>";
    for (const QStringList& entry : *FormatSettings) {
        const QString name = entry.value(0);
        const QString value = entry.value(1);
        text += kCrLf + Indent(level + 1);
        // A value that already begins with its own opening tag, as kept series markup can, is
        // written unchanged; wrapping it again would nest the element in itself. Other values go
        // through CData, so they may contain markup characters.
        if (value.startsWith(u'<' + name + u'>', Qt::CaseInsensitive))
            text += value;
        else
            text += u'<' + name + u'>' + CData(value) + u"</" + name + u'>';
    }
    return text + kCrLf + Indent(level) + u"</chartformat>";
}

// The element names must match those that readBuilderText compares, including case.
QString ChartDefItem::serializeBuilderText(int level) const
{
    QStringList lines;
    lines << Indent(level) + u"<builderDef>";
    lines << CDataElement(level + 1, QStringLiteral("pavObject"), BoolToText(PAVObject));
    lines << CDataElement(level + 1, QStringLiteral("pavNumber"), QString::number(PAVNumber));
    lines << CDataElement(level + 1, QStringLiteral("groupID"), GroupID);
    lines << Indent(level) + u"</builderDef>";
    return lines.join(kCrLf);
}

void ChartDefItem::readBuilderText(const QString& text)
{
    if (!text.isEmpty()) {
        QString id;
        // ReadElement needs a place for an id, but this one is not used. A pavNumber with a
        // fraction is rounded half to even: 2.5 gives 2 and 3.5 gives 4.
        ReadElement(text, QStringLiteral("builderDef"), id, [&](const XmlNode& node) {
            if (node.nodeName() == u"pavObject")
                PAVObject = TextToBool(node.text());
            else if (node.nodeName() == u"pavNumber")
                PAVNumber = qint32(com::roundHalfEven(com::CDbl(node.text())));
            else if (node.nodeName() == u"groupID")
                GroupID = node.text();
        });
        return;
    }
    bool pav = false;
    // The connected slot writes its answer into pav through the reference before emit returns, so
    // it has to be a direct connection. With no slot connected the answer stays false.
    emit DetermineIsPAVobject(m_id, pav);
    PAVObject = pav;
    PAVNumber = TableDefItem::FamilyMember(m_id);
}

// Reads a sheet row by column number, counted from 1; column 4 is not read. An error ends the
// reading quietly, and the fields set before it keep their new values.
void ChartDefItem::setDefinitionArray(const QVariantList& a)
{
    try {
        auto at = [&](int column) {
            // The check turns a short row into an exception that the outer catch handles, since
            // at() on a QVariantList requires a valid index. An empty cell reads as an empty text.
            if (column > a.size())
                throw std::out_of_range("no such column");
            return com::isEmpty(a.at(column - 1)) ? QString() : com::CStr(a.at(column - 1));
        };
        m_title = at(1);
        Worksheet = at(2);
        m_id = at(3);
        RangeName = at(5);
        const QString format = at(6);
        // Cleared first so that an item loaded a second time does not keep the settings of its
        // earlier row. An empty format then gets kBlankFormat, and ChartType becomes 12.
        FormatSettings.reset();
        ChartType = 0;
        XmlDocument probe;
        // A stored format that is no XML leaves the definition without settings and its builder text unread.
        if (!format.isEmpty() && !probe.loadXML(UpgradeChartFormat(format)))
            return;
        ParseChartFormatXML(format);
        readBuilderText(at(7));
    } catch (const std::exception&) {
    }
}

QVariantList ChartDefItem::DefinitionArray() const
{
    // Seven elements, matching the columns that setDefinitionArray reads. Element 3, for column 4,
    // is left as an invalid QVariant.
    QVariantList a(7);
    a[0] = m_title;
    a[1] = Worksheet;
    a[2] = m_id;
    a[4] = RangeName;
    try {
        a[5] = SerializeChartFormat(0, 1);
    } catch (const std::exception&) {
    }
    a[6] = serializeBuilderText(1);
    return a;
}

QString ChartDefItem::Serialize(int serializeOptions, int level)
{
    QStringList lines;
    // The id is the one value written as an attribute and needs attribute escaping; the texts
    // below go through CDataElement.
    lines << Indent(level) + u"<chartDefItem id=\"" + platform::xml::escapeAttribute(m_id) + u"\">";
    lines << CDataElement(level + 1, QStringLiteral("title"), m_title);
    lines << CDataElement(level + 1, QStringLiteral("worksheetName"), Worksheet);
    lines << CDataElement(level + 1, QStringLiteral("rangeName"), RangeName);
    try {
        const QString format = SerializeChartFormat(serializeOptions, 1);
        if (!format.isEmpty())
            lines << format;
    } catch (const std::exception&) {
    }
    lines << serializeBuilderText(1);
    lines << Indent(level) + u"</chartDefItem>";
    return lines.join(kCrLf);
}

int ChartDefItem::DeserializeElement(const QVariant& serialData)
{
    // A field whose element is absent keeps its current value. Without a builderDef element,
    // readBuilderText is not called, so the family is not worked out from the id here.
    ReadElement(serialData, QStringLiteral("chartDefItem"), m_id, [&](const XmlNode& node) {
        const QString name = node.nodeName();
        if (name == u"title")
            m_title = node.text();
        else if (name == u"worksheetName")
            Worksheet = node.text();
        else if (name == u"rangeName")
            RangeName = node.text();
        else if (name == u"chartformat" || name == u"chartFormat")
            ParseChartFormatXML(node.xml());
        else if (name == u"builderDef")
            readBuilderText(node.xml());
    });
    return 0;
}

} // namespace WXN8_Workbook
