#pragma once
// A model that reaches into the UI toolkit.
#include "ui/u.h"
