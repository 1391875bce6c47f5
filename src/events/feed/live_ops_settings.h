#pragma once
// Which source the game's live-ops feed comes from: a feed file named on the command line (play
// scripts), else the live-ops service at the build's address, else none (nothing is sent).

#include <memory>
#include <string>

#include "events/ports/live_ops_source.h"

namespace fernwake::events {

struct LiveOpsSettings {
  // Empty: no feed file.
  std::string FeedFile;
  static LiveOpsSettings& Settings();
};

// The build's live-ops address (-DFERNWAKE_LIVE_OPS_URL=); empty unless given.
const std::string& LiveOpsEndpoint();
// None when neither a feed file nor an address is set.
std::shared_ptr<LiveOpsSource> MakeLiveOpsSource();

}  // namespace fernwake::events
