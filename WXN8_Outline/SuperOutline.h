#pragma once

#include "WXN8_PlanData/plan/PlanData.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

namespace platform::commandbar {
class CommandBar;
class ImageList;
class Item;
class ToolBarView;
} // namespace platform::commandbar
namespace platform::xml {
class XmlNode;
}
namespace WXN8_PlanData {
class PlanOutline;
}
namespace WXN8_Template {
class ItemTypeRules;
}

namespace WXN8_Outline {

class Outline;

/**
 * The plan outline with a tool bar and a context menu: turns their commands into operations of the inner tree
 * and into events for the host, keeps the commands' states in step with the selection and the item-type rules,
 * and follows the plan's current outline.
 */
class SuperOutline : public QWidget
{
    Q_OBJECT
public:
    explicit SuperOutline(QWidget* parent = nullptr);
    ~SuperOutline() override;

    /** Raises the rules' read error when the file does not load. */
    void InitRulesFromFile(const QString& Filename);
    void InitRulesFromXML(const platform::xml::XmlNode& XMLElement);
    void InitRulesFromObject(const std::shared_ptr<WXN8_Template::ItemTypeRules>& Rules);
    void Init(const QString& LocaleID, const QString& Helpfile = QString());
    void MoveBack();
    void MoveNext();
    WXN8_PlanData::PlanData* Plandata() const { return m_plan; }
    void setPlandata(WXN8_PlanData::PlanData* plan);
    bool IsAvailable(const QString& ID) const;
    bool ActionAvailable(const QString& Key) const;
    WXN8_Outline::Outline* outline() const { return m_outline; }
    void RemoveItem();
    void SelectItem(const QString& ID);
    QString GetTitle() const;
    QString SelectedItem() const;
    void InsertNode(qint32 NodeType);
    bool CanPrint() const;
    bool CanRemove() const;
    bool CanRename() const;
    bool CanShowProperties() const;
    bool CanInsert(qint32 NodeType) const;
    void Rename();
    qint32 BorderStyle() const;
    void setBorderStyle(qint32 style);
    bool CanMoveUp() const;
    bool CanMoveDown() const;
    bool CanMoveRight() const;
    bool CanMoveLeft() const;
    bool IsParentAppendix() const;
    bool PrintEnabled() const;
    void setPrintEnabled(bool on);
    bool PropertiesEnabled() const;
    void setPropertiesEnabled(bool on);

    platform::commandbar::CommandBar* toolbar() const { return m_toolbar; }
    platform::commandbar::CommandBar* popBar() const { return m_popBar; }
    /** The item type the tool bar's Insert button inserts; 0 when none is available. */
    qint32 currentInsertType() const { return m_insertType; }
    /** Runs a command of either bar as its click does. */
    void OnCommand(platform::commandbar::Item* item);
    /** Sets the menu's enabled states, as opening the menu does. */
    void OnMenuOpen();
    void UpdateCommandStates();
    /** Whether the context menu is shown on the tree's request (hosts and tests may only want the signal). */
    void setShowsContextMenu(bool on) { m_showsContextMenu = on; }
    /** Property bag: "BorderStyle". */
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

signals:
    void showItem(const QString& ID, bool& Cancel);
    void editProperties(const QString& ID);
    void printItem(const QString& ID, bool PreviewOnly);
    void removeItem(const QString& ID, bool& Cancel);
    void doAction(const QString& ID);
    void contextMenuRequested(const QPoint& point);
    void propertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildBars();
    void LoadCommandCaptions();
    void setPlanOutline(const std::shared_ptr<WXN8_PlanData::PlanOutline>& outline);
    void afterRefresh();
    void treeClick(const QString& key, bool& cancel);
    void showContextMenu(float x, float y);
    void setShown(platform::commandbar::CommandBar* bar, const QString& key, bool shown);

    WXN8_Outline::Outline* m_outline;
    platform::commandbar::CommandBar* m_toolbar;
    platform::commandbar::CommandBar* m_popBar;
    std::unique_ptr<platform::commandbar::ImageList> m_images;
    platform::commandbar::ToolBarView* m_toolbarView;
    QPointer<WXN8_PlanData::PlanData> m_plan;
    std::shared_ptr<WXN8_PlanData::PlanOutline> m_planOutline;
    QMetaObject::Connection m_planConnection;
    QMetaObject::Connection m_outlineConnection;
    qint32 m_insertType = 0;
    bool m_selecting = false;
    bool m_showing = false;
    bool m_showsContextMenu = true;
};

} // namespace WXN8_Outline
