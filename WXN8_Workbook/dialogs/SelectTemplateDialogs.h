#pragma once

#include "WXN8_Workbook/definitions/BuilderDialogs.h"

namespace WXN8_Workbook {

/** The library's own answers: the worksheet chooser and the template dialog. */
class SelectTemplateDialogs : public BuilderDialogs
{
public:
    QString chooseWorksheet(platform::sheet::View& view, const QString& title) override;
    QString chooseTemplate(Builder& builder) override;
};

} // namespace WXN8_Workbook
