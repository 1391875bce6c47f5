#pragma once
// Upward: the lowest library reaches into a model.
#include <vector>
#include "model/m.h"
#include "base/low.h"
