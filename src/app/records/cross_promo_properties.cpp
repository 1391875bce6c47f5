/*
 * Reads the three cross-promotion settings from their balance node once, at construction; the
 * getters then return the stored values.
 */
#include "app/records/cross_promo_properties.h"

namespace fernwake::app {

CrossPromoProperties::CrossPromoProperties(const IPropertyDictionary& node)
    : _timeBetweenPopupSeconds(node.GetProperty<float>(TimeBetweenPopupSecondsKey)),
      _timeSinceLevelLoadSeconds(node.GetProperty<float>(TimeSinceLevelLoadSecondsKey)),
      _minimumLevel(node.GetProperty<int32_t>(MinimumLevelKey)) {}

}  // namespace fernwake::app
