#pragma once
// The balance records of the walker balloons: one "walkerBalloon" entry per balloon kind (its
// group, how long it shows and its two cooldowns; the basic-token kind adds its amounts), one
// "walkerBalloonGroup" entry per group (how many of the group may show at once), and the group
// "walkerBalloons" (how many balloons an island shows at most and the delays between them), which
// holds every balloon and group record in file order.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/properties/property_dictionary.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

// The balloon kinds; the same values name the balloon groups.
enum class WalkerBalloonType : int32_t { Cash = 0, XP = 1, BasicToken = 2, VisitorQuest = 3, Event = 4 };

class WalkerBalloonProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "walkerBalloon";

  explicit WalkerBalloonProperties(const IPropertyDictionary& node);
  virtual ~WalkerBalloonProperties() = default;

  const std::string& BaseKey() const { return _baseKey; }
  WalkerBalloonType BalloonType() const { return _balloonType; }
  // The group whose limit the kind counts towards.
  WalkerBalloonType GroupType() const { return _groupType; }
  // How long a balloon of the kind floats; a value below 0 (or not a number) is logged and read as 0.
  double ShowDurationSeconds() const { return _showDurationSeconds; }
  int32_t CooldownAfterClickSeconds() const { return _cooldownAfterClickSeconds; }
  int32_t CooldownAfterShowSeconds() const { return _cooldownAfterShowSeconds; }

 private:
  std::string _baseKey;
  WalkerBalloonType _balloonType;
  WalkerBalloonType _groupType;
  double _showDurationSeconds;
  int32_t _cooldownAfterClickSeconds;
  int32_t _cooldownAfterShowSeconds;
};

// The entry "basicTokenBalloon".
class BasicTokenBalloonProperties final : public WalkerBalloonProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "basicTokenBalloon";

  explicit BasicTokenBalloonProperties(const IPropertyDictionary& node);

  // Both included; a maximum below the minimum is logged and read as the minimum.
  int32_t MinBasicTokenAmount() const { return _minBasicTokenAmount; }
  int32_t MaxBasicTokenAmount() const { return _maxBasicTokenAmount; }

 private:
  int32_t _minBasicTokenAmount;
  int32_t _maxBasicTokenAmount;
};

// The entry "visitorQuestBalloon": the balloon a walker offers a visitor quest with.
class VisitorQuestWalkerBalloonProperties final : public WalkerBalloonProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "visitorQuestBalloon";

  using WalkerBalloonProperties::WalkerBalloonProperties;
};

class WalkerBalloonGroupProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "walkerBalloonGroup";

  explicit WalkerBalloonGroupProperties(const IPropertyDictionary& node);

  WalkerBalloonType GroupType() const { return _groupType; }
  // 0: no limit.
  int32_t MaxSimultaneousVisible() const { return _maxSimultaneousVisible; }

 private:
  WalkerBalloonType _groupType;
  int32_t _maxSimultaneousVisible;
};

class WalkerBalloonSpawnerProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "walkerBalloons";

  explicit WalkerBalloonSpawnerProperties(const IPropertyDictionaryRoot& root);
  WalkerBalloonSpawnerProperties(const WalkerBalloonSpawnerProperties&) = delete;
  WalkerBalloonSpawnerProperties& operator=(const WalkerBalloonSpawnerProperties&) = delete;

  int32_t MaxBalloons() const { return _maxBalloons; }
  float MinSpawnDelay() const { return _minSpawnDelay; }
  float MaxSpawnDelay() const { return _maxSpawnDelay; }
  // Every balloon record, of its kind's class, in file order.
  const std::vector<const WalkerBalloonProperties*>& AllWalkerBalloonProperties() const { return _balloonViews; }
  // Every group record in file order.
  const std::vector<WalkerBalloonGroupProperties>& AllWalkerBalloonGroupProperties() const { return _groups; }

 private:
  int32_t _maxBalloons;
  float _minSpawnDelay;
  float _maxSpawnDelay;
  std::vector<std::unique_ptr<WalkerBalloonProperties>> _balloons;
  std::vector<const WalkerBalloonProperties*> _balloonViews;
  std::vector<WalkerBalloonGroupProperties> _groups;
};

}  // namespace fernwake::app

namespace fernwake::foundation {

template <>
struct EnumInfo<app::WalkerBalloonType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, app::WalkerBalloonType> Values[] = {
      {"Cash", app::WalkerBalloonType::Cash},
      {"XP", app::WalkerBalloonType::XP},
      {"BasicToken", app::WalkerBalloonType::BasicToken},
      {"VisitorQuest", app::WalkerBalloonType::VisitorQuest},
      {"Event", app::WalkerBalloonType::Event}};
};

}  // namespace fernwake::foundation
