#pragma once

#include "common/widgets/Twips.h"

namespace WXN8_App {

using common::twips;

} // namespace WXN8_App
