/*
 * Drives the price point source through a real web service and a fake transport, with frames
 * advanced by hand. Each request goes out as a POST to one URL, and its action field tells which
 * call it was. The price point request must answer its callback once, with the text or with
 * nothing, while the purchase intent is sent without reading the reply. Replies arrive only while
 * frames run, so a test has to run enough of them before it checks.
 */
#include "backend/gameapi/game_api_price_points.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/web/web_fixture.h"
#include "foundation/routines/routine_runner.h"
#include "host/net/fake_transport.h"

namespace fernwake::backend {
namespace {

using R = host::FakeTransport::Reply;

class GameApiPricePointsTest : public app::testing::WebTest {
 protected:
  static constexpr const char* kApiUrl = "https://api.fern.test/v2/fern/api.php";

  ~GameApiPricePointsTest() override { device.Release(); }

  void Frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) Frame(seconds);
  }
  std::string Action(size_t i) { return SentField(i, "action"); }

  persistence::StorageDictionary deviceRoot;
  // A new install draws its ids.
  bool scripted = (random.Ints({0, 0, 0}), true);
  // Members are built in declaration order, so the scripted random numbers above are in place
  // before the device draws its ids. Moving this line above them would change that.
  app::Device device{deviceRoot};
  app::WebService web{persistence::StorageDictionary(), device};
  foundation::RoutineRunner serverRunner{"ServerRoutineRunner"};
  GameApiPricePoints source{web, serverRunner};
};

TEST_F(GameApiPricePointsTest, ThePricePointTextComesOnceOrNoneWhenTheRequestFails) {
  struct Case {
    const char* name;
    R reply;
    double secondsPerFrame;
    std::optional<std::string> text;
  };
  // The stalled case uses one-second frames, so ten frames pass its five-second limit; the others
  // finish within ten short ones.
  const Case cases[] = {
      {"answered", R::Answer(200, "gold.name = fw.gold\ngold.dollar = 0.99\n").After(2), 1.0 / 60.0,
       "gold.name = fw.gold\ngold.dollar = 0.99\n"},
      {"server error", R::Answer(503, "busy"), 1.0 / 60.0, std::nullopt},
      {"no network", R::Fail(host::HttpFailure::CannotResolve), 1.0 / 60.0, std::nullopt},
      {"no progress for 5 s", R::Stall(), 1.0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fx.http->On("POST", kApiUrl, c.reply);
    // The transport keeps the requests of earlier cases, so the count before the call is the index
    // of this one.
    const size_t sent = fx.http->Requests().size();
    std::vector<std::optional<std::string>> answers;
    source.RequestPricePoints([&](std::optional<std::string> text) { answers.push_back(std::move(text)); });
    Frames(10, c.secondsPerFrame);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front(), c.text);
    EXPECT_EQ(Action(sent), "getallpricepoints");
    EXPECT_EQ(fx.http->ActiveCount(), 0u);
  }
}

TEST_F(GameApiPricePointsTest, APurchaseIntentIsSentWithItsItemAndItsAnswerIsNotRead) {
  // The reply carries a user id on purpose: if it were read, UserId would no longer be -1.
  fx.http->On("POST", kApiUrl, R::Answer(500, "userId = 99"));
  source.SendPurchaseIntent("fw.gold");
  Frames(3);
  ASSERT_EQ(fx.http->Requests().size(), 1u);
  EXPECT_EQ(Action(0), "purchase_intent");
  EXPECT_EQ(SentField(0, "item"), "fw.gold");
  EXPECT_EQ(web.UserId(), -1);
  EXPECT_EQ(fx.http->ActiveCount(), 0u);
}

TEST_F(GameApiPricePointsTest, ASourceThatGoesBeforeTheAnswerDoesNotCallBack) {
  auto own = std::make_unique<GameApiPricePoints>(web, serverRunner);
  fx.http->On("POST", kApiUrl, R::Answer(200, "x").After(3));
  int calls = 0;
  own->RequestPricePoints([&](std::optional<std::string>) { ++calls; });
  // Destroyed while the reply is still three frames away. The ten frames below run past that
  // point, so a callback left behind would be counted.
  own.reset();
  Frames(10);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace fernwake::backend
