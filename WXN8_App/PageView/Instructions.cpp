/*
 * Turns a template element into an HTML page and shows it in an embedded viewer. ShowItem finds
 * the element by item id and setCurrentBehavior is handed one; both pass it to RenderBehavior,
 * which joins the tools table, a possible "not found" note and the page text filtered by the
 * plan's conditions. Actions raised from the page come back through the viewer's RunAction signal
 * and go to the dispatcher. Init has to supply that dispatcher before a page is rendered, because
 * rendering uses it without a null check.
 */
#include "WXN8_App/PageView/Instructions.h"

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Actions/LateBound.h"
#include "WXN8_App/Library/LibraryWidgets.h"
#include "WXN8_App/PageView/EditKeys.h"
#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_PlanData/plan/PlanConditions.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "common/AppGlobal.h"
#include "common/StringBuilder.h"
#include "common/plan/ConditionParser.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

namespace WXN8_App::PageView {

namespace LateBound = Actions::LateBound;
using platform::xml::XmlNode;

namespace {

// Looks at direct children only and gives the first match, or a null node when there is none.
XmlNode child(const XmlNode& parent, const QString& name)
{
    for (XmlNode c = parent.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (c.isElement() && c.nodeName() == name)
            return c;
    }
    return {};
}

} // namespace

Instructions::Instructions(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Instructions"));
    m_view = new WXN8_HTMLViewer::HTMLViewer(this);
    m_view->setObjectName(QStringLiteral("HTMLView"));
    m_view->setBgColor(QStringLiteral("infobackground"));
    m_view->setCatchShortcuts(false);
    // The dispatcher is read when an action runs, not when the signal is connected, so connecting
    // before Init works. The answer goes back to the viewer through the result reference.
    connect(m_view, &WXN8_HTMLViewer::HTMLViewer::RunAction, this, [this](const XmlNode& action, XmlNode& result) {
        result = runPageAction(m_dispatcher, action, m_view->ViewWindow());
    });
}

void Instructions::Init(Actions::ActionDispatcher* dispatcher)
{
    m_dispatcher = dispatcher;
    // A family the system lacks would leave the page in the engine's own face: the page gets the family drawn.
    m_view->setDefaultFontName(Library::InstalledFontFamily(
        common::AppGlobal::GetSetting(true, QString(), QStringLiteral("FontName"), QStringLiteral("Verdana"))));
    // The setting holds the bare number and the unit is added here: "10" becomes "10pt".
    m_view->setDefaultFontSize(
        common::AppGlobal::GetSetting(true, QString(), QStringLiteral("FontSize"), QStringLiteral("10")) +
        QStringLiteral("pt"));
    m_view->Init(templateLocale(dispatcher ? dispatcher->application() : nullptr));
}

void Instructions::AfterOpen()
{
    // If the template or its path cannot be read, the viewer keeps the image path it had.
    try {
        const QVariant templ = LateBound::call(m_dispatcher->application(), QStringLiteral("Template"));
        m_view->setImagePath(com::CStr(LateBound::call(templ, QStringLiteral("Path"))));
    } catch (const std::exception&) {
    }
}

bool Instructions::ShowItem(const QString& ID, bool IgnorePrompts)
{
    // Template keys carry a prefix: the ID "abc" is looked up as "instruction.abc".
    const XmlNode instruction = templateItem(m_dispatcher ? m_dispatcher->application() : nullptr,
                                             QStringLiteral("instructions"),
                                             QStringLiteral("instruction.") + ID);
    if (instruction.isNull())
        return false;
    m_view->ShowHTML(RenderBehavior(instruction), IgnorePrompts);
    // True says that instructions were found; the viewer's own answer from ShowHTML is not passed
    // on.
    return true;
}

void Instructions::setCurrentBehavior(const XmlNode& behavior)
{
    if (behavior.isNull())
        return;
    m_view->ShowHTML(RenderBehavior(behavior), false);
}

QVariant Instructions::DoAction(const QString& key, const QVariant&)
{
    if (key.toLower() == u"helpid")
        return QVariant(qint16(60));
    // A key that EditKeys does not handle yields no value, which becomes false for the caller.
    return EditKeys::run(*m_view, key).value_or(QVariant(false));
}

bool Instructions::ActionAvailable(const QString& key)
{
    return EditKeys::available(*m_view, key);
}

void Instructions::setIsVisible(bool visible)
{
    // Stored before the signal goes out, so a slot that asks IsVisible() sees the new value. The
    // widget itself is not shown or hidden here; that is left to whoever receives the signal.
    m_visible = visible;
    if (visible)
        emit Show();
    else
        emit Hide();
}

XmlNode Instructions::RenderBehavior(const XmlNode& source)
{
    common::StringBuilder out;
    // The tools table is aligned right, so it has to come first in the page for the text after it
    // to flow beside it.
    const XmlNode tools = child(source, QStringLiteral("tools"));
    if (!tools.isNull() && !child(tools, QStringLiteral("tool")).isNull())
        out.Output(toolsBox(tools));

    const QString id = source.attribute(QStringLiteral("id"));
    try {
        const QVariant outline = Actions::PlanAccess(m_dispatcher->application()).outline();
        const QVariant nodes = LateBound::call(outline, QStringLiteral("Nodes"));
        const QVariant node = LateBound::call(nodes, QStringLiteral("Item"), {id});
        const bool inOutline = com::isObject(node) && com::objectOf(node);
        // The note needs both conditions: the outline has no node for the id, yet says that the id
        // is qualified. An id that is neither present nor qualified gets its page without a note.
        if (!inOutline && com::CBool(LateBound::call(outline, QStringLiteral("IsItemQualified"), {id})))
            out.OutputLine(QStringLiteral("<p>") + m_dispatcher->texts().misc(QStringLiteral("itemnotfound")) +
                           QStringLiteral("</p>"));
    } catch (const std::exception&) {
        // No plan or outline to ask: the item is taken as found.
    }

    out.Output(pageText(child(source, QStringLiteral("html"))));

    XmlNode instruction = source.ownerDocument().createElement(QStringLiteral("instruction"));
    XmlNode html = source.ownerDocument().createElement(QStringLiteral("html"));
    // The page is stored as text rather than as child elements, since its HTML need not be
    // well-formed XML; the bare nowrap attribute in the tools table is one example.
    html.setText(out.Buffer());
    instruction.appendChild(html);
    const XmlNode images = child(source, QStringLiteral("images"));
    if (!images.isNull())
        instruction.appendChild(images);
    return instruction;
}

QString Instructions::toolsBox(const XmlNode& tools)
{
    common::StringBuilder out;
    out.OutputLine(QStringLiteral("<table cellpadding=\"10\" align=\"right\">"));
    out.OutputLine(QStringLiteral("<tr>"));
    out.OutputLine(QStringLiteral("<td>"));
    out.OutputLine(QStringLiteral("<table bgcolor=\"white\" style=\"border-width:1;border-color:buttonshadow;"
                                  "border-style:solid\" width=\"150\" cellpadding=\"5\">"));
    qint16 n = 0;
    for (XmlNode tool = tools.firstChild(); !tool.isNull(); tool = tool.nextSibling()) {
        // Skipped tools do not advance n, so the numbers follow the rows written: with the second
        // of three tools hidden, the others are 0 and 1.
        if (!tool.isElement() || tool.nodeName() != u"tool" || !toolShown(tool))
            continue;
        out.OutputLine(QStringLiteral("<tr><td nowrap>"));
        // The caption is itself an action whose result text is displayed. If it is missing or
        // fails, the row is still written with an empty caption.
        const XmlNode captionResult = runPageAction(m_dispatcher, child(tool, QStringLiteral("caption")), nullptr);
        const QString caption = captionResult.isNull() ? QString() : captionResult.text();
        const XmlNode action = child(tool, QStringLiteral("action"));
        if (action.isNull()) {
            out.OutputLine(QStringLiteral("<b>") + caption + QStringLiteral("</b>"));
        } else {
            // The name ties a link to its action: the first row links to "wxn:tool_0", and the xml
            // element with the id "tool_0" beside it holds the action. A tool without an action is
            // plain bold text but still uses up a number.
            const QString name = QStringLiteral("tool_") + QString::number(n);
            out.OutputLine(QStringLiteral("<b><a class=\"subtext\" href=\"wxn:") + name + QStringLiteral("\">") +
                           caption + QStringLiteral("</a></b>"));
            out.OutputLine(QStringLiteral("<xml id=\"") + name + QStringLiteral("\">"));
            out.OutputLine(action.xml());
            out.OutputLine(QStringLiteral("</xml>"));
        }
        out.OutputLine(QStringLiteral("</td></tr>"));
        ++n;
    }
    out.OutputLine(QStringLiteral("</table>"));
    out.OutputLine(QStringLiteral("</td>"));
    out.OutputLine(QStringLiteral("</tr>"));
    out.OutputLine(QStringLiteral("</table>"));
    return out.Buffer();
}

// A tool is hidden only when its "available" action clearly answers false. No such element, a null
// result or an exception, including one from converting the text, all leave it shown.
bool Instructions::toolShown(const XmlNode& tool)
{
    const XmlNode available = child(tool, QStringLiteral("available"));
    if (available.isNull())
        return true;
    try {
        const XmlNode result = m_dispatcher->DoAction(available, nullptr);
        if (result.isNull())
            return true;
        return com::CBool(result.text());
    } catch (const std::exception&) {
        return true;
    }
}

QString Instructions::pageText(const XmlNode& html)
{
    // The html element is run as an action first; the conditions are then applied to what it
    // returns, not to the template's own text.
    const XmlNode page = runPageAction(m_dispatcher, html, nullptr);
    if (page.isNull())
        return {};
    common::ConditionParser parser;
    // When the plan cannot be reached the parser simply has no settings, and the page is still
    // built from the conditions it can judge.
    try {
        const QVariant planData = Actions::PlanAccess(m_dispatcher->application()).planData();
        parser.setSettings(WXN8_PlanData::conditionSettings(
            std::dynamic_pointer_cast<WXN8_PlanData::PlanData>(com::objectRefOf(planData))));
    } catch (const std::exception&) {
    }
    return conditionalText(parser, page);
}

// Collects text depth first, in document order. Element tags are not copied, so markup meant for
// the page has to sit in text or CDATA. With the text "A", an element that holds around "B" and
// one that does not around "C", the result is "AB"; nothing inside the failed element is looked
// at.
QString Instructions::conditionalText(const common::ConditionParser& parser, const XmlNode& node)
{
    // As the parser's FindAll, except that a condition it cannot judge (a setting the plan lacks, no plan) drops
    // only its own element instead of the whole page.
    QString text;
    for (XmlNode c = node.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (c.isElement()) {
            bool holds = false;
            try {
                holds = parser.holds(c);
            } catch (const std::exception&) {
            }
            if (holds)
                text += conditionalText(parser, c);
        } else if (c.nodeType() == platform::xml::XmlNodeType::Text ||
                   c.nodeType() == platform::xml::XmlNodeType::CData) {
            text += c.nodeValue();
        }
    }
    return text;
}

void Instructions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The viewer is in no layout, so it has to be resized by hand to fill the pane.
    m_view->setGeometry(rect());
}

} // namespace WXN8_App::PageView
