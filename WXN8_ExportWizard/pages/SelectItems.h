#pragma once

#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class QRadioButton;

namespace WXN8_Outline {
class Outline;
}
namespace WXN8_PlanData {
class PlanData;
}
namespace WXN8_Template {
class ItemTypeRules;
}

namespace WXN8_ExportWizard {

/** The item page: the whole plan, or the items ticked in the plan's outline. */
class SelectItems : public QWidget
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit SelectItems(QWidget* parent = nullptr);

    void Init(WXN8_PlanData::PlanData* Plandata,
              const std::shared_ptr<WXN8_Template::ItemTypeRules>& Rules,
              const QSet<qint32>& ExcludedTypes,
              bool AllowOtherTables,
              bool AllowOtherCharts);
    /** The keys of the ticked nodes when "only selected items" is chosen; none otherwise. */
    std::optional<QStringList> SelectedItems() const;
    void setSelectedItems(const QStringList& keys);
    /** The caption of the choice that exports every item. */
    void setAllCaption(const QString& caption);

    WXN8_Outline::Outline* outline() const { return m_outline; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QRadioButton* m_all;
    QRadioButton* m_selected;
    WXN8_Outline::Outline* m_outline;
};

} // namespace WXN8_ExportWizard
