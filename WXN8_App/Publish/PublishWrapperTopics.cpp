/*
 * Prints topics and carries out the instruction texts that stand between the items of a job.
 * PrintTopic decides on a page break, prints the heading with its contents entry, and then prints
 * the topic's text or its notes. ApplyPrintInstruction changes the state that later items print
 * with: orientation, page header, styles and the contents flag. The two meet in
 * m_job.ContentPrinted, which PrintTopic sets and the appendix instruction reads. The heading
 * fonts come from ApplyPrintSettings, which must have run before.
 */
#include "WXN8_App/Publish/PublishWrapper.h"

#include "WXN8_App/Publish/PublishSteps.h"

#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_Publish/engine/IPrintExport.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "platform/com/Variant.h"
#include "platform/print/PrintFont.h"
#include "platform/xml/XmlDocument.h"

// Topics with their headings and contents entries, and the instruction texts a print job places between items.

using namespace Qt::StringLiterals;
using WXN8_Publish::IPrintExport;

namespace WXN8_App::Publish {

namespace {

/** The text between the first `="` and the last double quote; raises when there is none. */
QString quotedValue(const QString& text)
{
    // For style="header1" the result is header1. The end is the last quote in the whole text, so
    // quotes inside the value are kept. An empty value is returned as empty text, but a missing
    // closing quote raises.
    const qsizetype start = text.indexOf(u"=\""_s);
    const qsizetype end = text.lastIndexOf(u'"');
    if (start < 0 || end <= start + 1)
        com::raise(com::ComError::InvalidProcedureCall);
    return text.mid(start + 2, end - start - 2);
}

/** A topic made of the notes' text and pictures (a `textEmbedded` element). */
std::shared_ptr<WXN8_PlanData::TopicItem> notesTopic(const QString& notes)
{
    auto topic = std::make_shared<WXN8_PlanData::TopicItem>();
    platform::xml::XmlDocument document;
    // Empty or unreadable notes give an empty topic, not null, so the caller can print the result
    // without a check.
    if (notes.isEmpty() || !document.loadXML(notes))
        return topic;
    const platform::xml::XmlNode root = document.documentElement();
    topic->setText(root.selectSingleNode(u"text"_s).text());
    const platform::xml::XmlNode blobs = root.selectSingleNode(u"blobs"_s);
    if (!blobs.isNull())
        skipping([&] { need(topic->Blobs()).Deserialize(blobs.xml()); });
    return topic;
}

} // namespace

void PublishWrapper::PrintTopic(const std::shared_ptr<QObject>& item, const QString& prefix)
{
    auto* topic = qobject_cast<WXN8_PlanData::TopicItem*>(item.get());
    IPrintExport& engine = need(m_printExport);
    m_job.ContentPrinted = true;
    const QString number = prefix.trimmed();
    // "2.0" is a chapter; "2.1" and "10" are not. This picks the heading font and the chapter page
    // break.
    const bool chapter = number.endsWith(u".0"_s);
    // The job's chapter breaks leave out "1.0", so the first chapter does not force a new page. A
    // topic's own page break applies at any number.
    const bool pageBreak = need(topic).PrintPageBreak() || (m_job.ChapterPageBreaks && number != u"1.0"_s && chapter);
    if (pageBreak) {
        // When the trigger reports true, no page is added here, and in the other branch no blank
        // lines. The second call, after NewPage, is made for its effect only; its result is not
        // used.
        if (!engine.CheckNewPageTrigger()) {
            engine.NewPage();
            engine.CheckNewPageTrigger();
        }
    } else if (!engine.CheckNewPageTrigger()) {
        engine.PrintParagraph(QString());
        engine.PrintParagraph(QString());
    }
    // The clone keeps the engine's later font changes away from the shared heading fonts.
    engine.setFont(need(chapter ? m_topicHeadingFont : m_topicSubheadingFont).clone());
    engine.setCurrentX(need(engine.DocPrintSettings()).MarginLeft);
    // A choice given with the job overrules the wrapper's own setting.
    const bool wanted = m_job.IncludeOutlineNumberGiven ? m_job.IncludeOutlineNumber : m_useOutlineNumbers;
    // A heading read from a published word-processor document holds its outline number in its text.
    QString title = topic->Title();
    // With number "2.1" the title "2.1 Market" becomes "Market". The blank is required, so "2.10
    // Market" is kept, and a number without a point strips nothing, so "5 Steps" stays whole under
    // number 5.
    if (number.contains(u'.') && title.startsWith(number + u' '))
        title = title.mid(number.size()).trimmed();
    // The heading stays on one page with the first lines of the topic's text or of what follows it.
    engine.Execute(kKeepWithNext, kKeptLines);
    // A prefix of "0" means that the topic prints without a number. The prefix is used untrimmed,
    // so a blank at its end separates it from the title.
    if (prefix != u"0"_s && wanted) {
        engine.StartTag(prefix + u'|' + title, true, 0, 0, 0, 0);
        engine.PrintParagraph(prefix + title);
    } else {
        engine.StartTag(u'|' + title, true, 0, 0, 0, 0);
        engine.PrintParagraph(title);
    }
    engine.EndTag();
    engine.PrintParagraph(QString());
    engine.setFont(need(need(engine.DocPrintSettings()).DefaultFont).clone());

    // The static cast holds because need(topic) above has already raised for any other kind of
    // object.
    std::shared_ptr<WXN8_PlanData::TopicItem> body = std::static_pointer_cast<WXN8_PlanData::TopicItem>(item);
    if (m_contentType == ctNotes)
        body = notesTopic(topic->Notes());
    // From the pictures on, a failure never keeps the text from printing.
    skipping([&] {
        const auto blobs = body->Blobs();
        if (!blobs || blobs->Count() < 1)
            return;
        // The folder is set before the loop asks for the pictures, so it is in place when they are
        // fetched.
        if (ChartControl())
            blobs->setTempPath(ChartControl()->TempPath());
        // Pictures count from 1, and each has its own step, so one that fails does not stop the
        // rest.
        for (qint32 i = 1; i <= blobs->Count(); ++i)
            skipping([&] { blobs->ItemByIndex(i); });
    });
    skipping([&] { engine.PrintHTML(body->Text()); });
}

// True means the text was taken as an instruction; false leaves it to the caller as ordinary text.
bool PublishWrapper::ApplyPrintInstruction(const QString& text)
{
    if (!text.startsWith(u"<instruction"_s))
        return false;
    try {
        IPrintExport& engine = need(m_printExport);
        // The tests look for words anywhere in the text, so their order decides: an action is
        // handled before a page header, and a page header before a style. An unknown action does
        // nothing but still counts as handled.
        if (text.contains(u"action"_s)) {
            if (text.contains(u"portrait"_s))
                engine.setOrientation(0);
            else if (text.contains(u"landscape"_s))
                engine.setOrientation(1);
            else if (text.contains(u"newpage"_s))
                engine.NewPage();
            else if (text.contains(u"excludetoc"_s)) {
                // A job that prints only the contents ignores the request to leave them out.
                if (!m_job.TOCOnly)
                    UseTOC = false;
            } else if (text.contains(u"includetoc"_s)) {
                UseTOC = true;
            }
            return true;
        }
        if (text.contains(u"pageheader"_s)) {
            need(engine.DocPrintSettings()).setHeader(quotedValue(text));
            engine.ApplyPrintSettings();
            return true;
        }
        if (text.contains(u"style"_s)) {
            const QString style = quotedValue(text);
            if (style == u"header1"_s) {
                WXN8_Publish::PrintSettings& settings = need(engine.DocPrintSettings());
                settings.IndentLeft = 0;
                settings.DefaultFont = m_topicHeadingFont;
            } else if (style == u"default"_s) {
                // A job without an orientation goes back to 0, the value the portrait action sets.
                engine.setOrientation(com::isEmpty(m_job.JobOrientation) ? 0 : com::CLng(m_job.JobOrientation));
                engine.setDocPrintSettings(m_docPrintSettings);
            } else if (style == u"appendix"_s) {
                // If nothing has been printed, the document is started afresh, with the
                // orientation set first so that it begins across.
                if (!m_job.ContentPrinted) {
                    engine.setOrientation(1);
                    engine.CancelDoc();
                    engine.StartDoc();
                }
                PrintAppendixInitSettings();
            }
            engine.ApplyPrintSettings();
            return true;
        }
        return true;
    } catch (const std::exception& error) {
        // A page header or style without a quoted value ends here, because quotedValue raises.
        qCDebug(lcPublishJob) << "An instruction was printed as text:" << error.what();
        return false;
    }
}

} // namespace WXN8_App::Publish
