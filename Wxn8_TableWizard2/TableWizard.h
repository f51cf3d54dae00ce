#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>

#include <memory>

namespace WXN8_Document {
class Document;
}

namespace Wxn8_TableWizard2 {

/**
 * The one context of the step bodies in the process: the open plan document, the resource element of the page
 * being built and the key under which option and list bodies remember a choice. Values stay until replaced.
 */
class TableWizard
{
public:
    TableWizard() = delete;

    static QString pID();
    static void setPID(const QString& id);
    static std::shared_ptr<WXN8_Document::Document> pTableWizardDocument();
    static void setPTableWizardDocument(std::shared_ptr<WXN8_Document::Document> document);
    static platform::xml::XmlNode pTableWizardContextNode();
    static void setPTableWizardContextNode(const platform::xml::XmlNode& node);

    /** The document, or error 91 when none is set. */
    static WXN8_Document::Document& document();
};

} // namespace Wxn8_TableWizard2
