// The cross-promotion in the game scene over the shipped balance, with its service on the fake
// transport: the rules and the creative come in, the popup opens once its conditions hold (level,
// seconds in the scene, no tutorial), a tap on its button opens the promoted game's store page, and
// the next report carries the one view and the one click.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ads/crosspromo/cross_promo.h"
#include "ads/crosspromo/cross_promo_constants.h"
#include "economy/state/game_state.h"
#include "foundation/values/date_time.h"
#include "host/loop/app.h"
#include "host/native/device_time.h"
#include "host/net/fake_transport.h"
#include "host/render/image_codec.h"
#include "host/testing/pointer_actions.h"
#include "root/scene_fixture.h"
#include "support/temp_folder.h"
#include "views/app/about_popups.h"

namespace fernwake::root {
namespace {

using R = host::FakeTransport::Reply;
constexpr const char* kApi = "https://promo.fern.test/crosspromo";
constexpr const char* kCreative = "https://cdn.fern.test/creatives/ad10.png";
constexpr const char* kStore = "https://store.fern.test/details?id=test.fern.one";

std::string Decoded(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i] == '+' ? ' ' : s[i];
    }
  }
  return out;
}

// A form body's "command" and "data" fields.
std::map<std::string, std::string> Form(const std::string& body) {
  std::map<std::string, std::string> fields;
  size_t start = 0;
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    if (const size_t eq = pair.find('='); eq != std::string::npos) {
      fields[Decoded(pair.substr(0, eq))] = Decoded(pair.substr(eq + 1));
    }
    start = end + 1;
  }
  return fields;
}

// One promoted game with one interstitial; the rules live two hours, so that they still hold when
// the hourly report falls due.
std::string RulesAnswer() {
  return R"({"version": "1", "status": "OK", "rules": {"version": "0.2", "uuid": "u-1", "lifetime": 7200,)"
         R"("games": [{"id": 1, "cap": 0, "name": "Game 1", "app_id": "test.fern.one", "download_url": ")" +
         std::string(kStore) +
         R"("}], "ads": {"interstitial": [{"id": 10, "game": 1, "weight": 1, "cap": 0, "asset": ")" + kCreative +
         R"("}], "banner": [], "icon": []}, "campaigns": []}})";
}

host::GameObject* Named(host::GameObject& object, const std::string& name) {
  if (object.name == name) return &object;
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    if (host::GameObject* found = Named(*object.GetChild(i), name)) return found;
  }
  return nullptr;
}

std::string Png() {
  std::vector<uint8_t> rgba(8 * 6 * 4, 180), out;
  std::string error;
  EXPECT_TRUE(host::EncodePng(8, 6, rgba, out, error)) << error;
  return std::string(out.begin(), out.end());
}

class CrossPromoSceneTest : public testing::SceneTest {
 protected:
  CrossPromoSceneTest() {
    UseBalance(ShippedBalanceText());
    ads::CrossPromoConstants::SetPersistentDataPath(folder.Path());
    ads::CrossPromoConstants::SetServiceUrl(kApi);
    host::DeviceTime::SetUtcNowTicks(foundation::DateTime(2026, 6, 10, 12, 0, 0, foundation::DateTimeKind::Utc).Ticks());
    fx.http->On("POST", kApi, R::Answer(200, RulesAnswer()));
    fx.http->On("GET", kCreative, R::Answer(200, Png()));
  }
  ~CrossPromoSceneTest() override {
    ads::CrossPromoConstants::SetServiceUrl("");
    ads::CrossPromoConstants::SetPersistentDataPath("");
  }

  // A player past the introduction at the level the shipped balance asks for.
  void SaveAtLevel(int32_t level) {
    SaveWithInitialTutorialFinished();
    Open();
    persistence::StorageDictionary state = controller->GameRoot().GetStorageDict(economy::GameState::StorageKey);
    state.Set(economy::GameState::LevelKey, level);
    controller->GameRoot().Set(economy::GameState::StorageKey, state);
    SaveAndClose();
  }

  std::vector<std::map<std::string, std::string>> Posts(const std::string& command) const {
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& spec : fx.http->Requests()) {
      if (spec.method != "POST" || spec.url != kApi) continue;
      auto fields = Form(spec.body);
      if (fields["command"] == command) out.push_back(std::move(fields));
    }
    return out;
  }

  fernwake::testing::TempFolder folder{"crosspromo-scene"};
};

TEST_F(CrossPromoSceneTest, ThePopupOpensOnceItsConditionsHoldAndTheReportCarriesItsViewAndClick) {
  SaveAtLevel(6);
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  game.PopupManager().CloseAllPopups(true);
  const ads::CrossPromoPopupScheduler& scheduler = game.CrossPromoPopupScheduler();

  auto topPromo = [&] { return dynamic_cast<views::CrossPromoPopup*>(scene->_popupManagerView->TopPopup()); };
  // The rules and the creative come in within seconds; the popup waits for the scene's 180 s.
  fx.Run(170);
  EXPECT_EQ(Posts("getrules").size(), 1u);
  EXPECT_NE(scheduler.HeldCrossPromoAd(), nullptr);
  EXPECT_EQ(topPromo(), nullptr);
  views::CrossPromoPopup* popup = nullptr;
  for (int i = 0; i < 60 * 30 && popup == nullptr; ++i) {
    fx.Step();
    popup = topPromo();
  }
  ASSERT_NE(popup, nullptr);
  EXPECT_GE(scheduler.TimeSinceLevelLoad(), 180.0);
  fx.Step(30);
  // What the player sees: the creative's picture in the popup, at its own shape.
  ASSERT_NE(popup->_image.get(), nullptr);
  ASSERT_TRUE(popup->_image->sprite());
  EXPECT_EQ(popup->_image->sprite()->rect.width, 8);
  const host::Vector2 size = popup->_image->rectTransform().sizeDelta();
  EXPECT_NEAR(size.x / size.y, 8.0f / 6.0f, 0.01f);

  const size_t opened = host::Application::OpenedUrls().size();
  host::GameObject* button = Named(popup->gameObject(), "PromoButton");
  ASSERT_NE(button, nullptr);
  host::Click(*button);
  ASSERT_EQ(host::Application::OpenedUrls().size(), opened + 1);
  EXPECT_EQ(host::Application::OpenedUrls().back().rfind(kStore, 0), 0u) << host::Application::OpenedUrls().back();
  popup->OnCloseClicked();
  fx.Step(60);
  EXPECT_EQ(topPromo(), nullptr);
  EXPECT_EQ(scheduler.HeldCrossPromoAd(), nullptr);
  EXPECT_GT(scheduler.TimeToNextPopup(), 4 * 3600 - 60);

  // An hour on, the package's next tick sends the report.
  EXPECT_TRUE(Posts("report").empty());
  host::DeviceTime::SetUtcNowTicks(foundation::DateTime::UtcNow().AddSeconds(3601).Ticks());
  fx.Run(301);
  const auto reports = Posts("report");
  ASSERT_EQ(reports.size(), 1u);
  const std::string& data = reports[0].at("data");
  EXPECT_NE(data.find(R"("ads": [{"id": "10","views": "1","clicks": "1"}])"), std::string::npos) << data;
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  Reboot();
}

TEST_F(CrossPromoSceneTest, BelowTheBalancesLevelTheHeldPromotionNeverOpens) {
  SaveAtLevel(5);
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  game.PopupManager().CloseAllPopups(true);
  fx.Run(200);
  EXPECT_NE(game.CrossPromoPopupScheduler().HeldCrossPromoAd(), nullptr);
  EXPECT_EQ(dynamic_cast<views::CrossPromoPopup*>(scene->_popupManagerView->TopPopup()), nullptr);
  Reboot();
}

}  // namespace
}  // namespace fernwake::root
