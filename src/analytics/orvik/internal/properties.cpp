#include "analytics/orvik/internal/properties.h"

#include <cmath>
#include <limits>

#include "analytics/orvik/internal/record_reads.h"
#include "analytics/orvik/utilities.h"
#include "foundation/text/json_tool.h"
#include "host/net/http.h"

namespace fernwake::analytics::internal {

namespace {

// A whole number within 32 bits, else absent (logged).
std::optional<int32_t> ReadCount(const foundation::JsonValue& value, const char* name) {
  double number = 0;
  if (const auto* i = value.Get<int64_t>()) number = static_cast<double>(*i);
  else if (const auto* d = value.Get<double>()) number = *d;
  else {
    Utilities::Logger().LogError(std::string("Ignored the override ") + name + ": not a number");
    return std::nullopt;
  }
  if (std::trunc(number) != number || number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max()) {
    Utilities::Logger().LogError(std::string("Ignored the override ") + name + ": not a 32-bit whole number");
    return std::nullopt;
  }
  return static_cast<int32_t>(number);
}

std::optional<float> ReadSeconds(const foundation::JsonValue& value, const char* name) {
  double number = 0;
  if (const auto* i = value.Get<int64_t>()) number = static_cast<double>(*i);
  else if (const auto* d = value.Get<double>()) number = *d;
  else {
    Utilities::Logger().LogError(std::string("Ignored the override ") + name + ": not a number");
    return std::nullopt;
  }
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
    Utilities::Logger().LogError(std::string("Ignored the override ") + name + ": out of range");
    return std::nullopt;
  }
  return static_cast<float>(number);
}

}  // namespace

Properties::Properties(persistence::SaveObject storage, foundation::Routines::RoutineRunner& runner,
                       const OrvikAnalyticsSettings& settings)
    : storage_(std::move(storage)), properties_(settings), alive_(std::make_shared<Properties*>(this)) {
  const auto stored = ReadOr<std::optional<std::string>>(storage_, LastResponseKey, std::nullopt);
  if (stored) {
    lastResponse_ = stored;
    TryApplyOverrides(*stored);
  }
  const std::string url = EndPoint::PropertiesEndPoint();
  if (url.empty()) return;
  auto request = host::HttpRequest::Get(url);
  request->SetTimeout(Utilities::RequestTimeoutSeconds);
  std::weak_ptr<Properties*> alive = alive_;
  runner.SendWebRequest(request, [alive](const std::shared_ptr<host::HttpRequest>& done) {
    const auto self = alive.lock();
    if (!self || !*self) return;
    if (done->Result() != host::HttpResult::Success) return;
    const std::string text = done->Text();
    if ((*self)->TryApplyOverrides(text)) (*self)->lastResponse_ = text;
  });
}

std::optional<PropertyOverridesData> Properties::ParseOverrides(const std::string& response) {
  bool success = false;
  const foundation::JsonValue root = foundation::JsonTool::Decode(response, success);
  if (!success) {
    Utilities::Logger().LogError("Failed to parse overrides with exception: the answer is no valid JSON: " +
                                 response.substr(0, 200));
    return std::nullopt;
  }
  const auto* object = root.Get<foundation::JsonObject>();
  if (!object) {
    if (!root.IsNull()) Utilities::Logger().LogError("Failed to parse overrides with exception: the answer is no JSON object");
    return std::nullopt;
  }
  PropertyOverridesData data;
  if (auto it = object->find("chunkSize"); it != object->end()) data.chunkSize = ReadCount(it->second, "chunkSize");
  if (auto it = object->find("maxQueueLength"); it != object->end())
    data.maxQueueLength = ReadCount(it->second, "maxQueueLength");
  if (auto it = object->find("sendIntervalSeconds"); it != object->end())
    data.sendIntervalSeconds = ReadSeconds(it->second, "sendIntervalSeconds");
  return data;
}

bool Properties::TryApplyOverrides(const std::string& response) {
  const auto data = ParseOverrides(response);
  if (!data) return false;
  properties_.ApplyOverrides(*data);
  return true;
}

persistence::SaveObject Properties::Serialize() const {
  persistence::SaveObject storage = storage_;
  if (lastResponse_) storage.Set(LastResponseKey, *lastResponse_);
  return storage;
}

}  // namespace fernwake::analytics::internal
