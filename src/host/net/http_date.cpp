#include "host/net/http_date.h"

#include <curl/curl.h>

#include <string>

namespace host {

std::optional<int64_t> ParseHttpDate(std::string_view text) {
  const std::string terminated(text);
  const time_t seconds = curl_getdate(terminated.c_str(), nullptr);
  if (seconds == static_cast<time_t>(-1)) return std::nullopt;
  return static_cast<int64_t>(seconds);
}

}  // namespace host
