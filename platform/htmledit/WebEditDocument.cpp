/*
 * Carries out document operations by turning each into a named call on the surface's page link and
 * converting the answer. Answers that stand for elements or ranges go back through the same link,
 * which wraps them in EditElement and TextRange objects. Paste, cut and copy go to the surface
 * instead, which works with the system clipboard, and creating a link may first ask the user for
 * an address.
 */
#include "platform/htmledit/WebEditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/EditPageLink.h"
#include "platform/htmledit/TextRange.h"
#include "platform/htmledit/WebEditSurface.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

using namespace Qt::StringLiterals;

namespace platform::htmledit {

WebEditDocument::WebEditDocument(WebEditSurface* surface) : m_surface(surface) {}

// A document may outlive its surface: the guarded pointer is null by then, and the error is raised
// here before a link is touched.
WebEditSurface* WebEditDocument::surface() const
{
    if (!m_surface)
        com::raise(com::ComError::ObjectVariableNotSet);
    return m_surface;
}

QString WebEditDocument::designMode() const
{
    return surface()->link()->call(u"designMode"_s).toString();
}

void WebEditDocument::setDesignMode(const QString& mode)
{
    // The 0 stands where WebEditElement passes an element's handle.
    surface()->link()->call(u"setDesignMode"_s, 0, {mode});
}

std::shared_ptr<EditElement> WebEditDocument::body()
{
    EditPageLink* link = surface()->link();
    return link->element(link->call(u"body"_s));
}

std::shared_ptr<EditElement> WebEditDocument::head()
{
    EditPageLink* link = surface()->link();
    return link->element(link->call(u"head"_s));
}

QList<std::shared_ptr<EditElement>> WebEditDocument::elementsByTagName(const QString& tag)
{
    EditPageLink* link = surface()->link();
    return link->elements(link->call(u"byTag"_s, 0, {tag}));
}

std::shared_ptr<EditElement> WebEditDocument::elementById(const QString& id)
{
    EditPageLink* link = surface()->link();
    return link->element(link->call(u"byId"_s, 0, {id}));
}

std::shared_ptr<EditElement> WebEditDocument::createElement(const QString& tag)
{
    EditPageLink* link = surface()->link();
    return link->element(link->call(u"create"_s, 0, {tag}));
}

QString WebEditDocument::selectionType()
{
    return surface()->link()->call(u"selType"_s).toString();
}

std::shared_ptr<TextRange> WebEditDocument::selectionRange()
{
    EditPageLink* link = surface()->link();
    return link->range(link->call(u"selRange"_s));
}

std::shared_ptr<TextRange> WebEditDocument::bodyRange()
{
    EditPageLink* link = surface()->link();
    return link->range(link->call(u"bodyRange"_s));
}

bool WebEditDocument::execCommand(const QString& command, bool showUserInterface, const QVariant& value)
{
    WebEditSurface* s = surface();
    // Lower case serves the comparisons only; the page gets the command as the caller wrote it.
    const QString key = command.toLower();
    if (key == u"paste")
        return s->pasteClipboard();
    if (key == u"cut" || key == u"copy")
        return s->clipboardCommand(key == u"cut");
    QVariant argument = value;
    if (key == u"createlink" && (showUserInterface || value.toString().isEmpty())) {
        // With no address the user is asked for one, as a browser's own link dialog would.
        QString current;
        try {
            const auto range = selectionRange();
            if (const auto parent = range->parentElement(); parent && parent->tagName() == u"A")
                current = parent->attribute(u"href"_s);
        } catch (const com::ComError&) {
            // Failing to read the selection costs only the suggestion: the question is still
            // asked, starting from the caller's value.
            current.clear();
        }
        // The address of a link already around the selection is suggested before the one the
        // caller passed.
        argument = s->askLinkAddress(current.isEmpty() ? value.toString() : current);
        // Cancelling gives empty text, so the page is left unchanged and the command reports
        // false.
        if (argument.toString().isEmpty())
            return false;
    }
    return s->link()->call(u"exec"_s, 0, {command, argument}).toBool();
}

bool WebEditDocument::queryCommandSupported(const QString& command)
{
    return surface()->link()->call(u"supported"_s, 0, {command}).toBool();
}

bool WebEditDocument::queryCommandEnabled(const QString& command)
{
    const bool enabled = surface()->link()->call(u"enabled"_s, 0, {command}).toBool();
    // Paste needs both the page's consent and a clipboard format that the surface can take.
    if (command.compare(u"paste"_s, Qt::CaseInsensitive) == 0)
        return enabled && WebEditSurface::canPaste();
    return enabled;
}

bool WebEditDocument::queryCommandState(const QString& command)
{
    return surface()->link()->call(u"state"_s, 0, {command}).toBool();
}

QVariant WebEditDocument::queryCommandValue(const QString& command)
{
    const QVariant value = surface()->link()->call(u"value"_s, 0, {command});
    if (!value.isValid() || value.isNull())
        return com::NullValue();
    // A whole number that arrives as a double is handed on as an integer: 3.0 becomes 3, while 2.5
    // stays a double.
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        if (number == double(qint32(number)))
            return qint32(number);
    }
    return value;
}

// Asks for all the commands in one call to the page. Only names in its answer get an entry, and an
// answer that is no map gives an empty hash.
QHash<QString, bool> WebEditDocument::queryCommandStates(const QStringList& commands)
{
    const QVariantMap map = surface()->link()->call(u"states"_s, 0, {commands}).toMap();
    QHash<QString, bool> states;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        states.insert(it.key(), it.value().toBool());
    return states;
}

} // namespace platform::htmledit
