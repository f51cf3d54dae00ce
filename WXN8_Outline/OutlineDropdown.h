#pragma once

#include "WXN8_PlanData/plan/PlanData.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

#include <memory>

class QComboBox;

namespace WXN8_PlanData {
}
namespace WXN8_Template {
class ItemTypeRules;
}

namespace WXN8_Outline {

/** The plan's items in one drop-down list with pictures and indentation; the host reads the chosen key. */
class OutlineDropdown : public QWidget
{
    Q_OBJECT
public:
    explicit OutlineDropdown(QWidget* parent = nullptr);
    ~OutlineDropdown() override;

    QSet<qint32>& ExcludedTypes() { return m_excludedTypes; }
    /** A new default rules object when the host set none. */
    std::shared_ptr<WXN8_Template::ItemTypeRules> Rules();
    void setRules(const std::shared_ptr<WXN8_Template::ItemTypeRules>& rules) { m_rules = rules; }
    WXN8_PlanData::PlanData* Plandata() const { return m_plan; }
    void setPlandata(WXN8_PlanData::PlanData* plan) { m_plan = plan; }
    void Init(const QString& LocaleID, const QString& Helpfile = QString());
    /** Rebuilds the list; raises 91 without a plan. */
    void Update();
    QString SelectedItem() const;
    /** Raises 35601 for a key the list does not hold; an empty key clears the selection. */
    void setSelectedItem(const QString& key);
    QString SelectedText() const;
    void setSelectedText(const QString& text);
    qint32 WhatsThisHelpID2() const { return m_whatsThisHelpId; }
    void setWhatsThisHelpID2(qint32 id) { m_whatsThisHelpId = id; }
    /** Property bag: "Enabled", "WhatsThisHelpID2". */
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

    QComboBox* combo() const { return m_combo; }
    /** The indentation level of the entry at a row. */
    qint32 indentation(int row) const;

signals:
    void itemClick(const QString& Key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void addEntry(const QString& key, const QString& text, const QString& image, qint32 indent);

    QComboBox* m_combo;
    QPointer<WXN8_PlanData::PlanData> m_plan;
    std::shared_ptr<WXN8_Template::ItemTypeRules> m_rules;
    QSet<qint32> m_excludedTypes;
    QString m_captionPlan, m_captionOthers, m_captionTables, m_captionCharts, m_captionTopics;
    qint32 m_whatsThisHelpId = 0;
};

} // namespace WXN8_Outline
