#pragma once

#include "platform/com/KeyedCollection.h"

#include <memory>

namespace WXN8_WizardFramework {

class Step;

/** A wizard's steps in the order they were added, keyed by ID without regard to case. */
using StepList = com::KeyedCollection<std::shared_ptr<Step>>;

/** 1-based position of a step in the list, 0 when it is not there. */
qsizetype indexOfStep(const StepList& steps, const Step* step);

} // namespace WXN8_WizardFramework
