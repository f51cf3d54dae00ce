#pragma once

#include "platform/xml/XmlNode.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace WXN8_Document {
class Document;
}
namespace WXN8_WizardFramework {
class Step;
class Wizard;
} // namespace WXN8_WizardFramework

namespace WXN8_Review {

class UnModified;

/**
 * The review window: one section per used group of the review description, each of its information and test
 * pages a step, and the page of blank topics last. Entering a test page runs its test and asks the host to show
 * the plan item the test is about.
 */
class frmWizard : public QWidget
{
    Q_OBJECT

public:
    explicit frmWizard(QWidget* parent = nullptr);
    ~frmWizard() override;

    /** Builds the pages from the review description and shows the first; errors reach the caller. */
    void Init(const platform::xml::XmlNode& ReviewsXML, const std::shared_ptr<WXN8_Document::Document>& Document);

    WXN8_WizardFramework::Wizard* WizardFramework() const { return m_framework; }
    /** True once the window was closed: it goes away and is never shown again. */
    bool unloaded() const { return m_unloading; }

Q_SIGNALS:
    void ShowItem(const QString& ID);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isAvailable(const platform::xml::XmlNode& element,
                     const std::shared_ptr<WXN8_Document::Document>& document) const;
    void beforeChange(const std::shared_ptr<WXN8_WizardFramework::Step>& NewStep);
    void afterChange();
    void unload();

    WXN8_WizardFramework::Wizard* m_framework;
    UnModified* m_unModified;
    int m_infoCount = 0;
    int m_testCount = 0;
    bool m_unloading = false;
};

} // namespace WXN8_Review
