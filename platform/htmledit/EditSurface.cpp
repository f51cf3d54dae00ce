/*
 * Defines the constructor and destructor of the abstract editing surface widget.
 */
#include "platform/htmledit/EditSurface.h"

namespace platform::htmledit {

EditSurface::EditSurface(QWidget* parent) : QWidget(parent) {}

EditSurface::~EditSurface() = default;

} // namespace platform::htmledit
