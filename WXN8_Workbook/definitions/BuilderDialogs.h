#pragma once

#include <QtCore/QString>

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

class Builder;

/** The questions that adding a table asks the user; the program installs dialogs, tests script answers. */
class BuilderDialogs
{
public:
    virtual ~BuilderDialogs() = default;

    /** The worksheet for a new table; empty when the user chose none. */
    virtual QString chooseWorksheet(platform::sheet::View& view, const QString& title) = 0;
    /** The id of the table template to pour into a new table; empty for none. */
    virtual QString chooseTemplate(Builder& builder) = 0;
};

} // namespace WXN8_Workbook
