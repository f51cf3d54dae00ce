#pragma once

#include "platform/xml/XmlDocument.h"

#include <QtCore/QVariant>
#include <QtWidgets/QDialog>

#include <memory>
#include <utility>

class QCheckBox;

namespace WXN8_Document {
class Document;
}

namespace Wxn8_SettingRZK {

class wizardMain;

/**
 * The setup wizard's modal window. It keeps the plan settings as they were when it opened; closing without
 * finishing asks whether to keep changed answers (No puts the opening settings back) or, on a plan whose setup
 * was never completed, whether to leave it, which marks the setup complete ("PSComplete").
 */
class frmWizard : public QDialog
{
    Q_OBJECT

public:
    explicit frmWizard(QWidget* parent = nullptr);
    ~frmWizard() override;

    void Init(std::shared_ptr<WXN8_Document::Document> Doc, const QVariant& StartSettings);

    wizardMain* body() const { return m_body; }
    bool IsFinished = false;

public Q_SLOTS:
    void reject() override;
    /**
     * A scripted answer in place of a user: "finish" moves on with Next through every page offered, each with the
     * answer it proposes, and finishes; anything else leaves the plan as it was.
     */
    void applyAnswer(const QString& answer);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /** The unload questions; false keeps the window open. */
    bool unload();
    QString serializedSettings() const;
    /** Keeps the values of the ranges the column pages write, to put them back when the changes are dropped. */
    void keepFigures();
    void restoreFigures();

    wizardMain* m_body;
    QCheckBox* m_focusTrap;
    platform::xml::XmlDocument m_settingsCopy;
    QList<std::pair<QString, QVariant>> m_figuresCopy;
    bool m_closed = false;
};

} // namespace Wxn8_SettingRZK
