#pragma once

#include "Wxn8_Port/PlanRef.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;

namespace WXN8_Outline {
class Outline;
class OutlineDropdown;
} // namespace WXN8_Outline
namespace WXN8_Template {
class ItemTypeRules;
}

namespace Wxn8_Port {

class ImportItem;
class ImportItems;

/**
 * The item map: the source plan's outline with a check box on every item (a ticked item is imported) and, beside
 * it, the selected item's title, the engine's reason and the choices the engine allows: add it as a new item, or
 * replace the proposed item or one picked from the target plan. Every choice goes at once into the engine's
 * entries (Import, AddAsNew, TargetItem).
 */
class ItemMap : public QWidget
{
    Q_OBJECT
public:
    explicit ItemMap(QWidget* parent = nullptr);
    ~ItemMap() override;

    ImportItems* Items() const { return m_items; }
    void setItems(ImportItems* items) { m_items = items; }
    PlanRef Target() const { return m_target; }
    void setTarget(const PlanRef& plan) { m_target = plan; }
    PlanRef Source() const { return m_source; }
    void setSource(const PlanRef& plan) { m_source = plan; }
    /** Held for the host; never read here. */
    QVariant Map() const { return m_map; }
    void setMap(const QVariant& map) { m_map = map; }
    std::shared_ptr<WXN8_Template::ItemTypeRules> TargetRules() const { return m_rules; }
    void setTargetRules(const std::shared_ptr<WXN8_Template::ItemTypeRules>& rules) { m_rules = rules; }
    QString LocaleID() const { return m_localeId; }
    void setLocaleID(const QString& locale) { m_localeId = locale; }
    void Init();

    WXN8_Outline::Outline* outline() const { return m_outline; }
    WXN8_Outline::OutlineDropdown* dropdown() const { return m_dropdown; }
    /** Whether an entry may be ticked: it has a target, or may be mapped or added. */
    bool isImportable(const QString& key) const;

signals:
    /** Declared for hosts; never raised. */
    void onCommand1();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<ImportItem> entry(const QString& key) const;
    void refreshDetails();
    void showChoices(const QString& key);
    void itemClicked(const QString& key, bool& cancel);
    void itemChecked(const QString& key, bool& cancel);
    void addAsNewClicked();
    void overwriteClicked();
    void targetPicked(const QString& key);
    void checkAll();
    void uncheckAll();
    QString text(const QString& id) const;
    void layoutControls();

    ImportItems* m_items = nullptr;
    PlanRef m_target;
    PlanRef m_source;
    QVariant m_map;
    std::shared_ptr<WXN8_Template::ItemTypeRules> m_rules;
    QString m_localeId;
    QString m_currentItem;
    QString m_previousTarget;

    QLabel* m_label1;
    QLabel* m_label2;
    QLabel* m_label3;
    QLabel* m_label4;
    QLabel* m_label5;
    WXN8_Outline::Outline* m_outline;
    WXN8_Outline::OutlineDropdown* m_dropdown;
    QRadioButton* m_option1;
    QRadioButton* m_option2;
    QRadioButton* m_option3;
    QPushButton* m_uncheckAll;
    QPushButton* m_checkAll;
};

} // namespace Wxn8_Port
