#pragma once

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace WXN8_Template {
class Template;
}

namespace WXN8_App {

class Application;

/**
 * The start dialog: a new plan of one of the edition's templates, a recent or other plan file, or the sample plan
 * browser. OK and Cancel only hide it, so that it can be shown again as it was left.
 */
class frmNew : public QDialog
{
    Q_OBJECT

public:
    explicit frmNew(QWidget* parent = nullptr);

    void setApplication(Application* application) { m_application = application; }
    void setDefaultTemplate(std::shared_ptr<WXN8_Template::Template> value) { m_defaultTemplate = std::move(value); }
    /** Fills the dialog; with DefaultNew (or no recent files) the new-plan choice is preselected. */
    void Init(bool DefaultNew);

    bool OK() const { return m_ok; }
    bool IsNew() const { return m_isNew; }
    bool IsSample() const { return m_isSample; }
    /** The template id of a new plan, else the path of the plan to open. */
    QString ItemToOpen() const { return m_itemToOpen; }

public slots:
    /**
     * An unattended answer: "new" (the selected template), "new:N" (the N-th template), "open" (the selected row),
     * "open:PATH", "sample", or anything else for Cancel.
     */
    void applyAnswer(const QString& answer);

protected:
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(int option);
    void confirm();
    void hideSamples();
    QString askForFile() const;

    QPointer<Application> m_application;
    std::shared_ptr<WXN8_Template::Template> m_defaultTemplate;
    QStringList m_templateIds;
    bool m_ok = false;
    bool m_isNew = false;
    bool m_isSample = false;
    QString m_itemToOpen;

    QGroupBox* m_frameNew = nullptr;
    QGroupBox* m_frameSamples = nullptr;
    QGroupBox* m_frameExisting = nullptr;
    QLabel* m_picNew = nullptr;
    QLabel* m_picSamples = nullptr;
    QLabel* m_picExisting = nullptr;
    QRadioButton* m_opt[3] = {};
    QComboBox* m_cmbNew = nullptr;
    QTreeWidget* m_lstExisting = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};

} // namespace WXN8_App
