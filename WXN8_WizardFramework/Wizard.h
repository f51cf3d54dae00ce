#pragma once

#include "WXN8_WizardFramework/StepList.h"

#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace common {
class Divider;
}

namespace WXN8_WizardFramework {

class NavBar;
class Step;
class WizardState;

/**
 * The frame every wizard embeds: a title band, the page area, the section bar, and Help, Cancel, Back and Next.
 * With AutoPilot the host adds all its pages before Start and Next and Back walk them; without it the host adds
 * each page from OnNext (AddControl) and Back drops the last one. Pages belong to the host; the frame only moves,
 * shows, hides and focuses them.
 */
class Wizard : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool BackEnabled READ BackEnabled WRITE setBackEnabled)
    Q_PROPERTY(bool NextEnabled READ NextEnabled WRITE setNextEnabled)
    Q_PROPERTY(bool AtEnd READ AtEnd WRITE setAtEnd)
    Q_PROPERTY(bool ShowNavBar READ ShowNavBar WRITE setShowNavBar)
    Q_PROPERTY(bool AutoPilot READ AutoPilot WRITE setAutoPilot)
    Q_PROPERTY(bool AllowHelp READ AllowHelp WRITE setAllowHelp)
    Q_PROPERTY(int Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(int CloseCaption READ CloseCaption WRITE setCloseCaption)
    Q_PROPERTY(bool ResizeInTwips READ ResizeInTwips WRITE setResizeInTwips)

public:
    enum EnumCloseCaption { CloseCaption_Close = 0, CloseCaption_Cancel = 1, CloseCaption_Exit = 2 };

    explicit Wizard(QWidget* parent = nullptr);
    ~Wizard() override;

    std::shared_ptr<Step> CurrentStep() const { return m_current; }
    void setCurrentStep(std::shared_ptr<Step> step) { m_current = std::move(step); }
    /** The step list, made empty on first use. */
    std::shared_ptr<StepList> Steps();
    void setSteps(std::shared_ptr<StepList> steps) { m_steps = std::move(steps); }

    /** Builds the section bar's rows and shows `step`, or the first selectable one. */
    void Start(const std::shared_ptr<Step>& step = {});
    /** Adds a page as a new section after validating the current one, and shows it (host-driven mode). */
    Q_INVOKABLE void
    AddControl(QWidget* Control, const QString& Title, const QString& ID = QString(), bool AutoShow = true);
    Q_INVOKABLE void Nav_Back();
    std::shared_ptr<Step>
    AddStep(QWidget* Control, const QString& Title, const QString& ID = QString(), bool IsSection = true);
    /** Makes `NewStep` current; returns false always. */
    bool ShowStep(const std::shared_ptr<Step>& NewStep, bool AutoShow = true);
    Q_INVOKABLE void Finish();
    Q_INVOKABLE void Nav_Next();

    bool BackEnabled() const;
    void setBackEnabled(bool enabled);
    bool NextEnabled() const;
    void setNextEnabled(bool enabled);
    bool AtEnd() const { return m_atEnd; }
    void setAtEnd(bool atEnd);
    Q_INVOKABLE bool StepExists(const QString& key) const;
    Q_INVOKABLE void Init(const QString& LocaleID, const QString& Helpfile = QString());

    bool ShowNavBar() const { return m_showNavBar; }
    void setShowNavBar(bool show);
    bool AutoPilot() const { return m_autoPilot; }
    void setAutoPilot(bool autoPilot) { m_autoPilot = autoPilot; }
    QColor Forecolor() const { return m_foreColor; }
    void setForecolor(const QColor& color);
    QColor Backcolor() const { return m_backColor; }
    void setBackcolor(const QColor& color);
    bool AllowHelp() const { return m_allowHelp; }
    void setAllowHelp(bool allow);
    /** 0 flat (a coloured band with light text), 1 3D (a light band, a divider above the buttons). */
    int Appearance() const { return m_appearance; }
    void setAppearance(int appearance);
    int CloseCaption() const { return m_closeCaption; }
    /** Sets the Cancel button's text for 0, 1 and 2; another value is kept and leaves the text. */
    void setCloseCaption(int closeCaption);
    bool ResizeInTwips() const { return m_resizeInTwips; }
    void setResizeInTwips(bool twips) { m_resizeInTwips = twips; }

    std::shared_ptr<WizardState> State();
    void setState(std::shared_ptr<WizardState> state);
    /** Shows the current title again and redraws the section bar. */
    Q_INVOKABLE void Update();
    /** The sections in list order; with AvailableOnly those that can be selected. */
    QList<std::shared_ptr<Step>> GetSections(bool AvailableOnly = false) const;
    /** Drops the steps and their pages' references. */
    Q_INVOKABLE void Dispose();
    /** The nearest section at or before the step; raises an error when there is none or the step is not listed. */
    std::shared_ptr<Step> GetSection(const std::shared_ptr<Step>& step) const;

    /** The child control the host added under that name (letter case ignored), or null. */
    QWidget* childControl(const QString& name) const;
    /** Makes a page created by class name a child named `name`, kept until Back removes it or the control ends. */
    void adoptChild(const QString& name, std::shared_ptr<QWidget> control);
    /** Removes the child named `name`: an adopted one is released, another one deleted. */
    void removeChild(const QString& name);

    bool IsSelectable(const std::shared_ptr<Step>& step, bool includeDisabled) const;
    std::shared_ptr<Step> NextSelectable(const std::shared_ptr<Step>& step, bool includeDisabled) const;
    std::shared_ptr<Step> PreviousSelectable(const std::shared_ptr<Step>& step, bool includeDisabled) const;

    NavBar* navBar() const { return m_navBar; }

Q_SIGNALS:
    void OnNext(bool& Cancel);
    void OnFinish(bool& Cancel);
    void OnBack(bool& Cancel);
    void OnHelp();
    void OnClose();
    void BeforeChange(const std::shared_ptr<Step>& NewStep);
    void AfterChange(const std::shared_ptr<Step>& OldStep);
    void ValidateStep(bool& Cancel);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    template <class Body> void runBusy(Body body);
    void beginBusy();
    void endBusy();
    bool ValidateCurrent();
    void CompleteStep(const std::shared_ptr<Step>& step);
    void nextBody();
    void backBody();
    void arrange();
    void PlacePage(QWidget* page);
    void taskClicked(const QString& ID, bool& Cancel);
    /** Runs what a button or a section-bar click asked for; a failure is told as the program tells failures. */
    void guarded(const QString& what, const std::function<void()>& action);
    void applyColours();
    qsizetype positionOf(const std::shared_ptr<Step>& step) const;

    QWidget* m_pictureTop;
    QLabel* m_taskTitle;
    NavBar* m_navBar;
    common::Divider* m_divider;
    QPushButton* m_help;
    QPushButton* m_cancel;
    QPushButton* m_back;
    QPushButton* m_next;

    std::shared_ptr<StepList> m_steps;
    com::KeyedCollection<std::shared_ptr<QWidget>> m_adopted;
    std::shared_ptr<Step> m_current;
    bool m_atEnd = false;
    bool m_showNavBar = false;
    bool m_autoPilot = false;
    bool m_allowHelp = true;
    bool m_resizeInTwips = true;
    int m_closeCaption = CloseCaption_Cancel;
    int m_appearance = 1;
    QColor m_foreColor;
    QColor m_backColor;
    bool m_busy = false;
    bool m_nextDisabled = false;
    bool m_backDisabled = false;
    quint16 m_addControlCount = 0;
    quint16 m_addStepCount = 0;
};

} // namespace WXN8_WizardFramework
