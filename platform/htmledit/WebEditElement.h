/*
 * Represents one page element by a handle, the link that reaches the page and the page generation
 * the handle belongs to. The three are set at construction, and operations check the link and the
 * generation before they use the handle. Destruction gives the handle back if that generation is
 * still current, so the object's lifetime decides how long the handle is held.
 */
#pragma once

#include "platform/htmledit/EditElement.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>

namespace platform::htmledit {

class EditPageLink;

/** An element of the page of a WebEditSurface, reached through its handle. */
class WebEditElement : public EditElement
{
public:
    WebEditElement(EditPageLink* link, qint64 handle);
    ~WebEditElement() override;

    qint64 handle() const { return m_handle; }
    int generation() const { return m_generation; }
    // Compares pointers only, so it can be asked even after the link is deleted; it is then true
    // only for a null link.
    bool belongsTo(const EditPageLink* link) const { return m_link == link; }

    QString tagName() const override;
    QString id() const override;
    void setId(const QString& id) override;
    QString attribute(const QString& name) const override;
    bool hasAttribute(const QString& name) const override;
    void setAttribute(const QString& name, const QString& value) override;
    void removeAttribute(const QString& name) override;
    QString src() const override;
    void setSrc(const QString& src) override;
    QString href() const override;
    void setHref(const QString& href) override;
    QString innerHTML() const override;
    void setInnerHTML(const QString& html) override;
    QString outerHTML() const override;
    void setOuterHTML(const QString& html) override;
    QString innerText() const override;
    std::shared_ptr<EditElement> parentElement() const override;
    QList<std::shared_ptr<EditElement>> children() const override;
    void appendChild(const EditElement& child) override;
    bool isSameElement(const EditElement& other) const override;
    QString styleProperty(const QString& name) const override;
    void setStyleProperty(const QString& name, const QString& value) override;
    QList<std::shared_ptr<EditElement>> rows() const override;
    QList<std::shared_ptr<EditElement>> cells() const override;
    std::shared_ptr<EditElement> insertRow(int index) override;
    void deleteRow(int index) override;
    std::shared_ptr<EditElement> insertCell(int index) override;
    void deleteCell(int index) override;
    int cellIndex() const override;
    int rowIndex() const override;
    void scrollIntoView(bool alignToTop) override;

private:
    QVariant call(const QString& op, const QVariantList& args = {}) const;
    EditPageLink* link() const;

    // Not owned. It turns null when the link is deleted, so an element may outlive the link.
    QPointer<EditPageLink> m_link;
    qint64 m_handle;
    // The link's generation when this object was made; a different current value means the handle
    // belongs to an earlier page.
    int m_generation;
};

} // namespace platform::htmledit
