#pragma once

#include "platform/xml/XmlNode.h"

class QObject;

namespace WXN8_App::Actions {

/** The contract of every action engine: run one action element and hand back the next element or nothing. */
class IEngine
{
public:
    virtual ~IEngine() = default;
    /** `Request` is the page that raised the action, or nullptr. A null result ends the chain. */
    virtual platform::xml::XmlNode DoAction(const platform::xml::XmlNode& SourceXML, QObject* Request) = 0;
};

} // namespace WXN8_App::Actions
