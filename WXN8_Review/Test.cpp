/*
 * Runs one check of a plan and shows the outcome as a picture, a heading and an HTML text. The
 * document must be set before setReviewXML, which reads the plan's outline and settings to settle
 * the ids and the title. RunTest then works from the kept review and can be repeated, since it
 * evaluates the workbook anew on every run. Its stages catch std::exception separately, so a
 * heading or text that cannot be built does not keep the viewer from being given a page.
 */
#include "WXN8_Review/Test.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Review/PageLayout.h"
#include "WXN8_Review/ReviewLibrary.h"
#include "WXN8_Review/ReviewText.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_Review {

namespace {

// Turns a missing document or workbook into error ObjectVariableNotSet, so callers can use the
// reference without a check of their own.
WXN8_Document::WorkbookWrapper& workbookOf(const std::shared_ptr<WXN8_Document::Document>& document)
{
    WXN8_Document::WorkbookWrapper* workbook = document ? document->Workbook() : nullptr;
    if (!workbook)
        com::raise(com::ComError::ObjectVariableNotSet);
    return *workbook;
}

// Whatever the body assigned before it threw stays, which is why the bodies in RunTest assign
// their result in their last statement.
template <class Body> void ignoringErrors(Body body)
{
    try {
        body();
    } catch (const std::exception&) {
    }
}

/** True for the Boolean true and for what converts to the number -1: the values whose complement is zero. */
bool isTrue(const QVariant& result)
{
    if (result.typeId() == QMetaType::Bool)
        return result.toBool();
    if (!result.isValid() || result.isNull())
        return false;
    // Exactly -1 passes, not every number other than zero: the complement of -1 is 0, that of 1 is
    // -2. A conversion that raises ends in RunTest as a failed check.
    return com::CLng(result) == -1;
}

} // namespace

Test::Test(QWidget* parent)
    : QWidget(parent), m_lblTitle(pageHeading(this)), m_pictureSuccess(pagePicture(this, "PictureSuccess", "success")),
      m_pictureFailure(pagePicture(this, "PictureFailure", "warning")), m_viewer(new WXN8_HTMLViewer::HTMLViewer(this))
{
    setObjectName(u"Test"_s);
    m_viewer->setObjectName(u"HTMLViewer"_s);
    m_viewer->setBorder(false);
    m_viewer->setDefaultFontSize(u"10pt"_s);
    // Both pictures lie in the same grid cell, so one has to be hidden at any time; RunTest swaps
    // them.
    m_pictureFailure->setVisible(false);
    QGridLayout* grid = pageGrid(this);
    grid->addWidget(m_pictureSuccess, 0, 0, Qt::AlignTop);
    grid->addWidget(m_pictureFailure, 0, 0, Qt::AlignTop);
    grid->addWidget(m_lblTitle, 0, 1);
    grid->addWidget(m_viewer, 1, 1);
    connect(m_viewer, &WXN8_HTMLViewer::HTMLViewer::RunAction, this, &Test::runAction);
}

Test::~Test() = default;

void Test::Init(const QString& LocaleID, const QString& Helpfile)
{
    resourcesGlobal().setLocaleID(LocaleID);
    setHelpFile(Helpfile);
}

void Test::setReviewXML(const XmlNode& review)
{
    m_review = review;
    m_ids.clear();
    WXN8_PlanData::PlanData* plan = m_document ? m_document->Plandata() : nullptr;
    if (!plan)
        com::raise(com::ComError::ObjectVariableNotSet);
    const auto qualified = plan->Outline()->QualifiedItems();
    const auto settings = plan->Data()->PlanSettings();
    for (const XmlNode& idElement : review.selectNodes(u"tables/id"_s)) {
        const QString id = idElement.text();
        if (!qualified || !qualified->Item(id))
            continue;
        const QString readiness = u"IsReady_"_s + id;
        // Only a setting that exists and converts to false drops the item; an item without an
        // IsReady_ setting counts as ready.
        if (settings->Exists(readiness) && !com::CBool(settings->Item(readiness)->Value()))
            continue;
        m_ids.append(id);
    }
    // An empty id is how frmWizard::Init recognises a page with nothing to be about and leaves it
    // out.
    m_id = m_ids.isEmpty() ? QString() : m_ids.first();
    m_title = filteredText(m_document, review.selectSingleNode(u"title"_s));
}

void Test::RunTest()
{
    // Starts as false so that an expression which cannot be evaluated counts as a failed check.
    bool success = false;
    ignoringErrors([&] {
        const QString expression = m_review.selectSingleNode(u"expression"_s).text();
        success = isTrue(workbookOf(m_document).Evaluate(expression));
    });
    m_succeeded = success;
    m_pictureSuccess->setVisible(success);
    m_pictureFailure->setVisible(!success);
    ignoringErrors([&] {
        // The heading states the finding: the side's own title when the review gives one, else the page title.
        const QString prefix = resourceText(u"test"_s, success ? u"success"_s : u"warning"_s);
        const XmlNode finding = m_review.selectSingleNode(success ? u"successtitle"_s : u"failuretitle"_s);
        m_lblTitle->setText(prefix + (finding.isNull() ? m_title : filteredText(m_document, finding)));
    });
    // Declared outside the guarded step: when the text fails, the viewer gets the root of this
    // still empty document instead of keeping the page of the run before.
    platform::xml::XmlDocument page;
    ignoringErrors([&] {
        const XmlNode textElement = m_review.selectSingleNode(success ? u"successtext"_s : u"failuretext"_s);
        // Filtering comes first, so names inside parts that are cut out are never looked up. A
        // name that raises gives up the whole text.
        const QString text = replacePlaceholders(filteredText(m_document, textElement), [this](const QString& name) {
            return pageText(placeholderValue(name));
        });
        // Takes the heading from the label, so the heading step has to run before this one.
        page = pageDocument(text, m_lblTitle->text());
    });
    m_viewer->ShowHTML(page.documentElement());
}

QString Test::placeholderValue(const QString& name) const
{
    if (isItemId(name))
        return qualifiedTitle(m_document, name);
    WXN8_Workbook::BookviewMaster* master = workbookOf(m_document).BookViewMaster();
    if (!master)
        com::raise(com::ComError::ObjectVariableNotSet);
    return com::CStr(master->GetRangeValues(name, 1, 1, false));
}

void Test::runAction(const XmlNode& action, XmlNode& result)
{
    if (action.attribute(u"type"_s) == u"help"_s) {
        // Help links go to the program; they never reach the page.
        ignoringErrors([&] {
            if (m_document)
                m_document->DoAction(u"showhelp"_s, action.attribute(u"id"_s));
        });
        return;
    }
    // Actions other than help go back to the viewer unchanged; for help, result is left as the
    // caller passed it.
    result = action;
}

} // namespace WXN8_Review
