#pragma once

#include "platform/com/KeyedCollection.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_Workbook {

/** One formula reset of a table: the area whose formulas are restored and the area that holds them. */
class FormulaResetItem
{
public:
    QString TargetRange;
    QString FormulaResetRange;

    /** The formulaResetItem element on one line, values escaped. */
    QString Serialize(int serializeOptions = 0, int level = 1) const;
    /** Reads the attributes that are present; always answers 0 (dxmlFailed). */
    int Deserialize(const QVariant& serialData);
};

using FormulaResetCollection = com::KeyedCollection<std::shared_ptr<FormulaResetItem>>;
using FormulaResetCollectionPtr = std::shared_ptr<FormulaResetCollection>;

} // namespace WXN8_Workbook
