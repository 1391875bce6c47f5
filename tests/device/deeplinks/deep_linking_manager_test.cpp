// Links that open the app: which handlers a link's query reaches, a reward code paid once per save
// (twice before collecting, a save taken right after collecting, a damaged save), and the content
// pack a link names, or the pack of the variant it names.

#include "device/deeplinks/deep_linking_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/content_pack_popup_request.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/reward_popup_requests.h"
#include "economy/state/game_state_fixture.h"
#include "foundation/text/localization.h"
#include "host/sdk/deep_links.h"
#include "support/minimal_balance.h"

namespace fernwake::device {
namespace {

using persistence::StorageDictionary;

// The balance behind the links. GIFT is enabled and pays currencies and a building; OFF and the
// off sale have no enabled line, which reads as not enabled; COINS asks for a currency that no
// wallet takes. alphaPack has two variants, regular first and sale second, and the sales name the
// pack, its sale variant, or betaPack, for which there is no record.
std::string LinkBalance() {
  return fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench") +
         "giftCode.type = deepLinkReward\ngiftCode.identifier = GIFT\n"
         "giftCode.reward = [Gold,25,Cash,500]\ngiftCode.buildings = [bench]\ngiftCode.enabled = true\n"
         "offCode.type = deepLinkReward\noffCode.identifier = OFF\noffCode.reward = [Gold,5]\n"
         "coinsCode.type = deepLinkReward\ncoinsCode.identifier = COINS\n"
         "coinsCode.reward = [Gold,5,ZovUzidEventPoint,20]\ncoinsCode.enabled = true\n"
         "alphaPack.type = contentPack\nalphaPack.contentPackEventType = MammothMania\nalphaPack.isExclusive = false\n"
         "alphaPack.regular.type = contentPackVariant\nalphaPack.regular.currencyCost = Gold,100\n"
         "alphaPack.regular.currencies = [Cash,100]\n"
         "alphaPack.sale.type = contentPackVariant\nalphaPack.sale.currencyCost = Gold,60\n"
         "alphaPack.sale.currencies = [Cash,100]\n"
         "packSale.type = deepLinkContentPack\npackSale.identifier = pack\n"
         "packSale.contentPackIdentifier = alphaPack\npackSale.enabled = true\n"
         "variantSale.type = deepLinkContentPack\nvariantSale.identifier = variant\n"
         "variantSale.contentPackIdentifier = alphaPack.sale\nvariantSale.enabled = true\n"
         "offSale.type = deepLinkContentPack\noffSale.identifier = off\n"
         "offSale.contentPackIdentifier = alphaPack\n"
         "goneSale.type = deepLinkContentPack\ngoneSale.identifier = gone\n"
         "goneSale.contentPackIdentifier = betaPack\ngoneSale.enabled = true\n";
}

class DeepLinksTest : public economy::testing::GameStateTest {
 protected:
  // The launch link and the listeners for activations are static, so a link set in one test would
  // otherwise reach the manager of the next.
  DeepLinksTest() { host::sdk::DeepLinks::ResetForTesting(); }
  ~DeepLinksTest() override { host::sdk::DeepLinks::ResetForTesting(); }

  // Managers built here share the fixture's popups, game state and save counter, so a test can end
  // one manager and start another over the same surroundings. An omitted node is a first start
  // with nothing stored.
  std::unique_ptr<DeepLinkingManager> Manager(StorageDictionary node = {}) {
    return std::make_unique<DeepLinkingManager>(std::move(node), popups, *state, linkProperties, [this] { ++saves; });
  }
  // Every popup requested so far, each closed in turn (a reward popup without collecting): the
  // popup type's key, and for generic popups ":" and their analytics name.
  std::vector<std::string> TakePopups() {
    std::vector<std::string> shown;
    // Closing the popup is what moves the loop on, since the next one becomes the top; the names
    // therefore come out in the order the popups take the top place.
    while (auto top = popups.TopPopupRequest()) {
      std::string name(top->PopupType().Key());
      if (auto* generic = dynamic_cast<app::GenericPopupRequest*>(top.get())) name += ":" + generic->AnalyticsScreenName;
      shown.push_back(name);
      popups.ClosePopup(top, true);
    }
    return shown;
  }
  std::shared_ptr<app::ReceiveRewardPopupRequest> OpenReward() const {
    for (const auto& request : popups.OpenedPopupRequests())
      if (auto reward = std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(request)) return reward;
    return nullptr;
  }
  // What the receive-reward popup does when the player collects: pays, closes, tells the requester.
  void Collect(const std::shared_ptr<app::ReceiveRewardPopupRequest>& request) {
    popups.ClosePopup(request, true);
    // This callback is what marks the code as redeemed and asks for the save; closing alone leaves
    // the code unredeemed.
    request->OnCollect(request->Reward);
  }
  std::vector<std::string> Warnings() const { return logs.Texts(host::LogLevel::Warning); }

  app::Properties linkProperties{app::PropertiesFileParser::ParsePropertyFileFormat(LinkBalance()), "test"};
  std::unique_ptr<economy::GameState> state = Build();
  int saves = 0;
};

TEST_F(DeepLinksTest, ALinksQueryReachesEveryHandlerThatUnderstandsIt) {
  const std::string noHandler = "[DeepLinkingManager] No deep link handler was found for url ";
  struct Case {
    std::string url;
    std::vector<std::string> popups;
    // The one warning the link leaves, when it leaves one.
    std::string warning;
  };
  // Each row gives a link, the popups it opens and its warning. The query is split at & and each
  // piece at its one =: in code=GIFT&contentPackSale=pack&utm_source=mail the first two pieces
  // each reach a handler and the third is passed over without a warning, because one handler found
  // is enough. Alone, utm_source=mail finds none and warns. GIF%54 would decode to GIFT, so its
  // warning shows that the code is compared as written.
  for (const Case& c : std::vector<Case>{
           {"fernwake://open?code=GIFT", {"ReceiveRewardPopup"}, ""},
           {"fernwake://open?contentPackSale=pack", {"ContentPackPopup"}, ""},
           {"fernwake://open?code=GIFT&contentPackSale=pack&utm_source=mail", {"ContentPackPopup", "ReceiveRewardPopup"}, ""},
           {"fernwake://open?utm_source=mail", {}, noHandler + "fernwake://open?utm_source=mail"},
           {"fernwake://open", {}, noHandler + "fernwake://open"},
           // A piece without exactly one "=" is skipped; nothing is decoded.
           {"fernwake://open?code", {}, noHandler + "fernwake://open?code"},
           {"fernwake://open?code=GIFT=2", {}, noHandler + "fernwake://open?code=GIFT=2"},
           {"fernwake://open?code=GIF%54", {}, "[DeepLinkRewardCodeHandler] The code 'GIF%54' could not be recognized"},
           // Codes compare exactly, case and all.
           {"fernwake://open?code=gift", {}, "[DeepLinkRewardCodeHandler] The code 'gift' could not be recognized"},
           {"fernwake://open?code=OFF", {}, "[DeepLinkRewardCodeHandler] Deep link code 'OFF' is not enabled"},
           {"fernwake://open?code=COINS", {}, "[DeepLinkingManager] No valid wallet found for ZovUzidEventPoint."},
           {"fernwake://open?contentPackSale=nope", {}, "[DeepLinkContentPackHandler] No properties found for code: nope"},
           {"fernwake://open?contentPackSale=off",
            {},
            "[DeepLinkContentPackHandler] Deep link content pack sale 'off' is not enabled"},
           {"fernwake://open?contentPackSale=gone",
            {},
            "[DeepLinkContentPackHandler] No valid content pack or variant found betaPack"},
       }) {
    // A fresh manager for every row, as GIFT occurs in more than one and would otherwise still be
    // in processing from the earlier row.
    auto manager = Manager();
    logs.Clear();
    manager->OnDeepLinkActivated(c.url);
    EXPECT_EQ(TakePopups(), c.popups) << c.url;
    const auto warnings = Warnings();
    if (c.warning.empty()) {
      EXPECT_TRUE(warnings.empty()) << c.url << ": " << (warnings.empty() ? "" : warnings[0]);
    } else {
      EXPECT_EQ(warnings, std::vector<std::string>{c.warning}) << c.url;
    }
    // No row collects its reward, so no code may be marked, not even GIFT, whose popup was opened
    // and closed.
    EXPECT_TRUE(manager->RewardCodeHandler().RedeemedCodes().empty()) << c.url;
  }
}

TEST_F(DeepLinksTest, ACodeIsPaidOnceAndAgainShowsTheAlreadyRedeemedMessage) {
  auto manager = Manager();
  DeepLinkRewardCodeHandler& codes = manager->RewardCodeHandler();
  manager->OnDeepLinkActivated("fernwake://open?code=GIFT");
  auto reward = OpenReward();
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->Reward.Currencies(), (app::Currencies{{"Gold", 25}, {"Cash", 500}}));
  ASSERT_EQ(reward->Reward.Buildings().size(), 1u);
  EXPECT_EQ(reward->Reward.Buildings()[0], linkProperties.BuildingPropertiesList().GetBuildingProperties("bench"));
  EXPECT_EQ(reward->CurrenciesEarnedReason, foundation::CurrenciesEarnedReason::DeepLink);
  EXPECT_EQ(reward->WarehouseSource, foundation::WarehouseSource::DeepLink);
  EXPECT_TRUE(reward->DistributeRewards);
  EXPECT_TRUE(reward->Enqueue());

  // The same link before collecting: only the warning, no second popup.
  logs.Clear();
  manager->OnDeepLinkActivated("fernwake://open?code=GIFT");
  EXPECT_EQ(Warnings(), std::vector<std::string>{"[DeepLinkRewardCodeHandler] Deep link code is already being processed"});
  EXPECT_EQ(popups.OpenedPopupRequests().size(), 1u);
  EXPECT_TRUE(codes.IsProcessing("GIFT"));
  EXPECT_FALSE(codes.IsRedeemed("GIFT"));
  EXPECT_EQ(saves, 0);

  // The shared pointer keeps the request alive after its popup is closed, which allows the second
  // call of its callback below.
  Collect(reward);
  EXPECT_FALSE(codes.IsProcessing("GIFT"));
  EXPECT_TRUE(codes.IsRedeemed("GIFT"));
  EXPECT_EQ(saves, 1);
  // A second call of the popup's callback marks and saves nothing more.
  reward->OnCollect(reward->Reward);
  EXPECT_EQ(saves, 1);

  logs.Clear();
  manager->OnDeepLinkActivated("fernwake://open?code=GIFT");
  ASSERT_EQ(popups.OpenedPopupRequests().size(), 1u);
  auto* message = dynamic_cast<app::GenericPopupRequest*>(popups.TopPopupRequest().get());
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->AnalyticsScreenName, "boost_popup");
  EXPECT_FALSE(message->Enqueue());
  EXPECT_EQ(message->Title->ToString(), foundation::Localization::Key("oops_exclamation")->ToString());
  EXPECT_EQ(message->Body->ToString(),
            foundation::Localization::Key("velto.redeem_giftcode.social_code_already_used_giftcode")->ToString());
  ASSERT_TRUE(message->GreenButton.has_value());
  EXPECT_EQ(Warnings(), std::vector<std::string>{"[DeepLinkRewardCodeHandler] Deep link code was already redeemed"});
  EXPECT_EQ(saves, 1);
}

TEST_F(DeepLinksTest, TheSaveAskedForAtTheCollectHoldsTheRedeemedMarkAndAStartFromItPaysNothing) {
  std::optional<StorageDictionary> saved;
  std::unique_ptr<DeepLinkingManager> manager;
  // The save callback serializes the manager that owns it, through the variable declared above. It
  // may therefore run only once the assignment is done; here the collect triggers it. The snapshot
  // is taken inside the callback, so it holds GIFT only if the code is marked before the save is
  // asked for.
  manager = std::make_unique<DeepLinkingManager>(StorageDictionary{}, popups, *state, linkProperties,
                                                 [&] { saved = manager->Serialize(); });
  manager->OnDeepLinkActivated("fernwake://open?code=GIFT");
  Collect(OpenReward());
  ASSERT_TRUE(saved.has_value());

  // The app is killed right after; the next start reads that save.
  manager->Release();
  manager.reset();
  // Starts from the snapshot, not from a later Serialize, which would hide a mark set too late.
  auto restarted = Manager(*saved);
  EXPECT_TRUE(restarted->RewardCodeHandler().IsRedeemed("GIFT"));
  restarted->OnDeepLinkActivated("fernwake://open?code=GIFT");
  EXPECT_EQ(TakePopups(), std::vector<std::string>{"GenericPopup:boost_popup"});
  // A second save of an unchanged manager is the same as the first.
  EXPECT_EQ(restarted->Serialize().GetStorageDict(DeepLinkingManager::RewardCodeHandlerKey).GetList<std::string>(
                DeepLinkRewardCodeHandler::RedeemedCodesKey),
            std::vector<std::string>{"GIFT"});
}

TEST_F(DeepLinksTest, ACodeLeftUncollectedStaysProcessingUntilTheNextStart) {
  StorageDictionary node;
  {
    auto manager = Manager();
    manager->OnDeepLinkActivated("fernwake://open?code=GIFT");
    // Saved while GIFT is in processing. That state is not part of the save, so the next start
    // neither blocks the code nor counts it as paid; if it were stored, the reward would be lost
    // to a player who quit before collecting.
    node = manager->Serialize();
    manager->Release();
  }
  // Removes the first manager's popup, which is still open in the shared popups and would
  // otherwise be listed with the new one.
  TakePopups();
  auto restarted = Manager(node);
  EXPECT_FALSE(restarted->RewardCodeHandler().IsProcessing("GIFT"));
  EXPECT_FALSE(restarted->RewardCodeHandler().IsRedeemed("GIFT"));
  restarted->OnDeepLinkActivated("fernwake://open?code=GIFT");
  EXPECT_EQ(TakePopups(), std::vector<std::string>{"ReceiveRewardPopup"});
}

TEST_F(DeepLinksTest, ASaleLinkOpensItsPackOrThePackOfItsVariantWithThatVariantOnSale) {
  auto manager = Manager();
  // A reference into the fixture's properties, so the checks below compare addresses: the request
  // has to point at the balance's own record and not at a copy.
  const app::ContentPackProperties& alpha = linkProperties.ContentPacksProperties().ContentPacks().at(0);
  struct Case {
    const char* url;
    const app::ContentPackVariantProperties* variant;
  };
  // The pack's own link names no variant and forces no sale. The link to alphaPack.sale opens the
  // same pack with the variant at index 1, the second in the balance text, and forces the sale.
  for (const Case& c : {Case{"fernwake://open?contentPackSale=pack", nullptr},
                        Case{"fernwake://open?contentPackSale=variant", &alpha.ContentPackVariants().at(1)}}) {
    manager->OnDeepLinkActivated(c.url);
    auto* request = dynamic_cast<app::ContentPackPopupRequest*>(popups.TopPopupRequest().get());
    ASSERT_NE(request, nullptr) << c.url;
    EXPECT_EQ(request->ContentPackProperties, &alpha) << c.url;
    EXPECT_EQ(request->SpecificVariantProperties, c.variant) << c.url;
    EXPECT_EQ(request->ForceASale, c.variant != nullptr) << c.url;
    TakePopups();
  }
}

TEST_F(DeepLinksTest, TheLaunchLinkIsHandledAtOnceAndActivationsUntilRelease) {
  // Set before the manager exists: the constructor has to pick it up, as no activation follows for
  // it.
  host::sdk::DeepLinks::SetLaunchLink("fernwake://open?contentPackSale=pack");
  auto manager = Manager();
  EXPECT_EQ(TakePopups(), std::vector<std::string>{"ContentPackPopup"});

  host::sdk::DeepLinks::Activate("fernwake://open?code=GIFT");
  EXPECT_EQ(TakePopups(), std::vector<std::string>{"ReceiveRewardPopup"});
  manager->Release();
  // The same link opened a popup above; after the release it opens none, so the manager no longer
  // listens.
  host::sdk::DeepLinks::Activate("fernwake://open?contentPackSale=pack");
  EXPECT_TRUE(TakePopups().empty());
}

TEST_F(DeepLinksTest, RedeemedCodesOfAnotherKindReadAsNoneWithALoggedError) {
  StorageDictionary node;
  StorageDictionary codes;
  // A number where a list of codes belongs. Construction goes on with no redeemed codes and logs
  // one error.
  codes.Set(DeepLinkRewardCodeHandler::RedeemedCodesKey, 7);
  node.Set(DeepLinkingManager::RewardCodeHandlerKey, codes);
  auto manager = Manager(node);
  EXPECT_TRUE(manager->RewardCodeHandler().RedeemedCodes().empty());
  EXPECT_EQ(logs.Texts(host::LogLevel::Error).size(), 1u);

  StorageDictionary notAMap;
  notAMap.Set(DeepLinkingManager::RewardCodeHandlerKey, std::string("GIFT"));
  auto other = Manager(notAMap);
  EXPECT_TRUE(other->RewardCodeHandler().RedeemedCodes().empty());
  // The log is not cleared in between, so two is one error from each of the two bad nodes.
  EXPECT_EQ(logs.Texts(host::LogLevel::Error).size(), 2u);
}

}  // namespace
}  // namespace fernwake::device
