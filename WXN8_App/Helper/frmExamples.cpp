/*
 * Presents one plan item's examples singly in an HTML viewer and can insert the shown one into the
 * topic editor. Init takes the item id and runs the given element through AppCalls, keeping the
 * answer in m_examples without showing anything. ShowExample then picks one child, runs it in
 * turn, filters it by the plan's conditions and hands it to the viewer. The Next and Previous
 * buttons call ShowExample again with m_index moved by one. Since this work goes through m_app,
 * the application must be set first, then Init called, then ShowExample.
 */
#include "WXN8_App/Helper/frmExamples.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanConditions.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "common/plan/ConditionParser.h"
#include "platform/com/Dispatch.h"
#include "platform/html/HtmlObject.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_App {

namespace {

// The margin around the buttons and the viewer (120 twips).
constexpr int kMargin = 8;
// The NodeType() an outline node must have for the paste button to be offered.
constexpr int kTopicNodeType = 12;
constexpr int kHelpId = 1046;

} // namespace

frmExamples::frmExamples(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_app(std::make_unique<AppCalls>())
{
    setObjectName(u"frmExamples"_s);
    // The window deletes itself after closing, so a holder of its pointer must let go when
    // unloaded() arrives.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(appText(u"examples"_s, u"caption"_s));
    m_cmdPaste = new QPushButton(appText(u"examples"_s, u"paste"_s), this);
    m_cmdPaste->setObjectName(u"cmdPaste"_s);
    m_cmdPrevious = new QPushButton(appText(u"examples"_s, u"back"_s), this);
    m_cmdPrevious->setObjectName(u"cmdPrevious"_s);
    m_cmdNext = new QPushButton(appText(u"examples"_s, u"next"_s), this);
    m_cmdNext->setObjectName(u"cmdNext"_s);
    for (QPushButton* button : {m_cmdPaste, m_cmdPrevious, m_cmdNext})
        button->resize(button->sizeHint().width() + 2 * kMargin, button->sizeHint().height());
    m_cmdPaste->move(kMargin, kMargin);
    m_viewer = new WXN8_HTMLViewer::HTMLViewer(this);
    m_viewer->setObjectName(u"HTMLViewer"_s);
    m_viewer->setDefaultFontSize(u"10pt"_s);
    m_viewer->Init(appLocale());
    m_viewer->setContextHelpID(kHelpId);

    // The action's answer travels back through the reference parameter, so it must be filled in
    // before the signal returns.
    connect(m_viewer, &WXN8_HTMLViewer::HTMLViewer::RunAction, this, [this](const XmlNode& action, XmlNode& result) {
        result = m_app->doAction(action, m_viewer);
    });
    // No range check is made here or for Previous; ShowExample disables the button that would lead
    // past either end.
    connect(m_cmdNext, &QPushButton::clicked, this, [this] {
        AppCalls::log(u"Examples.Next"_s);
        ShowExample(m_index + 1);
    });
    connect(m_cmdPrevious, &QPushButton::clicked, this, [this] {
        AppCalls::log(u"Examples.Previous"_s);
        ShowExample(m_index - 1);
    });
    connect(m_cmdPaste, &QPushButton::clicked, this, &frmExamples::paste);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [] { HelpLib::ShowContext(kHelpId, QString()); });

    // The default place is set before restore(), so a remembered one has the last word.
    move(100, 100);
    resize(640, 480);
    m_placement.restore(this, u"examples"_s);
    m_placement.follow(this);
    layoutControls();
}

// Defined here because the header only declares AppCalls, and unique_ptr needs the complete type
// to delete it.
frmExamples::~frmExamples() = default;

QObject* frmExamples::application() const { return m_app->application(); }
void frmExamples::setApplication(QObject* application) { m_app->setApplication(application); }

// The id must be stored before isTopicInOutline() looks it up. Whether pasting is offered is
// decided once, here.
void frmExamples::Init(const XmlNode& ExamplesXML)
{
    m_itemId = ExamplesXML.attribute(u"id"_s);
    AppCalls::log(u"Examples.Load\t"_s + m_itemId);
    m_examples = m_app->doAction(ExamplesXML);
    m_viewer->setImagePath(m_app->templ()->Path() + u"/Examples"_s);
    m_cmdPaste->setVisible(isTopicInOutline());
}

// Any missing link in the chain (no plan, empty id, no outline, id not found) gives false, which
// hides the paste button.
bool frmExamples::isTopicInOutline() const
{
    const auto plan = m_app->plan();
    if (!plan || m_itemId.isEmpty())
        return false;
    const auto outline = plan->Outline();
    const auto qualified = outline ? outline->QualifiedItems() : nullptr;
    const auto node = qualified ? qualified->Item(m_itemId) : nullptr;
    return node && node->NodeType() == kTopicNodeType;
}

int frmExamples::exampleCount() const
{
    return m_examples.isNull() ? 0 : int(m_examples.selectNodes(u"example"_s).size());
}

void frmExamples::ShowExample(int index)
{
    m_index = index;
    const platform::xml::XmlNodeList examples =
        m_examples.isNull() ? platform::xml::XmlNodeList() : m_examples.selectNodes(u"example"_s);
    // The index counts from 1 and the list from 0, so example 3 is item(2).
    const XmlNode example = examples.item(index - 1);
    const XmlNode shown = example.isNull() ? XmlNode() : m_app->doAction(example);
    const QString html = shown.isNull() ? QString() : conditionalText(shown);

    // The viewer is given a parent element whose `html` child holds the markup as text. Both
    // elements are created but never attached to the document, so m_examples stays unchanged.
    platform::xml::XmlDocument owner = m_examples.ownerDocument();
    XmlNode dummy = owner.createElement(u"dummy"_s);
    XmlNode page = owner.createElement(u"html"_s);
    page.setText(html);
    dummy.appendChild(page);
    m_viewer->ShowHTML(dummy);

    // With three examples, index 1 enables only Next, index 2 both, and index 3 only Previous, as
    // 3 < 3 fails.
    m_cmdNext->setEnabled(index < examples.size());
    m_cmdPrevious->setEnabled(m_index > 1);
}

// The settings are read from the plan on each call, so changed conditions take effect the next
// time an example is shown.
QString frmExamples::conditionalText(const XmlNode& example) const
{
    common::ConditionParser parser;
    parser.setSettings(WXN8_PlanData::conditionSettings(m_app->plan()));
    return parser.FindAll(example);
}

// ShowItem comes first because the text goes to whichever topic editor the page view's workspace
// offers afterwards.
void frmExamples::paste()
{
    AppCalls::log(u"Examples.Paste\t"_s + m_itemId);
    QObject* helper = AppCalls::objectMember(m_app->application(), u"Helper"_s);
    QVariantList args{m_itemId, false};
    com::Dispatch::call(helper, u"ShowItem"_s, args);

    const auto document = m_viewer->view()->document();
    if (!document)
        return;
    // The element with the id `text` is preferred, so anything around it on the page is not
    // pasted; a page without one gives its whole body.
    auto source = document->object(u"getElementById"_s, {u"text"_s});
    if (!source)
        source = document->object(u"body"_s);
    const QString html = source ? source->get(u"innerHTML"_s).toString() : QString();

    QObject* workspace = AppCalls::objectMember(m_app->desktopPane(u"PageView"_s), u"GetWorkspace"_s);
    QObject* editor = AppCalls::objectMember(workspace, u"GetTopicEditor"_s);
    QVariantList insertArgs{html};
    com::Dispatch::call(editor, u"Insert"_s, insertArgs);
}

// Next must be placed before Previous, whose position is derived from it. In a 640 wide window
// with buttons 90 wide, Next lands at 640 - 90 - 8 = 542 and Previous at 542 - 90 - 8 = 444. The
// qMax calls keep a very small window from giving the viewer a negative size.
void frmExamples::layoutControls()
{
    const int width = this->width();
    m_cmdNext->move(width - m_cmdNext->width() - kMargin, kMargin);
    m_cmdPrevious->move(m_cmdNext->x() - m_cmdPrevious->width() - kMargin, kMargin);
    const int top = m_cmdPaste->y() + m_cmdPaste->height() + kMargin;
    m_viewer->setGeometry(kMargin, top, qMax(0, width - 2 * kMargin), qMax(0, height() - top - kMargin));
}

void frmExamples::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void frmExamples::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A spontaneous event comes from the window system, so a close() made by the program is not
    // logged.
    if (event->spontaneous())
        AppCalls::log(u"Examples.Close"_s);
    // A repeated close event neither saves nor signals again; the placement is already saved when
    // listeners hear unloaded().
    if (!m_saved) {
        m_placement.track(this);
        m_placement.save();
        m_saved = true;
        emit unloaded();
    }
}

} // namespace WXN8_App
