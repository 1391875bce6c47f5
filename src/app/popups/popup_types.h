#pragma once
// The view kinds of the requests the application library builds, by their stable keys.

#include "app/popups/popup_request.h"

namespace fernwake::app::PopupTypes {

inline constexpr PopupType GenericPopup{"GenericPopup"};
inline constexpr PopupType CloudStorageConflictPopup{"CloudStorageConflictPopup"};
inline constexpr PopupType QuitGamePopupGame{"QuitGamePopupGame"};
inline constexpr PopupType StartingCurrenciesPopup{"StartingCurrenciesPopup"};
inline constexpr PopupType DailyBonusPopup{"DailyBonusPopup"};
inline constexpr PopupType GiftBoxRewardPopup{"GiftBoxRewardPopup"};
inline constexpr PopupType ReceiveRewardPopup{"ReceiveRewardPopup"};
inline constexpr PopupType GetMoreCurrencyIAPPopup{"GetMoreCurrencyIAPPopup"};
inline constexpr PopupType AppealLevelUpPopup{"AppealLevelUpPopup"};
inline constexpr PopupType LevelUpPopup{"LevelUpPopup"};
inline constexpr PopupType SpinnerPopup{"SpinnerPopup"};
inline constexpr PopupType CurrencyIAPShopPopup{"CurrencyIAPShopPopup"};
// Trades, cards or an extra building for what the player lacks.
inline constexpr PopupType GetMorePopup{"GetMorePopup"};
// The building speed-up popup of the habitats subsystem, and the framework popup it builds on.
inline constexpr PopupType TARNSpeedupPopup{"TARNSpeedupPopup"};
inline constexpr PopupType SpeedupPopup{"SpeedupPopup"};
// The plain speed-up popup of the habitats' helicopter deliveries.
inline constexpr PopupType SimpleSpeedupPopup{"SimpleSpeedupPopup"};

// Video rewards, reward previews and the VIP offer.
inline constexpr PopupType WatchVideoAdConfirmationPopup{"WatchVideoAdConfirmationPopup"};
inline constexpr PopupType RewardedInterstitialPopup{"RewardedInterstitialPopup"};
inline constexpr PopupType RewardPreviewPopup{"RewardPreviewPopup"};
inline constexpr PopupType VIPPopup{"VIPPopup"};

// The HUD's feature buttons: quests, cards and story chapters.
inline constexpr PopupType QuestPopup{"QuestPopup"};
inline constexpr PopupType CardsPopup{"CardsPopup"};
inline constexpr PopupType StoryChapterPopup{"StoryChapterPopup"};
inline constexpr PopupType CardPackPopup{"CardPackPopup"};
inline constexpr PopupType CardPackContentsPopup{"CardPackContentsPopup"};
inline constexpr PopupType SellCardPopup{"SellCardPopup"};
// The HUD's own buttons: feed mode, the shops and the warehouse.
inline constexpr PopupType FeedModePopup{"FeedModePopup"};
inline constexpr PopupType PremiumShopPopup{"PremiumShopPopup"};
inline constexpr PopupType BuildingWarehousePopup{"BuildingWarehousePopup"};
inline constexpr PopupType TARNShopPopup{"TARNShopPopup"};

// The settings popup, the screens it opens and the cross-promotion popup.
inline constexpr PopupType SettingsPopup{"SettingsPopup"};
inline constexpr PopupType LanguageSelectPopup{"LanguageSelectPopup"};
inline constexpr PopupType NotificationChannelPopup{"NotificationChannelPopup"};
inline constexpr PopupType AboutBrevantPopup{"AboutBrevantPopup"};
inline constexpr PopupType LinkDevicePopup{"LinkDevicePopup"};
// The device-linking flow after its first popup, and the username login and registration; their
// requests carry backend records (backend/popups/account_popup_requests.h).
inline constexpr PopupType LinkCodeGetPopup{"LinkCodeGetPopup"};
inline constexpr PopupType LinkCodeUsePopup{"LinkCodeUsePopup"};
inline constexpr PopupType LinkConfirmPopup{"LinkConfirmPopup"};
inline constexpr PopupType HavrelLoginPopup{"HavrelLoginPopup"};
inline constexpr PopupType HavrelRegisterPopup{"HavrelRegisterPopup"};
inline constexpr PopupType CrossPromoPopup{"CrossPromoPopup"};

// The milestone events' boost popup (running or offered boost).
inline constexpr PopupType EventBoostPopup{"EventBoostPopup"};

// Rating and feedback, the tutorial character's popups, and the locked plaza building.
inline constexpr PopupType RateUsPopup{"RateUsPopup"};
inline constexpr PopupType SubmitFeedbackPopup{"SubmitFeedbackPopup"};
inline constexpr PopupType CharacterWithMessagePopup{"CharacterWithMessagePopup"};
inline constexpr PopupType TutorialCharacterSelectionPopup{"TutorialCharacterSelectionPopup"};
inline constexpr PopupType EntrancePlazaBuildingLockedPopup{"EntrancePlazaBuildingLockedPopup"};
inline constexpr PopupType XPInfoPopup{"XPInfoPopup"};
// Free-text name entry (player and park names).
inline constexpr PopupType NameInputPopup{"NameInputPopup"};
// The other plaza tiles' popups.
inline constexpr PopupType VisitorCenterPopup{"VisitorCenterPopup"};
inline constexpr PopupType EventCalendarPopup{"EventCalendarPopup"};
inline constexpr PopupType GiftShopPopup{"GiftShopPopup"};
// Water mode, opened by a tap on a special decoration.
inline constexpr PopupType WaterModePopup{"WaterModePopup"};

}  // namespace fernwake::app::PopupTypes
