#pragma once

#include <QtCore/QString>

namespace common {

/** The process's one private temporary folder (mode 0700), made on first use and removed when the process ends. */
namespace TempFolder {

/** The folder, without a trailing separator; empty when it could not be made. */
QString path();

} // namespace TempFolder

} // namespace common
