/*
 * Holds helpers that read the application's template by name, and a framed widget that shows
 * template pages. The helpers turn an exception into a null node or a default locale, so callers
 * such as the instructions pane need no error handling of their own. The widget hands pages to its
 * viewer as they are, without the rendering that Instructions does, and sends the viewer's actions
 * to the dispatcher given to Init.
 */
#include "WXN8_App/PageView/MiscWrap.h"

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Actions/LateBound.h"
#include "WXN8_App/Library/LibraryWidgets.h"
#include "WXN8_App/PageView/EditKeys.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "common/AppGlobal.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtWidgets/QFrame>

namespace WXN8_App::PageView {

namespace LateBound = Actions::LateBound;
using platform::xml::XmlNode;

XmlNode runPageAction(Actions::ActionDispatcher* dispatcher, const XmlNode& action, QObject* request)
{
    // No dispatcher, no action and a failed action all give the same null node, so callers cannot
    // tell them apart.
    if (!dispatcher || action.isNull())
        return {};
    try {
        return dispatcher->DoAction(action, request);
    } catch (const std::exception&) {
        return {};
    }
}

QString templateLocale(QObject* application)
{
    try {
        const QVariant templ = LateBound::call(application, QStringLiteral("Template"));
        const QString locale = com::CStr(LateBound::call(templ, QStringLiteral("Locale")));
        if (!locale.isEmpty())
            return locale;
    } catch (const std::exception&) {
    }
    // Reached when the lookup throws and also when the template's locale is empty.
    return QStringLiteral("en-us");
}

XmlNode templateItem(QObject* application, const QString& resource, const QString& key)
{
    try {
        const QVariant templ = LateBound::call(application, QStringLiteral("Template"));
        const QVariant resources = LateBound::call(templ, QStringLiteral("Resources"), {resource});
        // The named resource collection may be absent: the variant then holds no object or a null
        // one, and there is nothing to ask for the key.
        if (!com::isObject(resources) || !com::objectOf(resources))
            return {};
        return LateBound::node(LateBound::call(resources, QStringLiteral("Item"), {key}));
    } catch (const std::exception&) {
        return {};
    }
}

MiscWrap::MiscWrap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MiscWrap"));
    // Created before the viewer because later siblings are stacked on top; the other way round,
    // the frame would cover the page.
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setFrameShadow(QFrame::Sunken);
    m_view = new WXN8_HTMLViewer::HTMLViewer(this);
    m_view->setObjectName(QStringLiteral("HTMLView"));
    m_view->setBgColor(QStringLiteral("buttonface"));
    m_view->setBorder(false);
    m_view->setCatchShortcuts(false);
    m_view->setDefaultFontSize(QStringLiteral("10pt"));
    // Until Init the dispatcher is null, and runPageAction then answers an action with a null
    // node.
    connect(m_view, &WXN8_HTMLViewer::HTMLViewer::RunAction, this, [this](const XmlNode& action, XmlNode& result) {
        result = runPageAction(m_dispatcher, action, m_view);
    });
}

void MiscWrap::Init(Actions::ActionDispatcher* dispatcher)
{
    // Only the font family follows the user's settings here; the size stays at the 10pt set in the
    // constructor.
    m_dispatcher = dispatcher;
    // The pages read in the instructions' face, a family the system has, not the engine's own serif one.
    m_view->setDefaultFontName(Library::InstalledFontFamily(
        common::AppGlobal::GetSetting(true, QString(), QStringLiteral("FontName"), QStringLiteral("Verdana"))));
    m_view->Init(templateLocale(dispatcher ? dispatcher->application() : nullptr));
}

void MiscWrap::AfterOpen()
{
    // A template that cannot be read leaves the image path as it was.
    try {
        const QVariant templ = LateBound::call(m_dispatcher->application(), QStringLiteral("Template"));
        m_view->setImagePath(com::CStr(LateBound::call(templ, QStringLiteral("Path"))));
    } catch (const std::exception&) {
    }
}

QVariant MiscWrap::DoAction(const QString& key, const QVariant&)
{
    return EditKeys::run(*m_view, key).value_or(QVariant(false));
}

bool MiscWrap::ActionAvailable(const QString& key)
{
    return EditKeys::available(*m_view, key);
}

XmlNode MiscWrap::DefaultBehavior()
{
    // Only fetches the page, or a null node if the template lacks it; displaying it takes a call
    // to ShowItem.
    return templateItem(m_dispatcher ? m_dispatcher->application() : nullptr,
                        QStringLiteral("instructions"),
                        QStringLiteral("instruction.instructionsandexamples"));
}

bool MiscWrap::ShowItem(const QVariant& item)
{
    // The variant has to hold an XmlNode; anything not convertible to one reaches the viewer as a
    // null node.
    const XmlNode page = item.value<XmlNode>();
    const bool shown = m_view->ShowHTML(page, false);
    return shown;
}

void MiscWrap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The frame is larger than the widget, so its top and bottom edges are clipped and only the
    // sides show. At 200 by 100 it covers rows -5 to 100, while the widget has rows 0 to 99.
    m_frame->setGeometry(0, -5, width(), height() + 6);
    // Keeps the viewer inside the side lines: 196 by 94 at (2, 5) in the same example. qMax stops
    // the size from going negative when the widget is narrower than 4 or lower than 6 pixels.
    m_view->setGeometry(2, 5, qMax(0, width() - 4), qMax(0, height() - 6));
}

} // namespace WXN8_App::PageView
