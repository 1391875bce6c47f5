#pragma once
// An input consumer that InputDisableRequestHandler switches off while the open requests cover its
// flags, and on again otherwise.

#include <string_view>
#include <utility>

#include "app/scenes/input_disable_port.h"
#include "foundation/text/enum_extensions.h"

namespace fernwake::island {

class IInputHandler {
 public:
  virtual ~IInputHandler() = default;
  // Which consumer it is.
  virtual app::InputHandlerFlags Flags() const = 0;
  // Both may be called again with the state unchanged, and then change nothing.
  virtual void EnableInput() = 0;
  virtual void DisableInput() = 0;
};

// Whether `flags` holds every flag of `consumer` (None is held only by None).
constexpr bool CoversFlags(app::InputHandlerFlags flags, app::InputHandlerFlags consumer) {
  return foundation::EnumExtensions::Contains(flags, consumer);
}

}  // namespace fernwake::island

// Names for logs.
namespace fernwake::foundation {
template <>
struct EnumInfo<app::InputDisableRequestSource> {
  using E = app::InputDisableRequestSource;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"BuildingBuilder", E::BuildingBuilder}, {"RoadBuilder", E::RoadBuilder},
      {"SplashScreen", E::SplashScreen},       {"HUDLevelUp", E::HUDLevelUp},
      {"PhotoMode", E::PhotoMode},             {"Cheater", E::Cheater},
      {"Tutorial", E::Tutorial},               {"GameModeManager", E::GameModeManager},
      {"ExpansionPopup", E::ExpansionPopup},   {"Dialog", E::Dialog},
      {"PreviewModePopup", E::PreviewModePopup}};
};
template <>
struct EnumInfo<app::InputHandlerFlags> {
  using E = app::InputHandlerFlags;
  static constexpr bool IsFlags = true;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"None", E::None},
      {"IslandCamera", E::IslandCamera},
      {"IslandInput", E::IslandInput},
      {"IslandOverlay", E::IslandOverlay},
      {"Island", E::Island},
      {"WorldMapCamera", E::WorldMapCamera},
      {"WorldMapInput", E::WorldMapInput},
      {"WorldMapOverlay", E::WorldMapOverlay},
      {"WorldMap", E::WorldMap},
      {"IslandAndWorldMap", E::IslandAndWorldMap}};
};
}  // namespace fernwake::foundation
