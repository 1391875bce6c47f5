#pragma once
// The text and image keys that event content defines in its manifest.

namespace fernwake::backend {

namespace LoadedAssetTextKey {
inline constexpr const char* Title = "Title";
inline constexpr const char* Subtitle = "Subtitle";
inline constexpr const char* Description = "Description";
}  // namespace LoadedAssetTextKey

namespace LoadedAssetImageKey {
inline constexpr const char* AnnouncementBanner = "AnnouncementBanner";
inline constexpr const char* CalendarBanner = "CalendarBanner";
inline constexpr const char* HUDButton = "HUDButton";

namespace EmergencyExpansions {
inline constexpr const char* PopupDiscountBanner = "PopupDiscountBanner";
inline constexpr const char* PopupTimerDurationIcon = "PopupTimerDurationIcon";
inline constexpr const char* SignAnimationLandSpritesKey = "SignAnimation_Land";
inline constexpr const char* SignAnimationWaterSpritesKey = "SignAnimation_Water";
}  // namespace EmergencyExpansions

namespace MunchingMadness {
inline constexpr const char* PopupTimerDurationIcon = "PopupTimerDurationIcon";
}  // namespace MunchingMadness

namespace Milestones {
inline constexpr const char* FreePassIcon = "FreePassIcon";
}  // namespace Milestones
}  // namespace LoadedAssetImageKey

}  // namespace fernwake::backend
