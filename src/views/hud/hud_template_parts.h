#pragma once
// The HUD elements' templates are built from the same stand-in parts as the economy's popups. Those
// parts read the economy's names unqualified, so its namespace is opened here for them.

namespace fernwake::economy {}

#include "views/economy/template_parts.h"
