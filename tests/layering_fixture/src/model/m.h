#pragma once
// Downward, by the include root and relative to this folder.
#include "base/low.h"
#include "../base/low.h"
