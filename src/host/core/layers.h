#pragma once
// Scene layers: every object sits on one of 32 layers (0, "Default", unless set), and a LayerMask
// is a set of layers, one bit each. Raycasters take only objects on the layers of their event
// mask. The names stand for the project's layer settings, fixed for the whole program: a feature
// looks its layer up by name (LayerMask::NameToLayer("GridObjects")).

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace host {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t bits) : bits_(bits) {}
  static constexpr LayerMask Everything() { return LayerMask(~0u); }
  static constexpr LayerMask Nothing() { return LayerMask(0u); }

  constexpr uint32_t value() const { return bits_; }
  // False for a layer out of range.
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && (bits_ & (1u << layer)) != 0;
  }
  // The mask with the layer added or taken out; a layer out of range changes nothing.
  constexpr LayerMask With(int layer) const {
    return layer >= 0 && layer < kLayerCount ? LayerMask(bits_ | (1u << layer)) : *this;
  }
  constexpr LayerMask Without(int layer) const {
    return layer >= 0 && layer < kLayerCount ? LayerMask(bits_ & ~(1u << layer)) : *this;
  }
  constexpr bool operator==(const LayerMask&) const = default;

  // The layer with that name, or -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  // The name of a layer; empty for an unnamed layer or one out of range.
  static std::string_view LayerToName(int layer);
  // The mask of the named layers; names no layer has are left out.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);

 private:
  uint32_t bits_ = 0;
};

// Sorting layers of renderers. Renderers draw by rising layer id, then by their sorting order, so
// "Background" (the ground's grid) draws under "Default", and "BuildingPreview" (the building
// being placed) over it.
class SortingLayer {
 public:
  static constexpr int Background = -1;
  static constexpr int Default = 0;
  static constexpr int BuildingPreview = 1;
  // The id of the named layer; the default layer's for a name no layer has.
  static int NameToID(std::string_view name) {
    if (name == "Background") return Background;
    return name == "BuildingPreview" ? BuildingPreview : Default;
  }
};

}  // namespace host
