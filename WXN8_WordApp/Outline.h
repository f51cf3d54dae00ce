#pragma once

#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <memory>

namespace WXN8_Outline {
class SuperOutline;
}
namespace WXN8_PlanData {
class PlanData;
}
namespace WXN8_Template {
class ItemTypeRules;
}

namespace WXN8_WordApp {

/**
 * A picker of plan items for the word-processor wizards: the navigator outline without print, preview and
 * properties, without the groups of items outside the outline, inserting new topics only, and removing only
 * when the host allows it.
 */
class Outline : public QWidget
{
    Q_OBJECT
public:
    explicit Outline(QWidget* parent = nullptr);
    ~Outline() override;

    WXN8_Outline::SuperOutline* outline() const { return m_super; }
    void SelectItem(const QString& ID, const QString& ParentID);
    /** Takes the edition's template (built-in rules and "en-us" when none is registered) and shows the plan. */
    void Init(const QString& EditionID, WXN8_PlanData::PlanData* Plandata);

    /** The rules used when the edition has no template. */
    static std::shared_ptr<WXN8_Template::ItemTypeRules> BuildDefaultRules();
    /** New tables, charts, org charts and pyramids are refused, and no group of outside items is shown. */
    static void RestrictRules(WXN8_Template::ItemTypeRules& rules);
    /** The key of an item under a parent: the appendix entry form under the fixed appendix id. */
    static QString itemKey(const QString& ID, const QString& ParentID);

signals:
    void myLostFocus();
    void myGotFocus();
    void showItem(const QString& ID, const QString& ParentID, bool& Cancel);
    void doAction(const QString& ActionID, const QVariant& EventArgs, bool& Cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    WXN8_Outline::SuperOutline* m_super;
};

} // namespace WXN8_WordApp
