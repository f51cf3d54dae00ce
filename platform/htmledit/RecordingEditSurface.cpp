/*
 * Keeps a written record of calls where a real editing page would act on them. The surface makes
 * one Recorder and shares it with the documents, elements and ranges it hands out, so each of
 * those is little more than a name and a pointer. Getters and actions go through record(), which
 * logs the call and looks up an answer; setters go through assign(), which logs the value and
 * stores it for the matching getter. An answer that names an element or a range becomes a new
 * object of that name, so the name carries identity and state, not the object. Answers and
 * failures are looked up at the moment of the call, so a test sets them first.
 */
#include "platform/htmledit/RecordingEditSurface.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/TextRange.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

using namespace Qt::StringLiterals;

namespace platform::htmledit {

// Held by shared pointer, so a document, element or range that outlives the surface can still log
// and answer.
struct RecordingEditSurface::Recorder
{
    QStringList log;
    // Filled by the test alone. The code under test cannot change these, so an answer outranks a
    // value written through a setter.
    QHash<QString, QVariant> answers;
    // Keyed as assign() builds the target: "body.innerHTML", or with an argument
    // "body.attribute(class)".
    QHash<QString, QVariant> remembered;
    // Entries stay until the Recorder goes, so a call set to fail does so each time it is made.
    QSet<QString> failures;
    QString pictureFolder;
    int busyPolls = 0;
    // Not reset by clearLog(), so numbering goes on and a later range never takes the number of an
    // earlier one.
    int ranges = 0;

    // Writes the call and gives its answer: set, remembered, or none (an invalid QVariant).
    QVariant record(const QString& object, const QString& member, const QStringList& args)
    {
        const QString call = object + u'.' + member + u'(' + args.join(u',') + u')';
        // Logged before the failure check, so a call that raises still shows in the log.
        log.append(call);
        if (failures.contains(call) || failures.contains(object + u'.' + member))
            com::raise(com::ComError::InvalidProcedureCall, u"Recording surface"_s, call);
        // The most exact key wins. With answers for "range2.inRange(range1)", "range2.inRange" and
        // "range.inRange", the first serves that one call, the second the other calls on range2,
        // and the third the remaining ranges.
        if (answers.contains(call))
            return answers.value(call);
        if (answers.contains(object + u'.' + member))
            return answers.value(object + u'.' + member);
        // "range.member" answers every range.
        if (object.startsWith(u"range"_s) && answers.contains(u"range."_s + member))
            return answers.value(u"range."_s + member);
        // Must build the same key as assign(). setAttribute(class, x) on "body" stores x under
        // "body.attribute(class)", and attribute(class) finds it here. Only the first argument
        // takes part, as setters have at most one besides the value.
        const QString key = object + u'.' + member + (args.isEmpty() ? QString() : u'(' + args.first() + u')');
        return remembered.value(key);
    }
    void assign(const QString& object, const QString& member, const QString& value, const QString& argument = {})
    {
        // The value is left out of the key, so a failure for a setter is set as "body.innerHTML"
        // or "body.attribute(class)", without the "=" part that the log line shows.
        const QString target = object + u'.' + member + (argument.isEmpty() ? QString() : u'(' + argument + u')');
        log.append(target + u'=' + value);
        if (failures.contains(target) || failures.contains(object + u'.' + member))
            com::raise(com::ComError::InvalidProcedureCall, u"Recording surface"_s, target);
        // Reached only when no failure was raised, so a failed setter leaves the earlier value in
        // place.
        remembered.insert(target, value);
    }
    QString nextRange() { return u"range"_s + QString::number(++ranges); }
};

namespace {

using Recorder = RecordingEditSurface::Recorder;

QString text(const QVariant& value)
{
    // An invalid QVariant means that nothing was answered or remembered; it becomes empty text
    // here and is not handed to CStr.
    return value.isValid() ? com::CStr(value) : QString();
}

QString flag(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

class RecordingElement;
class RecordingRange;

// Declared ahead because the classes below log other objects by name, while the casts inside need
// both classes to be complete.
QString nameOf(const EditElement& element);
QString nameOf(const TextRange& range);

class RecordingElement : public EditElement
{
public:
    RecordingElement(std::shared_ptr<Recorder> recorder, QString name)
        : m_recorder(std::move(recorder)), m_name(std::move(name))
    {
    }
    const QString& name() const { return m_name; }

    QString tagName() const override { return text(call(u"tagName"_s)); }
    QString id() const override { return text(call(u"id"_s)); }
    void setId(const QString& id) override { m_recorder->assign(m_name, u"id"_s, id); }
    QString attribute(const QString& name) const override { return text(call(u"attribute"_s, {name})); }
    bool hasAttribute(const QString& name) const override { return call(u"hasAttribute"_s, {name}).toBool(); }
    void setAttribute(const QString& name, const QString& value) override
    {
        // The attribute name is passed as the argument, so each attribute is remembered apart from
        // the others, and the log reads "body.attribute(class)=x".
        m_recorder->assign(m_name, u"attribute"_s, value, name);
    }
    void removeAttribute(const QString& name) override { call(u"removeAttribute"_s, {name}); }
    QString src() const override { return text(call(u"src"_s)); }
    void setSrc(const QString& src) override { m_recorder->assign(m_name, u"src"_s, src); }
    QString href() const override { return text(call(u"href"_s)); }
    void setHref(const QString& href) override { m_recorder->assign(m_name, u"href"_s, href); }
    QString innerHTML() const override { return text(call(u"innerHTML"_s)); }
    void setInnerHTML(const QString& html) override { m_recorder->assign(m_name, u"innerHTML"_s, html); }
    QString outerHTML() const override { return text(call(u"outerHTML"_s)); }
    void setOuterHTML(const QString& html) override { m_recorder->assign(m_name, u"outerHTML"_s, html); }
    QString innerText() const override { return text(call(u"innerText"_s)); }
    std::shared_ptr<EditElement> parentElement() const override { return element(call(u"parentElement"_s)); }
    QList<std::shared_ptr<EditElement>> children() const override { return elements(call(u"children"_s)); }
    void appendChild(const EditElement& child) override { call(u"appendChild"_s, {nameOf(child)}); }
    // Two objects are the same element when their names match, however often they were handed out.
    // Elements that must differ in a test therefore need different names in the answers.
    bool isSameElement(const EditElement& other) const override { return nameOf(other) == m_name; }
    QString styleProperty(const QString& name) const override { return text(call(u"styleProperty"_s, {name})); }
    void setStyleProperty(const QString& name, const QString& value) override
    {
        m_recorder->assign(m_name, u"styleProperty"_s, value, name);
    }
    QList<std::shared_ptr<EditElement>> rows() const override { return elements(call(u"rows"_s)); }
    QList<std::shared_ptr<EditElement>> cells() const override { return elements(call(u"cells"_s)); }
    std::shared_ptr<EditElement> insertRow(int index) override
    {
        return element(call(u"insertRow"_s, {QString::number(index)}));
    }
    void deleteRow(int index) override { call(u"deleteRow"_s, {QString::number(index)}); }
    std::shared_ptr<EditElement> insertCell(int index) override
    {
        return element(call(u"insertCell"_s, {QString::number(index)}));
    }
    void deleteCell(int index) override { call(u"deleteCell"_s, {QString::number(index)}); }
    int cellIndex() const override { return call(u"cellIndex"_s).toInt(); }
    int rowIndex() const override { return call(u"rowIndex"_s).toInt(); }
    void scrollIntoView(bool alignToTop) override { call(u"scrollIntoView"_s, {flag(alignToTop)}); }

    // Const, yet it writes to the log: the Recorder is reached through a pointer, which lets const
    // getters be recorded too.
    QVariant call(const QString& member, const QStringList& args = {}) const
    {
        return m_recorder->record(m_name, member, args);
    }
    std::shared_ptr<EditElement> element(const QVariant& answer) const
    {
        // The answer is the name of the element. No answer, or an empty one, gives a null pointer,
        // which is how a missing parent or an unknown id is played.
        const QString name = text(answer);
        return name.isEmpty() ? nullptr : std::make_shared<RecordingElement>(m_recorder, name);
    }
    QList<std::shared_ptr<EditElement>> elements(const QVariant& answer) const
    {
        QList<std::shared_ptr<EditElement>> list;
        // Each text in the list names one element, in the order given. Without an answer the list
        // is empty.
        for (const QString& name : answer.toStringList())
            list.append(std::make_shared<RecordingElement>(m_recorder, name));
        return list;
    }

private:
    std::shared_ptr<Recorder> m_recorder;
    QString m_name;
};

class RecordingRange : public TextRange
{
public:
    RecordingRange(std::shared_ptr<Recorder> recorder, QString name)
        : m_recorder(std::move(recorder)), m_name(std::move(name))
    {
    }
    const QString& name() const { return m_name; }

    // The full qualification is needed because this member hides the free function text(); a plain
    // call would find the member instead.
    QString text() const override { return ::platform::htmledit::text(call(u"text"_s)); }
    void setText(const QString& value) override { m_recorder->assign(m_name, u"text"_s, value); }
    QString htmlText() const override { return ::platform::htmledit::text(call(u"htmlText"_s)); }
    void pasteHTML(const QString& html) override { call(u"pasteHTML"_s, {html}); }
    void collapse(bool toStart) override { call(u"collapse"_s, {flag(toStart)}); }
    bool expand(const QString& unit) override { return call(u"expand"_s, {unit}).toBool(); }
    int move(const QString& unit, int count) override
    {
        // Unanswered, this is 0, which tells the caller that nothing moved. A loop that runs until
        // a move gives 0 then ends at once.
        return call(u"move"_s, {unit, QString::number(count)}).toInt();
    }
    int moveStart(const QString& unit, int count) override
    {
        return call(u"moveStart"_s, {unit, QString::number(count)}).toInt();
    }
    int moveEnd(const QString& unit, int count) override
    {
        return call(u"moveEnd"_s, {unit, QString::number(count)}).toInt();
    }
    void moveToElementText(const EditElement& element) override { call(u"moveToElementText"_s, {nameOf(element)}); }
    bool findText(const QString& value, int count, int flags) override
    {
        return call(u"findText"_s, {value, QString::number(count), QString::number(flags)}).toBool();
    }
    QList<Word> words() const override
    {
        // An answer lists the words' texts; each starts where the one before it ends.
        QList<Word> found;
        // For the answer "One ", "two" the first word runs from 0 to 4 and the second from 4 to 7.
        // Blanks between words have to be part of the texts, since no gap is added.
        int at = 0;
        for (const QString& text : call(u"words"_s).toStringList()) {
            found.append({at, at + int(text.size()), text});
            at += int(text.size());
        }
        return found;
    }
    int compareEndPoints(const QString& how, const TextRange& other) const override
    {
        return call(u"compareEndPoints"_s, {how, nameOf(other)}).toInt();
    }
    bool inRange(const TextRange& other) const override { return call(u"inRange"_s, {nameOf(other)}).toBool(); }
    bool isEqual(const TextRange& other) const override { return call(u"isEqual"_s, {nameOf(other)}).toBool(); }
    void setEndPoint(const QString& how, const TextRange& other) override
    {
        call(u"setEndPoint"_s, {how, nameOf(other)});
    }
    std::shared_ptr<EditElement> parentElement() const override
    {
        const QString name = ::platform::htmledit::text(call(u"parentElement"_s));
        return name.isEmpty() ? nullptr : std::make_shared<RecordingElement>(m_recorder, name);
    }
    std::shared_ptr<TextRange> duplicate() const override
    {
        // The name is taken before the call so that it can be logged as the argument:
        // "range1.duplicate(range2)" ties the copy to its source. The answer to the call is not
        // used.
        const QString made = m_recorder->nextRange();
        call(u"duplicate"_s, {made});
        return std::make_shared<RecordingRange>(m_recorder, made);
    }
    void select() override { call(u"select"_s); }
    void scrollIntoView(bool alignToTop) override { call(u"scrollIntoView"_s, {flag(alignToTop)}); }
    QRect boundingRect() const override { return call(u"boundingRect"_s).toRect(); }
    bool execCommand(const QString& command, bool showUserInterface, const QVariant& value) override
    {
        const QVariant answer = call(u"execCommand"_s, {command, flag(showUserInterface), value.toString()});
        // Validity is tested first because an invalid QVariant converts to false, while an
        // unanswered command has to count as done.
        return answer.isValid() ? answer.toBool() : true;
    }

private:
    QVariant call(const QString& member, const QStringList& args = {}) const
    {
        return m_recorder->record(m_name, member, args);
    }

    std::shared_ptr<Recorder> m_recorder;
    QString m_name;
};

QString nameOf(const EditElement& element)
{
    // An object of some other implementation has no name here and is logged as "?".
    const auto* recorded = dynamic_cast<const RecordingElement*>(&element);
    return recorded ? recorded->name() : u"?"_s;
}

QString nameOf(const TextRange& range)
{
    const auto* recorded = dynamic_cast<const RecordingRange*>(&range);
    return recorded ? recorded->name() : u"?"_s;
}

class RecordingDocument : public EditDocument
{
public:
    explicit RecordingDocument(std::shared_ptr<Recorder> recorder)
        : m_recorder(std::move(recorder)), m_elements(m_recorder, u"document"_s)
    {
    }

    QString designMode() const override
    {
        const QVariant answer = call(u"designMode"_s);
        return answer.isValid() ? text(answer) : u"on"_s;
    }
    void setDesignMode(const QString& mode) override { m_recorder->assign(u"document"_s, u"designMode"_s, mode); }
    // Falls back to the name "body", so this is never null, unlike elementById(), which gives null
    // without an answer.
    std::shared_ptr<EditElement> body() override { return named(call(u"body"_s), u"body"_s); }
    std::shared_ptr<EditElement> head() override { return named(call(u"head"_s), u"head"_s); }
    QList<std::shared_ptr<EditElement>> elementsByTagName(const QString& tag) override
    {
        return m_elements.elements(call(u"elementsByTagName"_s, {tag}));
    }
    std::shared_ptr<EditElement> elementById(const QString& id) override
    {
        return m_elements.element(call(u"elementById"_s, {id}));
    }
    std::shared_ptr<EditElement> createElement(const QString& tag) override
    {
        // Unanswered, the element is named by its tag in lower case: createElement(TABLE) gives
        // "table". Two such elements share that name, and with it their remembered values, unless
        // whole-call or member answers name them otherwise.
        return named(call(u"createElement"_s, {tag}), tag.toLower());
    }
    QString selectionType() override
    {
        const QVariant answer = call(u"selectionType"_s);
        return answer.isValid() ? text(answer) : u"Text"_s;
    }
    std::shared_ptr<TextRange> selectionRange() override { return range(u"selectionRange"_s); }
    std::shared_ptr<TextRange> bodyRange() override { return range(u"bodyRange"_s); }
    bool execCommand(const QString& command, bool showUserInterface, const QVariant& value) override
    {
        const QVariant answer = call(u"execCommand"_s, {command, flag(showUserInterface), text(value)});
        return answer.isValid() ? answer.toBool() : true;
    }
    bool queryCommandSupported(const QString& command) override
    {
        const QVariant answer = call(u"queryCommandSupported"_s, {command});
        return answer.isValid() ? answer.toBool() : true;
    }
    bool queryCommandEnabled(const QString& command) override
    {
        const QVariant answer = call(u"queryCommandEnabled"_s, {command});
        return answer.isValid() ? answer.toBool() : true;
    }
    bool queryCommandState(const QString& command) override { return call(u"queryCommandState"_s, {command}).toBool(); }
    QVariant queryCommandValue(const QString& command) override
    {
        const QVariant answer = call(u"queryCommandValue"_s, {command});
        return answer.isValid() ? answer : com::NullValue();
    }
    QHash<QString, bool> queryCommandStates(const QStringList& commands) override
    {
        // One log line stands for the whole query, with the commands joined by "|". The states are
        // then read straight from the answers, so they add no lines of their own and ignore
        // failures set for queryCommandState.
        call(u"queryCommandStates"_s, {commands.join(u'|')});
        QHash<QString, bool> states;
        for (const QString& command : commands) {
            // Only an answer for the whole call counts here, such as
            // "document.queryCommandState(Bold)"; one set for "document.queryCommandState" alone
            // is not consulted. A command without an answer is false.
            const QString key = u"document.queryCommandState("_s + command + u')';
            states.insert(command, m_recorder->answers.value(key).toBool());
        }
        return states;
    }

private:
    QVariant call(const QString& member, const QStringList& args = {}) const
    {
        return m_recorder->record(u"document"_s, member, args);
    }
    std::shared_ptr<EditElement> named(const QVariant& answer, const QString& fallback) const
    {
        // Always gives an element, using the fallback where element() would give null.
        const QString name = text(answer);
        return std::make_shared<RecordingElement>(m_recorder, name.isEmpty() ? fallback : name);
    }
    std::shared_ptr<TextRange> range(const QString& member)
    {
        // A number is used up on each call, even when the answer names another range. The log then
        // shows "document.selectionRange(range3)" while the object returned carries the answered
        // name.
        const QString made = m_recorder->nextRange();
        const QVariant answer = call(member, {made});
        const QString name = text(answer);
        return std::make_shared<RecordingRange>(m_recorder, name.isEmpty() ? made : name);
    }

    // Must stay declared before m_elements, which the constructor builds from it; members are
    // initialised in order of declaration.
    std::shared_ptr<Recorder> m_recorder;
    // Stands for no element of the page. It lends the document its element() and elements()
    // helpers, which need a Recorder to build from.
    RecordingElement m_elements;
};

} // namespace

RecordingEditSurface::RecordingEditSurface(QWidget* parent)
    : EditSurface(parent), m_recorder(std::make_shared<Recorder>())
{
}

RecordingEditSurface::~RecordingEditSurface() = default;

void RecordingEditSurface::navigate(const QString& url)
{
    m_recorder->record(u"surface"_s, u"navigate"_s, {url});
}

bool RecordingEditSurface::isBusy() const
{
    // With a count of 2 the calls give true, true, false. Asking uses up the count but writes
    // nothing to the log, so polling does not fill it.
    if (m_recorder->busyPolls <= 0)
        return false;
    --m_recorder->busyPolls;
    return true;
}

bool RecordingEditSurface::waitWhileBusy(int)
{
    // Does not wait, and ignores the time limit. The remaining busy polls are dropped after the
    // call is logged, so isBusy() is false from here on; if the call is set to fail, they stay.
    m_recorder->record(u"surface"_s, u"waitWhileBusy"_s, {});
    m_recorder->busyPolls = 0;
    return true;
}

std::shared_ptr<EditDocument> RecordingEditSurface::document()
{
    // Each call makes a new object, but all of them share the Recorder, so values set through one
    // document are seen through the next.
    return std::make_shared<RecordingDocument>(m_recorder);
}

QString RecordingEditSurface::pictureFolder() const
{
    return m_recorder->pictureFolder;
}

void RecordingEditSurface::setPictureFolder(const QString& folder)
{
    // Comes first because it may raise: a failure set for "surface.pictureFolder" leaves the old
    // folder in force. The getter reads the field directly and is not logged.
    m_recorder->assign(u"surface"_s, u"pictureFolder"_s, folder);
    m_recorder->pictureFolder = folder;
}

const QStringList& RecordingEditSurface::log() const
{
    return m_recorder->log;
}

void RecordingEditSurface::clearLog()
{
    // Clears the lines alone. Answers, remembered values, failures and the range count stay, so a
    // test can drop the lines of its preparation and go on.
    m_recorder->log.clear();
}

void RecordingEditSurface::setAnswer(const QString& call, const QVariant& answer)
{
    // A second answer under the same key replaces the first, which lets a test change an answer
    // between two steps.
    m_recorder->answers.insert(call, answer);
}

void RecordingEditSurface::setFailure(const QString& call)
{
    m_recorder->failures.insert(call);
}

void RecordingEditSurface::setBusyPolls(int count)
{
    // Zero or less means not busy.
    m_recorder->busyPolls = count;
}

} // namespace platform::htmledit
