/*
 * A tree of small QObject classes records the calls made on it and returns values that tests set
 * beforehand, so the effects of an action can be read from plain public members. FakeApplication
 * holds the whole tree by value, and the pointers its methods hand out stay owned by that tree.
 * ActionFixture joins it with a FakeHooks and an ActionDispatcher: run parses XML, passes the root
 * to DoAction and returns the node that comes back. A test prepares values, calls run, then reads
 * the recorders, which keep adding up when run is called several times.
 */
#pragma once

// Stand-ins for the objects the engines reach by member name: the Application and what hangs below it.

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Actions/ActionHooks.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <deque>
#include <memory>
#include <vector>

namespace WXN8_App::Actions::tests {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// Replies are queued before the action runs and used up one per question, from the front. The
// recording lists are never cleared here, so their sizes count calls over the whole life of the
// object.
class FakeHooks : public ActionHooks
{
public:
    Answer messageBox(const QString& text, Buttons, Icon icon) override
    {
        messages.append(text);
        icons.push_back(icon);
        // An empty queue counts as Ok, so tests that do not care about the reply need not queue
        // one.
        if (answers.empty())
            return Answer::Ok;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    bool askStopScript(const QString& question) override
    {
        stopQuestions.append(question);
        // With nothing queued the answer is true, which means the script is to be stopped.
        if (stopAnswers.empty())
            return true;
        const bool a = stopAnswers.front();
        stopAnswers.pop_front();
        return a;
    }
    void shellOpen(const QString& target, const QString& program) override { shell.append({target, program}); }
    void openPdf(const QString& file, const QString& destination) override { pdf.append({file, destination}); }
    void showHelp(qint32 contextId, const QString& helpFile) override
    {
        help.append({QString::number(contextId), helpFile});
    }
    void showReports(QObject*, const QString& report) override { reports.append(report); }
    // Details go into the same list as message box texts, so an empty messages list proves that
    // neither was used. Only messageBox adds to icons and only this method adds to routines, so
    // the indexes of these lists need not match those of messages.
    void reportError(const QString& routine, const QString& details) override
    {
        routines.append(routine);
        messages.append(details);
    }

    QStringList messages;
    std::vector<Icon> icons;
    std::deque<Answer> answers;
    QStringList stopQuestions;
    std::deque<bool> stopAnswers;
    QList<QStringList> shell;
    QList<QStringList> pdf;
    QList<QStringList> help;
    QStringList reports;
    QStringList routines;
};

class FakeValueItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER name)
    Q_PROPERTY(QVariant Value MEMBER value)
public:
    FakeValueItem(QString n, QVariant v) : name(std::move(n)), value(std::move(v)) {}
    // The type is worked out from the present value at each call, so it follows any write to the
    // Value property.
    Q_INVOKABLE int GetVarType() const { return com::varTypeOf(value); }
    QString name;
    QVariant value;
};

// Settings are kept in the order of their first Add, and that order is what ItemByIndex counts
// through. Keys are compared exactly, including case.
class FakePlanSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool UseAutoContentUpdate READ autoUpdate WRITE setAutoUpdate)
public:
    Q_INVOKABLE QObject* Item(const QString& key) const
    {
        for (const auto& item : items) {
            if (item->name == key)
                return item.get();
        }
        return nullptr;
    }
    // Indexes start at 1: index 1 reads items[0], and Count() is the last valid one. Index 0 wraps
    // to a huge size_t, so at() throws rather than reading outside the vector.
    Q_INVOKABLE QObject* ItemByIndex(int index) const { return items.at(size_t(index - 1)).get(); }
    Q_INVOKABLE int Count() const { return int(items.size()); }
    Q_INVOKABLE void Add(const QString& key, const QVariant& value)
    {
        // The flag is noted before the value is stored, one entry per Add, so a test can tell
        // whether automatic updating was switched off while an action wrote its settings.
        addedWhileAutoUpdate.append(m_autoUpdate);
        // The cast needs no check because items holds nothing but FakeValueItem. An existing item
        // is changed in place, so its index and any pointer to it stay valid.
        if (auto* existing = static_cast<FakeValueItem*>(Item(key)))
            existing->value = value;
        else
            items.push_back(std::make_unique<FakeValueItem>(key, value));
    }
    // For preparing a test: it stores the value through Add, then drops the entry Add has just
    // recorded, so that addedWhileAutoUpdate lists only what the action itself added.
    void set(const QString& key, const QVariant& value)
    {
        Add(key, value);
        addedWhileAutoUpdate.removeLast();
    }
    QVariant valueOf(const QString& key) const
    {
        auto* item = static_cast<FakeValueItem*>(Item(key));
        // An unknown key gives an invalid QVariant, which differs from a setting stored with an
        // empty string.
        return item ? item->value : QVariant();
    }
    bool autoUpdate() const { return m_autoUpdate; }
    void setAutoUpdate(bool on) { m_autoUpdate = on; }

    std::vector<std::unique_ptr<FakeValueItem>> items;
    QList<bool> addedWhileAutoUpdate;
    bool m_autoUpdate = true;
};

class FakeOtherSettings : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject* Item(int type, const QString& key) const
    {
        // Type and key are joined into one map key, so type 3 with key "a" is looked up as "3/a"
        // and the same key under another type is a separate entry.
        const auto it = items.find(QString::number(type) + u'/' + key);
        return it == items.end() ? nullptr : it->second.get();
    }
    Q_INVOKABLE void Add(int type, const QString& key, const QVariant& value)
    {
        // Adding an existing type and key replaces the item object and destroys the old one,
        // unlike FakePlanSettings, so a pointer got earlier from Item must not be used afterwards.
        items[QString::number(type) + u'/' + key] = std::make_unique<FakeValueItem>(key, value);
    }
    std::map<QString, std::unique_ptr<FakeValueItem>> items;
};

class FakeNodes : public QObject
{
    Q_OBJECT
public:
    // The collection returns itself as the node found: the result only tells present from absent
    // and carries no data of the node asked for.
    Q_INVOKABLE QObject* Item(const QString& id) { return ids.contains(id) ? this : nullptr; }
    QStringList ids;
};

class FakeOutline : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE bool IsItemQualified(const QString& id) const { return qualified.contains(id); }
    Q_INVOKABLE QObject* Nodes() { return &nodes; }
    Q_INVOKABLE void RefreshOptimized() { ++refreshes; }
    QStringList qualified;
    FakeNodes nodes;
    int refreshes = 0;
};

/** A plan item: its class name says which kind it is, as the engines tell topics from plan string items. */
class TopicItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Title MEMBER title)
    Q_PROPERTY(QString Text MEMBER text)
public:
    QString title;
    QString text;
};

class PlanStringItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Title MEMBER title)
    Q_PROPERTY(QString Value MEMBER value)
public:
    QString title;
    QString value;
};

class TableItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Title MEMBER title)
public:
    QString title;
};

class FakeData : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject* PlanSettings() { return &planSettings; }
    Q_INVOKABLE QObject* OtherSettings() { return &otherSettings; }
    // The node type plays no part in the lookup, so two items of different types cannot share a
    // key here. An unknown key gives nullptr.
    Q_INVOKABLE QObject* Item(const QString& key, int nodeType) const
    {
        Q_UNUSED(nodeType);
        return items.value(key);
    }
    Q_INVOKABLE void Save(QObject* item) { saved.append(item); }
    FakePlanSettings planSettings;
    FakeOtherSettings otherSettings;
    // Both containers hold plain pointers and own nothing; the test that puts an item in must keep
    // it alive while the action runs and while saved is examined.
    QMap<QString, QObject*> items;
    QList<QObject*> saved;
};

class FakePlanData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString PlanDataStorage MEMBER storage)
public:
    Q_INVOKABLE QObject* Data() { return &data; }
    Q_INVOKABLE QObject* Outline() { return &outline; }
    FakeData data;
    FakeOutline outline;
    QString storage = QStringLiteral("XML");
};

/** The master's book: selecting a name puts the active cell on its first cell, whose formula is kept by name. */
class FakeBookView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Selection MEMBER selected)
public:
    Q_INVOKABLE int ActiveRow() const { return 1; }
    Q_INVOKABLE int ActiveCol() const { return 1; }
    // Only cell (1, 1), the cell reported as active, has content. After Selection is set to
    // "Sales", FormulaRC(1, 1) returns formulas["Sales"]; other cells, and names not in the map,
    // give an empty string.
    Q_INVOKABLE QString FormulaRC(int row, int col) const { return row == 1 && col == 1 ? formulas.value(selected) : QString(); }
    QMap<QString, QString> formulas;
    QString selected;
};

class FakeBookViewMaster : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* BookView READ bookView)
public:
    QObject* bookView() { return &view; }
    FakeBookView view;
};

// A range name stands for a single value: row and column are ignored, so writing to (2, 3) of a
// range overwrites what was written to (1, 1). A name never written reads as an invalid QVariant.
class FakeWorkbook : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QVariant GetRangeValues(const QString& name, int row, int column) const
    {
        Q_UNUSED(row);
        Q_UNUSED(column);
        return cells.value(name);
    }
    Q_INVOKABLE void SetRangeValues(const QVariant& value, const QString& name, int row, int column)
    {
        Q_UNUSED(row);
        Q_UNUSED(column);
        cells.insert(name, value);
    }
    Q_INVOKABLE void UpdatePlanSettingRanges() { ++recalculations; }
    Q_INVOKABLE QObject* BookViewMaster() { return &master; }
    QMap<QString, QVariant> cells;
    int recalculations = 0;
    FakeBookViewMaster master;
};

class FakeDocument : public QObject
{
    Q_OBJECT
public:
    /** The plan: a real one when a test set it, else the double. */
    Q_INVOKABLE QVariant Plandata()
    {
        // The real plan travels as a shared pointer, while the double goes out as a bare QObject
        // pointer to a member and so is valid only as long as this document.
        return realPlan ? com::fromObject(realPlan) : QVariant::fromValue<QObject*>(&planData);
    }
    Q_INVOKABLE QObject* Workbook() { return &workbook; }
    std::shared_ptr<QObject> realPlan;
    FakePlanData planData;
    FakeWorkbook workbook;
};

class FakeResourceCollection : public QObject
{
    Q_OBJECT
public:
    explicit FakeResourceCollection(QString xml) : m_xml(std::move(xml)) {}
    Q_INVOKABLE XmlNode DomDocument() const
    {
        // The text is parsed again at each call, so changes made to a returned tree do not show up
        // in later calls.
        XmlDocument document;
        document.loadXML(m_xml);
        return document.documentElement();
    }
    /** A key with a dot names an element and an id; one without is a path below the root. */
    Q_INVOKABLE XmlNode Item(const QString& key) const
    {
        const XmlNode root = DomDocument();
        // The split is at the first dot: "examples.mission" looks for an examples element whose id
        // is "mission", and "a.b.c" looks for an element a with id "b.c".
        const qsizetype dot = key.indexOf(u'.');
        if (dot < 0)
            return root.selectSingleNode(key);
        // The loop ends in its first pass, so the first match wins when ids repeat. The result is
        // a deep copy, cut off from its parent; with no match the node is null.
        for (const XmlNode& n : root.findDescendantsByAttribute(key.left(dot), QStringLiteral("id"), key.mid(dot + 1)))
            return n.cloneNode(true);
        return {};
    }

private:
    QString m_xml;
};

class FakeTemplate : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject* Resources(const QString& key)
    {
        // A missing key must be told apart from a present one, so find is used: operator[] would
        // insert an empty entry and make later lookups find it.
        const auto it = resources.find(key);
        return it == resources.end() ? nullptr : it->second.get();
    }
    Q_INVOKABLE XmlNode ResourceDom(const QString& key)
    {
        const auto it = resources.find(key);
        return it == resources.end() ? XmlNode() : it->second->DomDocument();
    }
    // mustExist is ignored and the disk is not looked at: the mapped path is returned even if no
    // such file exists, and an unmapped key gives an empty string.
    Q_INVOKABLE QString ResourceFile(const QString& key, bool mustExist) const
    {
        Q_UNUSED(mustExist);
        return files.value(key);
    }
    Q_INVOKABLE XmlNode Serialize() const
    {
        XmlDocument document;
        document.loadXML(QStringLiteral("<template id=\"t1\"><title>Sample plan</title><locale>en-us</locale>"
                                        "<supportingtemplates><t>x</t></supportingtemplates></template>"));
        return document.documentElement();
    }
    // Adding a key again destroys the former collection, so pointers from an earlier Resources
    // call end there.
    void addResource(const QString& key, const QString& xml)
    {
        resources[key] = std::make_unique<FakeResourceCollection>(xml);
    }
    std::map<QString, std::unique_ptr<FakeResourceCollection>> resources;
    QMap<QString, QString> files;
};

class FakeHelper : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE bool ShowItem(const QString& id, bool ignorePrompts)
    {
        Q_UNUSED(ignorePrompts);
        calls.append(QStringLiteral("ShowItem ") + id);
        return true;
    }
    Q_INVOKABLE void ShowResources(const QString& file, int width, int height, const QString& id, bool modal)
    {
        // The call is flattened to one line for easy comparison, for example "ShowResources
        // links.htm 750x550 resources false".
        calls.append(QStringLiteral("ShowResources %1 %2x%3 %4 %5")
                         .arg(file)
                         .arg(width)
                         .arg(height)
                         .arg(id, modal ? QStringLiteral("true") : QStringLiteral("false")));
    }
    Q_INVOKABLE void ShowExample(const XmlNode& examples)
    {
        calls.append(QStringLiteral("ShowExample ") + examples.xml());
    }
    Q_INVOKABLE void ShowWizard(const QString& key) { calls.append(QStringLiteral("ShowWizard ") + key); }
    QStringList calls;
};

class FakeMenuBar : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void DoAction(const QString& key) { keys.append(key); }
    QStringList keys;
};

class FakeNavigator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool IsVisible MEMBER visible)
public:
    Q_INVOKABLE QString GetTitle(const QString& id) const { return QStringLiteral("Task ") + id; }
    // Tasks are available unless a test lists them in unavailable.
    Q_INVOKABLE bool IsAvailable(const QString& id) const { return !unavailable.contains(id); }
    Q_INVOKABLE void MoveBack() { moves.append(QStringLiteral("back")); }
    Q_INVOKABLE void MoveForward() { moves.append(QStringLiteral("forward")); }
    bool visible = false;
    QStringList unavailable;
    QStringList moves;
};

// Starts and finishes are counted separately so that a test can check that each start was matched
// by a finish.
class FakeProgress : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void Start() { ++starts; }
    Q_INVOKABLE void Finish() { ++finishes; }
    int starts = 0;
    int finishes = 0;
};

class FakeDesktop : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject* MenuBar() { return &menuBar; }
    Q_INVOKABLE QObject* Navigator() { return &navigator; }
    Q_INVOKABLE QObject* ProgressBar() { return &progress; }
    FakeMenuBar menuBar;
    FakeNavigator navigator;
    FakeProgress progress;
};

class FakeSession : public QObject
{
    Q_OBJECT
public:
    // Two overloads share the name, one argument reading and two writing. Keys are lowered on both
    // sides, so a value written as "Plan" is found as "PLAN"; a missing key gives an invalid
    // QVariant.
    Q_INVOKABLE QVariant Item(const QString& key) const { return values.value(key.toLower()); }
    Q_INVOKABLE void Item(const QString& key, const QVariant& value) { values.insert(key.toLower(), value); }
    QMap<QString, QVariant> values;
};

class FakePublisher : public QObject
{
    Q_OBJECT
public:
    // The defaults let callers by name leave out the last one or two arguments, since Qt's
    // meta-object lists a shorter form of the method for each default.
    Q_INVOKABLE void Go(const QVariant& items,
                        int docType,
                        const QString& exportFile,
                        const QVariant& includeOutlineNumber = QVariant(),
                        bool silent = false)
    {
        Q_UNUSED(exportFile);
        Q_UNUSED(includeOutlineNumber);
        Q_UNUSED(silent);
        // Only the items as text and the document type are kept; the other arguments leave no
        // trace for a test to check.
        jobs.append({items.toString(), QString::number(docType)});
    }
    QList<QStringList> jobs;
};

class FakeApplication : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString TempFolder MEMBER tempFolder)
public:
    // Clearing hasPlan makes this nullptr, which stands for an application with no plan open. The
    // document member still exists, so settings() goes on working.
    Q_INVOKABLE QObject* Document() { return hasPlan ? &document : nullptr; }
    Q_INVOKABLE QObject* Template() { return &templ; }
    Q_INVOKABLE QObject* Desktop() { return &desktop; }
    Q_INVOKABLE QObject* Helper() { return &helper; }
    Q_INVOKABLE QObject* Session() { return &session; }
    Q_INVOKABLE QObject* PrintObject() { return &publisher; }
    Q_INVOKABLE void OpenPlanReview(const QString& filter) { calls.append(QStringLiteral("OpenPlanReview ") + filter); }
    Q_INVOKABLE void OpenSamplesBrowser(const QString& sample)
    {
        calls.append(QStringLiteral("OpenSamplesBrowser ") + sample);
    }
    Q_INVOKABLE bool SavePlan(const QString& filename, bool updateMaster)
    {
        // The flag prints as a number, so saving "a" with updateMaster set is recorded as
        // "SavePlan a 1". Success is always reported.
        calls.append(QStringLiteral("SavePlan %1 %2").arg(filename).arg(updateMaster));
        return true;
    }

    FakeDocument document;
    FakeTemplate templ;
    FakeDesktop desktop;
    FakeHelper helper;
    FakeSession session;
    FakePublisher publisher;
    QStringList calls;
    QString tempFolder = QStringLiteral("/tmp/plan");
    bool hasPlan = true;
};

/** A page that raised an action: the Request with its document. */
class FakePageDocument : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString location MEMBER location)
public:
    QString location;
};

class FakeRequest : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER name)
public:
    Q_INVOKABLE QObject* Doc() { return &doc; }
    FakePageDocument doc;
    QString name = QStringLiteral("page");
};

/** The engines over a fake Application: run an action written as XML and look at what it did. */
class ActionFixture
{
public:
    // The dispatcher takes the addresses of app and hooks, which works because both are declared
    // before it: they are built first and destroyed last.
    explicit ActionFixture(ActionPolicy policy = {}) : dispatcher(&app, &hooks, ActionTexts(), std::move(policy))
    {
        // The writer captures this, so the fixture must stay where it was built; moving or copying
        // it would leave the writer pointing at the old object.
        dispatcher.setLogWriter([this](const QString& line) { log.append(line); });
    }

    XmlNode element(const QString& xml)
    {
        XmlDocument document;
        // XML that does not parse gives a null node, which run passes on to DoAction as it is, so
        // a typing slip in a test shows up as the dispatcher's reaction to a null action.
        if (!document.loadXML(xml))
            return {};
        // A copy of the document stays with the fixture, so the parsed action is kept for as long
        // as the fixture lives and not just for one run.
        documents.push_back(document);
        return document.documentElement();
    }

    // Without a request the action runs as if no page had raised it; actions that need the page
    // must be given one.
    XmlNode run(const QString& xml, QObject* request = nullptr) { return dispatcher.DoAction(element(xml), request); }

    FakePlanSettings& settings() { return app.document.planData.data.planSettings; }

    FakeApplication app;
    FakeHooks hooks;
    ActionDispatcher dispatcher;
    QStringList log;
    std::vector<XmlDocument> documents;
};

/** The children of an element as one line: "cdata:text", "text:text" or "<name>" for each. */
inline QStringList childList(const XmlNode& element)
{
    // Only direct children are listed, in document order: an element holding x, a CDATA section y
    // and an empty b gives "text:x", "cdata:y" and "<b>". CDATA is kept apart from text so that
    // tests can check which of the two was written.
    QStringList list;
    for (XmlNode c = element.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (c.nodeType() == platform::xml::XmlNodeType::CData)
            list.append(QStringLiteral("cdata:") + c.nodeValue());
        else if (c.nodeType() == platform::xml::XmlNodeType::Text)
            list.append(QStringLiteral("text:") + c.nodeValue());
        else
            list.append(u'<' + c.nodeName() + u'>');
    }
    return list;
}

} // namespace WXN8_App::Actions::tests
