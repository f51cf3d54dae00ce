/*
 * Turns access to a page object, by name or by member id, into calls on the WebBrowser. get(),
 * set(), call() and invokeMember() all meet in member(), which answers data islands from C++ and
 * passes the rest to the browser's bridge with the handle and document id. An id given to
 * invokeMember() must come from memberId(), whose table is shared by all objects and only grows.
 */
#include "platform/html/HtmlObject.h"
#include "platform/html/WebBrowser.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

namespace platform::html {

namespace {

// Member ids are shared by every object: a name gets its id the first time any object is asked for it.
struct NameTable
{
    // `ids` has lower-case keys and `names` is indexed by id, so the two must grow together.
    QHash<QString, int> ids;
    QStringList names;
};

NameTable& nameTable()
{
    static NameTable table = [] {
        NameTable t;
        // Id 0, COM's id for the default member, stands for the empty name; the first real name
        // gets 1.
        t.ids.insert(QString(), 0);
        t.names.append(QString());
        return t;
    }();
    return table;
}

} // namespace

HtmlObject::HtmlObject(WebBrowser* browser, int handle, QString documentId, bool isList)
    : m_browser(browser)
    , m_handle(handle)
    , m_documentId(std::move(documentId))
    , m_isList(isList)
{
}

std::shared_ptr<HtmlObject> HtmlObject::island(WebBrowser* browser, const QString& id)
{
    // The handle -1 means nothing to the page and is not sent there: isIsland() goes by the island
    // id alone, which therefore must not be empty.
    auto object = std::make_shared<HtmlObject>(browser, -1, QString(), false);
    object->m_islandId = id;
    return object;
}

QVariant HtmlObject::get(const QString& name, const QVariantList& args) const
{
    return member(name, args, false, QVariant());
}

void HtmlObject::set(const QString& name, const QVariant& value)
{
    member(name, {}, true, value);
}

QVariant HtmlObject::call(const QString& name, const QVariantList& args)
{
    return member(name, args, false, QVariant());
}

std::shared_ptr<HtmlObject> HtmlObject::object(const QString& name, const QVariantList& args) const
{
    return std::dynamic_pointer_cast<HtmlObject>(com::objectRefOf(get(name, args)));
}

QVariantList HtmlObject::items() const
{
    // With the browser gone this answers an empty list, where member() raises an error.
    if (!m_browser || isIsland())
        return {};
    return m_browser->bridgeItems(m_handle, m_documentId);
}

xml::XmlDocument HtmlObject::XMLDocument() const
{
    if (!m_browser || !isIsland())
        return {};
    return m_browser->islands().document(m_islandId);
}

int HtmlObject::memberId(const QString& name) const
{
    NameTable& table = nameTable();
    const QString key = name.toLower();
    auto it = table.ids.constFind(key);
    if (it != table.ids.constEnd())
        return it.value();
    const int id = int(table.names.size());
    // The table keeps the first spelling, and that is what the bridge gets: after `innerText`, a
    // request for `INNERTEXT` answers the same id.
    table.names.append(name);
    table.ids.insert(key, id);
    return id;
}

QVariant HtmlObject::invokeMember(int memberId, com::Dispatch::CallType type, QVariantList& args)
{
    const QStringList& names = nameTable().names;
    if (memberId < 0 || memberId >= names.size())
        com::raise(com::ComError::MemberNotFound);
    const QString& name = names.at(memberId);
    // The call type is a set of flags, so either put flag makes this an assignment.
    if (type & (com::Dispatch::PropertyPut | com::Dispatch::PropertyPutRef)) {
        if (args.isEmpty())
            com::raise(com::ComError::WrongArgumentCount);
        // The new value comes last, after any index arguments: for {2, "x"} the arguments are {2}
        // and the value is "x".
        member(name, args.mid(0, args.size() - 1), true, args.last());
        return QVariant();
    }
    return member(name, args, false, QVariant());
}

QVariant HtmlObject::islandMember(const QString& name) const
{
    const QString lower = name.toLower();
    if (lower == u"id")
        return m_islandId;
    if (lower == u"tagname" || lower == u"nodename")
        return QStringLiteral("XML");
    if (lower == u"xmldocument")
        return QVariant::fromValue(XMLDocument());
    if (lower == u"innerhtml" || lower == u"xml")
        return m_browser ? m_browser->islands().text(m_islandId) : QString();
    com::raise(com::ComError::MemberNotFound);
}

QVariant HtmlObject::member(const QString& name, const QVariantList& args, bool put, const QVariant& value) const
{
    // The guarded pointer turns null when the browser is destroyed, so objects that outlive it end
    // here.
    if (!m_browser)
        com::raise(com::ComError::ObjectVariableNotSet);
    if (isIsland()) {
        // Islands are read-only.
        if (put)
            com::raise(com::ComError::MemberNotFound);
        return islandMember(name);
    }
    // A document's lookup by id answers the page's data islands first: they are no longer in its HTML.
    if (!put && args.size() == 1 && name.compare(u"getElementById", Qt::CaseInsensitive) == 0) {
        const QString id = com::CStr(args.first());
        // Islands belong to the top document, so the same lookup in a frame's document goes on to
        // the bridge.
        if (m_browser->islands().contains(id) && m_browser->isTopDocument(m_handle, m_documentId))
            return com::fromObject(island(m_browser, id));
    }
    return m_browser->bridgeMember(m_handle, m_documentId, name, args, put, value);
}

} // namespace platform::html
