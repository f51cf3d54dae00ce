#pragma once

#include <QtCore/QString>

namespace platform::sheet {

/** Id of a built-in function (any letter case), or -1 when there is none. */
int functionId(QStringView name);
QString functionName(int id);
/** Volatile functions are recomputed on every recalculation. */
bool isVolatileFunction(int id);
/** Whether the function's result depends on references computed at run time (INDIRECT, OFFSET). */
bool isDynamicReferenceFunction(int id);
/** Whether the function takes any argument at all (PI and TODAY take none). */
bool takesArguments(int id);
/** Whether the function takes arrays: ranges inside its arguments' expressions combine element by element. */
bool takesArrayArguments(int id);

} // namespace platform::sheet
