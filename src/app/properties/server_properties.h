#pragma once
// The "key = value" text that the A/B server and the game API send. Unlike the balance file, "#"
// means nothing and a line starting with "=" gives the empty key; the first occurrence of a key
// wins (later ones are warned about). Keys starting with "property." are balance overrides.

#include <string>
#include <string_view>

#include "foundation/collections/ordered_map.h"

namespace fernwake::app {

class ServerProperties {
 public:
  using PropertyMap = OrderedMap<std::string, std::string>;

  static constexpr std::string_view OverriddenPropertiesPrefix = "property.";
  static constexpr std::string_view ABGroupKey = "abgroup";
  static constexpr std::string_view DefaultABGroupValue = "notset";

  // context names the sender in warnings ("MABManager", "WebService").
  ServerProperties(std::string_view text, std::string_view context);

  // Every key and value of the text, in first-appearance order.
  const PropertyMap& Properties() const { return _properties; }
  // The "property." keys without that prefix, for the balance tree.
  const PropertyMap& OverrideProperties() const { return _overrideProperties; }
  // "abgroup", or "notset" when the text has none.
  const std::string& ABGroup() const { return _abGroup; }

 private:
  PropertyMap _properties;
  PropertyMap _overrideProperties;
  std::string _abGroup;
};

}  // namespace fernwake::app
