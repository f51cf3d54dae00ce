#pragma once

#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <memory>

namespace WXN8_Outline {
class Outline;
}
namespace WXN8_PlanData {
class PlanData;
class PlanOutline;
} // namespace WXN8_PlanData

namespace WXN8_WordApp {

/** A plain outline tree of a plan, filled at each refresh of the plan's outline; hosts may switch on check boxes. */
class SimpleOutline : public QWidget
{
    Q_OBJECT
public:
    explicit SimpleOutline(QWidget* parent = nullptr);
    ~SimpleOutline() override;

    WXN8_Outline::Outline* outline() const { return m_tree; }
    void SelectItem(const QString& ID, const QString& ParentID);
    /** Raises when the edition has no registered template, before anything changed. */
    void Init(const QString& EditionID, WXN8_PlanData::PlanData* Plandata);

signals:
    void myLostFocus();
    void myGotFocus();
    void showItem(const QString& ID, const QString& ParentID, bool& Cancel);
    void doAction(const QString& ActionID, const QVariant& EventArgs, bool& Cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    WXN8_Outline::Outline* m_tree;
    std::shared_ptr<WXN8_PlanData::PlanOutline> m_planOutline;
    QMetaObject::Connection m_refreshConnection;
};

} // namespace WXN8_WordApp
