#pragma once

class QDialog;
class QDialogButtonBox;

namespace platform::sheet::grid {

/** OK and Cancel with the grid's texts, wired to the dialog's accept and reject. */
QDialogButtonBox* dialogButtons(QDialog* dialog);

} // namespace platform::sheet::grid
