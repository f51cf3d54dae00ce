#pragma once

#include <QtCore/QString>

class QWidget;

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

/**
 * A paste of a block that another spreadsheet program put on the clipboard. The program's cells are pasted
 * through a book of their own, and target cells whose formulas fail here (a reference to a sheet this workbook
 * does not have) take the value the program computed. One object serves one paste.
 */
class SpreadsheetProgramPaste
{
public:
    /** True when the program's block was pasted (or the paste was cancelled): the caller pastes nothing then. */
    bool ProcessPaste(platform::sheet::View& pasteToMe);
    /** The same after asking what to paste. */
    bool ProcessPasteSpecial(platform::sheet::View& pasteToMe, QWidget* owner);
    /** What the last paste pasted: "all", "formulas", "values", "formats" or "cancel". */
    QString pasteKind() const { return m_kind; }

private:
    bool RunPaste(platform::sheet::View& pasteToMe, bool special, QWidget* owner);

    QString m_kind;
};

} // namespace WXN8_Workbook
