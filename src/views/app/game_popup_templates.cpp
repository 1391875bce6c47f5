/*
 * Gathers the popup templates of the game scene into one list that is built on first use and then
 * shared. Nearly every entry comes from the static Template() of a popup class; the quit popup's
 * comes from a free function. As AboutBrevantPopup and CrossPromoPopup show, a template can wrap
 * the class's Build function, which is what creates the game objects, so such an entry describes
 * how to make a popup and is not itself one on screen. To add a popup here, include its header
 * above and put its template in the list.
 */
#include "views/app/game_popup_templates.h"

#include "popups/generic_popup.h"
#include "popups/spinner_popup.h"
#include "views/app/about_popups.h"
#include "views/app/language_select_popup.h"
#include "views/app/notification_channel_popup.h"
#include "views/app/quit_game_popups.h"
#include "views/app/rating_popups.h"
#include "views/app/settings_popup.h"
#include "views/backend/cloud_storage_conflict_popup.h"
#include "views/backend/havrel_login_popups.h"
#include "views/backend/link_device_popups.h"
#include "views/buildings/entrance_plaza_building_locked_popup.h"
#include "views/buildings/popup/tarn_building_popup.h"
#include "views/buildings/popup/zoo_entrance_popup.h"
#include "views/buildings/warehouse/building_warehouse_popup.h"
#include "views/habitats/breeding/breed_popup.h"
#include "views/habitats/breeding/breeding_center_overview_popup.h"
#include "views/habitats/breeding/breeding_selection_popup.h"
#include "views/milestones/gold_pass_popup.h"
#include "views/milestones/milestones_event_offer_popups.h"
#include "views/quests/quest_popup.h"
#include "views/quests/story_chapter_popup.h"
#include "views/shop/content_pack_popup.h"
#include "views/shop/crane_hire_buy_popup.h"
#include "views/shop/currency_iap_shop_popup.h"
#include "views/shop/get_more_currency_iap_popup.h"
#include "views/shop/premium_shop_popup.h"
#include "views/shop/special_deal_popup.h"
#include "views/shop/tarn_shop_popup.h"
#include "views/tutorials/tutorial_popups.h"
#include "views/walkers/visitor_quest_popups.h"

namespace fernwake::views {
using namespace popups;

// The list lives in a function-local static, so it does not exist until the first call and takes
// no part in the start-up order of globals. C++ runs that initialization once even if several
// threads arrive together. Should one of the Template() calls throw, nothing is stored and the
// next call starts over. No Template() may call this function, directly or through others, because
// re-entering the initialization of a local static is undefined behaviour.
const std::vector<PopupTemplate>& GameScenePopupTemplates() {
  // A braced list is evaluated from left to right, so the templates are made and stored in the
  // order written. The vector copies its elements out of the initializer list, which means
  // PopupTemplate has to stay copyable; this cost is paid once. The vector neither sorts nor
  // merges: a template named twice would be in it twice. Being const, it cannot be extended at run
  // time, so a change to the set is made here.
  static const std::vector<PopupTemplate> kTemplates = {QuitGamePopupGameTemplate(), GenericPopup::Template(),
                                                         SpinnerPopup::Template(),
                                                         SettingsPopup::Template(), LanguageSelectPopup::Template(),
                                                         NotificationChannelPopup::Template(),
                                                         AboutBrevantPopup::Template(), CrossPromoPopup::Template(),
                                                         // The account popups and the cloud-save conflict.
                                                         LinkDevicePopup::Template(), LinkCodeGetPopup::Template(),
                                                         LinkCodeUsePopup::Template(), LinkConfirmPopup::Template(),
                                                         HavrelLoginPopup::Template(), HavrelRegisterPopup::Template(),
                                                         CloudStorageConflictPopup::Template(),
                                                         // Nothing in this build asks for these yet.
                                                         RateUsPopup::Template(), SubmitFeedbackPopup::Template(),
                                                         CharacterWithMessagePopup::Template(),
                                                         TutorialCharacterSelectionPopup::Template(),
                                                         EntrancePlazaBuildingLockedPopup::Template(),
                                                         TARNBuildingPopup::Template(),
                                                         ZooEntrancePopup::Template(),
                                                         BuildingWarehousePopup::Template(),
                                                         TARNShopPopup::Template(),
                                                         SpecialDealPopup::Template(),
                                                         CraneHireBuyPopup::Template(),
                                                         // The currency shop and the offers of a short price.
                                                         CurrencyIAPShopPopup::Template(),
                                                         GetMoreCurrencyIAPPopup::Template(),
                                                         // The content packs and the premium shop.
                                                         ContentPackPopup::Template(),
                                                         PremiumShopPopup::Template(),
                                                         // The milestone events' gold pass and their two offers.
                                                         GoldPassPopup::Template(),
                                                         MilestonesEventSkipMilestonePopup::Template(),
                                                         MilestonesEventEndPopup::Template(),
                                                         // The breeding center's popups.
                                                         BreedingCenterOverviewPopup::Template(),
                                                         BreedingSelectionPopup::Template(), BreedPopup::Template(),
                                                         BreedingInfoPopup::Template(),
                                                         // The quests' and the story campaign's popups.
                                                         QuestPopup::Template(), StoryChapterPopup::Template(),
                                                         // The visitor quests' popups.
                                                         VisitorQuestPopup::Template(),
                                                         VisitorCenterPopup::Template()};
  // Hands out the one shared list. A caller that binds it to a const reference copies nothing,
  // while a plain auto variable would copy every template.
  return kTemplates;
}

}  // namespace fernwake::views
