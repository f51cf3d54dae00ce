/*
 * Drives a wizard whose pages are described by XML step elements. The wizard's Next and Back
 * signals enter guardedMove, which validates the current step, finishes or calls MoveNext to pick
 * the next available step and give it a page. Elements that may hold logic go through
 * EvaluateElement, which lets a listener of the Execute signal supply a replacement. pageShown
 * keeps m_htmlView on the visible page, and ShowItem depends on it. Deserialize has to run before
 * the first move, because it fills the list of steps.
 */
#include "WXN8_XMLWizard/Activator.h"

#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_Wizard/Wizard.h"
#include "WXN8_Wizard/frmWizard.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QWidget>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_XMLWizard {

WXN8_REGISTER_CLASS("WXN8_XMLWizard.Activator", Activator);

namespace {

const QString kSource = u"WXN8_XMLWizard"_s;
const QString kPageClass = u"WXN8_HTMLViewer.HTMLViewer"_s;

// Looks at direct children only and returns the first match. The null element for no match is how
// callers recognise an optional setting that was left out.
XmlNode child(const XmlNode& element, const QString& name)
{
    for (XmlNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.nodeName() == name)
            return node;
    }
    return {};
}

/** The hourglass for as long as it lives. */
class WaitCursor
{
public:
    // Qt stacks override cursors, so nested instances are fine as long as each one restores its
    // own.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString stepId(const XmlNode& step)
{
    if (!step.hasAttribute(u"id"_s))
        com::raise(com::ComError::ObjectVariableNotSet, kSource, u"A step of the wizard has no id."_s);
    return step.attribute(u"id"_s);
}

} // namespace

Activator::Activator(QObject* parent) : QObject(parent), m_wizard(std::make_unique<WXN8_Wizard::Wizard>())
{
    connect(m_wizard.get(), &WXN8_Wizard::Wizard::OnNext, this, &Activator::Nav_Next);
    connect(m_wizard.get(), &WXN8_Wizard::Wizard::OnBack, this, &Activator::Nav_Back);
    // The help id is read at the time of the click, so it comes from the wizard element loaded
    // last.
    connect(m_wizard.get(), &WXN8_Wizard::Wizard::OnHelp, this, [this] {
        Q_EMIT ShowHelp(com::CLng(m_wizardElement.attribute(u"helpid"_s)));
    });
    connect(m_wizard.get(), &WXN8_Wizard::Wizard::ShowStep, this, &Activator::pageShown);
}

Activator::~Activator()
{
    // The page is let go before the wizard is destroyed, so that nothing reaches it through this
    // pointer during the teardown.
    m_htmlView.clear();
    m_wizard.reset();
}

QObject* Activator::HTMLViewer() const
{
    return qobject_cast<WXN8_HTMLViewer::HTMLViewer*>(m_htmlView.data());
}

void Activator::Init(const QString& LocaleID, const QString& HelpFile)
{
    m_wizard->Init(LocaleID, HelpFile);
}

// The caption is required: evaluateText raises an error when neither the XML nor a listener
// supplies one.
void Activator::Show()
{
    m_wizard->Show(evaluateText(child(m_wizardElement, u"caption"_s)));
}

void Activator::Deserialize(const QVariant& AppData)
{
    Deserialize(AppData.value<XmlNode>());
}

// Collects the steps at any depth in document order. The initialize element is evaluated right
// here, so listeners of Execute must be connected beforehand.
void Activator::Deserialize(const XmlNode& AppData)
{
    m_wizardElement = AppData;
    m_stepList = AppData.selectNodes(u".//step"_s).nodes();
    const XmlNode initialize = child(AppData, u"initialize"_s);
    if (!initialize.isNull())
        EvaluateElement(initialize);
}

void Activator::ShowItem(const QVariant& Item)
{
    ShowItem(Item.value<XmlNode>());
}

void Activator::ShowItem(const XmlNode& Item)
{
    auto* viewer = qobject_cast<WXN8_HTMLViewer::HTMLViewer*>(HTMLViewer());
    if (!viewer)
        com::raise(com::ComError::ObjectVariableNotSet);
    WaitCursor wait;
    viewer->ShowHTML(Item);
}

// Below 1 goes back to a page that already exists; otherwise a new page is added for the next
// step. Going back only sets flags for reload and Finish, which pageShown acts on when the wizard
// shows the page.
void Activator::MoveNext(int Direction)
{
    if (Direction < 1) {
        const XmlNode previous = PreviousStep(m_currentStep);
        setCurrentStep(previous);
        m_reloadOnShow = previous.attribute(u"onback-reload"_s) == u"-1"_s;
        m_reapplyAtEnd = true;
        if (QWidget* page = pageControl())
            page->setVisible(true);
        return;
    }
    // Cleared before AddControl, as pageShown could otherwise apply the Finish state of the step
    // being left.
    m_reapplyAtEnd = false;
    XmlNode next = m_currentStep.isNull() ? FirstStep() : NextStep(m_currentStep);
    // A listener may swap the step for another element. That element becomes the current step, so
    // NextStep can go on from it only if it is found in m_stepList.
    next = EvaluateElement(next);
    if (next.isNull())
        com::raise(com::ComError::ObjectVariableNotSet, kSource, u"No further step of the wizard is available."_s);
    const QString title = evaluateText(child(next, u"caption"_s));
    const QString id = stepId(next);
    m_wizard->AddControl(kPageClass, title, id, false);
    // m_htmlView is set in pageShown, so the new page is available here once the wizard has
    // emitted ShowStep.
    if (QObject* viewer = HTMLViewer()) {
        viewer->setProperty("bgColor", u"buttonface"_s);
        viewer->setProperty("Border", false);
        viewer->setProperty("Margins", false);
    }
    // Done before the page gets its content, so that oninitialize has run by the time behavior is
    // evaluated for display.
    setCurrentStep(next);
    ShowItem(child(next, u"behavior"_s));
    if (QWidget* page = pageControl()) {
        page->setVisible(true);
        page->setFocus();
    }
}

void Activator::Nav_Back()
{
    if (m_inProgress)
        return;
    guardedMove(-1);
}

void Activator::Nav_Next()
{
    if (m_inProgress)
        return;
    guardedMove(1);
}

// The old step's onterminate runs while it is still the current one; the new step's oninitialize
// runs after the switch. A null step only ends the old one and leaves the Finish state alone.
void Activator::setCurrentStep(const XmlNode& New)
{
    if (!m_currentStep.isNull()) {
        const XmlNode terminate = child(m_currentStep, u"onterminate"_s);
        if (!terminate.isNull())
            EvaluateElement(terminate);
    }
    m_currentStep = New;
    if (New.isNull())
        return;
    // Kept in a member as well, because pageShown sets it again after a move back.
    m_stepAtEnd = EvaluateFlag(child(New, u"finishbutton"_s), false);
    m_wizard->setAtEnd(m_stepAtEnd);
    const XmlNode initialize = child(New, u"oninitialize"_s);
    if (!initialize.isNull())
        EvaluateElement(initialize);
}

void Activator::MoveFirst()
{
    Nav_Next();
}

void Activator::Destroy()
{
    const XmlNode terminate = child(m_wizardElement, u"terminate"_s);
    if (!terminate.isNull())
        EvaluateElement(terminate);
}

// The listener fills result through the reference, so it must be connected directly and answer
// before emit returns. Without an answer the element stands for itself, which lets plain values in
// the XML work without a listener.
XmlNode Activator::EvaluateElement(const XmlNode& element)
{
    XmlNode result;
    Q_EMIT Execute(element, result);
    return result.isNull() ? element : result;
}

// A missing element gives the default. An element that is present has to convert to a truth value,
// or the error goes to the caller.
bool Activator::EvaluateFlag(const XmlNode& element, bool Default)
{
    if (element.isNull())
        return Default;
    const XmlNode value = EvaluateElement(element);
    if (value.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    return com::CBool(value.nodeTypedValue());
}

QString Activator::evaluateText(const XmlNode& element)
{
    const XmlNode value = EvaluateElement(element);
    if (value.isNull())
        com::raise(com::ComError::ObjectVariableNotSet, kSource, u"The wizard lacks a caption."_s);
    return com::CStr(value.nodeTypedValue());
}

// Only a clear false blocks the move: a missing validate element, no value or one that does not
// convert all count as valid. Errors raised during the evaluation itself are not caught here.
bool Activator::StepIsValid(const XmlNode& step)
{
    const XmlNode validate = child(step, u"validate"_s);
    if (validate.isNull())
        return true;
    const XmlNode value = EvaluateElement(validate);
    try {
        return value.isNull() || com::CBool(value.nodeTypedValue());
    } catch (const com::ComError&) {
        return true;
    }
}

bool Activator::isAvailable(const XmlNode& step)
{
    return EvaluateFlag(child(step, u"available"_s), true);
}

XmlNode Activator::FirstStep()
{
    if (m_stepList.isEmpty())
        return {};
    const XmlNode first = m_stepList.first();
    // An unavailable first step is still passed to NextStep, so steps generated beneath it can
    // come up.
    return isAvailable(first) ? first : NextStep(first);
}

// Expands the anchor's steps element, if it has one, before searching on. With A and B in the list
// and A generating A1 and A2, the list becomes A, A1, A2, B and the search begins at A1. The
// result is null when nothing available follows.
XmlNode Activator::NextStep(const XmlNode& Anchor)
{
    qsizetype index = m_stepList.indexOf(Anchor);
    if (index < 0)
        return {};
    const XmlNode steps = child(Anchor, u"steps"_s);
    if (!steps.isNull()) {
        XmlNode anchor = Anchor;
        // Taken out first, so that the evaluated result replaces the element and does not stand
        // beside it.
        anchor.removeChild(steps);
        const XmlNode generated = EvaluateElement(steps);
        if (!generated.isNull())
            anchor.appendChild(generated);
        // Generated steps are missing from the old list, and the anchor's position may have
        // changed, so both are looked up again.
        m_stepList = m_wizardElement.selectNodes(u".//step"_s).nodes();
        index = m_stepList.indexOf(Anchor);
    }
    for (qsizetype i = index + 1; i < m_stepList.size(); ++i) {
        if (isAvailable(m_stepList.at(i)))
            return m_stepList.at(i);
    }
    return {};
}

// Walks back to the nearest step that is available and already has a page. Pages of the steps
// passed over are removed: from step 3, with step 2 no longer available, page 2 goes and step 1 is
// returned.
XmlNode Activator::PreviousStep(const XmlNode& Current)
{
    const qsizetype index = m_stepList.lastIndexOf(Current);
    if (index < 0)
        return {};
    for (qsizetype i = index - 1; i >= 0; --i) {
        const XmlNode step = m_stepList.at(i);
        const QString id = stepId(step);
        if (isAvailable(step) && m_wizard->StepExists(id))
            return step;
        try {
            // A step that was skipped on the way forward may have no page to remove, so that error
            // is ignored.
            m_wizard->RemoveStep(id);
        } catch (const com::ComError&) {
        }
    }
    return {};
}

void Activator::pageShown()
{
    m_htmlView = m_wizard->currentPage();
    // The same page can be shown many times; the unique connection keeps one action from running
    // once for each showing.
    if (auto* viewer = qobject_cast<WXN8_HTMLViewer::HTMLViewer*>(m_htmlView.data()))
        connect(viewer, &WXN8_HTMLViewer::HTMLViewer::RunAction, this, &Activator::runPageAction, Qt::UniqueConnection);
    // A page reached by Back offers Finish again when its step says so.
    if (m_reapplyAtEnd) {
        m_reapplyAtEnd = false;
        m_wizard->setAtEnd(m_stepAtEnd);
    }
    // The flag is cleared before loading, so the reload happens once for each move back that asked
    // for it.
    if (m_reloadOnShow) {
        m_reloadOnShow = false;
        ShowItem(child(m_currentStep, u"behavior"_s));
    }
}

void Activator::runPageAction(const XmlNode& action, XmlNode& result)
{
    result = EvaluateElement(action);
}

// While a move runs, m_inProgress makes Nav_Next and Nav_Back ignore further clicks, which matters
// when a listener processes events during an evaluation.
void Activator::guardedMove(int direction)
{
    // Restored also when the move fails, so that the user can try again from the page still shown.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_inProgress};
    m_inProgress = true;
    WaitCursor wait;
    if (direction < 1) {
        MoveNext(-1);
        return;
    }
    // Validation applies only to moving forward or finishing; Back leaves an invalid step without
    // asking.
    if (!m_currentStep.isNull() && !StepIsValid(m_currentStep))
        return;
    // On a finishing step no further step is looked up: the wizard is finished first, then the
    // owner is told to hide it.
    if (m_wizard->AtEnd()) {
        m_wizard->Finish();
        Q_EMIT Hide();
    } else {
        MoveNext(1);
    }
}

QWidget* Activator::pageControl() const
{
    return m_htmlView.data();
}

} // namespace WXN8_XMLWizard
