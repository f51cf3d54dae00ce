#pragma once

#include "platform/com/DynamicObject.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace platform::html {

class WebBrowser;

/**
 * One object of a shown page (document, element, collection, style, style sheet, frame window...), reached
 * synchronously from C++ and by name from scripts: every member the page's object has, letter case ignored,
 * plus the older members pages of the program use (body margins, scroll, bgColor, doScroll, all, frames,
 * a document's getElementById without regard to case). A data island found by id answers id, tagName and
 * XMLDocument. An object of a document that has been replaced answers error 91.
 */
class HtmlObject : public QObject, public com::DynamicObject
{
    Q_OBJECT
public:
    HtmlObject(WebBrowser* browser, int handle, QString documentId, bool isList);
    static std::shared_ptr<HtmlObject> island(WebBrowser* browser, const QString& id);

    QVariant get(const QString& name, const QVariantList& args = {}) const;
    void set(const QString& name, const QVariant& value);
    QVariant call(const QString& name, const QVariantList& args = {});
    /** A member that holds an object; nullptr when it holds none. */
    std::shared_ptr<HtmlObject> object(const QString& name, const QVariantList& args = {}) const;
    /** The items of a collection, each as its value (objects as HtmlObject). */
    QVariantList items() const;

    bool isIsland() const { return !m_islandId.isEmpty(); }
    /** The island's content as an XML document; empty for any other object. */
    xml::XmlDocument XMLDocument() const;
    int handle() const { return m_handle; }
    const QString& documentId() const { return m_documentId; }

    int memberId(const QString& name) const override;
    QVariant invokeMember(int memberId, com::Dispatch::CallType type, QVariantList& args) override;
    QVariantList enumerate() override { return items(); }
    bool isEnumerable() const override { return m_isList; }

private:
    QVariant islandMember(const QString& name) const;
    QVariant member(const QString& name, const QVariantList& args, bool put, const QVariant& value) const;

    QPointer<WebBrowser> m_browser;
    int m_handle = 0;
    QString m_documentId;
    bool m_isList = false;
    QString m_islandId;
};

} // namespace platform::html
