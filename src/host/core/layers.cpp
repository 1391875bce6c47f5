#include "host/core/layers.h"

#include <array>

namespace host {
namespace {

// The project's layers. Layers 1 to 7 are kept for the host's own uses, as an engine keeps its
// built-in ones; the game's own start at 8.
constexpr std::array<std::string_view, LayerMask::kLayerCount> kNames = [] {
  std::array<std::string_view, LayerMask::kLayerCount> names{};
  names[0] = "Default";
  names[5] = "UI";
  names[8] = "GridObjects";
  names[9] = "CardPackSequence";
  return names;
}();

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i) {
    if (kNames[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < kLayerCount ? kNames[static_cast<size_t>(layer)] : std::string_view{};
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view name : names) mask = mask.With(NameToLayer(name));
  return mask;
}

}  // namespace host
