#pragma once
// The save form of a grid cell: two integers under "U" and "V". The cell value lives in foundation,
// below the save tree, so its storable side is here.

#include "foundation/grid/grid_coordinates.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::persistence {

// A new dictionary holding exactly "U" and "V".
StorageDictionary SerializeGridIndex(foundation::GridIndex index);
// "U" and "V", each -1 when missing (so an empty dictionary gives an invalid cell). A value of
// another stored kind is the storage's error.
foundation::GridIndex ReadGridIndex(const StorageDictionary& storage);

}  // namespace fernwake::persistence
