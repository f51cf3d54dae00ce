/*
 * Turns loosely typed values into definite ones: the eight listed variant types go to
 * com::convertTo, and an XML element is unpacked or a type mismatch raised.
 */
#include "WXN8_App/Library/Library.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlNode.h"

namespace WXN8_App::Library {

QVariant ConvertToVarType(const QVariant& value, int varType)
{
    switch (varType) {
    case com::vbInteger:
    case com::vbLong:
    case com::vbSingle:
    case com::vbDouble:
    case com::vbCurrency:
    case com::vbDate:
    case com::vbString:
    case com::vbBoolean:
        return com::convertTo(value, varType);
    default:
        return QVariant();
    }
}

platform::xml::XmlNode AsElement(const QVariant& object)
{
    if (object.canConvert<platform::xml::XmlNode>()) {
        const auto node = object.value<platform::xml::XmlNode>();
        // A node that is not an element ends in the same error as a value without a node.
        if (node.isElement())
            return node;
    }
    com::raise(com::ComError::TypeMismatch);
}

} // namespace WXN8_App::Library
