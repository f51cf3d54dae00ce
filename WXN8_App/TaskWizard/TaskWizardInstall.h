#pragma once

namespace WXN8_App::TaskWizard {

/** Gives the navigator's task page this outline control and task tree. */
void install();

} // namespace WXN8_App::TaskWizard
