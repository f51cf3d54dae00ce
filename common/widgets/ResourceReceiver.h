#pragma once

#include "platform/xml/XmlNode.h"

namespace common {

/** A form, user control or wrapper that applies a resource element to itself. */
class ResourceReceiver
{
public:
    virtual ~ResourceReceiver() = default;
    virtual void DeserializeResources(const platform::xml::XmlNode& resourceData) = 0;
};

} // namespace common
