#pragma once
// A library in a sub-folder comes after both others: everything here is downward.
#include "b/b.h"
#include "../low.h"
