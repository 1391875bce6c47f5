#pragma once
// The upload settings of the event queue: the table prefix shipped with the app, and three numbers
// with built-in defaults that the analytics service may override.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fernwake::analytics {

// A settings asset or file that is missing or holds an unusable value.
class InvalidDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The settings shipped in the app's resources at "OrvikAnalytics/OrvikAnalyticsSettings": a JSON
// object with the text "tablePrefix".
struct OrvikAnalyticsSettings {
  static constexpr const char* ResourcePath = "OrvikAnalytics/OrvikAnalyticsSettings";
  static constexpr const char* TablePrefixKey = "tablePrefix";

  std::optional<std::string> TablePrefix;

  // From the resources; nullopt when the file is missing. A file that is no JSON object, or whose
  // prefix is no text, gives no prefix (logged), which the queue settings then refuse.
  static std::optional<OrvikAnalyticsSettings> Load();
  static OrvikAnalyticsSettings Parse(std::string_view text);
};

template <class T>
class OverridableProperty {
 public:
  explicit OverridableProperty(T defaultValue) : default_(defaultValue) {}
  T GetValue() const { return override_ ? *override_ : default_; }
  void ApplyOverride(T value) { override_ = value; }

 private:
  T default_;
  std::optional<T> override_;
};

// The service's settings answer; a member the answer lacks, or gives in an unusable form, is absent.
struct PropertyOverridesData {
  std::optional<int32_t> chunkSize;
  std::optional<int32_t> maxQueueLength;
  std::optional<float> sendIntervalSeconds;
};

class EventQueueHandlerProperties {
 public:
  static constexpr float DefaultSendIntervalSeconds = 10.0f;
  static constexpr int32_t DefaultMaxQueueLength = 1000;
  static constexpr int32_t DefaultChunkSize = 100;
  // The queue keeps at most this many times MaxQueueLength events while uploads fail.
  static constexpr int32_t QueueCapFactor = 10;

  // Throws InvalidDataError "The value for 'tablePrefix' is null or empty." without a prefix.
  explicit EventQueueHandlerProperties(const OrvikAnalyticsSettings& settings);

  // Applies the members present, each only when usable: counts at least 1, the interval at least
  // 1 s (a member below that is logged and keeps what is in force).
  void ApplyOverrides(const PropertyOverridesData& overrides);

  const std::string& TablePrefix() const { return tablePrefix_; }
  OverridableProperty<float> SendIntervalSeconds{DefaultSendIntervalSeconds};
  OverridableProperty<int32_t> MaxQueueLength{DefaultMaxQueueLength};
  OverridableProperty<int32_t> ChunkSize{DefaultChunkSize};

  int64_t QueueCap() const { return int64_t{QueueCapFactor} * MaxQueueLength.GetValue(); }

 private:
  std::string tablePrefix_;
};

}  // namespace fernwake::analytics
