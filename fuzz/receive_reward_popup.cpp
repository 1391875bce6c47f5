// Opens the receive-reward popup over rewards from outside input, then closes it. The first line is
// a server's reward text; the rest, when it reads as a save, holds a reward queue under
// "RewardDistributor" whose saved rewards are shown too (at most eight, all in one view, each new
// one over the last). The first byte picks the order of closing: from the top, from the bottom, or
// the bottom first and then from the top. Unknown building and walker keys, card currencies
// without a card record and amounts of 0 are logged and dropped or shown plainly; nothing may
// throw or log an exception, and every reward shown is paid exactly once: one entry in the reward
// queue and one collect callback per request, the view holding none afterwards.

#include "views/economy/receive_reward_popup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/device/record_reads.h"
#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/rewards/reward.h"
#include "app/services/fps_limiter.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/rewards/reward_distributor.h"
#include "economy/rewards/reward_distributor_view.h"
#include "fuzz_text.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/render/camera.h"
#include "host/testing/headless_host.h"
#include "persistence/savegame/save_game_serialization.h"
#include "popups/hud/hud_region_updater.h"
#include "popups/modal_background.h"
#include "popups/popup_manager_view.h"
#include "popups/popup_model.h"
// The small records shared with the tests.
#include "../tests/support/minimal_balance.cpp"
// Doubles shared with the tests.
#include "../tests/app/popups/popup_test_support.h"
#include "../tests/popups/test_popup_model.h"

namespace views = fernwake::views;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace persistence = fernwake::persistence;
namespace popups = fernwake::popups;

namespace {

constexpr size_t kMostRewards = 8;

// The minimal balance with a bench, a dinosaur with its card, and a visitor.
std::string BalanceText() {
  return fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench") +
         fernwake::testing::WalkerRecordText("visitor") +
         fernwake::testing::SpeciesRecordText("rex", "TyrannosaurusRex", "Legendary") +
         fernwake::testing::CardRecordText("rex", "TyrannosaurusRex");
}

[[noreturn]] void Fail(const char* what) {
  host::EngineLog::SetEcho(true);
  host::EngineLog::Error(std::string("receive_reward_popup: ") + what);
  std::abort();
}

struct World {
  explicit World(const app::Properties& balance) : properties(balance) {
    app::FPSLimiter::ResetForTesting();
    intermediary.SetDialogManager(&dialogs);
    model.Manager = &manager;
    model.Balance = &properties;
    model.Rewards = &distributor;
    background._canvas->worldCamera = &camera;
    view._modalBackground = &background;
    view._popupTemplates = {views::ReceiveRewardPopup::Template()};
    view.Initialize(manager, model, popups::PopupViewModel(&camera, &hud, &rewardView));
  }
  ~World() { intermediary.SetDialogManager(nullptr); }

  const app::Properties& properties;
  host::HeadlessHost fx{0.1f};
  host::Camera& camera = host::GameObject::Create("UICamera").Add<host::Camera>();
  app::testing::FakeDialogManager dialogs;
  app::DialogIntermediary intermediary;
  app::PopupManager manager{intermediary};
  economy::RewardDistributor distributor{persistence::StorageDictionary(), properties.BuildingPropertiesList(),
                                         properties.WalkerPropertiesList()};
  popups::testing::TestPopupModel model;
  popups::HUDRegionUpdater& hud = host::GameObject::Create("HUD").Add<popups::HUDRegionUpdater>();
  economy::RewardDistributorView& rewardView =
      host::GameObject::Create("RewardDistributorView").Add<economy::RewardDistributorView>();
  host::GameObject& root = host::GameObject::Create("Popups");
  popups::PopupManagerView& view = root.Add<popups::PopupManagerView>();
  popups::ModalBackground& background = host::Instantiate(popups::ModalBackground::SceneTemplate(), &root);
};

// The saved rewards of the queue in the rest of the input; none when it is no save.
std::vector<app::Reward> SavedRewards(std::string_view bytes, const app::Properties& properties) {
  persistence::SaveValue::MapPtr root;
  try {
    root = persistence::SaveGameSerialization::FromBytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  } catch (const persistence::SaveFormatError&) {
    return {};
  }
  const std::optional<persistence::StorageDictionary> node =
      app::records::OptionalChild(persistence::StorageDictionary(root), "RewardDistributor", "fuzz");
  if (!node) return {};
  const economy::RewardDistributor saved(*node, properties.BuildingPropertiesList(), properties.WalkerPropertiesList());
  std::vector<app::Reward> rewards;
  for (const economy::PendingReward& pending : saved.PendingRewards()) rewards.push_back(pending.Reward());
  return rewards;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = FuzzInputText(data, size);
  static const app::Properties properties(app::PropertiesFileParser::ParsePropertyFileFormat(BalanceText()), "fuzz");

  const size_t firstEnd = text.find('\n');
  std::vector<app::Reward> rewards{
      app::Reward::ParseFromServer(text.substr(0, firstEnd), properties.BuildingPropertiesList())};
  if (firstEnd != std::string_view::npos) {
    for (app::Reward& saved : SavedRewards(text.substr(firstEnd + 1), properties)) rewards.push_back(std::move(saved));
  }
  if (rewards.size() > kMostRewards) rewards.resize(kMostRewards);
  const int order = size > 0 ? data[0] % 3 : 0;

  World world(properties);
  std::vector<int> collects(rewards.size(), 0);
  std::vector<std::shared_ptr<app::ReceiveRewardPopupRequest>> requests;
  for (size_t i = 0; i < rewards.size(); ++i) {
    auto request = std::make_shared<app::ReceiveRewardPopupRequest>(
        rewards[i], foundation::CurrenciesEarnedReason::ServerGift, foundation::WarehouseSource::Levelup, properties,
        false, [&collects, i](const app::Reward&) { ++collects[i]; }, true);
    requests.push_back(request);
    if (i == 0) {
      world.manager.RequestSinglePopup(request);
    } else {
      world.manager.RequestInActiveSequence(request);
    }
    world.fx.Step(2);
  }
  auto* popup = world.view.GetPopup<views::ReceiveRewardPopup>();
  if (popup == nullptr || popup->Request() != requests.back()) Fail("the last reward is not shown");
  if (popup->HeldRequests().size() != requests.size()) Fail("a shown reward is not held");

  if (order == 2) world.manager.ClosePopup(requests.front(), false);
  while (world.manager.IsShowingPopup()) {
    if (order == 1) {
      world.manager.ClosePopup(world.manager.OpenedPopupRequests().front(), true);
    } else {
      popup->OnCloseClicked();
    }
    world.fx.Step(12);
  }

  for (int count : collects) {
    if (count != 1) Fail("a reward was not collected exactly once");
  }
  if (world.distributor.PendingRewards().size() != rewards.size())
    Fail("the reward queue did not get each reward once");
  if (!popup->HeldRequests().empty()) Fail("the view still holds a reward");
  if (world.fx.logs.Count(host::LogLevel::Exception) != 0) Fail("an exception was logged");
  return 0;
}
