#pragma once
// Deep copies whose maps, lists and arrays are carved from a tree builder's chunks, for many copies
// made and dropped together (a restore's saved grid entries): no heap call per node. A copy that
// outlives the others keeps its chunk alive. Otherwise as Storage::CloneObject.

#include "persistence/savegame/save_value.h"

namespace fernwake::persistence {

SaveValue CloneObject(const SaveValue& value, save_detail::TreeBuilder& builder);

}  // namespace fernwake::persistence
