#pragma once
// Upward twice: into the later library inside this folder, and into the next folder's library.
#include <vector>
#include "a/sub/s.h"
#include "b/b.h"
#include "a/low.h"
