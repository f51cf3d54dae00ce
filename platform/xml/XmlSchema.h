#pragma once

#include "platform/xml/XmlParseError.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

namespace platform::xml {

namespace detail {
struct SchemaData;
}

/** A compiled XML Schema (XSD). Copies share the compiled schema. */
class XmlSchema
{
public:
    XmlSchema();
    ~XmlSchema();
    XmlSchema(const XmlSchema& other);
    XmlSchema& operator=(const XmlSchema& other);

    /** Reads a schema file; includes and imports may name local files beside it, never the network. */
    bool load(const QString& path);
    bool loadXML(const QString& text);
    bool isValid() const;
    XmlParseError error() const;

    const std::shared_ptr<detail::SchemaData>& data() const { return m_data; }

private:
    std::shared_ptr<detail::SchemaData> m_data;
};

} // namespace platform::xml
