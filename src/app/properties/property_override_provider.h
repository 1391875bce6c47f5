#pragma once
// A server that can replace single balance values (the A/B server, remote configuration, the game
// API). The balance tree asks each provider once, when it is built.

#include <optional>
#include <string>

#include "foundation/collections/ordered_map.h"

namespace fernwake::app {

class IPropertyOverrideProvider {
 public:
  using PropertyOverrides = OrderedMap<std::string, std::string>;

  virtual ~IPropertyOverrideProvider() = default;
  // Full dotted keys to value texts, or nullopt when the provider has none.
  virtual std::optional<PropertyOverrides> GetPropertyOverrides() const = 0;
  // The provider's name in override messages ("MABManager", "FirebaseRemoteConfig", "WebService").
  virtual std::string ContextName() const = 0;
};

}  // namespace fernwake::app
