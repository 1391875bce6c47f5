/*
 * Builds a hide request around a fresh uid and computes its hash once, at construction.
 */
#include "app/popups/hud_region.h"

#include "host/math/guid.h"

namespace fernwake::app {

HUDRegionHideRequest::HUDRegionHideRequest(HUDRegionHideRequestSource source, HUDRegionFlags flags)
    : _source(source), _flags(flags.Flags()), _uid(host::NewGuid()) {
  // Mixes the fields that operator== compares, so equal requests hash alike.
  size_t hash = std::hash<int32_t>()(static_cast<int32_t>(_source));
  hash = hash * 31 + std::hash<std::string>()(_uid);
  hash = hash * 31 + std::hash<uint64_t>()(_flags);
  _hashCode = hash;
}

}  // namespace fernwake::app
