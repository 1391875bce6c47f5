#pragma once
// What the island's entrance-style views and the islands view drive of the buildings subsystem: the
// entrance styles, each with its store product, and the manager that previews, applies and restores
// them on the entrance. Implemented by ZooEntranceStyle and ZooEntranceStylesManager
// (src/buildings/styles/).

#include <memory>
#include <string>

#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::island {

class IZooEntranceStyle {
 public:
  virtual ~IZooEntranceStyle() = default;
  virtual foundation::ZooEntranceStyleType Style() const = 0;
  virtual bool IsPurchased() const = 0;
  virtual bool IsActive() const = 0;
  // The game's name of the store product that buys the style.
  virtual const std::string& StoreProductName() const = 0;
  host::Event<> ActiveChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

class IZooEntranceStylesManager {
 public:
  virtual ~IZooEntranceStylesManager() = default;
  // Shows the style on the entrance without making it the active one.
  virtual void PreviewZooEntranceStyle(foundation::ZooEntranceStyleType styleType) = 0;
  virtual void ApplyZooEntranceStyle(IZooEntranceStyle& style) = 0;
  // Puts the active style back on the entrance.
  virtual void ReturnToActiveStyle() = 0;
  // An island view has loaded: its entrance shows the active style.
  virtual void OnIslandViewLoaded() = 0;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::island
