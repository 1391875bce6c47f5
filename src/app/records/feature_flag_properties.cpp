/*
 * Stores each flag in the slot of its key in Keys; the accessors use fixed slot numbers, so both
 * must keep one order.
 */
#include "app/records/feature_flag_properties.h"

namespace fernwake::app {

FeatureFlagProperties::FeatureFlagProperties(const IPropertyDictionary& node) {
  for (size_t i = 0; i < Keys.size(); ++i) _flags[i] = node.GetProperty<bool>(Keys[i]);
}

}  // namespace fernwake::app
