/*
 * Boots the real scenes on the test host and drives the game scene as a player or the system
 * would: popups are requested, buttons pressed, the app sent to the background and frames stepped
 * by hand. The results are read from the views, the game's state and the log. Balance, culture
 * list and tutorial state are set before the boot where a test needs its own. Popups left from the
 * start are closed before a test looks at the top popup. The tests release the model themselves at
 * the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "root/scene_fixture.h"
#include "support/minimal_balance.h"
#include "persistence/clock/plugin_breadcrumbs.h"
#include "app/popups/generic_popup_request.h"
#include "foundation/text/localization.h"
#include "island/input/input_disable_request_handler.h"
#include "island/input/multi_touch_input_module.h"
#include "popups/generic_popup.h"
#include "popups/spinner_popup.h"
#include "app/popups/settings_popup_requests.h"
#include "app/popups/vip_popup_request.h"
#include "foundation/text/localization_fixture.h"
#include "host/storage/resources.h"
#include "views/app/language_select_popup.h"
#include "views/app/quit_game_popups.h"
#include "views/app/settings_popup.h"
#include "app/popups/get_more_popup_request.h"
#include "views/economy/get_more_popup.h"
#include "views/hud/hud_feature_buttons.h"
#include "views/hud/hud_view.h"
#include "host/testing/pointer_actions.h"
#include "host/ui/image.h"
#include "popups/hud/hud_region.h"
#include "buildings/builder/building_builder.h"
#include "ui/buttons/vrn_button.h"

namespace fernwake::root {
using namespace app;
namespace {

using GameSceneTest = testing::SceneTest;

// Switching the scene directly skips the scene loader, so no model is handed over. The scene must
// then report the error, stay without a model and live through a trip to the background.
TEST_F(GameSceneTest, AGameSceneOpenedWithoutAGameRequestStaysUnbound) {
  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  // Taken from the welcome scene before the switch, because the game scene has no model to give
  // back and the release at the end still needs one.
  const std::shared_ptr<Model> model = welcome->Model();
  fx.SwitchScene("Game");
  fx.Step();
  auto* game = Find<GameBootstrapper>("Game");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->Model(), nullptr);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Scene was not loaded using Scene Loader!"));
  fx.Background(5);  // nothing to pause
  model->Release();
}

TEST_F(GameSceneTest, TheBoundSceneHoldsThePopupTemplatesAndPausesInsideItsBreadcrumb) {
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  popups::PopupManagerView& view = *scene->_popupManagerView;
  EXPECT_NE(view.GetPopup<views::QuitGamePopupGame>(), nullptr);
  // Compared by address: the view has to serve the running game's own popup manager, not another
  // one of the same type.
  EXPECT_EQ(view.PopupManager(), &scene->Model()->Game()->PopupManager());
  EXPECT_EQ(scene->PopupViewModel().SessionRestarter(), scene->_sessionRestarter.get());
  // The null check matters because the comparison on the next line would also pass if both sides
  // were null.
  EXPECT_NE(scene->PopupViewModel().InputDisableRequestHandler(), nullptr);
  EXPECT_EQ(scene->PopupViewModel().InputDisableRequestHandler(), scene->_inputDisableRequestHandler.get());
  EXPECT_TRUE(scene->_autoSaver->IsTimerRunning());
  // The islands view shows the game's open island once it has loaded.
  ASSERT_TRUE(scene->_islandsManagerView);
  views::IslandsManagerView& islands = LoadedIslands(*scene);
  EXPECT_FALSE(islands.IsLoading());
  ASSERT_NE(islands.CurrentIslandView(), nullptr);
  EXPECT_EQ(scene->Model()->Game()->IslandsManager().CurrentIsland()->IslandId(), foundation::IslandId::Island01);

  testing::RecordingBreadcrumbs breadcrumbs;
  // Installed after the boot, so the names recorded belong to the trip to the background. The
  // recorder is a local object, so it is uninstalled before the first ASSERT that could leave the
  // test and let the installed pointer outlive it.
  persistence::PluginBreadcrumbs::Install(&breadcrumbs);
  fx.Background(5);
  persistence::PluginBreadcrumbs::Install(nullptr);
  ASSERT_FALSE(breadcrumbs.names.empty());
  // Leaving must be the first breadcrumb, while the one for coming back is searched for anywhere
  // in the list, as others may lie between them.
  EXPECT_EQ(breadcrumbs.names.front(), "app_to_background_game_bootstrapper");
  EXPECT_NE(std::find(breadcrumbs.names.begin(), breadcrumbs.names.end(), "app_from_background_game_bootstrapper"),
            breadcrumbs.names.end());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

// The game scene's event system runs the multi-touch module, and its request handler is the one
// the splash trigger and the popups file with: the splash after an absence switches island and
// world-map input off until it has played.
TEST_F(GameSceneTest, TheSplashAfterAnAbsenceSwitchesIslandInputOffThroughTheScenesHandler) {
  // Past the introduction, which holds the island's input itself.
  SaveWithInitialTutorialFinished();
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(Find<island::MultiTouchInputModule>("Game"), nullptr);
  auto* handler = Find<island::InputDisableRequestHandler>("Game");
  ASSERT_NE(handler, nullptr);
  // The starting point: with no flags set before the absence, a flag found afterwards comes from
  // the splash.
  EXPECT_EQ(handler->CurrentFlags(), InputHandlerFlags::None);

  fx.host.EnterBackground();
  // The clock stands still unless moved by hand, so it is advanced between leaving and returning
  // to make the absence last some time.
  clock.Advance(5);
  fx.host.ReturnToForeground();
  // A single frame is stepped so that the splash is caught while it still plays; the longer run
  // below lets it finish and withdraw its request.
  fx.Step();
  EXPECT_TRUE(handler->IsDisabled(InputHandlerFlags::IslandAndWorldMap));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log,
                               "[InputDisableRequestHandler] Disable requested: SplashScreen, IslandAndWorldMap"));
  fx.Run(10);
  EXPECT_EQ(handler->CurrentFlags(), InputHandlerFlags::None) << "withdrawn once the splash has played";
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log,
                               "[InputDisableRequestHandler] Disable withdrawn: SplashScreen, IslandAndWorldMap"));
  scene->Model()->Release();
}

TEST_F(GameSceneTest, AGenericRequestOpensTheGenericPopupWithItsScreenName) {
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  popups::PopupManagerView& view = *scene->_popupManagerView;
  EXPECT_NE(view.GetPopup<popups::SpinnerPopup>(), nullptr);
  PopupManager& manager = scene->Model()->Game()->PopupManager();
  // Popups from the start of the game would otherwise sit above or ahead of the test's request,
  // and the top popup read below would be the wrong one.
  manager.CloseAllPopups(true);
  int pressed = 0;
  // The button's action captures the local counter by reference, so it must not run after this
  // test has returned. The press below happens while the counter is alive, and the popup is closed
  // by it.
  auto request = std::make_shared<GenericPopupRequest>("scene_notice", false);
  request->SetTexts(foundation::Localization::Literal("Notice"), nullptr, nullptr, nullptr)
      .SetGreenOkButton([&pressed] { ++pressed; })
      .SetShowGoldCurrencyBar(true);
  manager.RequestSinglePopup(request);
  fx.Step();
  auto* popup = dynamic_cast<popups::GenericPopup*>(view.TopPopup());
  ASSERT_NE(popup, nullptr);
  // Shared pointers compare by address, so this holds when the popup shows this very request and
  // not an equal one.
  EXPECT_EQ(popup->Request(), request);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[ScreenView]: UpdateScreenView((none), scene_notice)"));
  EXPECT_FALSE(fx.logs.Contains(host::LogLevel::Error, "Requested popup cannot be found: GenericPopup"));
  // The gold bar shows the game's gold.
  const int64_t gold = scene->Model()->Game()->GameState().Balance().GetValue(foundation::CurrencyType::Gold);
  EXPECT_EQ(popup->_goldCurrencyBar->EndValue(), foundation::decimal(static_cast<long long>(gold)));
  popup->_greenButton._button->onClick.Raise();
  fx.Step();
  // An exact count, so an action run twice for one press fails as well as one that never runs.
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(popup->IsOpen());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

TEST_F(GameSceneTest, TheGetMorePopupTradesGoldForShovelsAndItsBarsFollow) {
  // The added deal gives 1 shovel for 8 gold. The checks below read cost and profit from the shown
  // item, so they keep working if these figures change.
  UseBalance(fernwake::testing::MinimalBalanceText() +
             fernwake::testing::CurrencyDealRecordText("shovelDeal", "Shovel", {{"Gold,8", "Shovel,1"}}));
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  PopupManager& manager = scene->Model()->Game()->PopupManager();
  manager.CloseAllPopups(true);
  economy::GameState& state = scene->Model()->Game()->GameState();
  state.EarnCurrencies(Currency("Gold", 50), foundation::CurrenciesEarnedReason::CheatMenu);
  // Read after the earn and before the trade, as the base for the sums below: whatever the game
  // held, the trade must leave this amount less the item's cost.
  const int64_t gold = state.Balance().GetValue("Gold");
  manager.RequestSinglePopup(std::make_shared<GetMorePopupRequest>(
      std::make_shared<CurrencyDealsRequestData>("Shovel", 0), GetMorePopupRequest::OpenReason::GetMoreGenericCurrency));
  fx.Step();
  auto* popup = dynamic_cast<views::GetMorePopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "currency_deals)"));
  const std::vector<views::GetMoreItemView*> items = popup->ShownItems();
  ASSERT_FALSE(items.empty());
  const Currency cost = items[0]->CostData().currency;
  // The cost is later taken off the gold balance, which makes sense only for a price in gold, so
  // another currency stops the test here.
  ASSERT_EQ(cost.Name(), "Gold");
  views::StaticPopupCurrencyBarsCurrencyBarView* shovels = nullptr;
  for (const auto& bar : popup->_currencyBarsView->_staticCurrencyBarViews)
    if (bar->Currency() == "Shovel") shovels = bar.get();
  ASSERT_NE(shovels, nullptr);
  EXPECT_TRUE(shovels->gameObject().activeSelf());
  // Starting from no shovels is what lets the balance after the trade be compared with the item's
  // profit alone: 0 + 1 = 1.
  EXPECT_EQ(shovels->_amountText->text(), "0");

  items[0]->_costCurrencyTradeButton->onClick.Raise();
  // No frame is stepped after the press, so the trade has to change the balance within the click
  // itself. The bars are given 40 frames to catch up before their values are checked.
  EXPECT_EQ(state.Balance().GetValue("Gold"), gold - cost.Value());
  EXPECT_EQ(state.Balance().GetValue("Shovel"), items[0]->ProfitData().currency.Value());
  fx.Step(40);
  EXPECT_EQ(shovels->_amountText->text(), std::to_string(state.Balance().GetValue("Shovel")));
  // The HUD's gold bar behind the popup follows the spend too.
  views::HUDView* hud = scene->_hudView.get();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->_goldCurrencyBar.get(), nullptr);
  EXPECT_EQ(hud->_goldCurrencyBar->EndValue(), foundation::decimal(static_cast<long long>(gold - cost.Value())));
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

// An extra copy of a building bought in the get-more popup is placed through the island's builder:
// the popup closes, the build confirmation opens and build mode runs for that building.
TEST_F(GameSceneTest, TheGetMorePopupsBuildingOfferStartsBuildModeThroughTheBuildConfirmation) {
  // The extra lines complete the bench's record. Its two unlock entries match the two offers
  // expected below, the first open to buy and the second still locked.
  std::string bench = fernwake::testing::DecorationRecordText("bench");
  bench += "bench.constructionCost = Cash,100\nbench.goldCostAtMax = 30\nbench.constructionInstantGold = 0\n"
           "bench.unlocks = [1,5]\n";
  UseBalance(fernwake::testing::MinimalBalanceText() + bench);
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  PopupManager& manager = game.PopupManager();
  manager.CloseAllPopups(true);
  fx.Step();
  const TARNBuildingProperties* record = game.Properties().BuildingPropertiesList().GetBuildingProperties("bench");
  // The request is built from this pointer, so a bench missing from the loaded balance must stop
  // the test before the popup is asked for.
  ASSERT_NE(record, nullptr);
  manager.RequestSinglePopup(std::make_shared<GetMorePopupRequest>(std::make_shared<BuildingRequestData>(record),
                                                                   GetMorePopupRequest::OpenReason::GetExtraBuilding));
  fx.Step();
  auto* popup = dynamic_cast<views::GetMorePopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(popup, nullptr);
  const std::vector<views::BuildingItemView*> offers = popup->ShownBuildingItems();
  // The exact size also guards the indexing below, which reads both the first and the second
  // offer.
  ASSERT_EQ(offers.size(), 2u);
  EXPECT_TRUE(offers[1]->IsLocked());

  offers[0]->_purchaseButton->onClick.Raise();
  fx.Step(20);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "build_confirm)"));
  // The cast reaches the concrete builder, whose mode is checked; it gives null if the island has
  // another kind of builder, hence the assert.
  auto* builder = dynamic_cast<buildings::BuildingBuilder*>(game.IslandsManager().CurrentIsland()->BuildingBuilder());
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(builder->Mode(), buildings::BuilderMode::Building);
  // Build mode is ended and given a few frames to wind down, so the model is not released in the
  // middle of a build. The errors are collected afterwards and so cover the cancelling too.
  builder->CancelProcess();
  fx.Step(5);
  // The test's record names a text the shipped English texts do not have.
  for (const std::string& error : Errors()) {
    if (error.find("translation for bench") == std::string::npos) ADD_FAILURE() << error;
  }
  scene->Model()->Release();
}

// The HUD's roads button opens the road-selection popup over the open island, on the shipped
// balance (which has the road records).
TEST_F(GameSceneTest, TheHUDsRoadsButtonOpensTheRoadSelection) {
  UseBalance(ShippedBalanceText());
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  scene->Model()->Game()->PopupManager().CloseAllPopups(true);
  fx.Step();
  // Cleared once the starting popups are gone, so a road_building line found below was logged
  // after this point and not during the boot.
  fx.logs.Clear();
  ASSERT_TRUE(scene->_hudView);
  ASSERT_NE(scene->_hudView->RoadsButtonMaskTransform(), nullptr);
  // The click is raised on the button component that sits on the same object as the mask
  // transform, without going through a pointer.
  scene->_hudView->RoadsButtonMaskTransform()->gameObject().Get<ui::buttons::VRNButton>()->onClick.Raise();
  fx.Step(5);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "road_building)"));
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

// The HUD's VIP badge shows in its region, on its stand-in pictures; with no subscription sold a
// tap asks for no popup.
TEST_F(GameSceneTest, TheHUDsVIPButtonShowsAndATapOpensNothing) {
  UseBalance(ShippedBalanceText());
  // Past the introduction, which hides the whole HUD while it plays.
  SaveWithInitialTutorialFinished();
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  PopupManager& manager = scene->Model()->Game()->PopupManager();
  manager.CloseAllPopups(true);
  fx.Step(30);
  ASSERT_TRUE(scene->_hudView);
  const auto buttons = scene->_hudView->gameObject().GetAllInChildren<views::HUDVIPButton>(true);
  // The checks below look at the front element alone, so a second badge anywhere under the HUD has
  // to fail here.
  ASSERT_EQ(buttons.size(), 1u);
  views::HUDVIPButton& button = *buttons.front();
  // The badge's direct parent must be the region, so moving the badge deeper into the hierarchy
  // breaks this lookup.
  const auto* region = button.gameObject().transform().parent()->gameObject().Get<popups::HUDRegion>();
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->_hudRegion, HUDRegionType::VIPButton);
  EXPECT_TRUE(button.gameObject().activeInHierarchy());
  EXPECT_TRUE(button.IsVisible());
  ASSERT_TRUE(button._normalRoot);
  EXPECT_TRUE(button._normalRoot->activeInHierarchy());
  std::vector<std::string> pictures;
  for (const host::Image* image : button.gameObject().GetAllInChildren<host::Image>(false)) {
    ASSERT_NE(image->sprite(), nullptr);
    // A sprite can exist and still be marked missing, so having one is not enough. The names are
    // gathered in the order the search returns them, and the list compared below fixes that order
    // as well as the set.
    EXPECT_FALSE(image->sprite()->missing) << image->sprite()->name;
    pictures.push_back(image->sprite()->name);
  }
  EXPECT_EQ(pictures, (std::vector<std::string>{"HUDVIPButton", "HUDVIPBadge"}));

  fx.logs.Clear();
  const auto faces = button.gameObject().GetAllInChildren<ui::buttons::VRNButton>(true);
  ASSERT_EQ(faces.size(), 1u);
  host::Click(faces.front()->gameObject());
  // Looked at twice: here for a request made within the click, and after five frames for a popup
  // that would open later.
  EXPECT_FALSE(manager.IsPopupRequested<VIPPopupRequest>());
  fx.Step(5);
  EXPECT_FALSE(manager.IsShowingPopup());
  EXPECT_TRUE(button.IsVisible());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

TEST_F(GameSceneTest, TheSettingsPopupOpensThroughItsRequestWithTheAbsentFormsOfWhatIsNotBuilt) {
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  PopupManager& manager = scene->Model()->Game()->PopupManager();
  manager.CloseAllPopups(true);
  fx.Step();
  // Drops the log of the boot, so the settings line expected below comes from the popup requested
  // here.
  fx.logs.Clear();
  manager.RequestSinglePopup(std::make_shared<SettingsPopupRequest>());
  fx.Step(2);
  auto* popup = dynamic_cast<views::SettingsPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[ScreenView]: UpdateScreenView((none), settings)"));
  // The sign-in toggle shows, off on a new install; without a backend address a press signs in
  // on the game-services stand-in, the backend fails at once and the toggle falls back to off.
  // No deleter, so the delete-account button stays hidden; the connect label asks to connect and
  // adding a device cannot be pressed. No ads: no privacy button.
  ASSERT_TRUE(popup->_socialLoginButton->gameObject().activeInHierarchy());
  ASSERT_TRUE(popup->_socialLoginButton->_animatedToggle);
  using ToggleState = ui::widgets::AnimatedProgressToggle::State;
  EXPECT_EQ(popup->_socialLoginButton->_animatedToggle->CurrentState(), ToggleState::InActive);
  host::Click(popup->_socialLoginButton->_button->gameObject());
  // The press starts a sign-in that fails, so the toggle is read after a few frames. It ends in
  // the state it began in, and the log lines below are what show that the press did something.
  fx.Step(3);
  EXPECT_EQ(popup->_socialLoginButton->_animatedToggle->CurrentState(), ToggleState::InActive);
  // The device's setting is checked besides the toggle, because a view that looks switched off
  // could still leave the permission stored.
  EXPECT_FALSE(scene->Model()->Device().Settings().SocialAuthenticationAllowed());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[GameServices] signed in as standin-player"));
  // The offline backend's failure is an unexpected answer, so it is logged as an error.
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[VRN-HAVREL] Encountered KIB error:\nCode: Unknown"));
  // The backend error just checked is expected, and clearing it here keeps the error check at the
  // end of the test from failing on it.
  fx.logs.Clear();
  ASSERT_TRUE(popup->_accountsDeleterButton);
  EXPECT_FALSE(dynamic_cast<host::Component*>(popup->_accountsDeleterButton.get())->gameObject().activeInHierarchy());
  // Both sides are resolved to text at this moment, so the check does not depend on the wording of
  // the loaded language.
  EXPECT_EQ(popup->_connectGameLabel->LocalizedString()->ToString(),
            foundation::Localization::Key("connect_your_game_to_account")->ToString());
  EXPECT_FALSE(popup->_addDeviceButton->interactable());
  EXPECT_FALSE(popup->_manageConsentButtonRoot->activeInHierarchy());
  // The version and the player's key.
  EXPECT_EQ(popup->_gameVersionText->text(), "Game version: " + foundation::VRNGameConstants::VersionString());
  // A user without a key is shown as Unknown, and the expected text falls back in the same way.
  EXPECT_EQ(popup->_playerIdLabel->text(),
            User::GetUserKey(&scene->Model()->Device().User()).value_or("Unknown"));
  // No cross-promotion: its tab says so.
  popup->OnCrossPromoTabPressed();
  EXPECT_TRUE(popup->_cantLoadText->activeInHierarchy());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

TEST_F(GameSceneTest, AConfirmedLanguageSwitchEntersTheGameSceneAgainInTheNewLanguage) {
  // Two languages over the shipped English texts.
  host::Resources::SetOverrideForTesting(
      "Localization/Cultures", foundation::testing::CultureXml({{"English", "en-US", "Localization/English"},
                                                                {"German", "de-DE", "Localization/English"}}));
  // Has to come after the override and before the boot, so that cultures loaded earlier are
  // dropped and the test's list is read. Both entries use the English texts, which is why the
  // checks at the end compare identifiers and not wording.
  foundation::Localization::ResetForTesting();
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  // The switch enters the game scene anew, so the old scene pointer must not be used after the
  // confirmation. The shared model is held here for the comparison and the release that follow.
  const std::shared_ptr<Model> model = scene->Model();
  PopupManager& manager = model->Game()->PopupManager();
  manager.CloseAllPopups(true);
  fx.Step();
  manager.RequestSinglePopup(std::make_shared<LanguageSelectPopupRequest>());
  fx.Step();
  auto* popup = scene->_popupManagerView->GetPopup<views::LanguageSelectPopup>();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->LanguageSelectButtonViews().size(), 2u);
  // Index 1 is German, the second entry of the list above. Ticking it does not switch yet: OK
  // brings up a confirmation, and its green button starts the change.
  popup->LanguageSelectButtonViews()[1]->OnCheckboxClicked();
  popup->OnOkButtonClicked();
  fx.Step();
  auto* confirmation = dynamic_cast<popups::GenericPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(confirmation, nullptr);
  confirmation->OnGreenButtonClicked();
  GameBootstrapper* reloaded = RunToGame();
  ASSERT_NE(reloaded, nullptr);
  // The same model means the running game was carried into the new scene and not loaded afresh.
  EXPECT_EQ(reloaded->Model(), model);
  EXPECT_EQ(foundation::Localization::CurrentCulture()->Identifier(), "German");
  // The culture in use and the one stored in the device's settings are separate values, and the
  // switch has to change both.
  EXPECT_EQ(model->Device().Settings().CultureIdentifier(), "German");
  for (const std::string& error : Errors()) {
    // The test's culture list names its languages by keys the shipped texts lack.
    if (error.find("has a translation for language.") == std::string::npos) ADD_FAILURE() << error;
  }
  model->Release();
}

}  // namespace
}  // namespace fernwake::root
