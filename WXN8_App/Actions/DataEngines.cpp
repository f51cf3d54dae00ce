/*
 * Reads and changes the plan's data and the template's contents: settings, titles, items,
 * resources and XSLT results. The reading engines answer with an element, which may be empty when
 * nothing is found, while the two updating engines store their value and answer with an empty
 * node. Values are taken from the action's text, attributes or children, and the transform engine
 * gets both its inputs by dispatching child actions. The plan, the application's Session and its
 * Template are reached through late-bound calls, so no state is kept here between actions.
 * registerDataEngines ties the names to the engines.
 */
#include "WXN8_App/Actions/ActionHooks.h"
#include "WXN8_App/Actions/Engine.h"
#include "WXN8_App/Actions/EngineRegistry.h"

#include "WXN8_App/Library/Library.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Currency.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XsltTransform.h"

#include <QtCore/QRegularExpression>

#include <optional>
#include <utility>

namespace WXN8_App::Actions {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// Takes the part after the last "::", so "A::B::TopicItem" gives "TopicItem" and a plain name
// comes back whole. The object must not be null.
QString className(const QObject* object)
{
    return QString::fromLatin1(object->metaObject()->className()).section(QStringLiteral("::"), -1);
}

/** The number at the start of a text, read without the user's locale; nullopt when it starts with none. */
std::optional<double> leadingNumber(const QString& text)
{
    // Accepts leading blanks, a sign and a decimal point: " 12.5%" gives 12.5 and "-.5" gives
    // -0.5. A comma or a letter ends the number, so "12,5" gives 12. Being static, the pattern is
    // compiled once.
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

// Answers with the value of one setting as text. The datasource attribute picks the store; with
// none it is the plan's own settings, and with an unknown one the text stays empty.
class Engine_GetSetting : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        const QString name = SourceXML.text();
        const QString source = SourceXML.attribute(QStringLiteral("datasource"));
        QString text;
        if (source.isEmpty() || source == u"plansetting") {
            text = com::CStr(plan().planSetting(name));
        } else if (source == u"workbook") {
            const QVariant workbook = LateBound::call(plan().document(), QStringLiteral("Workbook"));
            if (isOn(SourceXML, QStringLiteral("formula"))) {
                // The named range becomes the book's selection; its first cell holds the formula, without "=".
                const QVariant master = LateBound::call(workbook, QStringLiteral("BookViewMaster"));
                const QVariant book = LateBound::call(master, QStringLiteral("BookView"));
                LateBound::set(book, QStringLiteral("Selection"), name);
                // Row and column are read after the selection is set, because they tell which cell
                // the named range led to. Read earlier, they would belong to the user's previous
                // selection.
                const QVariant row = LateBound::call(book, QStringLiteral("ActiveRow"));
                const QVariant col = LateBound::call(book, QStringLiteral("ActiveCol"));
                text = u'=' + com::CStr(LateBound::call(book, QStringLiteral("FormulaRC"), {row, col}));
            } else {
                text = com::CStr(LateBound::call(workbook, QStringLiteral("GetRangeValues"), {name, 1, 1}));
            }
        } else if (source == u"othersetting") {
            const QVariant item = LateBound::call(plan().otherSettings(), QStringLiteral("Item"), {1, name});
            // Both tests are needed: a variant may hold no object at all, or an object type whose
            // pointer is null. In either case the text stays empty.
            if (com::isObject(item) && com::objectOf(item))
                text = com::CStr(LateBound::call(item, QStringLiteral("Value")));
        }
        // Applied last, so it works for every datasource. A true value such as "-1" becomes "0",
        // and "0" becomes "-1", the number that stands for true in COM automation.
        if (isOn(SourceXML, QStringLiteral("not")))
            text = com::CBool(text) ? QStringLiteral("0") : QStringLiteral("-1");
        return valueElement(SourceXML, QStringLiteral("setting"), text);
    }
};

// Stores one value. It is read, brought to its type and then written to the place that datasource
// names, so the stores get it already converted.
class Engine_UpdateSetting : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject* Request) override
    {
        const QString id = SourceXML.attribute(QStringLiteral("id"));
        logLine(QStringLiteral("UpdateSetting"), id + u" = " + SourceXML.attribute(QStringLiteral("value")));
        // Without a datatype the type is 11. A percentage or currency field sets its own type
        // further down, whatever is given here.
        int dataType = SourceXML.hasAttribute(QStringLiteral("datatype"))
                           ? com::CLng(SourceXML.attribute(QStringLiteral("datatype")))
                           : 11;
        // The attribute wins as soon as it exists, even when empty; the value child, read with the
        // Request, is used when it is absent.
        QVariant value = SourceXML.hasAttribute(QStringLiteral("value"))
                             ? SourceXML.attribute(QStringLiteral("value"))
                             : childText(SourceXML, QStringLiteral("value"), Request);

        if (isOn(SourceXML, QStringLiteral("percentage"))) {
            // The field shows the stored fraction times 100, so what the user enters is always divided by 100.
            const auto number = leadingNumber(value.toString());
            // "12.5%" is stored as 0.125. A text that starts with no number is stored as 0.
            value = number ? QVariant(*number / 100.0) : QVariant(qint32(0));
            dataType = 5;
        } else if (isOn(SourceXML, QStringLiteral("currency"))) {
            // The direct conversion comes first, as it doesn't pass the amount through a binary
            // double; the way over CDbl is the second try. If both fail, the value goes on as
            // entered to the conversion below.
            try {
                value = QVariant::fromValue(com::CCur(value));
            } catch (const com::ComError&) {
                try {
                    value = QVariant::fromValue(com::CCur(com::CDbl(value)));
                } catch (const com::ComError&) {
                }
            }
            dataType = 6;
        }
        value = WXN8_App::Library::ConvertToVarType(value, dataType);

        const QString source = SourceXML.attribute(QStringLiteral("datasource"));
        if (source.isEmpty() || source == u"plansetting") {
            const QVariant settings = plan().planSettings();
            // The plan's start: the figures of its tables follow their months and years.
            std::optional<std::pair<QVariant, QVariant>> start;
            // Both old values are read before Add overwrites one of them. When the year changes
            // from 2024 to 2025 and the month is 3, the pair kept is 3 and 2024. For other
            // settings it stays empty and followStart returns at once.
            if (id.compare(QStringLiteral("StartingMonth"), Qt::CaseInsensitive) == 0 ||
                id.compare(QStringLiteral("StartingYear"), Qt::CaseInsensitive) == 0) {
                const auto valueOf = [&](const QString& name) {
                    return LateBound::call(LateBound::call(settings, QStringLiteral("Item"), {name}),
                                           QStringLiteral("Value"));
                };
                // The pair is set when both reads succeed, so followStart never works with half a
                // start.
                try {
                    start =
                        std::pair{valueOf(QStringLiteral("StartingMonth")), valueOf(QStringLiteral("StartingYear"))};
                } catch (const com::ComError&) {
                    // A plan without a start has no figures laid out by month.
                }
            }
            // To be called after Add: it passes the old start, while the plan's settings already
            // hold the new one.
            const auto followStart = [&] {
                if (!start)
                    return;
                // The answer stands even where no workbook takes the figures along. Plan Setup moves them and says
                // what left or came in, as its own start page does.
                try {
                    const QString setup = QStringLiteral("Wxn8_SettingRZK.Wizard");
                    // The wizard component is preferred; the workbook is called directly when the
                    // component isn't registered. If creating or calling it fails, the workbook
                    // isn't tried instead.
                    if (com::ClassRegistry::isRegistered(setup)) {
                        const std::shared_ptr<QObject> wizard = com::ClassRegistry::create(setup);
                        LateBound::call(wizard.get(),
                                        QStringLiteral("FollowStart"),
                                        {plan().document(), start->first, start->second});
                    } else {
                        const QVariant workbook = LateBound::call(plan().document(), QStringLiteral("Workbook"));
                        LateBound::call(workbook, QStringLiteral("FollowStartFrom"), {start->first, start->second});
                    }
                } catch (const com::ComError&) {
                }
            };
            // With autorefresh off, the automatic update is switched off before the value is added
            // and the outline isn't refreshed afterwards.
            if (isOff(SourceXML, QStringLiteral("autorefresh"))) {
                LateBound::set(settings, QStringLiteral("UseAutoContentUpdate"), false);
                // Switches the update on again when the block is left, also when Add throws.
                // Declared before Add and followStart, it acts after both. It catches errors
                // because an exception leaving a destructor would end the program.
                struct Restore
                {
                    const QVariant& settings;
                    ~Restore()
                    {
                        try {
                            LateBound::set(settings, QStringLiteral("UseAutoContentUpdate"), true);
                        } catch (const com::ComError&) {
                        }
                    }
                } restore{settings};
                LateBound::call(settings, QStringLiteral("Add"), {id, value});
                followStart();
            } else {
                LateBound::call(settings, QStringLiteral("Add"), {id, value});
                followStart();
                // Comes last, so that the refresh already finds the new setting and the moved
                // figures.
                LateBound::call(plan().outline(), QStringLiteral("RefreshOptimized"));
            }
        } else if (source == u"workbook") {
            const QVariant workbook = LateBound::call(plan().document(), QStringLiteral("Workbook"));
            // Here the id is the name of a range in the workbook, not of a plan setting.
            LateBound::call(workbook, QStringLiteral("SetRangeValues"), {value, id, 1, 1});
            // The tables follow the figure at once: the workbook recalculates, the plan's answers in place.
            LateBound::call(workbook, QStringLiteral("UpdatePlanSettingRanges"));
        } else if (source == u"session") {
            const QVariant session = LateBound::call(Application(), QStringLiteral("Session"));
            // Item is a property with an index, so the list holds the index first and the new
            // value last. It goes through Dispatch::invoke as a property put because
            // LateBound::set is given one value and no index.
            QVariantList args{id, value};
            com::Dispatch::invoke(LateBound::object(session), QStringLiteral("Item"), com::Dispatch::PropertyPut, args);
        } else if (source == u"othersetting") {
            // The leading 1 is the same one the reading engine passes to Item, so a value added
            // here is found there under its id.
            LateBound::call(plan().otherSettings(), QStringLiteral("Add"), {1, id, value});
        }
        return {};
    }
};

class Engine_GetTitle : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        const QString id = SourceXML.text();
        QString title;
        // With outline off, the title comes from the navigator on the desktop; otherwise it is the
        // Title of the plan's data item with this id.
        if (isOff(SourceXML, QStringLiteral("outline"))) {
            const QVariant desktop = LateBound::call(Application(), QStringLiteral("Desktop"));
            const QVariant navigator = LateBound::call(desktop, QStringLiteral("Navigator"));
            title = com::CStr(LateBound::call(navigator, QStringLiteral("GetTitle"), {id}));
        } else {
            const QVariant item = LateBound::call(plan().data(), QStringLiteral("Item"), {id, 0});
            title = com::CStr(LateBound::call(item, QStringLiteral("Title")));
        }
        return valueElement(SourceXML, QStringLiteral("result"), title);
    }
};

// The element's text is a path of element names below the description's root ("title", "supportingtemplates/x");
// the old "info/" prefix is accepted and dropped. Names are compared in code, never put into an XPath.
class Engine_Template : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        const QVariant templ = LateBound::call(Application(), QStringLiteral("Template"));
        // The walk starts at the root of the serialized description, so the root's own name isn't
        // part of the path.
        XmlNode element = LateBound::node(LateBound::call(templ, QStringLiteral("Serialize")));
        QString path = SourceXML.text().trimmed();
        // Five is the length of "info/": "info/title" becomes "title". The prefix is matched with
        // its case.
        if (path.startsWith(u"info/"))
            path = path.mid(5);
        // Empty parts are skipped, so "/supportingtemplates//x/" gives the same two names as
        // "supportingtemplates/x".
        const QStringList names = path.split(u'/', Qt::SkipEmptyParts);
        // An empty text, or one of slashes alone, answers with an empty node and not with the
        // whole description.
        if (names.isEmpty())
            return {};
        for (const QString& name : names) {
            // Goes down one level per name. A name that isn't found ends the walk with an empty
            // node and no error.
            element = childElement(element, name);
            if (element.isNull())
                return {};
        }
        return element;
    }
};

// Answers with a node from one of the template's resources, which the path attribute names.
// Depending on the flags, the text is ignored, used as an XPath or used as an item's key.
class Engine_Link : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        const QString path = SourceXML.attribute(QStringLiteral("path"));
        logLine(QStringLiteral("Link"), path);
        const QVariant templ = LateBound::call(Application(), QStringLiteral("Template"));
        const QString text = SourceXML.text();
        // With resource off, the root of the document is the answer and the text isn't used. A
        // missing root is an error.
        if (isOff(SourceXML, QStringLiteral("resource"))) {
            const XmlNode root = LateBound::node(LateBound::call(templ, QStringLiteral("ResourceDom"), {path}));
            if (root.isNull())
                com::raise(com::ComError::ObjectVariableNotSet);
            return root;
        }
        const QVariant resources = LateBound::call(templ, QStringLiteral("Resources"), {path});
        if (isOn(SourceXML, QStringLiteral("xpath"))) {
            const XmlNode root = LateBound::node(LateBound::call(resources, QStringLiteral("DomDocument")));
            if (root.isNull())
                com::raise(com::ComError::ObjectVariableNotSet);
            // An empty text means the whole document; otherwise the XPath is evaluated from the
            // root.
            return text.isEmpty() ? root : root.selectSingleNode(text);
        }
        // The text is the item's key here. Unlike the two ways above, which raise an error for a
        // missing root, this one returns the node without testing it.
        return LateBound::node(LateBound::call(resources, QStringLiteral("Item"), {text}));
    }
};

// Applies a stylesheet to a source, where both are the results of child actions: "source" gives
// the data and "trans" the sheet.
class Engine_Transform : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        // Both children are dispatched before either result is tested, so the second action runs
        // even when the first gives nothing.
        const XmlNode source = dispatchChild(SourceXML, QStringLiteral("source"), nullptr);
        const XmlNode sheet = dispatchChild(SourceXML, QStringLiteral("trans"), nullptr);
        if (source.isNull() || sheet.isNull())
            com::raise(com::ComError::ObjectVariableNotSet);
        XmlDocument sourceDocument;
        // Each result is copied in depth to become the root of a new document, which leaves the
        // tree it came from unchanged.
        sourceDocument.setDocumentElement(source.cloneNode(true));
        XmlDocument sheetDocument;
        sheetDocument.setDocumentElement(sheet.cloneNode(true));
        platform::xml::XsltTransform transform;
        if (!transform.loadDocument(sheetDocument))
            com::raise(com::ComError::InvalidProcedureCall);
        // With xml off, the output is wrapped as text in a shallow copy of the action element: its
        // name and attributes are kept except for type, and its children are left out.
        if (isOff(SourceXML, QStringLiteral("xml"))) {
            XmlNode result = SourceXML.cloneNode(false);
            result.removeAttribute(QStringLiteral("type"));
            result.setText(transform.transformToText(sourceDocument));
            return result;
        }
        // The root element alone is returned, so comments or instructions outside it don't reach
        // the caller.
        return transform.transformToDocument(sourceDocument).documentElement();
    }
};

// Fills a template with the plan's settings and stores the result in one item of the plan, after a
// question if the action has one.
class Engine_UpdateItem : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject* Request) override
    {
        const QString id = childText(SourceXML, QStringLiteral("id"), Request);
        const QVariant item = LateBound::call(plan().data(), QStringLiteral("Item"), {id, 0});
        // Tested before the question, so the user isn't asked about an item the plan doesn't have.
        if (!com::isObject(item) || !com::objectOf(item))
            return {};
        // The prompt is optional. With one, every answer other than Yes leaves the item untouched
        // and unsaved.
        if (!childElement(SourceXML, QStringLiteral("prompt")).isNull()) {
            const QString question = childText(SourceXML, QStringLiteral("prompt"), Request);
            if (dispatcher().hooks().messageBox(
                    question, ActionHooks::Buttons::YesNo, ActionHooks::Icon::Information) != ActionHooks::Answer::Yes)
                return {};
        }
        // Decides both how values are inserted and which property takes the finished text.
        const QString kind = className(com::objectOf(item));
        QString text = childText(SourceXML, QStringLiteral("template"), Request);
        const QVariant settings = plan().planSettings();
        const int count = com::CLng(LateBound::call(settings, QStringLiteral("Count")));
        // ItemByIndex is counted from 1, so the loop includes the count itself.
        for (int i = 1; i <= count; ++i) {
            const QVariant setting = LateBound::call(settings, QStringLiteral("ItemByIndex"), {i});
            // For a setting named StartingYear the mark is "#StartingYear#", found in upper or
            // lower case. The Value is read after this test, so settings the template doesn't
            // mention are passed over.
            const QString mark = u'#' + com::CStr(LateBound::call(setting, QStringLiteral("Name"))) + u'#';
            if (!text.contains(mark, Qt::CaseInsensitive))
                continue;
            // A topic's text is markup: a setting's value goes in as text.
            const QString value = com::CStr(LateBound::call(setting, QStringLiteral("Value")));
            // An ampersand in a value is escaped for a topic and inserted unchanged for other
            // kinds.
            text.replace(mark, kind == u"TopicItem" ? value.toHtmlEscaped() : value, Qt::CaseInsensitive);
        }
        if (kind == u"PlanStringItem")
            LateBound::set(item, QStringLiteral("Value"), text);
        else if (kind == u"TopicItem")
            LateBound::set(item, QStringLiteral("Text"), text);
        // Saving follows the assignment, so that Save gets the item with its new text. An item of
        // another kind gets no text but is still passed to Save.
        QVariantList args{item};
        com::Dispatch::invoke(LateBound::object(plan().data()), QStringLiteral("Save"), com::Dispatch::Method, args);
        return {};
    }
};

} // namespace

// The keys are in lower case, and engineFactory connects each one with its class.
// registerRemoteEngine is given the same table at the end.
void registerDataEngines(EngineTable& table)
{
    table.insert(QStringLiteral("getsetting"), engineFactory<Engine_GetSetting>());
    table.insert(QStringLiteral("updatesetting"), engineFactory<Engine_UpdateSetting>());
    table.insert(QStringLiteral("gettitle"), engineFactory<Engine_GetTitle>());
    table.insert(QStringLiteral("template"), engineFactory<Engine_Template>());
    table.insert(QStringLiteral("link"), engineFactory<Engine_Link>());
    table.insert(QStringLiteral("transform"), engineFactory<Engine_Transform>());
    table.insert(QStringLiteral("updateitem"), engineFactory<Engine_UpdateItem>());
    registerRemoteEngine(table);
}

} // namespace WXN8_App::Actions
