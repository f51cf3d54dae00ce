/*
 * Implements the actions that choose, combine or test parts of a plan's XML, and enters them in
 * the engine table. Some engines run their children through the dispatcher, while others only pick
 * an element and return it for the chain to go on with. Plan settings and the outline are read
 * afresh through plan() in each run, and none of these classes has fields of its own. A null node
 * means that nothing matched or nothing is left to do.
 */
#include "WXN8_App/Actions/Engine.h"
#include "WXN8_App/Actions/EngineRegistry.h"

#include "common/plan/ConditionParser.h"

#include "WXN8_PlanData/plan/PlanConditions.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

namespace WXN8_App::Actions {

using platform::xml::XmlNode;
using platform::xml::XmlNodeType;

namespace {

bool toBoolean(const QVariant& value)
{
    return com::CBool(value);
}

class Engine_Actions : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject* Request) override
    {
        // The children are gathered into a list before the first one runs, so an action that
        // changes its siblings does not disturb the walk. Each result is dropped, and the null
        // return ends the chain here.
        for (const XmlNode& child : childElements(SourceXML))
            dispatcher().DoAction(child, Request);
        return {};
    }
};

// Returns the first element child without running it, passing over text and comments. It needs no
// dispatcher, so it derives from IEngine directly.
class Engine_FirstChild : public IEngine
{
public:
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        for (XmlNode child = SourceXML.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isElement())
                return child;
        }
        return {};
    }
};

class Engine_Filter : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject* Request) override
    {
        const auto document = SourceXML.ownerDocument();
        // The new element takes the source's name but none of its attributes, so the type that led
        // here is not carried into the result.
        XmlNode filtered = document.createElement(SourceXML.nodeName());
        const bool separated = isOn(SourceXML, QStringLiteral("separator"));
        bool first = true;
        for (XmlNode child = SourceXML.firstChild(); !child.isNull(); child = child.nextSibling()) {
            const XmlNode yielded = yield(child, Request);
            if (yielded.isNull())
                continue;
            // The separator goes in front of every yielded node but the first. Because skipped
            // children never reach this point, children a, blank text and b give a, separator, b,
            // with no doubled or trailing separator.
            if (separated && !first)
                filtered.appendChild(
                    document.createCDATASection(dispatcher().texts().misc(QStringLiteral("separator"))));
            filtered.appendChild(yielded);
            first = false;
        }
        return filtered;
    }

private:
    // Turns one child into the node to append, or a null node to leave it out. Elements are run,
    // text and CDATA are carried over, and other node types such as comments are dropped.
    XmlNode yield(const XmlNode& child, QObject* request) const
    {
        const auto document = child.ownerDocument();
        switch (child.nodeType()) {
        case XmlNodeType::Element: {
            const XmlNode result = dispatcher().DoAction(child, request);
            if (result.isNull())
                return {};
            // A plain result is reduced to its text. A type attribute, a child element or
            // cdata="0" each keeps the element whole: <a>x</a> becomes the CDATA text x, while <a
            // cdata="0">x</a> is cloned as it stands.
            if (result.attribute(QStringLiteral("type")).isEmpty() && childElements(result).isEmpty() &&
                result.attribute(QStringLiteral("cdata")) != u"0")
                return document.createCDATASection(result.text());
            return result.cloneNode(true);
        }
        case XmlNodeType::Text: {
            QString text = child.nodeValue();
            text.remove(u'\r').remove(u'\n').remove(u'\t');
            // The stripped copy serves only this test. Line breaks and spaces alone yield nothing,
            // but text with content goes out below from the original value, with its breaks and
            // blanks intact.
            if (text.trimmed().isEmpty())
                return {};
            return document.createCDATASection(child.nodeValue());
        }
        case XmlNodeType::CData:
            return child.cloneNode(true);
        default:
            return {};
        }
    }
};

class Engine_Switch : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject* Request) override
    {
        // The mere presence of the setting attribute selects the mode: values are then compared as
        // booleans with a plan setting. Otherwise the expression child is run and its text must
        // equal the value exactly, letter case included.
        const bool byBoolean = SourceXML.hasAttribute(QStringLiteral("setting"));
        bool booleanValue = false;
        QString textValue;
        if (byBoolean)
            booleanValue = toBoolean(plan().planSetting(SourceXML.attribute(QStringLiteral("setting"))));
        else
            textValue = childText(SourceXML, QStringLiteral("expression"), Request);

        const auto matches = [&](const XmlNode& element) {
            const QString value = element.attribute(QStringLiteral("value"));
            return byBoolean ? toBoolean(value) == booleanValue : value == textValue;
        };
        for (const XmlNode& caseElement : childElements(SourceXML, QStringLiteral("case"))) {
            // Cases are tried in document order and the first match wins. A case without a value
            // matches whatever was asked, so it serves as the default and must come last; cases
            // after it are not reached.
            if (!caseElement.hasAttribute(QStringLiteral("value")) || matches(caseElement))
                return caseElement;
            for (const XmlNode& orElement : childElements(caseElement, QStringLiteral("or"))) {
                if (matches(orElement))
                    return caseElement;
            }
        }
        return {};
    }
};

// Works on a copy, so that a template's or page's element keeps its alternatives for the next run.
class Engine_ExclusiveIf : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        const XmlNode copy = SourceXML.cloneNode(true);
        const QList<XmlNode> ifs = childElements(copy, QStringLiteral("if"));
        if (ifs.isEmpty())
            com::raise(com::ComError::ObjectVariableNotSet);
        // The first "if" fixes the mode for all of them, so the two kinds cannot be mixed in one
        // element. Setting mode returns the whole "if" element, expression mode only its result
        // child, which may be null and still ends the search.
        const bool settingMode = ifs.first().hasAttribute(QStringLiteral("setting"));
        for (const XmlNode& ifElement : ifs) {
            if (settingMode) {
                if (settingHolds(ifElement))
                    return ifElement;
            } else if (expressionHolds(ifElement)) {
                return childElement(ifElement, QStringLiteral("result"));
            }
        }
        return {};
    }

private:
    bool expressionHolds(const XmlNode& ifElement) const
    {
        // An "if" that lacks either expression holds at once, which makes it the else branch when
        // placed last.
        if (childElement(ifElement, QStringLiteral("expression1")).isNull() ||
            childElement(ifElement, QStringLiteral("expression2")).isNull())
            return true;
        const QString first = childText(ifElement, QStringLiteral("expression1"), nullptr);
        return first == childText(ifElement, QStringLiteral("expression2"), nullptr);
    }

    bool pairHolds(const XmlNode& element) const
    {
        return toBoolean(element.attribute(QStringLiteral("value"))) ==
               toBoolean(plan().planSetting(element.attribute(QStringLiteral("setting"))));
    }

    // Tells whether the element's own setting or one of its "or" alternatives has the wanted
    // value. Without a value attribute it holds at once, and any "or" children then stay in place.
    bool settingHolds(XmlNode ifElement) const
    {
        if (!ifElement.hasAttribute(QStringLiteral("value")))
            return true;
        bool holds = pairHolds(ifElement);
        // The loop runs on after a match so that every "or" is removed and the returned element
        // holds only its content; the settings of later ones are no longer read. The list from
        // childElements is separate, so removing nodes does not break the iteration.
        for (XmlNode orElement : childElements(ifElement, QStringLiteral("or"))) {
            if (!holds)
                holds = pairHolds(orElement);
            ifElement.removeChild(orElement);
        }
        return holds;
    }
};

class Engine_Evaluate : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        const QVariant planData = plan().planData();
        // Called only for its error: a missing plan raises "object variable not set" here, so the
        // type mismatch below is left for an object of another class.
        LateBound::object(planData);
        auto typed = std::dynamic_pointer_cast<WXN8_PlanData::PlanData>(com::objectRefOf(planData));
        if (!typed)
            com::raise(com::ComError::TypeMismatch);
        common::ConditionParser parser;
        parser.setSettings(WXN8_PlanData::conditionSettings(typed));
        return parser.FindFirst(SourceXML);
    }
};

class Engine_Qualified : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        const QString id = SourceXML.text();
        const QVariant outline = plan().outline();
        bool qualified = com::CBool(LateBound::call(outline, QStringLiteral("IsItemQualified"), {id}));
        // The lookup among the outline's nodes runs only for an item that already qualified. An
        // item that qualifies but whose node comes back as Nothing answers "0" when inoutline is
        // "-1", and "-1" without that option.
        if (qualified && isOn(SourceXML, QStringLiteral("inoutline"))) {
            const QVariant nodes = LateBound::call(outline, QStringLiteral("Nodes"));
            const QVariant node = LateBound::call(nodes, QStringLiteral("Item"), {id});
            qualified = com::isObject(node) && com::objectOf(node) != nullptr;
        }
        return valueElement(
            SourceXML, QStringLiteral("qualified"), qualified ? QStringLiteral("-1") : QStringLiteral("0"));
    }
};

} // namespace

void registerFlowEngines(EngineTable& table)
{
    table.insert(QStringLiteral("actions"), engineFactory<Engine_Actions>());
    // engineFactory passes the dispatcher to the constructor, which this class does not accept, so
    // it has a factory of its own.
    table.insert(QStringLiteral("firstchild"),
                 [](ActionDispatcher&) -> std::unique_ptr<IEngine> { return std::make_unique<Engine_FirstChild>(); });
    table.insert(QStringLiteral("filter"), engineFactory<Engine_Filter>());
    table.insert(QStringLiteral("switch"), engineFactory<Engine_Switch>());
    table.insert(QStringLiteral("exclusiveif"), engineFactory<Engine_ExclusiveIf>());
    table.insert(QStringLiteral("evaluate"), engineFactory<Engine_Evaluate>());
    table.insert(QStringLiteral("qualified"), engineFactory<Engine_Qualified>());
}

} // namespace WXN8_App::Actions
