#pragma once

#include <QtCore/QLoggingCategory>

// Trace of where start-up and launch go ("wxn8.shell", warnings only unless switched on).
Q_DECLARE_LOGGING_CATEGORY(lcShell)
