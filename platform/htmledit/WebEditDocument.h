/*
 * Lets callers work on a surface's page through the EditDocument interface; the object only points
 * at the surface, which does not belong to it.
 */
#pragma once

#include "platform/htmledit/EditDocument.h"

#include <QtCore/QPointer>

namespace platform::htmledit {

class WebEditSurface;

/** The document of a WebEditSurface's page. */
class WebEditDocument : public EditDocument
{
public:
    explicit WebEditDocument(WebEditSurface* surface);

    QString designMode() const override;
    void setDesignMode(const QString& mode) override;
    std::shared_ptr<EditElement> body() override;
    std::shared_ptr<EditElement> head() override;
    QList<std::shared_ptr<EditElement>> elementsByTagName(const QString& tag) override;
    std::shared_ptr<EditElement> elementById(const QString& id) override;
    std::shared_ptr<EditElement> createElement(const QString& tag) override;
    QString selectionType() override;
    std::shared_ptr<TextRange> selectionRange() override;
    std::shared_ptr<TextRange> bodyRange() override;
    bool execCommand(const QString& command, bool showUserInterface, const QVariant& value) override;
    bool queryCommandSupported(const QString& command) override;
    bool queryCommandEnabled(const QString& command) override;
    bool queryCommandState(const QString& command) override;
    QVariant queryCommandValue(const QString& command) override;
    QHash<QString, bool> queryCommandStates(const QStringList& commands) override;

private:
    // The checked way to m_surface: it raises an error instead of returning null, so the methods
    // use the result without testing it.
    WebEditSurface* surface() const;

    // Not owned. It becomes null by itself when the surface is deleted, which surface() relies on.
    QPointer<WebEditSurface> m_surface;
};

} // namespace platform::htmledit
