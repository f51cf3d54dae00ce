#pragma once

#include "platform/script/ScriptUi.h"

#include "platform/com/Variant.h"
#include "platform/com/VariantOps.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

namespace scripttest {

/** What scripts write through Response. */
class ResponseDouble : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Buffer READ buffer WRITE setBuffer)

public:
    QString text;
    QString buffer() const { return text; }
    void setBuffer(const QString& b) { text = b; }
    Q_INVOKABLE void Output(const QString& s) { text += s; }
    Q_INVOKABLE void OutputLine(const QString& s) { text += s + QStringLiteral("\r\n"); }
};

/** An element of the page: its value. */
class ElementDouble : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Value READ value WRITE setValue)

public:
    explicit ElementDouble(QString v) : m_value(std::move(v)) {}
    QString value() const { return m_value; }
    void setValue(const QString& v) { m_value = v; }

private:
    QString m_value;
};

/** The page document: elements by id. */
class DocumentDouble : public QObject
{
    Q_OBJECT

public:
    // Adding an id again replaces the element object rather than changing the value of the
    // existing one.
    void add(const QString& id, const QString& value) { m_elements.insert(id, std::make_shared<ElementDouble>(value)); }
    // An unknown id gives a null QString, so a test cannot tell it from an element with empty text
    // by isEmpty alone.
    QString valueOf(const QString& id) const { return m_elements.value(id) ? m_elements.value(id)->value() : QString(); }
    Q_INVOKABLE QVariant getElementById(const QString& id) const
    {
        auto e = m_elements.value(id);
        // A missing id yields Nothing, not Empty, so a script can test the result with Is Nothing.
        return e ? com::fromObject(e) : com::Nothing();
    }

private:
    QHash<QString, std::shared_ptr<ElementDouble>> m_elements;
};

class ViewWindowDouble : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant Doc READ doc)

public:
    std::shared_ptr<DocumentDouble> document = std::make_shared<DocumentDouble>();
    QVariant doc() const { return com::fromObject(document); }
};

/** The viewer control handed as Request: ViewWindow.Doc and ExecuteActions. */
class RequestDouble : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant ViewWindow READ viewWindow)

public:
    std::shared_ptr<ViewWindowDouble> window = std::make_shared<ViewWindowDouble>();
    QStringList executed;
    // Relies on window and document both being set, as they are from construction on.
    DocumentDouble& doc() { return *window->document; }
    QVariant viewWindow() const { return com::fromObject(window); }
    Q_INVOKABLE void ExecuteActions(const QString& name) { executed.push_back(name); }
};

/** A host object with methods, a property and a by-reference parameter. */
class CalcDouble : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ name WRITE setName)

public:
    std::function<void()> onTick;
    int ticks = 0;
    QString name() const { return m_name; }
    void setName(const QString& n) { m_name = n; }
    Q_INVOKABLE int Add(int a, int b) const { return a + b; }
    // The result goes back through the argument itself. The factor is a 16-bit integer, so
    // com::multiply decides the type of the product from that and the script's value.
    Q_INVOKABLE void Twice(QVariant& value) const { value = com::multiply(value, QVariant::fromValue(qint16(2))); }
    Q_INVOKABLE void Tick()
    {
        // Counted before the callback runs, so onTick already sees 1 during the first call.
        ++ticks;
        if (onTick)
            onTick();
    }

private:
    QString m_name = QStringLiteral("calc");
};

/** A program collection: Count and Item from 1, Item the default member. */
class ListDouble : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Item")
    Q_PROPERTY(int Count READ count)

public:
    QStringList items{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    int count() const { return int(items.size()); }
    // Positions start at 1: Item(1) reads index 0 and gives "a". Item(0) or Item(4) gives an empty
    // string, because QStringList::value tolerates an index out of range.
    Q_INVOKABLE QString Item(int position) const { return items.value(position - 1); }
};

/** Scripted answers to MsgBox and InputBox. */
class UiDouble : public platform::script::ScriptUi
{
public:
    // Both dialogs append here, so the list shows their prompts in the order of the calls.
    QStringList prompts;
    int button = 1;
    QVariant input;
    int messageBox(const QString& prompt, int, const QString&) override
    {
        prompts.push_back(prompt);
        return button;
    }
    QVariant inputBox(const QString& prompt, const QString&, const QString&) override
    {
        prompts.push_back(prompt);
        return input;
    }
};

} // namespace scripttest
