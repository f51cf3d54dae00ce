#pragma once

#include "platform/script/Interpreter.h"

#include "platform/com/VariantArray.h"

#include <vector>

namespace platform::script {

/** The array a variable holds, turned into a VariantArray in place (lists from the program included); nullptr
 *  when it holds no array. */
com::VariantArray* arrayIn(QVariant& v);
/** The first `count` arguments as indices. */
std::vector<qint32> indicesOf(const ArgList& args, size_t count);
/** Bounds 0..upper for Dim and ReDim; raises SubscriptOutOfRange below -1. */
QList<com::VariantArray::Bounds> boundsOf(const std::vector<QVariant>& uppers);

} // namespace platform::script
