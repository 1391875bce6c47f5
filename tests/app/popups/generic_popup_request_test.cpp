/*
 * Checks the popup requests as plain data: which view they name, their queueing and dismissing
 * flags, their texts, and the buttons and actions they carry. Button settings are applied to a
 * recorder, so a test reads the visible result as lines of text. Where an action or the order of
 * popups matters, a real popup manager runs over fake dialogs, and the request is put in the
 * manager before its button action is called by hand. The last test covers the ad managers used
 * when there are no ads, whose callbacks must still behave predictably.
 */
#include "app/popups/generic_popup_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/popups/ad_popup_requests.h"
#include "app/popups/cloud_conflict_popup_request.h"
#include "app/popups/persistence_popups.h"
#include "app/popups/reward_popup_requests.h"
#include "app/popups/reward_preview_popup_request.h"
#include "app/popups/vip_popup_request.h"
#include "app/records/balance_fixture.h"
#include "app/records/building_properties_list.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/multiplier_properties.h"
#include "foundation/text/localization.h"
#include "popup_test_support.h"
#include "support/minimal_balance.h"

namespace fernwake::app {
namespace {

using foundation::BuildingObtainSource;
using foundation::BuildingType;

std::string Text(const foundation::LocalizedString& s) { return s ? s->ToString() : "<none>"; }

// Records what a button shows, one line per part.
class RecordingButton final : public IPopupButtonParts {
 public:
  // The anchor is recorded as its enum number: MiddleLeft shows as 3 and MiddleCenter as 4 in the
  // expected lines.
  void SetLabel(const foundation::LocalizedString& text, host::TextAnchor anchor) override {
    lines.push_back("label " + Text(text) + " " + std::to_string(static_cast<int>(anchor)));
  }
  // The cast drops any fraction, so the recorder tells whole multipliers apart and nothing finer.
  void ShowEventBadge(const ButtonEventMultiplier& badge) override {
    lines.push_back("badge " + badge.ImageKey + " x" + std::to_string(static_cast<int>(badge.Multiplier)));
  }
  void HideEventBadge() override { lines.push_back("no badge"); }
  // A null pointer means the part is hidden. Each setter records a line in that case too, so a
  // call that was skipped shows up as a missing line and cannot pass for a hidden part.
  void SetUpperLabel(const foundation::LocalizedString* text) override {
    lines.push_back(text ? "upper " + Text(*text) : "no upper");
  }
  void SetIcon(const std::shared_ptr<host::Sprite>* icon) override { lines.push_back(icon ? "icon" : "no icon"); }
  void SetUpperCurrency(const Currency* currency) override {
    lines.push_back(currency ? "currency " + currency->Name() + " " + std::to_string(currency->Value())
                             : "no currency");
  }
  std::vector<std::string> lines;
};

// Stands for a running live event: the badge only passes its pointer on.
std::shared_ptr<const foundation::EventBase> SomeEvent() {
  // One shared event serves all calls; the badge test needs a pointer that is not null, not any
  // content.
  static const auto event = std::make_shared<const foundation::EventBase>();
  return event;
}

TEST(ButtonSettings, ApplyToShowsOnlyThePartsThatAreSet) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    ButtonSettings settings;
    Lines expected;
  };
  const auto ok = foundation::Localization::Key("ok");
  // A badge needs both a running event and an image key. The second and third cases each provide
  // one of the two and must end with "no badge", although their multiplier is 2. The anchors
  // differ as well, to show that the label's anchor is passed through.
  const Case cases[] = {
      {"bare", ButtonSettings(ok, host::TextAnchor::MiddleCenter, nullptr, nullptr, nullptr, Currency::Invalid(), nullptr),
       {"label [KeyString=ok] 4", "no badge", "no upper", "no icon", "no currency"}},
      {"event without image key",
       ButtonSettings(ok, host::TextAnchor::MiddleLeft, nullptr, nullptr, nullptr, Currency::Invalid(),
                      [] { return ButtonEventMultiplier{SomeEvent(), "", 2}; }),
       {"label [KeyString=ok] 3", "no badge", "no upper", "no icon", "no currency"}},
      {"image key without event", ButtonSettings(ok, host::TextAnchor::MiddleCenter, nullptr, nullptr, nullptr,
                                                 Currency::Invalid(), [] { return ButtonEventMultiplier{nullptr, "x", 2}; }),
       {"label [KeyString=ok] 4", "no badge", "no upper", "no icon", "no currency"}},
      {"everything", ButtonSettings(ok, host::TextAnchor::MiddleCenter, foundation::Localization::Literal("top"),
                                    std::make_shared<host::Sprite>(), [] {}, Currency::GoldCurrency(25),
                                    [] { return ButtonEventMultiplier{SomeEvent(), "FestivalIcon", 3}; }),
       {"label [KeyString=ok] 4", "badge FestivalIcon x3", "upper [Literal=top]", "icon", "currency Gold 25"}},
  };
  for (const Case& c : cases) {
    RecordingButton parts;
    // Starts out holding an action on purpose. For settings without one, the check below passes
    // only if ApplyTo clears the old action, so that a reused button cannot run the action of an
    // earlier popup.
    ButtonSettings::Action field = [] {};
    c.settings.ApplyTo(parts, field);
    EXPECT_EQ(parts.lines, c.expected) << c.name;
    EXPECT_EQ(static_cast<bool>(field), static_cast<bool>(c.settings.GetAction())) << c.name;
    // It keeps no state: a second application shows the same.
    RecordingButton again;
    c.settings.ApplyTo(again, field);
    EXPECT_EQ(again.lines, parts.lines) << c.name;
  }
}

TEST(GenericPopupRequest, SettersFillTheRequestInTheirArgumentOrder) {
  // The second argument is the enqueue flag. The checks that follow pin the defaults of a new
  // request: it can be dismissed and it shows the modal background.
  GenericPopupRequest request("confirm", true);
  EXPECT_TRUE(request.Enqueue());
  EXPECT_TRUE(request.Dismissable());
  EXPECT_TRUE(request.ShowModalBackground());
  EXPECT_EQ(request.PopupType().Key(), "GenericPopup");
  // The four texts are title, body, subtitle and warning. Title and body get different literals,
  // so swapping them would fail, and the two nulls must stay null. The setters return the request,
  // which allows the chain.
  request.SetTexts(foundation::Localization::Literal("t"), foundation::Localization::Literal("b"), nullptr, nullptr)
      .SetRedCancelButton()
      .SetDismissable(false, [] {});
  EXPECT_EQ(Text(request.Title), "[Literal=t]");
  EXPECT_EQ(Text(request.Body), "[Literal=b]");
  EXPECT_EQ(request.Subtitle, nullptr);
  EXPECT_EQ(request.Warning, nullptr);
  ASSERT_TRUE(request.RedButton);
  EXPECT_EQ(Text(request.RedButton->Text()), "[KeyString=cancel]");
  // Setting the red button leaves the green one unset; a button exists only once its setter has
  // run.
  EXPECT_FALSE(request.GreenButton);
  EXPECT_FALSE(request.Dismissable());
  // The close action is kept even though the same call made the request not dismissable; the two
  // are independent.
  EXPECT_TRUE(request.CloseAction);
}

TEST(GenericPopupRequest, SharedFactories) {
  auto wip = GenericPopupRequest::CreateWIPRequest();
  EXPECT_EQ(wip->AnalyticsScreenName, "WIP");
  EXPECT_TRUE(wip->Dismissable());
  EXPECT_FALSE(wip->CloseAction);
  EXPECT_EQ(Text(wip->Title), "[KeyString=work_in_progress]");
  EXPECT_EQ(Text(wip->Body), "[KeyString=work_in_progress_description]");
  ASSERT_TRUE(wip->GreenButton);
  // The button is there but carries no action, so code that presses it has to test the action
  // before calling it.
  EXPECT_FALSE(wip->GreenButton->GetAction());

  // A null message falls back to the general error text. The call below passes a message of its
  // own, which replaces the body while the title stays the same.
  EXPECT_EQ(Text(GenericPopupRequest::HavrelErrorPopup(nullptr)->Body), "[KeyString=social_code_error]");
  auto error = GenericPopupRequest::HavrelErrorPopup(foundation::Localization::Literal("no network"));
  EXPECT_EQ(error->AnalyticsScreenName, "gs_error");
  EXPECT_EQ(Text(error->Title), "[KeyString=oops_exclamation]");
  EXPECT_EQ(Text(error->Body), "[Literal=no network]");
}

TEST(GenericPopupRequest, DemolishWarnsOnlyOfBuildingsThatCostGold) {
  struct Case {
    BuildingType type;
    BuildingObtainSource source;
    const char* body;
    const char* warning;  // none: no warning
  };
  const char* const kHabitatBody =
      "Do you really want to demolish this Habitat? Its animals will leave the park. This cannot be undone.";
  // Neither the type nor the source decides alone. A card pack brings a warning for a Habitat but
  // not for a Decoration, and a Habitat brings one when it came from a card pack but not when it
  // was bought in the shop.
  const Case cases[] = {
      {BuildingType::Decoration, BuildingObtainSource::CardPack,
       "Do you really want to demolish this Decoration? This cannot be undone.", nullptr},
      {BuildingType::Habitat, BuildingObtainSource::ShopPurchase, kHabitatBody, nullptr},
      {BuildingType::Habitat, BuildingObtainSource::CardPack, kHabitatBody, "Warning: this Habitat was obtained with Gold."},
      {BuildingType::Commercial, BuildingObtainSource::Reward, "Do you really want to demolish this Facility? This cannot be undone.",
       "Warning: this Facility was obtained with Gold."},
  };
  for (const Case& c : cases) {
    auto request = GenericPopupRequest::DemolishPopupRequest(c.type, c.source);
    EXPECT_EQ(request->AnalyticsScreenName, "building_demolish_confirm");
    EXPECT_FALSE(request->Dismissable());
    // The factory adds no buttons; whoever shows the request must set them, and since it cannot be
    // dismissed either, it would otherwise offer no way out.
    EXPECT_FALSE(request->GreenButton || request->RedButton || request->GoldButton);
    EXPECT_EQ(Text(request->Title), "[KeyString=demolish]");
    // The building type's name fills the confirmation and the warning.
    const std::string body = request->Body->Translate();
    EXPECT_EQ(body, c.body);
    EXPECT_EQ(request->Warning != nullptr, c.warning != nullptr) << body;
    // EXPECT does not stop the test, so both pointers are tested again before the warning is
    // dereferenced.
    if (c.warning != nullptr && request->Warning != nullptr) {
      EXPECT_EQ(request->Warning->Translate(), c.warning);
    }
  }
}

TEST(GenericPopupRequest, UnavailableSurfaceExploresByClosingEveryOpenPopupAtOnce) {
  auto root = testing::SmallBalance();
  // A reference into the root, which must outlive it, the multipliers and the building list built
  // from it.
  const IPropertyDictionaryRoot& balance = *root;
  MultiplierProperties multipliers(balance);
  BuildingPropertiesList buildings(balance, multipliers);
  const TARNBuildingProperties* habitat = buildings.GetBuildingProperties("rexHabitat");
  ASSERT_NE(habitat, nullptr);

  testing::FakeDialogManager dialogs;
  DialogIntermediary intermediary;
  PopupManager manager(intermediary);
  testing::EventLog log(manager);
  auto icon = std::make_shared<host::Sprite>();
  auto request = GenericPopupRequest::UnavailableSurfaceTypePopupRequest(manager, *habitat, icon);
  EXPECT_EQ(request->AnalyticsScreenName, "unavailable_surface");
  // Not enqueued: the request is meant to open over a popup that is already showing, as it does
  // below.
  EXPECT_FALSE(request->Enqueue());
  EXPECT_EQ(Text(request->Title), Text(habitat->LocalizedName()));
  // The surface type is itself a localized key nested as an argument, so it is translated together
  // with the sentence around it.
  EXPECT_EQ(Text(request->Body), "[FormatString=[KeyString=no_x_available_explore],Args=[[KeyString=surfacetype_grass]]]");
  EXPECT_EQ(Text(request->Subtitle), "[FormatString=[KeyString=has_to_be_built_on_x],Args=[[KeyString=surfacetype_grass]]]");
  ASSERT_TRUE(request->IconSettings);
  // Compared by address: the icon settings refer to the same building properties, not to a copy.
  EXPECT_EQ(request->IconSettings->BuildingProperties(), habitat);
  EXPECT_EQ(request->IconSettings->SmallIcon(), icon);
  EXPECT_TRUE(request->IconSettings->ShowBackground());
  ASSERT_TRUE(request->RedButton);
  EXPECT_EQ(Text(request->RedButton->Text()), "[KeyString=perhaps_later]");
  EXPECT_FALSE(request->RedButton->GetAction());

  manager.RequestSinglePopup(testing::Request("Shop"));
  // Joins the sequence Shop opened, so both count as open. That gives the explore action a second
  // popup to close.
  manager.RequestInActiveSequence(request);
  ASSERT_EQ(manager.OpenedPopupRequests().size(), 2u);
  // Empties the log, so that the final comparison holds nothing from the opening of the two
  // popups.
  log.Take();
  // The popup's own button press closes it first, then runs the action.
  manager.ClosePopup(request, false);
  ASSERT_TRUE(request->GreenButton);
  EXPECT_EQ(Text(request->GreenButton->Text()), "[KeyString=explore]");
  request->GreenButton->GetAction()();
  EXPECT_FALSE(manager.IsShowingPopup());
  // Closing the request makes Shop current again; the explore action then closes Shop as well,
  // leaving nothing open.
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"closed ?", "current Shop", "closed! Shop", "updated"}));
}

TEST(CatalogueRequests, CarryTheirFlags) {
  // Needed by the reward request alone; the others take null or empty arguments, which their
  // constructors must accept.
  const Properties properties(PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText()),
                              "Resources");
  struct Case {
    std::shared_ptr<PopupRequest> request;
    const char* view;
    bool enqueue, dismissable, modal;
  };
  // The flags are fixed by each request's type or constructor. Among these seven, only quitting
  // the game and getting more currency can be dismissed; the rest must be answered through their
  // own buttons or flow.
  const Case cases[] = {
      {std::make_shared<QuitGamePopupRequest>(), "QuitGamePopupGame", true, true, true},
      {std::make_shared<StartingCurrenciesPopupRequest>(), "StartingCurrenciesPopup", true, false, true},
      {std::make_shared<DailyBonusPopupRequest>(), "DailyBonusPopup", true, false, true},
      {std::make_shared<GiftBoxRewardPopupRequest>(foundation::GiftBoxType::BlueYellow, nullptr, nullptr, false, true,
                                                   std::nullopt, nullptr, false),
       "GiftBoxRewardPopup", false, false, true},
      {std::make_shared<ReceiveRewardPopupRequest>(Reward(Currency("Cash", 5)), foundation::CurrenciesEarnedReason::LevelUp,
                                                   foundation::WarehouseSource::Levelup, properties, true, nullptr, true),
       "ReceiveRewardPopup", true, false, true},
      {std::make_shared<GetMoreCurrencyIAPPopupRequest>(Currencies(), nullptr), "GetMoreCurrencyIAPPopup", false, true,
       true},
      {std::make_shared<CloudStorageConflictPopupRequest>(nullptr, nullptr, foundation::DateTime(), std::nullopt, nullptr),
       "CloudStorageConflictPopup", false, false, true},
  };
  const uint64_t defaultRegions = PopupRequest::GetDefaultHUDRegionFlags().Flags();
  for (const Case& c : cases) {
    // Needs no label of its own, since a failure already prints both view names.
    EXPECT_EQ(c.request->PopupType().Key(), c.view);
    EXPECT_EQ(c.request->Enqueue(), c.enqueue) << c.view;
    EXPECT_EQ(c.request->Dismissable(), c.dismissable) << c.view;
    EXPECT_EQ(c.request->ShowModalBackground(), c.modal) << c.view;
    // Common to these seven requests: none jumps the queue or disappears fast, and each hides the
    // default HUD regions. The requests that differ are in the next test.
    EXPECT_FALSE(c.request->FirstInQueue() || c.request->FastDisappear()) << c.view;
    EXPECT_EQ(c.request->HiddenHudRegion().Flags(), defaultRegions) << c.view;
  }
}

TEST(CatalogueRequests, VideoPreviewAndVIPRequestsCarryTheirFlagsAndRegions) {
  struct Case {
    std::shared_ptr<PopupRequest> request;
    const char* view;
    bool enqueue, dismissable, modal, firstInQueue, fastDisappear, allRegions;
  };
  // Kept in a variable of its own because the follow-up request is set on it after the table has
  // been checked.
  auto vip = std::make_shared<VIPPopupRequest>(true, true);
  // The two VIP rows differ in their constructor arguments: with both true the request is enqueued
  // and goes first, with both false it does neither. Fast disappearing and hiding all HUD regions
  // hold in both rows, so they belong to the VIP popup itself.
  const Case cases[] = {
      {std::make_shared<WatchVideoAdConfirmationPopupRequest>(Currency("Gold", 3), nullptr, true),
       "WatchVideoAdConfirmationPopup", true, true, true, false, false, false},
      {std::make_shared<RewardedInterstitialPopupRequest>(nullptr, Currencies(), foundation::VideoSource::Unknown, nullptr,
                                                          nullptr, nullptr),
       "RewardedInterstitialPopup", true, false, true, false, false, false},
      {std::make_shared<RewardPreviewPopupRequest>(Currency("Gold", 3), nullptr, false), "RewardPreviewPopup", false,
       true, false, false, false, true},
      {vip, "VIPPopup", true, true, false, true, true, true},
      {std::make_shared<VIPPopupRequest>(false, false), "VIPPopup", false, true, false, false, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.request->PopupType().Key(), c.view);
    EXPECT_EQ(c.request->Enqueue(), c.enqueue) << c.view;
    EXPECT_EQ(c.request->Dismissable(), c.dismissable) << c.view;
    EXPECT_EQ(c.request->ShowModalBackground(), c.modal) << c.view;
    EXPECT_EQ(c.request->FirstInQueue(), c.firstInQueue) << c.view;
    EXPECT_EQ(c.request->FastDisappear(), c.fastDisappear) << c.view;
    // Compares the raw flag bits with one of two sets: all regions for the reward preview and VIP
    // popups, the default set for the two video ones.
    EXPECT_EQ(c.request->HiddenHudRegion().Flags(),
              c.allRegions ? HUDRegionFlags::All.Flags() : PopupRequest::GetDefaultHUDRegionFlags().Flags())
        << c.view;
  }
  auto after = std::make_shared<QuitGamePopupRequest>();
  // Setting the follow-up only stores it: the same request is returned, and opening it is left to
  // whoever closes the VIP popup.
  vip->SetOpenAfterVIPClosedRequest(after);
  EXPECT_EQ(vip->OpenAfterVIPClosedRequest(), after);
}

TEST(PersistencePopups, BuildTheRequestsAndHandThemToTheManager) {
  testing::FakeDialogManager dialogs;
  DialogIntermediary intermediary;
  PopupManager manager(intermediary);
  PersistencePopups popups(manager);

  int okPressed = 0;
  // The fields are the analytics name, title, body, whether it can be dismissed, and the action
  // for the OK button, null here.
  popups.RequestSinglePopup({"storage_warning", foundation::Localization::Key("disk_full_title"),
                             foundation::Localization::Key("storage.disk_full_warning"), true, nullptr});
  // The manager hands back the base type, so the cast also proves which kind of request was built.
  // A failed cast gives null, and the ASSERT stops the test before it is dereferenced.
  auto warning = std::dynamic_pointer_cast<GenericPopupRequest>(manager.TopPopupRequest());
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->AnalyticsScreenName, "storage_warning");
  EXPECT_FALSE(warning->Enqueue());
  EXPECT_TRUE(warning->Dismissable());
  EXPECT_EQ(warning->Subtitle, nullptr);
  EXPECT_EQ(warning->Warning, nullptr);
  ASSERT_TRUE(warning->GreenButton);
  EXPECT_EQ(Text(warning->GreenButton->Text()), "[KeyString=ok]");
  EXPECT_EQ(warning->GreenButton->TextAnchor(), host::TextAnchor::MiddleCenter);
  // A null action still yields an OK button, only with nothing attached to it. An invalid currency
  // stands for showing no price above the label.
  EXPECT_FALSE(warning->GreenButton->GetAction());
  EXPECT_FALSE(warning->GreenButton->UpperCurrency().IsValid());

  // The cloud popups join the active sequence, over the open warning.
  bool resolved = false;
  // The first field resolves the conflict in favour of the local save. It receives a callback,
  // which it must call once it has finished.
  popups.RequestInActiveSequence(persistence::CloudConflictPopup{
      [&](std::function<void()> done) {
        resolved = true;
        done();
      },
      nullptr, foundation::DateTime(2026, 1, 2, 3, 4, 5, foundation::DateTimeKind::Utc), std::nullopt, nullptr});
  auto conflict = std::dynamic_pointer_cast<CloudStorageConflictPopupRequest>(manager.TopPopupRequest());
  ASSERT_NE(conflict, nullptr);
  // The same parent sequence shows that the popup joined the warning's sequence and did not wait
  // in the queue behind it.
  EXPECT_EQ(conflict->ParentPopupSequence(), warning->ParentPopupSequence());
  EXPECT_EQ(conflict->UTCSaveTime, foundation::DateTime(2026, 1, 2, 3, 4, 5, foundation::DateTimeKind::Utc));
  bool closed = false;
  // Passes a callback through the request into the resolver above: the resolver sets the first
  // flag, then calls back and sets the second. Both being true shows that the callback was handed
  // on.
  conflict->LocalAction([&] { closed = true; });
  EXPECT_TRUE(resolved && closed);

  // Null title and body are accepted, and this time the popup has an action, which must end up on
  // the green button.
  popups.RequestInActiveSequence(persistence::MessagePopup{"cloudstorage_conflict_error", nullptr, nullptr, false,
                                                           [&] { ++okPressed; }});
  auto error = std::dynamic_pointer_cast<GenericPopupRequest>(manager.TopPopupRequest());
  ASSERT_NE(error, nullptr);
  EXPECT_FALSE(error->Dismissable());
  // Calls the action directly instead of going through a button press, so nothing is closed: the
  // warning, the conflict and this error are the three popups still open below.
  error->GreenButton->GetAction()();
  EXPECT_EQ(okPressed, 1);
  EXPECT_EQ(manager.OpenedPopupRequests().size(), 3u);
}

TEST(AbsentAdsBudgets, AreNeverReadyAndCallBackFalseAtOnce) {
  AbsentVideoAdsManager video;
  AbsentRewardedInterstitialAdsManager interstitial;
  // Both are used through the base class, as callers would, so the same promises are checked for
  // each.
  for (BaseAdsManager* budget : {static_cast<BaseAdsManager*>(&video), static_cast<BaseAdsManager*>(&interstitial)}) {
    EXPECT_FALSE(budget->IsReady());
    EXPECT_FALSE(budget->CanShowAd());
    EXPECT_EQ(budget->RemainingSecondsUntilNextVideo(), 0.0f);
    std::vector<bool> calls;
    budget->ShowAd([&](bool watched) { calls.push_back(watched); }, foundation::VideoSource::GiftShop,
                   foundation::SecondarySource::Unknown);
    // The callback has already run when ShowAd returns, exactly once and with false. A caller
    // waiting for the result therefore goes on at once and gives no reward.
    EXPECT_EQ(calls, std::vector<bool>{false});
    // A missing callback must be tolerated here too.
    budget->ShowAd(nullptr, foundation::VideoSource::GiftShop, foundation::SecondarySource::Unknown);
  }
  bool called = false;
  video.ShowAdWithConfirmation([&](bool) { called = true; }, foundation::VideoSource::DoubleStartingCurrencies,
                               foundation::SecondarySource::Unknown, nullptr, Currency::GoldCurrency(5));
  // Unlike ShowAd, the variant with a confirmation does not call back at all, so a caller must not
  // wait for an answer from it.
  EXPECT_FALSE(called);
  EXPECT_EQ(interstitial.CountdownSeconds(), 0);
}

}  // namespace
}  // namespace fernwake::app
