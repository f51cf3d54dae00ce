/*
 * Passes a new step's optional owner to the QObject base.
 */
#include "WXN8_WizardFramework/Step.h"

namespace WXN8_WizardFramework {

Step::Step(QObject* parent) : QObject(parent) {}

} // namespace WXN8_WizardFramework
