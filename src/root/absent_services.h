#pragma once
// What the game holds in place of services whose subsystems have not landed, in the forms those
// services take when they have nothing to do: the events' content cannot be downloaded. It changes
// nothing the player has.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "buildings/ports/movie_theater.h"
#include "host/core/event.h"
#include "events/ports/requestable_assets.h"
#include "ui/ports/live_events.h"

namespace fernwake::root {

// The events' downloadable content while no content server is in the build: none for an empty key,
// else a handle that never finishes downloading, as on a device that is offline.
class UnavailableRequestableAssets final : public events::RequestableAssets {
 public:
  std::unique_ptr<events::RequestableAsset> CreateAsset(const std::string& key,
                                                        std::optional<foundation::DateTime> expiry) override;
};

}  // namespace fernwake::root
