#include "WXN8_App/Publish/PublishSteps.h"
#include "WXN8_App/Publish/PublishWrapper.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_Document/PlanPages.h"

#include "WXN8_PlanData/docstore/PlanDocumentTemplate.h"
#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "Wxn8_PowerPoint/PowerPointExport.h"
#include "common/TempFolder.h"
#include "platform/com/Clock.h"
#include "platform/com/Variant.h"
#include "platform/print/PrintFont.h"
#include "platform/wordproc/DocxWriter.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <cmath>

// The word-processor and presentation documents of a job, made from the publish XML the job wrote: the document
// gets the plan's fonts in its styles, then a plan bound to it takes the publish XML piece by piece (table style,
// each top-level item, headers and footers, contents) into its store, which builds the document; it is written
// over the target only once it is whole.

using namespace Qt::StringLiterals;
using platform::print::PrintFont;
using platform::wordproc::Style;
using platform::wordproc::WordDocument;

namespace WXN8_App::Publish {

namespace {

/**
 * The titles of the plan's topics that hold text and that its current outline leaves out, which a document that keeps
 * nothing outside its outline does not hold.
 */
QStringList topicsLeftOut(WXN8_PlanData::IData& plan)
{
    QStringList titles;
    WXN8_PlanData::PlanData* owner = plan.Parent();
    const auto outline = owner ? owner->Outline() : nullptr;
    const auto topics = plan.Topics();
    for (qint32 i = 1; outline && outline->Nodes() && topics && i <= topics->Count(); ++i) {
        const auto topic = topics->ItemByIndex(i);
        if (!topic || outline->Nodes()->Item(topic->ID()))
            continue;
        QString text = topic->Text();
        text.remove(QRegularExpression(u"<[^>]*>"_s)).replace(u"&nbsp;"_s, u" "_s);
        if (!text.trimmed().isEmpty())
            titles << topic->Title();
    }
    return titles;
}

/** A value of the plan's identity as its own store records it: a plan file in its settings, a document in its part. */
QString planIdentity(WXN8_PlanData::IData& data, const QString& partName, const QString& settingName)
{
    if (auto* document = dynamic_cast<WXN8_PlanData::WordDocData*>(&data)) {
        const QString own = partName == u"planid"_s ? document->documentPlanID() : QString();
        return own.isEmpty() ? document->planInfo(partName) : own;
    }
    const auto others = data.OtherSettings();
    const auto item = others ? others->Item(WXN8_PlanData::prefPlan, settingName) : nullptr;
    return item ? com::CStr(item->Value()) : QString();
}

struct WordTableStyle
{
    const char16_t* id;
    const char16_t* name;
    const char16_t* appendix;
};

// The plan's table styles and the document's styles they map to, each with its appendix variant.
const WordTableStyle kWordTableStyles[] = {
    {u"100", u"Table Classic 1", u"Table Appdx Classic 1"},
    {u"200", u"Table Columns 5", u"Table Appdx Columns 5"},
    {u"300", u"Table Simple 1", u"Table Appdx Simple 1"},
    {u"400", u"Table List 6", u"Table Appdx List 6"},
    {u"500", u"Table Normal", u"Table Appdx Normal"},
    {u"600", u"Table Colorful 2", u"Table Appdx Colorful 2"},
    {u"1000", u"Table Wysiwyg", nullptr},
};

double wholePoints(double size)
{
    return std::nearbyint(size);
}

void setFont(Style* style, const PrintFont& font, bool all)
{
    if (!style)
        return;
    style->format.size = wholePoints(font.Size);
    style->format.font = font.Name;
    if (all) {
        style->format.bold = font.Bold;
        style->format.italic = font.Italic;
        style->format.underline = font.Underline;
    }
}

/** Rounds to a whole number, halves to the even one. */
qint16 evenPercent(double value)
{
    return qint16(std::nearbyint(value));
}

} // namespace

QString PublishWrapper::WordTableStyleName() const
{
    return m_wordTableStyleName;
}

void PublishWrapper::ApplyWordStyles(WordDocument& document)
{
    m_wordTableStyleName.clear();
    for (const WordTableStyle& entry : kWordTableStyles) {
        if (QStringView(entry.id) == m_job.DefaultTableStyle)
            m_wordTableStyleName = QString::fromUtf16(entry.name);
    }
    skipping([&] {
        const auto font =
            XMLToFont(com::CStr(GetTopicValue(u"defaultfont"_s, MakeFontXML(u"Times New Roman"_s, 10, false))));
        setFont(document.style(u"WXNBody"_s), *font, false);
        for (int level = 1; level <= 4; ++level)
            setFont(document.style(u"WXNBody"_s + QString::number(level)), *font, false);
    });
    if (m_topicHeadingFont)
        setFont(document.style(u"Heading 1"_s), *m_topicHeadingFont, true);
    if (m_topicSubheadingFont) {
        for (int level = 2; level <= 5; ++level)
            setFont(document.style(u"Heading "_s + QString::number(level)), *m_topicSubheadingFont, true);
    }
    std::shared_ptr<PrintFont> tableFont;
    std::shared_ptr<PrintFont> appendixFont;
    skipping([&] {
        // The print options' defaults: a plan that keeps no such settings (a word-processor plan) reads these.
        tableFont = XMLToFont(com::CStr(GetValue(u"fonttables"_s, MakeFontXML(u"Arial"_s, 8, false), 104)));
        appendixFont = XMLToFont(com::CStr(GetValue(u"fontappendix"_s, MakeFontXML(u"Arial"_s, 7, false), 104)));
    });
    for (const WordTableStyle& entry : kWordTableStyles) {
        for (const char16_t* name : {entry.name, entry.appendix}) {
            if (!name)
                continue;
            const bool appendix = QStringView(name).contains(u"Appdx", Qt::CaseInsensitive);
            const std::shared_ptr<PrintFont>& font = appendix ? appendixFont : tableFont;
            if (font)
                setFont(document.style(QString::fromUtf16(name)), *font, false);
        }
    }
}

QString PublishWrapper::HeaderFooterElement(const QString& elementName,
                                            const QString& useDefaultKey,
                                            const QString& textKey,
                                            const QString& defaultText,
                                            const QString& fontKey,
                                            const QString& fontName,
                                            qint32 fontSize)
{
    const auto font = XMLToFont(com::CStr(GetValue(fontKey, MakeFontXML(fontName, fontSize, false), 104)));
    QString text = defaultText;
    if (!com::CBool(GetValue(useDefaultKey, true, 104)))
        text = com::CStr(GetValue(textKey, defaultText, 104));
    QStringList parts = text.split(u'|');
    QString left;
    QString middle = defaultText;
    QString right;
    if (parts.size() >= 3) {
        left = parts.at(0);
        middle = parts.at(1);
        right = parts.at(2);
    }
    // The texts are escaped: a plan title with "&" or "<" must not cost the document its headers.
    auto escaped = [](const QString& value) { return platform::xml::escapeText(value); };
    return u"<"_s + elementName + u" fontName=\""_s + platform::xml::escapeAttribute(font->Name) + u"\" fontSize=\""_s +
           QString::number(font->Size) + u"\" fontBold=\""_s + (font->Bold ? u"True"_s : u"False"_s) +
           u"\" fontItalic=\""_s + (font->Italic ? u"True"_s : u"False"_s) + u"\" >\r\n\t\t<leftText>"_s +
           escaped(left) + u"</leftText>\r\n\t\t<middleText>"_s + escaped(middle) +
           u"</middleText>\r\n\t\t<rightText>"_s + escaped(right) + u"</rightText>\r\n</"_s + elementName + u'>';
}

QString PublishWrapper::WordHeaderFooterXML()
{
    const QString title = planTitle(u"My Plan Title"_s);
    const QString pageFooter = u"||Page [PAGE#]"_s;
    QString out = u"<planoutline>"_s;
    const struct
    {
        const char16_t* element;
        const char16_t* useDefault;
        const char16_t* text;
        QString defaultText;
        const char16_t* font;
        qint32 size;
    } elements[] = {
        {u"header", u"planheaderdefault", u"planheaderstring", title, u"planheaderfont", 14},
        {u"footer", u"planfooterdefault", u"planfooterstring", pageFooter, u"planfooterfont", 10},
        {u"appendixheader",
         u"appendixheaderdefault",
         u"appendixheaderstring",
         u"Appendix"_s,
         u"appendixheaderfont",
         14},
        {u"appendixfooter", u"appendixfooterdefault", u"appendixfooterstring", pageFooter, u"appendixfooterfont", 10},
    };
    for (const auto& element : elements) {
        skipping([&] {
            const QString written = HeaderFooterElement(QString::fromUtf16(element.element),
                                                        QString::fromUtf16(element.useDefault),
                                                        QString::fromUtf16(element.text),
                                                        element.defaultText,
                                                        QString::fromUtf16(element.font),
                                                        u"Arial"_s,
                                                        element.size);
            out += u"\r\n\t"_s + written;
        });
    }
    return out + u"</planoutline>"_s;
}

QString PublishWrapper::writeFailure(const QString& file, const QString& reason) const
{
    // A folder that is gone is named as such rather than by the system's word for a missing file.
    const QString folder = QFileInfo(file).absolutePath();
    if (QFileInfo(folder).isDir())
        return reason;
    return text(u"nofolder"_s).replace(u"#folder#"_s, QDir::toNativeSeparators(folder));
}

void PublishWrapper::CreateWordDocFromPublishXML(const QString& sPublishXMLFile, const QString& sTargetWordFile)
{
    // The enhanced export starts from the markup template, so the plan goes into the document as plan markup.
    auto document = m_job.WordXML ? std::make_shared<WordDocument>(WXN8_PlanData::PlanDocumentTemplate(true))
                                  : std::make_shared<WordDocument>();
    ApplyWordStyles(*document);
    if (m_job.Cancelled)
        return;
    // The document is laid out on the plan's paper and margins, upright or across as each part of it is.
    skipping([&] { WXN8_Document::PlanPages::of(need(m_data)).layOut(*document); });
    auto report = [&](const QString& description) {
        qCWarning(lcPublishJob).noquote() << "Word-processor export:" << description;
        ShellPrompts::current().Message(u"publish_conversion"_s,
                                        text(u"conversionerror"_s).replace(u"#description#"_s, description),
                                        ShellPrompts::Icon::Critical);
    };

    platform::xml::XmlDocument publish;
    QFile file(sPublishXMLFile);
    if (!file.open(QIODevice::ReadOnly)) {
        report(file.errorString());
        return;
    }
    if (!publish.loadBytes(file.readAll())) {
        report(publish.parseError().reason());
        return;
    }

    WXN8_PlanData::PlanData built;
    built.setDocument(QVariant::fromValue(document));
    const std::shared_ptr<WXN8_PlanData::IData> store = built.Data();
    store->Deserialize(QString(u"<tablestyle id= \""_s + m_job.DefaultTableStyle + u"\">"_s +
                               platform::xml::escapeText(m_wordTableStyleName) + u"</tablestyle>"_s));
    const platform::xml::XmlNodeList nodes = publish.documentElement().selectNodes(u"//planoutline/planitem"_s);
    const double total = double(nodes.size()) + 3;
    int i = 0;
    for (const platform::xml::XmlNode& node : nodes) {
        ++i;
        progress(evenPercent(33 + i / total * 67), QString());
        if (store->Deserialize(QString(u"<planoutline>"_s + node.xml() + u"</planoutline>"_s)) != 0)
            report(u"The plan item "_s + node.attribute(u"id"_s) + u" could not be read"_s);
    }
    progress(evenPercent(33 + (i + 1) / total * 67), QString());
    store->Deserialize(WordHeaderFooterXML());
    progress(evenPercent(33 + (i + 2) / total * 67), QString());
    store->Deserialize(u"<planoutline><createtoc/></planoutline>"_s);
    // What the plan's items hold that a document has no place for (organisation charts' boxes, tables' ranges,
    // flags) goes into the part with the plan's settings.
    skipping([&] {
        if (auto* kept = dynamic_cast<WXN8_PlanData::WordDocData*>(store.get()))
            kept->keepItemFieldsOf(need(m_data));
    });
    // The plan's outlines go into the part too, and every item the document leaves out, whole: switched to another
    // outline, the document shows what the plan file shows. The enhanced form keeps nothing outside its outline: the
    // export says which topics holding text it leaves out.
    skipping([&] {
        auto* kept = dynamic_cast<WXN8_PlanData::WordDocData*>(store.get());
        WXN8_PlanData::PlanData* plan = need(m_data).Parent();
        if (kept && plan && kept->storageMode() != u"xmlmarkup"_s)
            kept->keepOutlinesOf(*plan);
        else if (kept) {
            const QStringList left = topicsLeftOut(need(m_data));
            if (!left.isEmpty())
                ShellPrompts::current().Message(u"publish_topicsleftout"_s,
                                                text(u"topicsleftout"_s)
                                                    .replace(u"#topics#"_s,
                                                             u"\r\n\r\n"_s + left.join(u"\r\n"_s) + u"\r\n\r\n"_s),
                                                ShellPrompts::Icon::Information);
        }
    });
    // The document carries the plan's settings, options and workbook: opened as a plan, it answers as the plan did
    // and its tables hold the plan's figures.
    skipping([&] { store->Deserialize(need(need(m_data).PlanSettings()).Serialize()); });
    // The options are the plan's own, not the defaults this job read them with.
    skipping([&] {
        store->Deserialize(!m_job.PlanOptions.isEmpty() ? m_job.PlanOptions
                                                        : need(need(m_data).OtherSettings())
                                                              .Serialize(WXN8_PlanData::sxmlDefault, 0,
                                                                         WXN8_PlanData::prefAll));
    });
    skipping([&] {
        auto* kept = dynamic_cast<WXN8_PlanData::WordDocData*>(store.get());
        if (!kept || !m_master)
            return;
        const QTemporaryDir folder(common::TempFolder::path() + u"/book-XXXXXX"_s);
        const QString copy = folder.filePath(u"book.xlsx"_s);
        m_master->Save(copy);
        QFile book(copy);
        if (book.open(QIODevice::ReadOnly))
            kept->setCarriedWorkbook(book.readAll(), com::Clock::now());
    });
    // The document records the plan's id of itself, and its part what the plan was written with.
    skipping([&] {
        auto* kept = dynamic_cast<WXN8_PlanData::WordDocData*>(store.get());
        if (!kept)
            return;
        for (const auto& [part, setting] : {std::pair{u"planid"_s, u"PlanID"_s},
                                            std::pair{u"templateid"_s, u"TemplateID"_s},
                                            std::pair{u"editionid"_s, u"EditionID"_s},
                                            std::pair{u"version"_s, u"Version"_s}}) {
            const QString value = planIdentity(need(m_data), part, setting);
            if (!value.isEmpty())
                kept->setPlanInfo(part, value);
        }
        kept->setDocumentPlanID(kept->planInfo(u"planid"_s));
    });
    progress(100, QString());
    progress(-1, QString());
    QCoreApplication::processEvents();

    QString error;
    if (!platform::wordproc::DocxWriter::save(*document, sTargetWordFile, &error, m_job.WordXML))
        report(writeFailure(sTargetWordFile, error));
}

void PublishWrapper::CreatePowerPointDocFromPublishXML(const QString& sPublishXMLFile, const QString& sTargetPPTFile)
{
    auto exporter = std::make_unique<Wxn8_PowerPoint::PowerPointExport>();
    connect(exporter.get(),
            &Wxn8_PowerPoint::PowerPointExport::ProgressBarChange,
            this,
            &PublishWrapper::ProgressBarChange);
    // The result is not the job's; a file that could not be read or written is still told to the user.
    if (!exporter->Export3(sTargetPPTFile, sPublishXMLFile) || !exporter->lastError().isEmpty()) {
        qCWarning(lcPublishJob).noquote() << "Presentation export:" << exporter->lastError();
        ShellPrompts::current().Message(
            u"publish_conversion"_s,
            text(u"conversionerror"_s).replace(u"#description#"_s, writeFailure(sTargetPPTFile, exporter->lastError())),
            ShellPrompts::Icon::Critical);
    }
}

} // namespace WXN8_App::Publish
