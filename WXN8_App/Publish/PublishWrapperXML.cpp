// The publish XML: the plan's title, the publishing styles and the outline with its content, as one text.
#include "WXN8_App/Publish/ItemSet.h"
#include "WXN8_App/Publish/PublishSteps.h"
#include "WXN8_App/Publish/PublishWrapper.h"
#include "WXN8_App/Publish/TreeChartControl.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Publish/engine/IPrintExport.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/com/Variant.h"
#include "platform/print/PrintFont.h"
#include "platform/sheet/View.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"

#include <cmath>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_App::Publish {

namespace {

const QString kCrLf = u"\r\n"_s;

/** The text between the first <value> and the next </value>, found without regard to case. */
QString valueText(const QString& serialized, const QString& fallback)
{
    // Only the text of the first value element counts; without an opening tag the caller's
    // fallback is returned unchanged.
    const qsizetype start = serialized.indexOf(u"<value>"_s, 0, Qt::CaseInsensitive);
    if (start < 0)
        return fallback;
    // Seven is the length of the opening tag. With the tag at 0 and a closing tag at 11, the text
    // is the four characters from 7 to 10.
    const qsizetype from = start + 7;
    const qsizetype end = serialized.indexOf(u"</value>"_s, from, Qt::CaseInsensitive);
    // A missing closing tag is tolerated: everything after the opening tag is then the value.
    return end < 0 ? serialized.mid(from) : serialized.mid(from, end - from);
}

/** Whole points, halves to the even number. */
qint32 publishWrapperXMLWholePoints(double size)
{
    // nearbyint follows the current rounding mode, by default ties to even, so 10.5 gives 10 and
    // 11.5 gives 12.
    return qint32(std::nearbyint(size));
}

} // namespace

QString PublishWrapper::Indent(qint16 n)
{
    // Zero and negative levels give no indentation.
    return n < 1 ? QString() : QString(n, u'\t');
}

// Builds one style element at the given level, with its properties one level deeper. A property is
// written only when it says something: a size that rounds to zero, an empty colour and a false
// flag leave theirs out. The result does not start with a line break, so callers put one in front.
QString PublishWrapper::StyleXML(const QString& id,
                                 qint16 level,
                                 const QString& fontName,
                                 double size,
                                 bool bold,
                                 const QString& colour,
                                 bool underline,
                                 bool italic)
{
    // Values go in as they are, without escaping, so callers may pass only text that is already
    // valid XML content.
    const auto prop = [level](const QString& name, const QString& value) -> QString {
        return kCrLf + Indent(level + 1) + u"<prop name=\""_s + name + u"\">"_s + value + u"</prop>"_s;
    };
    QString text = Indent(level) + u"<style id=\""_s + id + u"\" >"_s;
    // Font names are escaped: a name such as "Smith & Sons Sans" must not break the document.
    text += Indent(level + 1) + u"<prop name=\"font-family\">"_s + platform::xml::escapeText(fontName) + u"</prop>"_s;
    // The test uses the rounded size, so 0.5 also counts as no size, just like the 0 passed for
    // the default style.
    if (publishWrapperXMLWholePoints(size) != 0)
        text += prop(u"font-size"_s, QString::number(publishWrapperXMLWholePoints(size)) + u"pt"_s);
    if (!colour.isEmpty())
        text += prop(u"color"_s, colour);
    if (underline)
        text += prop(u"text-decoration"_s, u"underline"_s);
    if (italic)
        text += prop(u"font-style"_s, u"italic"_s);
    if (bold)
        text += prop(u"font-weight"_s, u"bold"_s);
    return text + kCrLf + Indent(level) + u"</style> "_s;
}

// Collects the fonts first, then writes one style for each use of text. Each font falls back to a
// freshly made PrintFont, so the pointers can be followed below without further checks.
QString PublishWrapper::GetStylesXML(qint16 level)
{
    using platform::print::PrintFont;
    // Covers both missing settings and settings without a default font. Otherwise the settings'
    // own font object is returned, not a copy, so it must only be read here.
    const auto defaultFont = [](const std::shared_ptr<WXN8_Publish::PrintSettings>& settings) {
        return settings && settings->DefaultFont ? settings->DefaultFont : std::make_shared<PrintFont>();
    };
    const auto orDefault = [](const std::shared_ptr<PrintFont>& font) {
        return font ? font : std::make_shared<PrintFont>();
    };
    const std::shared_ptr<PrintFont> body = defaultFont(m_docPrintSettings);
    const std::shared_ptr<PrintFont> annual = defaultFont(m_docTablePrintSettings);
    const std::shared_ptr<PrintFont> heading = orDefault(m_topicHeadingFont);
    const std::shared_ptr<PrintFont> chartTitle = orDefault(m_chartTitleFont);
    std::shared_ptr<PrintFont> monthly;
    // The monthly font is stored as XML under a setting, with Arial 7 as the default handed to
    // GetValue. If reading or parsing fails, the pointer stays null and the next line supplies a
    // plain font.
    skipping(
        [&] { monthly = XMLToFont(com::CStr(GetValue(u"fontappendix"_s, MakeFontXML(u"Arial"_s, 7, false), 104))); });
    monthly = orDefault(monthly);

    // Called with level 2, the styles element sits at 2, each style at 3 and its properties at 4.
    const qint16 inner = level + 1;
    QString text = Indent(level) + u"<styles>"_s;
    // Takes only the name of the body font; size 0 keeps font-size out of this style.
    text += kCrLf + StyleXML(u"default"_s, inner, body->Name, 0, false, u"navy"_s, false, false);
    text += kCrLf + StyleXML(u"header1"_s,
                             inner,
                             heading->Name,
                             heading->Size,
                             heading->Bold,
                             u"navy"_s,
                             heading->Underline,
                             heading->Italic);
    // The empty colour here and in the styles below leaves the color property out.
    text += kCrLf +
            StyleXML(u"body"_s, inner, body->Name, body->Size, body->Bold, QString(), body->Underline, body->Italic);
    text +=
        kCrLf +
        StyleXML(
            u"annual"_s, inner, annual->Name, annual->Size, annual->Bold, QString(), annual->Underline, annual->Italic);
    // Underline and italic are fixed to false, so those attributes of the monthly font never reach
    // the document.
    text += kCrLf + StyleXML(u"monthly"_s, inner, monthly->Name, monthly->Size, monthly->Bold, QString(), false, false);
    text += kCrLf + StyleXML(u"charttitle"_s,
                             inner,
                             chartTitle->Name,
                             chartTitle->Size,
                             chartTitle->Bold,
                             QString(),
                             chartTitle->Underline,
                             chartTitle->Italic);
    return text + Indent(level) + u"</styles>"_s;
}

QString PublishWrapper::GetPublishXML(qint32 SerializeOptions, const QVariant& ItemsToPrint)
{
    return publishXML(SerializeOptions, ItemsToPrint, false);
}

QString PublishWrapper::GetPublishXMLNoTopicContent(const QVariant& ItemsToPrint)
{
    return publishXML(WXN8_PlanData::sxmlNestOutline, ItemsToPrint, true);
}

// Prepares everything the outline needs before serializing it: title, table styles, options,
// export folder, signal handlers and print settings. Most stages run as separate steps, so one
// that fails leaves its default behind and the rest of the document is still written.
QString PublishWrapper::publishXML(qint32 SerializeOptions, const QVariant& ItemsToPrint, bool noTopicContent)
{
    using namespace WXN8_PlanData;
    QString title;
    // Failures while reading the title are listed under this item; the reset after the step makes
    // later ones count for the document as a whole.
    StepFailures::setItem(text(u"plantitle"_s));
    skipping([&] {
        // A plan without the setting lacks its title in the document: this step alone is skipped.
        ValueItem& setting = need(need(need(m_data).PlanSettings()).Item(u"PlanTitle"_s));
        title = valueText(setting.Serialize(0, 1, QString()), com::CStr(setting.Value()));
    });
    StepFailures::setItem(QString());

    QVariant styles;
    skipping([&] {
        // An existing print engine already supplies the styles. The return leaves only this step,
        // not the whole method.
        if (m_printExport) {
            styles = m_printExport->Execute(u"getcolserializedtablestyleitems"_s);
            return;
        }
        const std::shared_ptr<WXN8_Publish::IPrintExport> engine = makePrintExport();
        // Looked up only while empty and then kept in the job, so a style chosen earlier wins over
        // the stored setting and its default of 100.
        if (m_job.DefaultTableStyle.isEmpty())
            m_job.DefaultTableStyle = com::CStr(GetValue(u"defaultTableStyle"_s, u"100"_s, 104));
        m_job.DefaultTableStyleXML =
            com::CStr(need(engine).Execute(u"serializetablestyleitem"_s, QVariantList{m_job.DefaultTableStyle}));
        // The master gets the default style's definition only when there is one; the complete
        // collection follows in a later step.
        if (!m_job.DefaultTableStyleXML.isEmpty() && m_master)
            m_master->Execute(u"deserializetablestyleitem"_s, {m_job.DefaultTableStyleXML});
        styles = engine->Execute(u"getcolserializedtablestyleitems"_s);
    });

    qint32 options = SerializeOptions;
    // Only an exact match with the plain nested outline is extended here. Options that already
    // carry other flags pass through unchanged unless topic content is excluded.
    if (SerializeOptions == sxmlNestOutline || noTopicContent) {
        skipping([&] {
            if (m_master)
                m_master->Execute(u"addappendixyearcolumns"_s,
                                  {m_job.IncludeYears ? QVariant(true) : QVariant(QString())});
        });
        // Starts again from the base value, and each flag is added at most once, so the sums act
        // like combining bits.
        options = noTopicContent ? sxmlNestOutline + sxmlExcludeTopicContent : qint32(sxmlNestOutline);
        // Style 1000 asks for the wysiwig form; any other value, an empty one included, leaves
        // table formatting out.
        options += m_job.DefaultTableStyle == u"1000"_s ? qint32(sxmlWysiwig) : qint32(sxmlExcludeTableFormatting);
        if (m_job.IncludeQuarters)
            options += sxmlTableQuarterlyView;
        if (m_contentType == ctNotes)
            options += sxmlIncludeNotes;
    }
    skipping([&] {
        // The variant is still invalid if fetching the styles failed, and the master then keeps
        // the collection it has.
        if (m_master && styles.isValid())
            m_master->Execute(u"setserializedtablestyleitemcollection"_s, {styles});
    });
    // Must be settled before serializing, because the chart handler builds its file path from this
    // folder.
    if (m_job.ExportFolder.isEmpty() && ChartControl())
        m_job.ExportFolder = ChartControl()->TempPath();

    // The node list and the plan answer chart and table requests while the outline is written.
    std::shared_ptr<OutlineNodes> nodes;
    // A node list passed in is published itself; anything else falls back to the plan's whole
    // outline. An object of another kind also gets that fallback here, but is turned away further
    // down before anything is serialized.
    const bool givenList = ItemSet::nodeList(ItemsToPrint) != nullptr;
    const bool otherObject = ItemSet::isObject(ItemsToPrint) && !givenList;
    skipping([&] { nodes = givenList ? ItemSet::nodeList(ItemsToPrint) : need(m_outline).Nodes(); });
    // Keeps the connections of this call so that exactly these can be removed at the end. Left in
    // place, they would add up and a later publish would run each handler several times.
    QList<QMetaObject::Connection> bound;
    if (nodes) {
        // The handler answers through the reference argument, so it has to run directly, before
        // the signal's emission returns.
        bound << connect(nodes.get(),
                         &OutlineNodes::serializePublishChart,
                         this,
                         [this](const QVariant& id, QString& path) { onSerializePublishChart(id, path); });
        bound << connect(nodes.get(),
                         &OutlineNodes::serializePublishTable,
                         this,
                         [this](const QVariant& id, QVariant& texts) { onSerializePublishTable(id, texts); });
    }
    // Charts are drawn by the workbook binding with the same chart view the job has. A tree chart picture that no
    // editor of the program gave comes from the job's own tree chart editor.
    PlanData* plan = nodes && nodes->Parent() ? nodes->Parent()->Parent() : nullptr;
    if (plan) {
        bound << connect(
            plan, &PlanData::serializePublishTreeChart, this, [this](const QVariant& id, QString& path, qint32) {
                // The check must come first, because the chart handler clears the path and would
                // discard a picture another editor had supplied.
                if (path.isEmpty())
                    onSerializePublishChart(id, path);
            });
    }
    skipping([&] { ApplyPrintSettings(); });

    // From here on the local variable hides the text() lookup used for the title.
    QString text = u"<?xml version=\"1.0\"?><publishplan version=\"1.0\">"_s;
    text += Indent(1) + u"<product code=\"vzt\" version=\"7.0\"/>"_s;
    text += Indent(1) + u"<planheader>"_s;
    text += kCrLf + Indent(2) + u"<title>"_s + title + u"</title>"_s;
    text += kCrLf + GetStylesXML(2);
    text += Indent(1) + u"</planheader>"_s;
    // The user is told, and the document returned holds the header without an outline.
    if (otherObject) {
        ShellPrompts::current().Message(u"publish_itemset"_s,
                                        u"sorry, only supports the Wxn8_plandata.outlinenodes object at the moment"_s,
                                        ShellPrompts::Icon::Information);
    } else if (nodes) {
        // Serializing triggers the handlers connected above. The text is appended only once the
        // call has returned, so a failure leaves the document without an outline but still
        // properly closed.
        skipping([&] { text += nodes->Serialize(options, 2, u"planoutline"_s); });
    }
    text += kCrLf + u"</publishplan>"_s;
    for (const auto& connection : std::as_const(bound))
        disconnect(connection);
    return text;
}

// Answers with the path of a drawn picture. The path stays empty when the item is not found, is
// neither kind of chart, or the drawing fails.
void PublishWrapper::onSerializePublishChart(const QVariant& ID, QString& DataString)
{
    DataString.clear();
    skipping([&] {
        const std::shared_ptr<QObject> item = need(m_data).Item(ID, WXN8_PlanData::nodePlansetting);
        if (!item)
            return;
        // Folder and name are simply joined, so the folder must end with a separator. Each chart
        // gets this same name, so a picture has to be used before the next one is drawn.
        const QString file = m_job.ExportFolder + u"SerChart.jpg"_s;
        // Noted before drawing, and only once however many charts share the file.
        if (!m_job.TemporaryFiles.contains(file))
            m_job.TemporaryFiles << file;
        // An ordinary chart is drawn by its ID, a tree chart from the XML held in its value.
        if (qobject_cast<WXN8_PlanData::ChartItem*>(item.get()))
            DataString = need(ChartControl()).CreatePublishChart(ID, file, QString());
        else if (auto* tree = qobject_cast<WXN8_PlanData::TreechartItem*>(item.get()))
            DataString = treeChart().CreatePublishChart(tree->Value(), file);
    });
}

// Fills slot 1 with the annual table and slot 2 with the monthly one, both as HTML; slot 0 is left
// alone. The caller's list length decides what is made: with two entries only the annual table is
// fetched.
void PublishWrapper::onSerializePublishTable(const QVariant& ID, QVariant& ArrayDataString)
{
    skipping([&] {
        // The spreadsheet is set up for this table before the workbook is asked for any text;
        // without a view the array stays as it was.
        auto* view = qobject_cast<platform::sheet::View*>(
            need(spreadsheet()).Execute(u"initforpublishing"_s, ID).value<QObject*>());
        if (!view)
            return;
        // Works on a copy that is written back at the end, so a failure between the two tables
        // leaves the caller's array untouched.
        QVariantList texts = ArrayDataString.toList();
        using WXN8_Workbook::BookviewMaster;
        const QString key = com::CStr(ID);
        if (texts.size() > 1)
            texts[1] =
                need(m_workbook).PublishGetTable(key, BookviewMaster::PubTableHTML | BookviewMaster::PubTableAnnual);
        if (texts.size() > 2)
            texts[2] =
                need(m_workbook).PublishGetTable(key, BookviewMaster::PubTableHTML | BookviewMaster::PubTableMonthly);
        ArrayDataString = texts;
    });
}

// Accepts XML text or a node and returns its element, or a null node when the text does not parse,
// the type does not fit or the name differs. Exceptions end the same way and are not recorded, so
// callers must test for null.
XmlNode PublishWrapper::AsXMLElement(const QVariant& value, const QString& tagName)
{
    try {
        if (value.typeId() == QMetaType::QString) {
            XmlDocument document;
            if (!document.loadXML(value.toString()))
                return XmlNode();
            const XmlNode element = document.documentElement();
            // An empty tag name accepts any root element; otherwise the name must match exactly.
            return tagName.isEmpty() || element.nodeName() == tagName ? element : XmlNode();
        }
        if (value.canConvert<XmlNode>()) {
            const XmlNode element = value.value<XmlNode>();
            return tagName.isEmpty() || element.nodeName() == tagName ? element : XmlNode();
        }
    } catch (const std::exception&) {
    }
    return XmlNode();
}

// Both outputs are written only when their child element exists, so callers can preset defaults.
// Text and blobs are read in separate steps, so trouble with one does not lose the other.
void PublishWrapper::ReadEmbeddedText(const QVariant& value, QString& text, QString& blobsXML)
{
    XmlNode element;
    // The content is stored escaped, so the entities are turned back before parsing.
    skipping([&] { element = AsXMLElement(UnescapeEntities(com::CStr(value)), QString()); });
    skipping([&] {
        const XmlNode node = element.isNull() ? XmlNode() : element.selectSingleNode(u"./text"_s);
        if (!node.isNull())
            text = com::CStr(node.nodeTypedValue());
    });
    skipping([&] {
        const XmlNode node = element.isNull() ? XmlNode() : element.selectSingleNode(u"./blobs"_s);
        // Keeps the markup of the blobs element itself, unlike the text above, of which only the
        // value is taken.
        if (!node.isNull())
            blobsXML = node.xml();
    });
}

QString PublishWrapper::UnescapeEntities(const QString& text)
{
    bool number = false;
    // Trimming serves only this test: a number such as " 12.5 " is returned with its spaces.
    text.trimmed().toDouble(&number);
    if (number)
        return text;
    QString result = text;
    result.replace(u"&amp;"_s, u"&"_s);
    result.replace(u"&lt;"_s, u"<"_s);
    result.replace(u"&gt;"_s, u">"_s);
    return result;
}

} // namespace WXN8_App::Publish
