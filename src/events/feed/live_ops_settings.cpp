/*
 * Holds the one settings object and picks the feed source from it and the build's endpoint.
 */
#include "events/feed/live_ops_settings.h"

#ifndef FERNWAKE_LIVE_OPS_URL
#define FERNWAKE_LIVE_OPS_URL ""
#endif

namespace fernwake::events {

LiveOpsSettings& LiveOpsSettings::Settings() {
  static LiveOpsSettings settings;
  return settings;
}

const std::string& LiveOpsEndpoint() {
  static const std::string endpoint = FERNWAKE_LIVE_OPS_URL;
  return endpoint;
}

std::shared_ptr<LiveOpsSource> MakeLiveOpsSource() {
  // The feed file wins over the endpoint. It is read at each call, so FeedFile must be set before
  // the source is made.
  if (!LiveOpsSettings::Settings().FeedFile.empty())
    return std::make_shared<FileLiveOpsSource>(LiveOpsSettings::Settings().FeedFile);
  if (!LiveOpsEndpoint().empty()) return std::make_shared<WebLiveOpsSource>(LiveOpsEndpoint());
  return nullptr;
}

}  // namespace fernwake::events
