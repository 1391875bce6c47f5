#pragma once
// The HUD's named regions, sets of them as 64-bit masks, and the hide requests that popups, dialogs,
// tutorials and HUD buttons place with the HUD: a region shows exactly while no active request
// covers it.
//
// A region set is a plain value: its operators give new sets and the presets are constants, so a
// caller that starts from a preset can never change it for everyone else.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

namespace fernwake::app {

// Also the bit number of the region in a set.
enum class HUDRegionType : int32_t {
  None = 0,
  Level = 1,
  CurrencyBars = 2,
  ShopButton = 3,
  CardsButton = 4,
  RoadsButton = 5,
  ChallengesButton = 6,
  WarehouseButton = 7,
  SocialButton = 8,
  FeedModeButton = 9,
  SettingsButton = 10,
  MagnifyingGlassToggle = 11,
  UpgradesToggle = 12,
  PhotoModeToggle = 13,
  EmployeesBar = 14,
  VIPButton = 15,
  Appeal = 16,
  StoryChapterButton = 17,
  HUDVideoButton = 18,
  SpecialDealButton = 19,
  EventButtons = 20,
  BoostButtons = 21,
  PremiumShopButton = 22,
};

class HUDRegionFlags {
 public:
  constexpr HUDRegionFlags() = default;
  constexpr explicit HUDRegionFlags(uint64_t flags) : _flags(flags) {}
  constexpr HUDRegionFlags(std::initializer_list<HUDRegionType> types) {
    for (HUDRegionType type : types) AddFlag(type);
  }
  // An empty array gives the empty set.
  constexpr explicit HUDRegionFlags(std::span<const HUDRegionType> types) {
    for (HUDRegionType type : types) AddFlag(type);
  }

  constexpr uint64_t Flags() const { return _flags; }
  constexpr bool Contains(HUDRegionType type) const { return (_flags & ToFlag(type)) != 0; }

  constexpr HUDRegionFlags& AddFlag(HUDRegionType type) {
    _flags |= ToFlag(type);
    return *this;
  }
  constexpr HUDRegionFlags& AddFlags(uint64_t flags) {
    _flags |= flags;
    return *this;
  }

  // The bit of a region; the region number is taken modulo 64.
  static constexpr uint64_t ToFlag(HUDRegionType type) {
    return uint64_t{1} << (static_cast<uint32_t>(type) & 63u);
  }
  // With flag 0: true only when flags is 0 too; otherwise whether every bit of flag is in flags.
  static constexpr bool Contains(uint64_t flags, uint64_t flag) {
    if (flag == 0) return flags == 0;
    return (flags & flag) == flag;
  }

  friend constexpr HUDRegionFlags operator|(HUDRegionFlags left, HUDRegionFlags right) {
    return HUDRegionFlags(left._flags | right._flags);
  }
  friend constexpr HUDRegionFlags operator|(HUDRegionFlags left, uint64_t right) {
    return HUDRegionFlags(left._flags | right);
  }
  // Every region but the given ones.
  friend constexpr HUDRegionFlags operator~(HUDRegionFlags flags) { return HUDRegionFlags(~flags._flags); }
  friend constexpr bool operator==(HUDRegionFlags, HUDRegionFlags) = default;

  static const HUDRegionFlags TopRightToggles;
  static const HUDRegionFlags TopRightButtons;
  static const HUDRegionFlags BottomLeft;
  static const HUDRegionFlags BottomRight;
  static const HUDRegionFlags TopLeft;
  static const HUDRegionFlags TopRight;
  static const HUDRegionFlags Bottom;
  static const HUDRegionFlags Top;
  // Every bit, so also None and the regions that lie in no other preset (EmployeesBar, VIPButton, Appeal).
  static const HUDRegionFlags All;

 private:
  uint64_t _flags = 0;
};

inline constexpr HUDRegionFlags HUDRegionFlags::TopRightToggles{
    HUDRegionType::MagnifyingGlassToggle, HUDRegionType::UpgradesToggle, HUDRegionType::PhotoModeToggle};
inline constexpr HUDRegionFlags HUDRegionFlags::TopRightButtons =
    HUDRegionFlags{HUDRegionType::SettingsButton} | HUDRegionFlags::TopRightToggles;
inline constexpr HUDRegionFlags HUDRegionFlags::BottomLeft{
    HUDRegionType::ShopButton,      HUDRegionType::CardsButton,  HUDRegionType::RoadsButton,
    HUDRegionType::ChallengesButton, HUDRegionType::WarehouseButton, HUDRegionType::SocialButton,
    HUDRegionType::BoostButtons,    HUDRegionType::PremiumShopButton};
inline constexpr HUDRegionFlags HUDRegionFlags::BottomRight{HUDRegionType::FeedModeButton, HUDRegionType::EventButtons};
inline constexpr HUDRegionFlags HUDRegionFlags::TopLeft{HUDRegionType::Level, HUDRegionType::CurrencyBars,
                                                        HUDRegionType::StoryChapterButton,
                                                        HUDRegionType::HUDVideoButton,
                                                        HUDRegionType::SpecialDealButton};
inline constexpr HUDRegionFlags HUDRegionFlags::TopRight = HUDRegionFlags::TopRightToggles | HUDRegionFlags::TopRightButtons;
inline constexpr HUDRegionFlags HUDRegionFlags::Bottom = HUDRegionFlags::BottomLeft | HUDRegionFlags::BottomRight;
inline constexpr HUDRegionFlags HUDRegionFlags::Top = HUDRegionFlags::TopLeft | HUDRegionFlags::TopRight;
inline constexpr HUDRegionFlags HUDRegionFlags::All{~uint64_t{0}};

// The kind of holder of a hide request; it only labels the request.
enum class HUDRegionHideRequestSource : int32_t {
  PhotoMode = 0,
  Popup = 1,
  VIP = 2,
  HUD = 3,
  Cheater = 4,
  StoryChapterButton = 5,
  Tutorial = 6,
  Dialog = 7,
  HUDVideoButton = 8,
  SpecialDealButton = 9,
};

// Immutable. Every request has a fresh uid, so a request equals only itself (and its copies): two
// holders asking to hide the same regions never withdraw each other's request.
class HUDRegionHideRequest {
 public:
  HUDRegionHideRequest(HUDRegionHideRequestSource source, HUDRegionFlags flags);

  uint64_t Flags() const { return _flags; }
  HUDRegionHideRequestSource Source() const { return _source; }
  const std::string& Uid() const { return _uid; }
  size_t HashCode() const { return _hashCode; }

  friend bool operator==(const HUDRegionHideRequest& a, const HUDRegionHideRequest& b) {
    return a._hashCode == b._hashCode && a._source == b._source && a._flags == b._flags && a._uid == b._uid;
  }

 private:
  HUDRegionHideRequestSource _source;
  uint64_t _flags;
  std::string _uid;
  size_t _hashCode;
};

}  // namespace fernwake::app

template <>
struct std::hash<fernwake::app::HUDRegionHideRequest> {
  size_t operator()(const fernwake::app::HUDRegionHideRequest& request) const { return request.HashCode(); }
};
