#include "persistence/storage/grid_storage.h"

#include <cstdint>

namespace fernwake::persistence {

using foundation::GridIndex;

StorageDictionary SerializeGridIndex(GridIndex index) {
  // Every grid object's entry holds one, on every save: a new map with its two keys appended
  // without searching for them.
  SaveValue::MapPtr storage = SaveMap::MakeShared(2);
  save_detail::TreeBuilder::AppendAbsent(*storage, GridIndex::UKey) = SaveValue(index.u);
  save_detail::TreeBuilder::AppendAbsent(*storage, GridIndex::VKey) = SaveValue(index.v);
  return StorageDictionary(std::move(storage));
}

GridIndex ReadGridIndex(const StorageDictionary& storage) {
  return {storage.Get<int32_t>(GridIndex::UKey, -1), storage.Get<int32_t>(GridIndex::VKey, -1)};
}

}  // namespace fernwake::persistence
