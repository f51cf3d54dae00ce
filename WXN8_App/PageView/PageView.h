#pragma once

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/PageView/Instructions.h"
#include "WXN8_App/PageView/SplitBar.h"
#include "WXN8_App/PageView/Workspace.h"

#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace common {
class Resources;
}

namespace WXN8_App::Actions {
class ActionDispatcher;
}

namespace WXN8_App::PageView {

/**
 * The page that shows one outline item at a time: its caption with the instructions toggle, the instructions pane,
 * a splitter, the workspace, and the Previous and Next buttons. ShowItem is the one way an item reaches the screen.
 */
class PageView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString CurrentID READ CurrentID)
    Q_PROPERTY(qint16 InstructionHeight READ InstructionHeight WRITE setInstructionHeight)
    Q_PROPERTY(float DefaultInstructionHeight READ DefaultInstructionHeight)
    Q_PROPERTY(bool BackEnabled READ BackEnabled WRITE setBackEnabled)
    Q_PROPERTY(bool NextEnabled READ NextEnabled WRITE setNextEnabled)

public:
    static constexpr int SplitterHeight = 4;
    static constexpr int MinimumTop = 8;
    static constexpr int MinimumBelow = 20;

    explicit PageView(QWidget* parent = nullptr);

    /** `pageview` holds the toggle and button captions, `misc` the default instruction. */
    void Init(Actions::ActionDispatcher* dispatcher,
              std::shared_ptr<common::Resources> pageview,
              std::shared_ptr<common::Resources> misc);
    void F1();
    qint16 InstructionHeight() const;
    void setInstructionHeight(qint16 height);
    Q_INVOKABLE bool ShowItem(const QString& ID, bool IgnorePrompts);
    void RunAutoWizards(bool AutoOnly);
    Actions::IComponent* ActiveComponent() const;
    Q_INVOKABLE WXN8_App::PageView::Workspace* GetWorkspace() const { return m_workspace; }
    Q_INVOKABLE WXN8_App::PageView::Instructions* GetInstructions() const { return m_instructions; }
    float DefaultInstructionHeight() const;
    bool BackEnabled() const;
    void setBackEnabled(bool enabled);
    bool NextEnabled() const;
    void setNextEnabled(bool enabled);
    QString CurrentID() const { return m_currentId; }

    // What the main window passes on from the open plan.
    void AfterOpen();
    void AfterPlanSettingChange(const QString& setting, const QString& action);
    void AfterRefresh();

    QLabel* caption() const { return m_caption; }
    /** Room for the whole caption beside the instructions toggle, and for the Back and Next buttons. */
    QSize minimumSizeHint() const override;
    QToolButton* instructionController() const { return m_toggle; }
    QWidget* splitbar() const { return m_splitbar; }
    QWidget* background() const { return m_background; }

signals:
    void BeforeShow(const QString& ID, bool& Cancel);
    void AfterShow(const QString& ID);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FireItemEvent(const QString& itemId, const QString& eventId);
    void focusCheck();
    /** The heading: the shown item's title as the navigator gives it. */
    void refreshCaption();
    void layOut();
    void layOutBackground();
    void toggleInstructions();
    QString text(const std::shared_ptr<common::Resources>& resources, const QString& id) const;
    QVariant navigator() const;

    Actions::ActionDispatcher* m_dispatcher = nullptr;
    std::shared_ptr<common::Resources> m_pageview;
    std::shared_ptr<common::Resources> m_misc;
    QLabel* m_caption = nullptr;
    QToolButton* m_toggle = nullptr;
    QWidget* m_background = nullptr;
    Instructions* m_instructions = nullptr;
    SplitBar* m_splitbar = nullptr;
    Workspace* m_workspace = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QString m_currentId;
    float m_instructionHeight = 0;
    bool m_hasEvents = false;
};

} // namespace WXN8_App::PageView
