#pragma once
#include "a/low.h"
