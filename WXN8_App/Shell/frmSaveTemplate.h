#pragma once

#include <QtWidgets/QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace WXN8_Template {
class Template;
}

namespace WXN8_App {

/** "Save As Template": the new template's title and description, and the parts of the plan to leave out. */
class frmSaveTemplate : public QDialog
{
    Q_OBJECT

public:
    enum Exclusion {
        TopicData,
        TableData,
        Coverpage,
        Legalpage,
        WizardStatus,
        PlanActivities,
        StartingDate,
        PlanTitle,
        ExclusionCount
    };

    explicit frmSaveTemplate(QWidget* parent = nullptr);

    /** Shows the template's title and description. */
    void Init(WXN8_Template::Template* templ);
    bool OK() const { return m_ok; }
    bool Exclude(Exclusion which) const;
    /** Writes title and description into the template, sets OK and hides the dialog. */
    void ok();

public slots:
    /** An unattended run's answer: "title=", "description=" and exclusion names ("topicdata=1"...), then "ok". */
    void applyAnswer(const QString& answer);

private:
    WXN8_Template::Template* m_template = nullptr;
    bool m_ok = false;
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_description = nullptr;
    std::array<QCheckBox*, ExclusionCount> m_boxes{};
};

} // namespace WXN8_App
