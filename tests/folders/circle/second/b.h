// The other half: it includes the first folder back.
#pragma once
#include "first/a.h"
