#pragma once
// The park entrance's styles: one per balance entry, in balance order, which of them is active,
// and the entrance building of the current island, which shows the active style (or, while the
// preview popup runs, the one tried on). The entrance keeps no style itself: whenever an island view
// with an entrance loads, the active style is pushed to it again.
//
// Saved on the manager's node: "ZooEntranceStyles", one node per style keyed by its identifier. The
// node is the player's, so it is read defensively: at most one style comes back active (a later
// active style clears an earlier one, logged), an entry whose identifier no balance entry has is
// kept as saved and written back, and a second balance entry with an identifier already taken is
// left out (logged), since both would write one node.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/records/zoo_entrance_style_properties.h"
#include "buildings/styles/zoo_entrance_style.h"
#include "buildings/zoo_entrance_building.h"
#include "foundation/text/enum_types.h"
#include "host/core/lifetime.h"
#include "island/islands_manager.h"
#include "island/ports/zoo_entrance_styles.h"
#include "persistence/savegame/save_value.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::buildings {

class ZooEntranceStylesManager final : public island::IZooEntranceStylesManager {
 public:
  static constexpr const char* ZooEntranceStylesKey = "ZooEntranceStyles";

  // The properties and the islands manager must outlive the manager (or be released after it).
  ZooEntranceStylesManager(persistence::StorageDictionary storage, const app::ZooEntranceStylesProperties& properties,
                           island::IslandsManager& islandsManager);

  // In balance order.
  const std::vector<std::unique_ptr<ZooEntranceStyle>>& ZooEntranceStyles() const { return _zooEntranceStyles; }
  // None when no style is active.
  ZooEntranceStyle* ActiveStyle() const { return _activeStyle; }

  // Makes the style (one of this manager's, or none) the active one and shows it: the old style's
  // event fires first, then the new one's, also when it was already the active style.
  void ApplyZooEntranceStyle(ZooEntranceStyle* style);
  // ---- island::IZooEntranceStylesManager ----
  // A style this manager does not hold is refused with a logged error.
  void ApplyZooEntranceStyle(island::IZooEntranceStyle& style) override;
  void PreviewZooEntranceStyle(foundation::ZooEntranceStyleType styleType) override;
  void ReturnToActiveStyle() override;
  void OnIslandViewLoaded() override;

  // Tells the current island's entrance to show the type, or without one the active style's; with no
  // entrance (or no island, or no active style) nothing happens.
  void UpdateZooEntranceVisuals(std::optional<foundation::ZooEntranceStyleType> styleType = std::nullopt);

  persistence::StorageDictionary Serialize() const;
  // From now on nothing is shown on any entrance.
  void Release();

 private:
  ZooEntranceStyle* Find(const island::IZooEntranceStyle& style) const;

  persistence::StorageDictionary _storage;
  const app::ZooEntranceStylesProperties& _properties;
  std::vector<std::unique_ptr<ZooEntranceStyle>> _zooEntranceStyles;
  ZooEntranceStyle* _activeStyle = nullptr;
  // Entries of identifiers the balance does not have, as saved and in saved order.
  std::vector<std::pair<std::string, persistence::SaveValue>> _unknownEntries;
  host::LifetimePtr<island::IslandsManager> _islandsManager;
};

}  // namespace fernwake::buildings
