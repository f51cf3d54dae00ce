/*
 * Looks up texts by id in one resource object, built on the first call and kept until the process
 * ends.
 */
#include "WXN8_Diag/DiagTexts.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

using namespace Qt::StringLiterals;

namespace WXN8_Diag {

QString diagText(const QString& id)
{
    // Only its address matters: it lies inside this module.
    static const int anchor = 0;
    static common::ResourcesGlobal global(u"Diag"_s, common::ResourcesGlobal::moduleFolder(&anchor));
    global.setShareResources(true);
    return global.GetResources()->ItemValue(id);
}

} // namespace WXN8_Diag
