/*
 * Builds the HTML of instruction and question pages from XML elements. The dispatcher runs an
 * engine's DoAction, which writes text, form fields and XML islands to a string builder and
 * answers with an XML node. The islands hold actions that the page starts later by going to a wxn:
 * address, so an island's id and the address in a field's handler must be built from the same id.
 * Stored values are read while the page is built; changes go back through the actions in the
 * islands. Behavior_Multiple sends its parts through the dispatcher again and joins their pages.
 */
#include "WXN8_App/PageView/Behaviors.h"

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Actions/Engine.h"
#include "WXN8_App/Library/Library.h"

#include "common/StringBuilder.h"
#include "platform/com/Clock.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantOps.h"
#include "platform/html/HtmlEscape.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLocale>

namespace WXN8_App::PageView {

using Actions::Engine;
namespace LateBound = Actions::LateBound;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

/** A name placed inside a double-quoted script string. */
QString scriptString(const QString& text)
{
    // VBScript writes a quote inside a string as two quotes: a"b becomes a""b. The copy is needed
    // because replace changes the string in place.
    QString out = text;
    return out.replace(u'"', QStringLiteral("\"\""));
}

/** What every behaviour page shares: the page text, the common blocks and islands. */
class Behavior : public Engine
{
public:
    using Engine::Engine;

protected:
    // The name becomes the id that an address such as wxn:moreinfo refers to. It is escaped here,
    // so callers pass it raw. The element is written as XML and not as escaped text, so that it
    // can be read back as an action.
    void island(common::StringBuilder& out, const QString& name, const XmlNode& element) const
    {
        out.OutputLine(QStringLiteral("<xml id=\"") + platform::html::escapeHtml(name) + QStringLiteral("\">"));
        out.OutputLine(element.xml());
        out.OutputLine(QStringLiteral("</xml>"));
    }

    // Does nothing when the source has no such child, so callers may ask for text and aftertext
    // without a test of their own. The child's result is written unescaped and can carry markup,
    // unlike the captions from labelText.
    void textBlock(common::StringBuilder& out, const XmlNode& source, const QString& name, QObject* request) const
    {
        if (childElement(source, name).isNull())
            return;
        out.OutputLine(QStringLiteral("<p>"));
        out.OutputLine(childText(source, name, request));
        out.OutputLine(QStringLiteral("</p>"));
    }

    // Writes the link together with the island its address names; one is of no use without the
    // other. The island holds the whole moreinfo element, not just its children.
    void moreInfoBlock(common::StringBuilder& out, const XmlNode& source) const
    {
        const XmlNode moreinfo = childElement(source, QStringLiteral("moreinfo"));
        if (moreinfo.isNull())
            return;
        out.OutputLine(QStringLiteral("<p>"));
        out.OutputLine(QStringLiteral("<a href=\"wxn:moreinfo\">") +
                       dispatcher().texts().misc(QStringLiteral("moreinfo")) + QStringLiteral("</a>"));
        out.OutputLine(QStringLiteral("</p>"));
        island(out, QStringLiteral("moreinfo"), moreinfo);
    }

    /** The label (or another child) dispatched, its text escaped: a value that a script may have read. */
    QString labelText(const XmlNode& parent, const QString& name, QObject* request) const
    {
        return platform::html::escapeHtml(childText(parent, name, request));
    }

    // The last step of a DoAction that builds its page as text. The builder may still be empty, as
    // when Behavior_InputText finds nothing to ask.
    XmlNode answer(const XmlNode& source, common::StringBuilder& out) const
    {
        return valueElement(source, QStringLiteral("html"), out.Buffer());
    }

    /** The plan setting's item; raises 91 when the plan has none of that name. */
    QVariant settingItem(const QString& name) const
    {
        const QVariant item = LateBound::call(plan().planSettings(), QStringLiteral("Item"), {name});
        // Called for its check alone: the result is dropped, and a value that holds no object
        // raises here instead of at a later call on the item.
        LateBound::object(item);
        return item;
    }

    /**
     * What opens a drop-down list of a plan setting: its label, the island that stores the choice (an update of the
     * setting by the field's value) and the select element. Answers the setting's value.
     */
    QVariant listHead(common::StringBuilder& out, const XmlNode& input, QObject* request) const
    {
        // The setting is looked up before anything is written, so an unknown id ends the page with
        // the error from settingItem. The select element is still open on return: the caller must
        // add the options and write the closing tag.
        const QString id = input.attribute(QStringLiteral("id"));
        const QVariant item = settingItem(id);
        const QVariant value = LateBound::call(item, QStringLiteral("Value"));
        // The field delivers its value as text, so the action also names the type that the setting
        // reports for itself.
        const qint32 varType = com::CLng(LateBound::call(item, QStringLiteral("GetVarType")));
        out.Output(QStringLiteral("<span>"));
        out.Output(labelText(input, QStringLiteral("label"), request));
        out.OutputLine(QStringLiteral("</span>"));
        out.OutputLine(QStringLiteral("<xml id=\"onchange_") + platform::html::escapeHtml(id) + QStringLiteral("\">"));
        out.OutputLine(QStringLiteral("<action type=\"updatesetting\" id=\"") + platform::html::escapeHtml(id) +
                       QStringLiteral("\" datatype=\"") + QString::number(varType) + QStringLiteral("\">"));
        // The id is treated in two ways: HTML escaping where it is an attribute, doubled quotes
        // where it stands in a script string. Entities are not decoded inside CDATA, so an
        // HTML-escaped id could fail to match the element here.
        out.OutputLine(QStringLiteral("<value type=\"eval\"><![CDATA[Request.ViewWindow.Doc.getElementById(\"") +
                       scriptString(id) + QStringLiteral("\").Value]]></value>"));
        out.OutputLine(QStringLiteral("</action>"));
        out.OutputLine(QStringLiteral("</xml>"));
        out.OutputLine(QStringLiteral("<select size=\"1\" onChange=\"javascript:location='wxn:onChange_' + this.id\" "
                                      "id=\"") +
                       platform::html::escapeHtml(id) + QStringLiteral("\">"));
        return value;
    }

    // The caption is written after the tag and still belongs to the option, because an HTML parser
    // ignores the slash and keeps the element open until the next option or the end of the list.
    void option(common::StringBuilder& out, const QString& value, bool selected, const QString& caption) const
    {
        out.Output(QStringLiteral("<option value=\"") + platform::html::escapeHtml(value) + u'"');
        if (selected)
            out.Output(QStringLiteral(" selected=\"true\""));
        out.OutputLine(QStringLiteral("/>"));
        out.OutputLine(platform::html::escapeHtml(caption));
    }

    static bool sameValue(const QVariant& a, const QVariant& b)
    {
        // A comparison that raises counts as a difference, so one odd value leaves a choice
        // unmarked instead of ending the whole page.
        try {
            return com::compare(a, b) == com::Ordering::Equal;
        } catch (const com::ComError&) {
            return false;
        }
    }
};

// Shows a text and attaches actions to it. The text gets no paragraph around it, unlike in
// textBlock. Each child element of an action becomes an island with its element name as the id, so
// a child named next is reached by wxn:next; children that share a name give islands with the same
// id.
class Behavior_Display : public Behavior
{
public:
    using Behavior::Behavior;
    XmlNode DoAction(const XmlNode& SourceXML, QObject* Request) override
    {
        common::StringBuilder out;
        if (!childElement(SourceXML, QStringLiteral("text")).isNull())
            out.OutputLine(childText(SourceXML, QStringLiteral("text"), Request));
        for (const XmlNode& action : childElements(SourceXML, QStringLiteral("action"))) {
            for (const XmlNode& element : childElements(action))
                island(out, element.nodeName(), element);
        }
        moreInfoBlock(out, SourceXML);
        return answer(SourceXML, out);
    }
};

// Answers with an address instead of page text when the file exists: an html element marked with
// the source url. If the file is missing, the answer is a behavior element with the "notinstalled"
// text. A path other than install, url or empty gives a null node.
class Behavior_URL : public Behavior
{
public:
    using Behavior::Behavior;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        const QString text = SourceXML.text();
        // The template looks up a file name, so the fragment has to come off first. For
        // help.htm#top the address is help.htm and the fragment is top. Without a # the fragment
        // is empty, and the install branch still adds a bare # at the end.
        const qsizetype hash = text.indexOf(u'#');
        const QString address = hash < 0 ? text : text.left(hash);
        const QString fragment = hash < 0 ? QString() : text.mid(hash + 1);
        const QString path = SourceXML.attribute(QStringLiteral("path")).toLower();
        QString candidate;
        if (path == u"install") {
            const QVariant templ = LateBound::call(Application(), QStringLiteral("Template"));
            candidate =
                com::CStr(LateBound::call(templ, QStringLiteral("ResourceFile"), {address, true})) + u'#' + fragment;
        } else if (path.isEmpty() || path == u"url") {
            candidate = text;
        } else {
            return {};
        }
        XmlDocument document;
        // The test on disk needs the name without its fragment, while the answer keeps the
        // fragment so that the page can open at that place. QFileInfo::isFile is false for a
        // folder as well as for a missing file.
        const QString file = candidate.section(u'#', 0, 0);
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            XmlNode html = document.createElement(QStringLiteral("html"));
            html.setAttribute(QStringLiteral("source"), QStringLiteral("url"));
            html.setText(candidate);
            document.appendChild(html);
            return html;
        }
        common::StringBuilder out;
        out.OutputLine(QStringLiteral("<div class=\"header\">"));
        out.OutputLine(dispatcher().texts().misc(QStringLiteral("notinstalled")));
        out.OutputLine(QStringLiteral("</div>"));
        XmlNode behavior = document.createElement(QStringLiteral("behavior"));
        behavior.setText(out.Buffer());
        document.appendChild(behavior);
        return behavior;
    }
};

// Joins several behaviours into one page. Child behaviours run in document order; their html
// children are dispatched a second time to get the page text, which collects in one builder. Other
// nodes pass through to the result, and the joined html element is appended last.
class Behavior_Multiple : public Behavior
{
public:
    using Behavior::Behavior;
    XmlNode DoAction(const XmlNode& SourceXML, QObject* Request) override
    {
        // Works on a copy, so that the template's element shows the same page each time it runs.
        const XmlNode source = SourceXML.cloneNode(true);
        // Created in the copy's own document, because children of that copy are moved into it
        // below.
        XmlNode result = source.ownerDocument().createElement(QStringLiteral("behavior"));
        const QList<XmlNode> units = childElements(source, QStringLiteral("behavior"));
        const qsizetype count = units.size();
        qsizetype k = 0;
        common::StringBuilder out;
        // A separator stands between pages; a unit that shows nothing (it asks nothing this plan keeps) gets none.
        bool separate = false;
        for (const XmlNode& child : childElements(source)) {
            if (child.nodeName() != u"behavior") {
                // This takes the child out of the copy. The loop is not disturbed, since it runs
                // over a list made beforehand.
                result.appendChild(child);
                continue;
            }
            const XmlNode unit = dispatcher().DoAction(child, Request);
            // A behaviour that gives no node is an error for the whole page, not an empty part; a
            // part with nothing to show must still answer with a node.
            if (unit.isNull())
                com::raise(com::ComError::ObjectVariableNotSet);
            ++k;
            // The children are listed before any is handled, because appendChild moves a node into
            // the result, and its nextSibling would then no longer lead through the unit.
            QList<XmlNode> parts;
            for (XmlNode d = unit.firstChild(); !d.isNull(); d = d.nextSibling())
                parts.append(d);
            for (const XmlNode& d : parts) {
                if (d.isElement() && d.nodeName() == u"html") {
                    const XmlNode page = dispatcher().DoAction(d, Request);
                    if (page.isNull())
                        com::raise(com::ComError::ObjectVariableNotSet);
                    const QString html = page.text();
                    if (html.trimmed().isEmpty())
                        continue;
                    // The rule is written before a page and not after one, so a blank page at the
                    // end leaves no stray line. With three units and a blank second one, the first
                    // sets the flag (1 < 3), the second is skipped and leaves it set, and the
                    // third writes the rule, then its page, and clears the flag (3 < 3). Several
                    // html parts of the last unit follow each other without a rule.
                    if (separate)
                        out.OutputLine(QStringLiteral("<hr size=\"3\" COLOR=\"FFCC33\"/>"));
                    out.OutputLine(html);
                    separate = k < count;
                } else {
                    result.appendChild(d);
                }
            }
        }
        result.appendChild(valueElement(source, QStringLiteral("html"), out.Buffer()));
        return result;
    }
};

// Writes a table of text fields that store their value when focus leaves them. Each field has a
// hidden twin, Value_ plus the id, with the last accepted value; comparing the two tells a real
// change from a mere visit. The hidden isdirty field is one flag for the whole page.
class Behavior_InputText : public Behavior
{
public:
    using Behavior::Behavior;
    XmlNode DoAction(const XmlNode& SourceXML, QObject* Request) override
    {
        common::StringBuilder out;
        // A question whose cell the plan's workbook has no place for (one of an earlier release) is not asked.
        QList<XmlNode> inputs = childElements(SourceXML, QStringLiteral("userinput"));
        // Taken before the filter, to tell a source without questions, whose text is still shown,
        // from one whose questions all dropped out, which gives an empty page.
        const bool asked = !inputs.isEmpty();
        inputs.removeIf([this](const XmlNode& input) { return !heldByThePlan(input); });
        if (asked && inputs.isEmpty())
            return answer(SourceXML, out);
        textBlock(out, SourceXML, QStringLiteral("text"), Request);
        moreInfoBlock(out, SourceXML);
        out.OutputLine(QStringLiteral("<table>"));
        for (const XmlNode& input : inputs)
            writeInput(out, SourceXML, input, Request);
        out.OutputLine(QStringLiteral("</table>"));
        // The island behind the fields' onchange address. It only raises the flag; storing waits
        // for the address in onblur.
        out.OutputLine(QStringLiteral("<xml id=\"dirty\">"));
        out.OutputLine(QStringLiteral("<action type=\"script\">"));
        out.OutputLine(QStringLiteral("<![CDATA[Request.ViewWindow.Doc.getElementById(\"isdirty\").Value = \"-1\"]]>"));
        out.OutputLine(QStringLiteral("</action>"));
        out.OutputLine(QStringLiteral("</xml>"));
        out.Output(QStringLiteral("<input type=\"hidden\" name=\"dirty\" id=\"isdirty\" value=\"0\">"));
        textBlock(out, SourceXML, QStringLiteral("aftertext"), Request);
        return answer(SourceXML, out);
    }

private:
    /** Whether the plan keeps the input's value: a workbook's input needs the name it is read from. */
    bool heldByThePlan(const XmlNode& input) const
    {
        if (input.attribute(QStringLiteral("datasource")) != u"workbook")
            return true;
        const QString id = input.attribute(QStringLiteral("id"));
        if (id.contains(u'!'))
            return true; // a reference to a sheet's cells, not a name
        const QVariant workbook = LateBound::call(plan().document(), QStringLiteral("Workbook"));
        const QVariant master = LateBound::call(workbook, QStringLiteral("BookViewMaster"));
        const QVariant book = LateBound::call(master, QStringLiteral("BookView"));
        // An empty answer is taken to mean that the workbook lacks the name. An error in the
        // lookup is not caught and ends the page.
        return !com::CStr(LateBound::call(book, QStringLiteral("DefinedName"), {id})).isEmpty();
    }

    // The datasource attribute picks the store, and no attribute means a plan setting. A missing
    // other setting reads as an empty string, so its field is blank; an unknown datasource gives
    // an invalid variant.
    QVariant read(const XmlNode& input, const QString& id) const
    {
        const QString source = input.attribute(QStringLiteral("datasource"));
        if (source.isEmpty() || source == u"plansetting")
            return plan().planSetting(id);
        if (source == u"workbook") {
            const QVariant workbook = LateBound::call(plan().document(), QStringLiteral("Workbook"));
            return LateBound::call(workbook, QStringLiteral("GetRangeValues"), {id, 1, 1});
        }
        if (source == u"session") {
            const QVariant session = LateBound::call(Application(), QStringLiteral("Session"));
            return LateBound::call(session, QStringLiteral("Item"), {id});
        }
        if (source == u"othersetting") {
            const QVariant item = LateBound::call(plan().otherSettings(), QStringLiteral("Item"), {1, id});
            if (com::isObject(item) && com::objectOf(item))
                return LateBound::call(item, QStringLiteral("Value"));
            return QString();
        }
        return {};
    }

    /** Whether the field stores a number: a numeric data type, a percentage or a currency amount. */
    static bool isNumberInput(const XmlNode& input)
    {
        static const QStringList numberTypes = {
            QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
        return numberTypes.contains(input.attribute(QStringLiteral("datatype")).trimmed()) ||
               isOn(input, QStringLiteral("percentage")) || isOn(input, QStringLiteral("currency"));
    }

    // Writes one table row. On blur, the script in the onchange_ island compares the field with
    // its hidden copy and, after a change, runs the ondirty_ island, which updates the setting.
    // These names occur both in the markup and in the script, so a prefix must be changed in both.
    void writeInput(common::StringBuilder& out, const XmlNode& source, const XmlNode& input, QObject* request) const
    {
        const QString id = input.attribute(QStringLiteral("id"));
        QVariant value = read(input, id);
        // A stored fraction is shown as a percentage: 0.05 becomes 5. This has to come before the
        // text and the class are taken from the value. The percentage attribute is copied to the
        // update below, because the field then delivers 5 and not 0.05.
        if (isOn(input, QStringLiteral("percentage")))
            value = com::multiply(value, qint16(100));
        const QString text = platform::html::escapeHtml(com::CStr(value));
        // 8 is the COM type code of a string. The class follows the type of the value read,
        // whereas the number check further down follows the input's attributes.
        const QString cls = com::varTypeOf(value) == 8 ? QStringLiteral("inputtext") : QStringLiteral("inputnumber");

        XmlNode update = source.ownerDocument().createElement(QStringLiteral("action"));
        update.setAttribute(QStringLiteral("type"), QStringLiteral("updatesetting"));
        update.setAttribute(QStringLiteral("id"), id);
        for (const QString& copied :
             {QStringLiteral("percentage"), QStringLiteral("currency"), QStringLiteral("datasource")}) {
            if (input.hasAttribute(copied))
                update.setAttribute(copied, input.attribute(copied));
        }
        // Without a stated datatype the update declares a string, the form in which the field
        // delivers its value.
        update.setAttribute(QStringLiteral("datatype"),
                            input.hasAttribute(QStringLiteral("datatype")) ? input.attribute(QStringLiteral("datatype"))
                                                                           : QStringLiteral("8"));
        XmlNode valueChild = source.ownerDocument().createElement(QStringLiteral("value"));
        valueChild.setAttribute(QStringLiteral("type"), QStringLiteral("eval"));
        valueChild.setText(QStringLiteral("Request.ViewWindow.Doc.getElementById(\"") + scriptString(id) +
                           QStringLiteral("\").Value"));
        update.appendChild(valueChild);

        const QString htmlId = platform::html::escapeHtml(id);
        // The next two strings are script expressions, not values: they are pasted into the script
        // and evaluated when it runs in the page.
        const QString field =
            QStringLiteral("Request.ViewWindow.Doc.getElementById(\"") + scriptString(id) + QStringLiteral("\").Value");
        const QString copy = QStringLiteral("Request.ViewWindow.Doc.getElementById(\"Value_") + scriptString(id) +
                             QStringLiteral("\").Value");
        out.OutputLine(QStringLiteral("<tr>"));
        if (!childElement(input, QStringLiteral("label")).isNull()) {
            out.OutputLine(QStringLiteral("<td>"));
            out.OutputLine(labelText(input, QStringLiteral("label"), request));
            out.OutputLine(QStringLiteral("</td>"));
        }
        out.OutputLine(QStringLiteral("<td>"));
        out.OutputLine(QStringLiteral("<xml id=\"onchange_") + htmlId + QStringLiteral("\">"));
        out.OutputLine(QStringLiteral("<action type=\"script\">"));
        out.OutputLine(QStringLiteral("<![CDATA["));
        // For an input named rate, the script does nothing while Value_rate equals rate. Otherwise
        // it sets isdirty, copies rate to Value_rate and runs ondirty_rate. The copy is renewed
        // before the update runs, so leaving the field again without typing stores nothing.
        out.OutputLine(QStringLiteral("If ") + copy + QStringLiteral(" <> ") + field + QStringLiteral(" Then"));
        // A number field refuses other text: it says so and shows the value it had.
        const bool number = isNumberInput(input);
        if (number) {
            out.OutputLine(QStringLiteral("If Not IsNumeric(") + field + QStringLiteral(") Then"));
            out.OutputLine(QStringLiteral("MsgBox \"") +
                           scriptString(dispatcher().texts().misc(QStringLiteral("notanumber"))) +
                           QStringLiteral("\", 48"));
            // Putting the old value back makes field and copy equal again, so the next blur does
            // not repeat the message.
            out.OutputLine(field + QStringLiteral(" = ") + copy);
            out.OutputLine(QStringLiteral("Else"));
        }
        // The flag field is tested first, because setting the value of a missing element would
        // stop the script before the copy and the update.
        out.OutputLine(QStringLiteral("If Not Request.ViewWindow.Doc.getElementById(\"isdirty\") Is Nothing Then"));
        out.OutputLine(QStringLiteral("Request.ViewWindow.Doc.getElementById(\"isdirty\").Value = \"-1\""));
        out.OutputLine(QStringLiteral("End If"));
        out.OutputLine(copy + QStringLiteral(" = ") + field);
        out.OutputLine(QStringLiteral("Request.ExecuteActions \"ondirty_") + scriptString(id) + u'"');
        // Closes the inner If, which is opened for number fields only. Both places must test the
        // same flag, or the blocks of the script would not balance.
        if (number)
            out.OutputLine(QStringLiteral("End If"));
        out.OutputLine(QStringLiteral("End If"));
        out.OutputLine(QStringLiteral("]]>"));
        out.OutputLine(QStringLiteral("</action>"));
        out.OutputLine(QStringLiteral("</xml>"));
        // The raw id is passed because island escapes the name itself; htmlId would be escaped
        // twice.
        island(out, QStringLiteral("ondirty_") + id, update);
        out.OutputLine(QStringLiteral("<input type=\"hidden\" id=\"Value_") + htmlId + QStringLiteral("\" value=\"") +
                       text + QStringLiteral("\"/>"));
        out.OutputLine(QStringLiteral("<input type=\"text\" class=\"") + cls + QStringLiteral("\" id=\"") + htmlId +
                       QStringLiteral("\" onchange=\"location='wxn:dirty'\" onblur=\"location='wxn:onchange_") +
                       htmlId + QStringLiteral("'\"  value=\"") + text + QStringLiteral("\"/>"));
        const XmlNode suffix = childElement(input, QStringLiteral("suffix"));
        if (!suffix.isNull())
            out.OutputLine(platform::html::escapeHtml(suffix.text()));
        out.OutputLine(QStringLiteral("</td>"));
        out.OutputLine(QStringLiteral("</tr>"));
    }
};

// Offers a plan setting as a list of years or of months, chosen by the input's type attribute. An
// input of another type gets a list without options.
class Behavior_InputMonthYear : public Behavior
{
public:
    using Behavior::Behavior;
    XmlNode DoAction(const XmlNode& SourceXML, QObject* Request) override
    {
        common::StringBuilder out;
        textBlock(out, SourceXML, QStringLiteral("text"), Request);
        for (const XmlNode& input : childElements(SourceXML, QStringLiteral("userinput"))) {
            const QVariant value = listHead(out, input, Request);
            const QString kind = input.attribute(QStringLiteral("type"));
            if (kind == u"years") {
                const qint32 v = com::CLng(value);
                const qint32 year = com::Clock::today().year();
                // Starts five years back, or at the stored year if that is older, so that it can
                // still be shown as selected. If this year is 2020, a stored 2018 lists 2015 to
                // 2030, and a stored 2010 starts at -10 and lists 2010 to 2030. The upper end does
                // not stretch: with a stored year after 2030 no option is marked.
                const qint32 start = year - 5 > v ? v - year : -5;
                for (qint32 i = start; i <= 10; ++i)
                    option(out, QString::number(year + i), year + i == v, QString::number(year + i));
            } else if (kind == u"months") {
                const qint32 v = com::CLng(value);
                // The number is what gets stored; the name shown comes from the default locale.
                for (int m = 1; m <= 12; ++m)
                    option(out, QString::number(m), m == v, QLocale().monthName(m, QLocale::LongFormat));
            }
            out.OutputLine(QStringLiteral("</select>"));
        }
        textBlock(out, SourceXML, QStringLiteral("aftertext"), Request);
        return answer(SourceXML, out);
    }
};

class Behavior_InputDropDown : public Behavior
{
public:
    using Behavior::Behavior;
    XmlNode DoAction(const XmlNode& SourceXML, QObject* Request) override
    {
        common::StringBuilder out;
        textBlock(out, SourceXML, QStringLiteral("text"), Request);
        for (const XmlNode& input : childElements(SourceXML, QStringLiteral("userinput"))) {
            const QVariant value = listHead(out, input, Request);
            const int varType = com::varTypeOf(value);
            for (const XmlNode& options : childElements(input, QStringLiteral("options"))) {
                for (const XmlNode& o : childElements(options, QStringLiteral("option"))) {
                    const QString id = o.attribute(QStringLiteral("id"));
                    bool selected = false;
                    try {
                        // Option ids are text, so each is converted to the type of the stored
                        // value first: a stored number 3 then matches the id "3". An id that
                        // cannot be converted raises, and its option is still written, only
                        // unmarked.
                        selected = sameValue(WXN8_App::Library::ConvertToVarType(id, varType), value);
                    } catch (const com::ComError&) {
                    }
                    option(out, id, selected, o.text());
                }
            }
            out.OutputLine(QStringLiteral("</select>"));
            if (!childElement(input, QStringLiteral("suffix")).isNull()) {
                out.Output(QStringLiteral("<span>"));
                out.Output(labelText(input, QStringLiteral("suffix"), Request));
                out.OutputLine(QStringLiteral("</span>"));
            }
        }
        textBlock(out, SourceXML, QStringLiteral("aftertext"), Request);
        return answer(SourceXML, out);
    }
};

// Offers a choice between groups of settings. Each userinput is a button numbered from 1, and its
// island holds the setting elements of that choice, so one click covers the group. The number, not
// a setting id, links button, address and island, and it shifts when inputs are reordered.
class Behavior_InputRadio : public Behavior
{
public:
    using Behavior::Behavior;
    XmlNode DoAction(const XmlNode& SourceXML, QObject* Request) override
    {
        common::StringBuilder out;
        textBlock(out, SourceXML, QStringLiteral("text"), Request);
        moreInfoBlock(out, SourceXML);
        out.OutputLine(QStringLiteral("<table>"));
        qint32 n = 0;
        for (const XmlNode& input : childElements(SourceXML, QStringLiteral("userinput"))) {
            const QString number = QString::number(++n);
            const QList<XmlNode> settings = childElements(input, QStringLiteral("setting"));
            out.OutputLine(QStringLiteral("<tr>"));
            out.OutputLine(QStringLiteral("<td>"));
            out.OutputLine(QStringLiteral("<xml id=\"onchange_") + number + QStringLiteral("\">"));
            out.OutputLine(QStringLiteral("<action type=\"actions\">"));
            for (const XmlNode& setting : settings)
                out.OutputLine(setting.xml());
            out.OutputLine(QStringLiteral("</action>"));
            out.OutputLine(QStringLiteral("</xml>"));
            out.Output(QStringLiteral("<input type=\"radio\" onClick=\"javascript:location='wxn:onchange_") + number +
                       QStringLiteral("'\" name=\"value\" id=\"") + number + QStringLiteral("\" value=\"") + number +
                       u'"');
            // The checked attribute counts only for a choice without settings, which has nothing
            // to compare with the plan. More than one choice may qualify; the buttons share a
            // name, so the browser keeps the last one marked.
            if (settings.isEmpty() ? isOn(input, QStringLiteral("checked")) : allHold(settings))
                out.Output(QStringLiteral(" checked=\"on\""));
            out.OutputLine(QStringLiteral("/>"));
            out.OutputLine(QStringLiteral("</td>"));
            out.OutputLine(QStringLiteral("<td>"));
            if (!childElement(input, QStringLiteral("label")).isNull())
                out.Output(labelText(input, QStringLiteral("label"), Request));
            out.OutputLine(QStringLiteral("</td>"));
            out.OutputLine(QStringLiteral("</tr>"));
        }
        out.OutputLine(QStringLiteral("</table>"));
        textBlock(out, SourceXML, QStringLiteral("aftertext"), Request);
        return answer(SourceXML, out);
    }

private:
    /** Whether the plan holds every setting's value; a setting the plan lacks does not hold. */
    bool allHold(const QList<XmlNode>& settings) const
    {
        // The wanted text is converted to the type of the current value: with a stored number 12
        // the attribute "12" matches. The first mismatch or error settles the answer. An empty
        // list would give true, so the caller tests for that first.
        for (const XmlNode& setting : settings) {
            try {
                const QVariant current = plan().planSetting(setting.attribute(QStringLiteral("id")));
                const QVariant wanted = WXN8_App::Library::ConvertToVarType(setting.attribute(QStringLiteral("value")),
                                                                            com::varTypeOf(current));
                if (!sameValue(current, wanted))
                    return false;
            } catch (const com::ComError&) {
                return false;
            }
        }
        return true;
    }
};

} // namespace

// The classes are local to this namespace and are reached through these keys. Behavior_Multiple
// finds the others through the dispatcher when it runs, so it does not depend on the order of
// these calls.
void registerBehaviors(Actions::ActionDispatcher& dispatcher)
{
    using Actions::engineFactory;
    dispatcher.registerEngine(QStringLiteral("display"), engineFactory<Behavior_Display>());
    dispatcher.registerEngine(QStringLiteral("url"), engineFactory<Behavior_URL>());
    dispatcher.registerEngine(QStringLiteral("multiple"), engineFactory<Behavior_Multiple>());
    dispatcher.registerEngine(QStringLiteral("inputtext"), engineFactory<Behavior_InputText>());
    dispatcher.registerEngine(QStringLiteral("inputmonthyear"), engineFactory<Behavior_InputMonthYear>());
    dispatcher.registerEngine(QStringLiteral("inputdropdown"), engineFactory<Behavior_InputDropDown>());
    dispatcher.registerEngine(QStringLiteral("inputradio"), engineFactory<Behavior_InputRadio>());
}

} // namespace WXN8_App::PageView
