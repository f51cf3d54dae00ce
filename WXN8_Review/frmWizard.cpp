/*
 * Builds the review window from its XML description and steers the wizard framework that holds the
 * pages. Init turns the available groups and reviews into steps, adds the page of blank topics and
 * starts the framework. After that the framework's signals drive the window: BeforeChange runs the
 * test about to be shown, AfterChange announces its plan item through ShowItem, and OnClose leads
 * to unload. Closing goes one way, since m_unloading is never reset once it is set.
 */
#include "WXN8_Review/frmWizard.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_Review/Info.h"
#include "WXN8_Review/ReviewLibrary.h"
#include "WXN8_Review/ReviewText.h"
#include "WXN8_Review/Test.h"
#include "WXN8_Review/UnModified.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/sheet/Value.h"

#include <QtGui/QCloseEvent>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_Review {

namespace {

// The window's client area at design: 10380 x 5490 twips.
constexpr int kWidth = 692;
// At 15 twips to a pixel, 10380 / 15 gives the width of 692 and 5490 / 15 the height of 366.
constexpr int kHeight = 366;

// Looks at direct children only, so a group's title is not confused with the titles of the reviews
// inside it.
QList<XmlNode> childElements(const XmlNode& parent, const QString& name)
{
    QList<XmlNode> children;
    for (XmlNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.nodeName() == name)
            children.append(node);
    }
    return children;
}

XmlNode childElement(const XmlNode& parent, const QString& name)
{
    const QList<XmlNode> children = childElements(parent, name);
    return children.isEmpty() ? XmlNode() : children.first();
}

} // namespace

frmWizard::frmWizard(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_framework(new WXN8_WizardFramework::Wizard(this)), m_unModified(nullptr)
{
    setObjectName(u"frmWizard"_s);
    setWindowTitle(resourceText(u"caption"_s));
    m_framework->setObjectName(u"WizardFramework"_s);
    m_framework->setShowNavBar(true);
    m_framework->setAutoPilot(true);
    m_framework->setAllowHelp(false);
    m_framework->setBackcolor(QColor(255, 255, 255));
    m_framework->setForecolor(QColor(0, 0, 64));
    m_framework->setAppearance(0);
    m_framework->setCloseCaption(WXN8_WizardFramework::Wizard::CloseCaption_Exit);
    m_framework->setResizeInTwips(true);
    m_unModified = new UnModified(m_framework);
    // As a child of the framework the page would otherwise show along with it before it has become
    // a step.
    m_unModified->setVisible(false);
    setFixedSize(kWidth, kHeight);

    using Framework = WXN8_WizardFramework::Wizard;
    connect(m_framework, &Framework::BeforeChange, this, &frmWizard::beforeChange);
    connect(m_framework, &Framework::AfterChange, this, &frmWizard::afterChange);
    connect(m_framework, &Framework::OnClose, this, &frmWizard::unload);
}

frmWizard::~frmWizard()
{
    // Needed here as well as in unload, because the window can be deleted without having been
    // closed, as when Init raises and its caller deletes it.
    m_framework->Dispose();
}

bool frmWizard::isAvailable(const XmlNode& element, const std::shared_ptr<WXN8_Document::Document>& document) const
{
    const XmlNode available = childElement(element, u"available"_s);
    if (available.isNull())
        return true;
    WXN8_Document::WorkbookWrapper* workbook = document ? document->Workbook() : nullptr;
    if (!workbook)
        com::raise(com::ComError::ObjectVariableNotSet);
    const QVariant result = workbook->Evaluate(available.text());
    // What the workbook cannot evaluate comes back empty, or as an error value of the figures it reads (a #VALUE! in
    // the sales), and leaves the part out.
    if (result.typeId() == QMetaType::QString &&
        (result.toString().isEmpty() ||
         platform::sheet::errorFromText(result.toString()) != platform::sheet::ErrorCode::None))
        return false;
    // The result goes through CBool here, not through the stricter comparison with -1 that a test
    // page applies to its expression.
    return com::CBool(result);
}

void frmWizard::Init(const XmlNode& ReviewsXML, const std::shared_ptr<WXN8_Document::Document>& Document)
{
    if (!Document || !Document->Plandata())
        com::raise(com::ComError::ObjectVariableNotSet);
    for (const XmlNode& group : childElements(ReviewsXML, u"group"_s)) {
        if (!isAvailable(group, Document))
            continue;
        // Stays true until a page is really added, so when a group's first review is left out the
        // next one opens the section. A group without usable pages adds no step at all.
        bool section = true;
        const QString groupTitle = filteredText(Document, childElement(group, u"title"_s));
        for (const XmlNode& review : childElements(group, u"review"_s)) {
            if (!isAvailable(review, Document))
                continue;
            if (review.attribute(u"type"_s) == u"info"_s) {
                // The framework is the parent and owns the page; if its Init raises, the page goes
                // when the window is deleted.
                auto* page = new Info(m_framework);
                page->setObjectName(u"Info%1"_s.arg(++m_infoCount));
                page->setDocument(Document);
                page->Init(review);
                m_framework->AddStep(page, groupTitle, QString(), section);
                section = false;
                continue;
            }
            // Held by a unique_ptr so that a page without a ready item is destroyed by the
            // continue below. Once the step is added, release leaves it to its parent.
            auto page = std::make_unique<Test>(m_framework);
            // The count goes up only for pages that are kept, so a dropped page leaves no gap: the
            // next one is still Test1.
            page->setObjectName(u"Test%1"_s.arg(m_testCount + 1));
            page->setDocument(Document);
            page->setReviewXML(review);
            if (page->ID().isEmpty())
                continue;
            ++m_testCount;
            m_framework->AddStep(page.get(), section ? groupTitle : page->Title(), QString(), section);
            page.release();
            section = false;
        }
    }
    // The blank topics are gathered once, here. beforeChange refreshes only test pages, so a topic
    // written while the window is open stays listed.
    m_unModified->Init(*Document->Plandata());
    // Without any other step the page must open a section of its own for the section bar to show it.
    const bool alone = m_framework->Steps()->isEmpty();
    m_framework->AddStep(m_unModified, resourceText(u"unmodified"_s, u"caption"_s), QString(), alone);
    m_framework->Start();
}

void frmWizard::beforeChange(const std::shared_ptr<WXN8_WizardFramework::Step>& NewStep)
{
    // The cast yields null for a missing step and for information and blank topic pages, which
    // need no run. Running on each entry lets a test follow changes made in the workbook
    // meanwhile.
    if (auto* test = qobject_cast<Test*>(NewStep ? NewStep->Control() : nullptr))
        test->RunTest();
}

void frmWizard::afterChange()
{
    const auto current = m_framework->CurrentStep();
    auto* test = qobject_cast<Test*>(current ? current->Control() : nullptr);
    if (test && !test->ID().isEmpty())
        Q_EMIT ShowItem(test->ID());
}

void frmWizard::unload()
{
    // Keeps a repeated close signal from disposing the framework and scheduling the deletion
    // again.
    if (m_unloading)
        return;
    m_unloading = true;
    hide();
    m_framework->Dispose();
    // Deletion has to wait for the event loop: this slot is called by a signal of the framework, a
    // child of this window, which must outlive its own emission.
    deleteLater();
}

void frmWizard::closeEvent(QCloseEvent* event)
{
    // Only the close box comes here while the form is loaded; Exit and Finish unload it directly.
    if (!m_unloading) {
        // The event is refused so that closing takes the framework's own path, whose OnClose
        // signal leads to unload.
        event->ignore();
        m_framework->Finish();
        return;
    }
    QWidget::closeEvent(event);
}

void frmWizard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The framework is in no layout, so its size has to be set by hand.
    m_framework->setGeometry(0, 0, width(), height());
}

} // namespace WXN8_Review
