#pragma once
#include "ui/u.h"
#include "model/m.h"
