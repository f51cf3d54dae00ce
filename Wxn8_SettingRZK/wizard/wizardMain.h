#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <memory>

namespace WXN8_Document {
class Document;
}

namespace WXN8_WizardFramework {
class Step;
class Wizard;
} // namespace WXN8_WizardFramework

namespace Wxn8_SettingRZK {

class SetupPage;

/**
 * The setup wizard's body: the wizard frame `Wizard1` and one control per page. It adds the steps in their
 * sections, restores the saved progress, decides after every change which pages the plan's settings offer,
 * enters each page shown (its resource element as the context, then its Init), has the page write its answer on
 * Next or when a page the user changed is left through the section bar or a link (not Back), and saves the progress
 * into the plan on every page change and on close.
 */
class wizardMain : public QWidget
{
    Q_OBJECT

public:
    explicit wizardMain(QWidget* parent = nullptr);
    ~wizardMain() override;

    /** Builds the steps, restores the state and shows the first page; flag 2 opens at the summary. */
    void Init(std::shared_ptr<WXN8_Document::Document> newDocument, const QVariant& New_StartSettings);
    Q_INVOKABLE void Dispose();
    /** Shows the step with that id; error 5 when it is no step. */
    Q_INVOKABLE void Navigate(const QString& step);

    bool PSComplete = false;
    bool FirstTimeComplete = false;

    WXN8_WizardFramework::Wizard* wizard() const { return m_wizard; }
    /** The page control of that name, or null. */
    SetupPage* page(const QString& name) const;
    /** The body's controls in order: the frame first, then the pages. */
    QList<QWidget*> controls() const;
    /** Whether the flag that opens at the summary was given. */
    bool startsAtSummary() const;
    /** Re-applies the rules that decide which steps are offered. */
    void applyRules();

Q_SIGNALS:
    void OnClose();
    void OnFinish(bool& Cancel);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openSectionsAtOfferedPages();
    void makeAvailable(const QString& id, bool enabled);
    void enterPage(const QString& id);
    void hideAllSteps();
    void saveState();
    void restoreState();
    QString coverPageText() const;
    bool gateB() const;
    bool gateF() const;
    void beforeChange(const std::shared_ptr<WXN8_WizardFramework::Step>& NewStep);
    void validateStep(bool& Cancel);
    void markAnswered(const QString& id);
    void finish(bool& Cancel);
    void close();

    WXN8_WizardFramework::Wizard* m_wizard;
    QList<SetupPage*> m_pages;
    QHash<QString, SetupPage*> m_byName;
    QVariant m_startSettings;
    // Whether the user has typed or clicked on the current page since it was entered, written or left by Back.
    bool m_pageTouched = false;
};

} // namespace Wxn8_SettingRZK
