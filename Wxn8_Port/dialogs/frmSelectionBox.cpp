/*
 * Puts the sheet list in a window of its own and shows it modally for one file. OpenFile sets the
 * fields, lets Init open the workbook and fill the list, and then runs the window.
 */
#include "Wxn8_Port/dialogs/frmSelectionBox.h"

#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/PortTexts.h"
#include "Wxn8_Port/dialogs/SelectionBox.h"

using namespace Qt::StringLiterals;

namespace Wxn8_Port {

frmSelectionBox::frmSelectionBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmSelectionBox"_s);
    m_box = new SelectionBox(this);
    m_box->setObjectName(u"SelectionBox1"_s);
    m_box->setGeometry(0, 0, 7455 / 15, 4215 / 15);
    setFixedSize(7500 / 15, 4365 / 15);
}

void frmSelectionBox::Init()
{
    setWindowTitle(PortTexts::text(u"selectionbox"_s, u"caption"_s));
    m_box->setsFileName(FileName);
    m_box->setoBookview(Bookview);
    m_box->Init();
}

void ImportXLS::OpenFile(const QString& FilePath, QObject* Bookview)
{
    // The window lives on the stack, so it is destroyed when OpenFile returns; its SelectionBox
    // goes with it and closes the workbook.
    frmSelectionBox window(PortLibrary::ownerWindow());
    window.FileName = FilePath;
    window.Bookview = Bookview;
    window.Init();
    PortLibrary::runModal(window);
}

} // namespace Wxn8_Port
