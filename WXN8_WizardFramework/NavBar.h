#pragma once

#include "WXN8_WizardFramework/StepList.h"

#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtWidgets/QFrame>

#include <memory>

class QLabel;

namespace WXN8_WizardFramework {

class Step;
class WizardState;

/**
 * The section bar: one row per visible section, greyed when the section is disabled, ticked when it is completed,
 * the selected one bold with a pointer beside it. A click on a row raises TaskClick.
 */
class NavBar : public QFrame
{
    Q_OBJECT

public:
    explicit NavBar(QWidget* parent = nullptr);
    ~NavBar() override;

    std::shared_ptr<StepList> stepList() const { return m_steps; }
    void setStepList(std::shared_ptr<StepList> steps) { m_steps = std::move(steps); }
    /** The state, made empty the first time it is asked for. */
    std::shared_ptr<WizardState> BarState();
    void setBarState(std::shared_ptr<WizardState> state) { m_state = std::move(state); }
    std::shared_ptr<Step> selectedStep() const { return m_selected.lock(); }

    /** Makes one row per step; raises an error when the rows exist already. */
    void Init();
    /** Lays out and recolours the rows; raises an error when there are more steps than rows. */
    void Update();
    /** Marks that step bold and points at it; raises an error for an id not in the list. */
    void SelectItem(const QString& ID);

    QColor Forecolor() const { return m_foreColor; }
    void setForecolor(const QColor& color);
    QColor Backcolor() const { return m_backColor; }
    void setBackcolor(const QColor& color);
    int BorderStyle() const { return frameShape() == QFrame::NoFrame ? 0 : 1; }
    void setBorderStyle(int style);

    QLabel* row(int index) const { return m_rows.value(index - 1); }
    QLabel* checkMark(int index) const { return m_checks.value(index - 1); }
    QLabel* pointer() const { return m_pointer; }

Q_SIGNALS:
    void TaskClick(const QString& ID, bool& Cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rowClicked(int index);

    QLabel* m_title;
    QLabel* m_pointer;
    QList<QLabel*> m_rows;
    QList<QLabel*> m_checks;
    std::shared_ptr<StepList> m_steps;
    std::shared_ptr<WizardState> m_state;
    std::weak_ptr<Step> m_selected;
    QColor m_foreColor;
    QColor m_backColor;
    bool m_inClick = false;
    bool m_initialized = false;
};

} // namespace WXN8_WizardFramework
