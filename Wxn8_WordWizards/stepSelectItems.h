#pragma once

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

namespace WXN8_PlanData {
class PlanData;
}
namespace WXN8_WordApp {
class SimpleOutline;
}

namespace Wxn8_WordWizards {

/** The source plan's outline with check boxes, for picking the items to refresh. */
class stepSelectItems : public QWidget
{
    Q_OBJECT

public:
    explicit stepSelectItems(QWidget* parent = nullptr);

    /**
     * Shows the plan's outline under the rules of the edition: the one named, else the one the plan records, else
     * "vztenu". Errors leave the picker as it was.
     */
    void Init(WXN8_PlanData::PlanData* oPlandata, const QString& sEditionID = QString());
    /** The ids of the checked items. */
    QStringList SelectedItems() const;
    void setSelectedItems(const QStringList& ids);

    WXN8_WordApp::SimpleOutline* outline() const { return m_outline; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WXN8_WordApp::SimpleOutline* m_outline;
    QWidget* m_buttons;
};

} // namespace Wxn8_WordWizards
