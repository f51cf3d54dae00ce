#pragma once

#include "Wxn8_ImportWizard/UserSet.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class QAbstractButton;
class QLabel;
class QScrollArea;

namespace Wxn8_ImportWizard {

/**
 * The answers of a page of choices as the choice store keeps them: one state per choice key, in the order added.
 * The page updates it while it lives; it keeps the last states after the page has gone.
 */
class ChoiceSet : public QObject
{
    Q_OBJECT
public:
    explicit ChoiceSet(bool options, QObject* parent = nullptr) : QObject(parent), m_options(options) {}

    Q_INVOKABLE qint32 Count() const { return qint32(m_entries.size()); }
    Q_INVOKABLE QString Key(qint32 index) const;
    Q_INVOKABLE bool Exists(const QString& key) const { return find(key) >= 0; }
    /** A check box's value (1 ticked, 0 not) or an option button's (true when chosen); raises for an unknown key. */
    Q_INVOKABLE QVariant Value(const QString& key) const;
    /** Whether the choice is ticked or chosen; false for an unknown key. */
    bool chosen(const QString& key) const;
    QStringList chosenKeys() const;

    void add(const QString& key);
    void set(const QString& key, bool on);

private:
    qsizetype find(const QString& key) const;

    bool m_options;
    QList<std::pair<QString, bool>> m_entries;
};

/** A page that shows one block of text. */
class InstructionStep : public QWidget
{
    Q_OBJECT
public:
    explicit InstructionStep(QWidget* parent = nullptr);
    QLabel* Instruction() const { return m_text; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A text longer than the page scrolls instead of running past its bottom edge.
    QScrollArea* m_scroll;
    QLabel* m_text;
};

/** A title, choices made at run time and a footer; the choices' states go to the store as one ChoiceSet. */
class ChoiceStep : public QWidget
{
    Q_OBJECT
public:
    void setUserSet(const std::shared_ptr<UserSet>& store) { m_store = store; }
    std::shared_ptr<UserSet> userSet() const { return m_store; }
    void setUserSetID(UserSetEnum key) { m_key = key; }
    UserSetEnum UserSetID() const { return m_key; }
    QLabel* Title() const { return m_title; }
    QLabel* Footer() const { return m_footer; }
    /** Publishes the choices under UserSetID, replacing an earlier entry, and lays the page out. */
    void Init();
    /** The choice made for that key, or null. */
    QAbstractButton* choice(const QString& key) const;
    std::shared_ptr<ChoiceSet> choices() const { return m_set; }

protected:
    ChoiceStep(bool options, QWidget* parent);
    QAbstractButton* addButton(QAbstractButton* button, const QString& key, const QString& caption, qint32 WTHID);
    bool event(QEvent* event) override;
    virtual void layOut() = 0;

    QLabel* m_title = nullptr;
    QLabel* m_footer = nullptr;
    QList<QAbstractButton*> m_buttons;
    qint16 m_count = 0;
    int m_nextTop = 0; // twips

private:
    std::shared_ptr<UserSet> m_store;
    UserSetEnum m_key = Useless;
    std::shared_ptr<ChoiceSet> m_set;
};

/** Any number of ticked choices. */
class MultiCheckBox : public ChoiceStep
{
    Q_OBJECT
public:
    explicit MultiCheckBox(QWidget* parent = nullptr);
    /** Adds a check box under `Key`; a key used twice raises. */
    void AddChoice(const QString& Key, const QString& Caption, qint32 WTHID = 0, bool Selected = false);

protected:
    void layOut() override;
};

/** Exactly one chosen option; the last one added starts chosen. */
class MultiRadio : public ChoiceStep
{
    Q_OBJECT
public:
    explicit MultiRadio(QWidget* parent = nullptr);
    void AddChoice(const QString& Key, const QString& Caption, qint32 WTHID = 0);

protected:
    void layOut() override;
};

} // namespace Wxn8_ImportWizard
