#pragma once

#include "testsupport/PrintQt.h"
