#include "OptionsFixture.h"
