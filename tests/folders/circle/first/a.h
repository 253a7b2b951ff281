// One half of a circle the folder check must refuse.
#pragma once
#include "second/b.h"
