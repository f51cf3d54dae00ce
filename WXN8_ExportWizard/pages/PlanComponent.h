#pragma once

#include <QtWidgets/QWidget>

class QCheckBox;

namespace WXN8_ExportWizard {

/** The plan-component page: whether the tables keep their formulas. */
class PlanComponent : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool IncludeFormulas READ IncludeFormulas WRITE setIncludeFormulas)

public:
    Q_INVOKABLE explicit PlanComponent(QWidget* parent = nullptr);

    bool IncludeFormulas() const;
    void setIncludeFormulas(bool include);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCheckBox* m_formulas;
};

} // namespace WXN8_ExportWizard
