#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>

class QWidget;

namespace WXN8_Document {
class Document;
}

namespace WXN8_Review {

class frmWizard;

/**
 * The plan review: a window beside the main window that walks the user through the checks the template's
 * "review" resource describes. Init returns once the window shows; while it is open, Init only brings it forward.
 */
class Wizard : public QObject
{
    Q_OBJECT

public:
    explicit Wizard(QObject* parent = nullptr);
    ~Wizard() override;

    /** Shows the review of the plan, owned by Parent; builds its pages afresh unless the window is open. */
    void Init(const std::shared_ptr<WXN8_Document::Document>& Document, QWidget* Parent);

    /** The review window, or null when it is closed. */
    frmWizard* form() const;

Q_SIGNALS:
    /** The host is asked to show the plan item of that id. */
    void ShowItem(const QString& ID);

private:
    QPointer<frmWizard> m_form;
};

} // namespace WXN8_Review
