#pragma once
// What the island's views read of the buildings subsystem's gameplay modes: the active mode and its
// change. GameplayModeManager (src/buildings/modes/) implements it; a view given none behaves as in
// the Normal mode.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "foundation/text/enum_types.h"
#include "host/core/lifetime.h"
#include "host/core/event.h"

namespace fernwake::island {

// Flags: a mask of modes in which something may show.
enum class GamePlayMode : int32_t {
  None = 0,
  Normal = 1,
  BuildMode = 2,
  FeedMode = 4,
  WarehouseMode = 8,
  VisitorQuestMode = 16,
  WaterMode = 32,
  ActionBasedEventRewardFilter = 39,
  All = -1,
};

constexpr GamePlayMode operator|(GamePlayMode a, GamePlayMode b) {
  return static_cast<GamePlayMode>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// Containment of modes: every flag of `mode` is set in `mask`; a mode of none only in a mask of none.
constexpr bool MaskContainsMode(GamePlayMode mask, GamePlayMode mode) {
  const auto m = static_cast<int32_t>(mode);
  const auto k = static_cast<int32_t>(mask);
  return m == 0 ? k == 0 : (k & m) == m;
}

class IGameplayModeManager {
 public:
  using GamePlayMode = island::GamePlayMode;
  virtual ~IGameplayModeManager() = default;

  virtual GamePlayMode ActiveMode() const = 0;
  // (the new mode) raised after the active mode changed.
  host::Event<GamePlayMode> ActiveModeChangedEvent;
  // Views that follow the event may outlive the manager.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::island

namespace fernwake::foundation {

template <>
struct EnumInfo<island::GamePlayMode> {
  using E = island::GamePlayMode;
  static constexpr bool IsFlags = true;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"None", E::None},
      {"Normal", E::Normal},
      {"BuildMode", E::BuildMode},
      {"FeedMode", E::FeedMode},
      {"WarehouseMode", E::WarehouseMode},
      {"VisitorQuestMode", E::VisitorQuestMode},
      {"WaterMode", E::WaterMode},
      {"ActionBasedEventRewardFilter", E::ActionBasedEventRewardFilter},
  };
};

}  // namespace fernwake::foundation
