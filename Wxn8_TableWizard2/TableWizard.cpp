/*
 * Keeps one process-wide record behind static accessors: the setters overwrite it and the getters
 * copy from it, so a step sees whatever was stored last. document() is the checked way in and
 * raises where the plain getter would return null.
 */
#include "Wxn8_TableWizard2/TableWizard.h"

#include "WXN8_Document/Document.h"
#include "platform/com/ComError.h"

namespace Wxn8_TableWizard2 {

namespace {

struct Context
{
    QString id;
    // Holding a share here keeps the document alive until another one is set.
    std::shared_ptr<WXN8_Document::Document> document;
    platform::xml::XmlNode node;
};

Context& context()
{
    // Built at the first call, so it exists however early it is asked for.
    static Context value;
    return value;
}

} // namespace

QString TableWizard::pID()
{
    return context().id;
}

void TableWizard::setPID(const QString& id)
{
    context().id = id;
}

std::shared_ptr<WXN8_Document::Document> TableWizard::pTableWizardDocument()
{
    return context().document;
}

void TableWizard::setPTableWizardDocument(std::shared_ptr<WXN8_Document::Document> document)
{
    context().document = std::move(document);
}

platform::xml::XmlNode TableWizard::pTableWizardContextNode()
{
    return context().node;
}

void TableWizard::setPTableWizardContextNode(const platform::xml::XmlNode& node)
{
    context().node = node;
}

WXN8_Document::Document& TableWizard::document()
{
    if (!context().document)
        com::raise(com::ComError::ObjectVariableNotSet);
    return *context().document;
}

} // namespace Wxn8_TableWizard2
