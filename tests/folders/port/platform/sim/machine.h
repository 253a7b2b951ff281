// A port that reaches into the run time: the folder check refuses it.
#pragma once
#include "runtime/io_result.h"
