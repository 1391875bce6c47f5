#include "persistence/storage/grid_storage.h"

#include <cstdint>

namespace fernwake::persistence {

using foundation::GridIndex;

StorageDictionary SerializeGridIndex(GridIndex index) {
  StorageDictionary storage(SaveMap::MakeShared(2));
  storage.Set(GridIndex::UKey, index.u);
  storage.Set(GridIndex::VKey, index.v);
  return storage;
}

GridIndex ReadGridIndex(const StorageDictionary& storage) {
  return {storage.Get<int32_t>(GridIndex::UKey, -1), storage.Get<int32_t>(GridIndex::VKey, -1)};
}

}  // namespace fernwake::persistence
