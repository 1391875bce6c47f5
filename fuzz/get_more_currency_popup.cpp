// Opens the get-more-currency popup over an arbitrary price (any currencies, amounts 0, negative or
// huge) against fuzzed gold and cash offers and store products (amounts and prices from the input,
// some missing their price), presses each frame's button with scripted billing answers
// (granted, failed, or answered after the popup closed), then closes. After every step the waiting
// callback has run at most once, no badge shows a non-finite number and no balance is negative.

#include "views/shop/get_more_currency_iap_popup.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/popup_manager.h"
#include "app/telemetry/telemetry.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/render/camera.h"
#include "popups/modal_background.h"
#include "popups/popup_manager_view.h"
// The smallest balance that builds, shared with the tests.
#include "../tests/support/minimal_balance.cpp"
#include "fuzz_bytes.h"
#include "popup_view_world.h"
// Doubles shared with the tests.
#include "../tests/popups/test_popup_model.h"
#include "../tests/views/shop/currency_shop_fixture.h"

namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace popups = fernwake::popups;
namespace views = fernwake::views;
namespace ui = fernwake::ui;
namespace persistence = fernwake::persistence;

namespace {

// The first value picks the kind of amount, later ones its size: 7 % 6 = 1 followed by 4 gives -5,
// and 9 % 6 = 3 followed by 2 gives 2 << 40. Remainders 4 and 5 share the default, so ordinary
// small amounts come up more often than each extreme.
int64_t Amount(FuzzBytes& in) {
  switch (in.Next() % 6) {
    case 0:
      return 0;
    case 1:
      return -static_cast<int64_t>(in.Next()) - 1;
    case 2:
      return std::numeric_limits<int64_t>::max() - in.Next();
    case 3:
      return static_cast<int64_t>(in.Next()) << 40;
    default:
      return static_cast<int64_t>(in.Next()) * 10 + in.Next();
  }
}

// FuzzedShop indexes this with % 4, so the modulus has to follow if the list changes length.
const char* const kPictures[] = {"SmallPile", "Purse", "Chest", "Safe"};

// Up to four offers of each of gold and cash, each with a store product whose amount and price the
// input gives; a price of 0 leaves the product without one.
struct Shop {
  // Starts from a balance that builds by itself; FuzzedShop only appends lines, so an input that
  // asks for no offers still gives a usable shop.
  std::string balance = fernwake::testing::MinimalBalanceText();
  std::string products = "version = 1\n";
};

// Each offer is written twice, as balance lines and as a product text, and the shared id joins the
// two. The first gold offer, for example, has the keys goldIaps.o0.* in the balance and the id
// gold_0 in both texts.
Shop FuzzedShop(FuzzBytes& in) {
  Shop shop;
  for (const char* currency : {"gold", "cash"}) {
    const int count = in.Next() % 5;
    for (int i = 0; i < count; ++i) {
      const std::string id = std::string(currency) + "_" + std::to_string(i);
      const std::string group = std::string(currency) + "Iaps";
      const std::string p = group + ".o" + std::to_string(i) + ".";
      shop.balance += p + "type = currencyIap\n" + p + "identifier = " + id + "\n" + p + "enabled = true\n" + p +
                      "isDefaultOffer = true\n" + p + "iapVisualisationType = " + kPictures[in.Next() % 4] + "\n";
      const int cents = in.Next() % 4 == 0 ? 0 : in.Next() * 7 + 1;
      // The value under gold_value or cash_value comes from Amount, so a product may grant zero, a
      // negative number or close to the int64_t limit.
      shop.products += views::testing::CurrencyShopProductText(
          id, "shop", std::to_string(cents / 100) + "." + std::to_string(10 + cents % 90),
          std::string(currency) + "_value = " + std::to_string(Amount(in)), "game_product_name:" + id);
    }
  }
  return shop;
}

// Each purchase waits for the script: granted (the product's currencies earned first), failed, or
// kept until after the close.
class ScriptedPurchases final : public ui::PurchaseHandler {
 public:
  // Keeps a reference to the state, so the state must outlive this object; Run declares it first
  // for that reason.
  explicit ScriptedPurchases(economy::GameState& state) : _state(state) {}
  void InitiatePurchase(const ui::StoreProductPtr& product, std::function<void()> collected,
                        std::function<void()> failed) override {
    // Wraps the callback without arguments so both overloads end in the same stored fields. The
    // lambda needs a StorePurchase argument, so the call resolves to the other overload and does
    // not recurse.
    InitiatePurchase(product, [collected](const app::StorePurchase&) { collected(); }, std::move(failed));
  }
  void InitiatePurchase(const ui::StoreProductPtr& product, CollectedPurchase collected,
                        std::function<void()> failed) override {
    // Holds one purchase at a time: a new one replaces a purchase still waiting, whose callbacks
    // are then dropped without running.
    _product = product;
    _collected = std::move(collected);
    _failed = std::move(failed);
  }
  // The remainder by 3 decides: 0 grants, 1 fails and 2 leaves the purchase waiting for a later
  // answer. With no purchase waiting the call does nothing.
  void Answer(uint8_t script) {
    if (!_product) return;
    if (script % 3 == 0) {
      _state.EarnCurrencies(_product->Currencies, foundation::CurrenciesEarnedReason::IAP);
      // The exchange empties the stored callback before running it, so it cannot be run a second
      // time. The product is reset only afterwards because the StorePurchase is built from it.
      if (auto collected = std::exchange(_collected, nullptr)) collected(app::StorePurchase{*_product, "t", {}});
      _product.reset();
    } else if (script % 3 == 1) {
      if (auto failed = std::exchange(_failed, nullptr)) failed();
      _product.reset();
    }
  }
  // Zero selects the granting branch, so a late answer pays out; it does nothing if no purchase is
  // waiting.
  void AnswerLate() { Answer(0); }

 private:
  economy::GameState& _state;
  ui::StoreProductPtr _product;
  CollectedPurchase _collected;
  std::function<void()> _failed;
};

struct World : PopupViewWorld {};

// Prints the broken rule before aborting, so the crash output tells which check failed.
[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "get_more_currency_popup: %s\n", why.c_str());
  std::abort();
}

// Zero answers is accepted, since the popup may still be open; only a second call breaks the rule.
// A null popup skips the badge checks but not those on the callback count and the balance.
void Check(int answers, const economy::GameState& state, const views::GetMoreCurrencyIAPPopup* popup) {
  if (answers > 1) Fail("the callback ran " + std::to_string(answers) + " times");
  const app::Currencies balance = state.Balance();
  if (balance.ContainsNegative()) Fail("a negative balance: " + balance.ToString());
  if (popup == nullptr) return;
  for (const views::GetMoreCurrencyIAPPopupIAPFrameView* frame : popup->ShownFrames()) {
    // The number is checked even when the badge is hidden; the text is checked only while it is
    // shown.
    if (!std::isfinite(frame->Badge().percentage)) Fail("a non-finite badge");
    if (frame->_percentageBadge->activeSelf()) {
      const std::string text = frame->_percentageText->text();
      if (text.find("inf") != std::string::npos || text.find("nan") != std::string::npos ||
          text.find("NaN") != std::string::npos || text.find("∞") != std::string::npos)
        Fail("the badge shows " + text);
    }
  }
}

// Input is consumed in a fixed order: shop, starting balance, price, then the presses. Changing
// that order changes what a saved input means.
void Run(World& w, FuzzBytes& in) {
  const Shop fuzzed = FuzzedShop(in);
  app::PopupManager popupManager(w.intermediary);
  views::testing::CurrencyShopParts parts(popupManager, fuzzed.balance, fuzzed.products);
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3},
                                      w.runner, "FUZZ"};
  economy::GameStats stats{persistence::StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                           economy::CardRecords::From(parts.properties)};
  economy::GameState state{persistence::StorageDictionary{}, parts.properties.MultiplierProperties(), popupManager,
                           w.runner, parts.properties.GameStateProperties(), steps, stats,
                           parts.properties.BalanceCurrencies()};
  // The starting balance is never below zero, so a negative one found later must come from what
  // happened after this point.
  state.EarnCurrencies(app::Currencies{app::Currency("Gold", in.Next()), app::Currency("Cash", in.Next() * 100)},
                       foundation::CurrenciesEarnedReason::CheatMenu);
  ScriptedPurchases purchases(state);
  popups::testing::TestPopupModel model;
  // The model holds bare addresses of locals in this function. They stay valid because the scene
  // that uses the model is destroyed before the function returns.
  model.Manager = &popupManager;
  model.Game = &state;
  model.CurrencyShop = &parts.shop;
  model.Purchases = &purchases;

  host::GameObject& scene = host::GameObject::Create("Popups");
  // Camera and modal background are created under the scene object, so destroying the scene at the
  // end removes them too.
  host::Camera& camera = host::GameObject::Create("UICamera", &scene).Add<host::Camera>();
  auto& view = scene.Add<popups::PopupManagerView>();
  view._modalBackground = &host::Instantiate(popups::ModalBackground::SceneTemplate(), &scene);
  view._popupTemplates = {views::GetMoreCurrencyIAPPopup::Template()};
  view.Initialize(popupManager, model, popups::PopupViewModel(&camera, nullptr, nullptr));

  std::vector<app::Currency> price;
  const char* const kNames[] = {"Gold", "Cash", "XP", "Ticket", "Nothing"};
  // One to three entries, and names may repeat, so the same currency can be listed twice with
  // different amounts.
  for (int n = in.Next() % 3 + 1; n > 0; --n) price.emplace_back(kNames[in.Next() % 5], Amount(in));
  int answers = 0;
  // The callback ignores its arguments and only counts, which is how Check sees a second call.
  popupManager.RequestSinglePopup(std::make_shared<app::GetMoreCurrencyIAPPopupRequest>(
      app::Currencies(price), [&answers](bool, const auto&, const auto&) { ++answers; }));
  w.host.Step();
  // Null when no popup is on top or it is of another type; the presses are then skipped, but the
  // closing steps and the last check still run.
  auto* popup = dynamic_cast<views::GetMoreCurrencyIAPPopup*>(view.TopPopup());
  Check(answers, state, popup);
  for (int press = 0; press < 4 && popup != nullptr && popup->IsOpen(); ++press) {
    const std::vector<views::GetMoreCurrencyIAPPopupIAPFrameView*> frames = popup->ShownFrames();
    // Also keeps the modulo on the next line from dividing by zero.
    if (frames.empty()) break;
    frames[in.Next() % frames.size()]->Buy();
    // One value picks both path and answer: 7 % 4 = 3 takes the back key, 6 goes to Answer and
    // grants (6 % 3 = 0), 4 fails, and 5 leaves the purchase waiting while the loop goes on.
    const uint8_t script = in.Next();
    if (script % 4 == 3) {
      // The back key while the store's flow runs; the answer comes after the close.
      popup->OnBackButtonPressed();
      w.host.Step();
      // The frame before this lets the back key take effect, so the grant reaches a popup that has
      // already been told to close.
      purchases.AnswerLate();
    } else {
      purchases.Answer(script);
    }
    w.host.Step();
    Check(answers, state, popup);
  }
  popupManager.CloseAllOpenPopups(true);
  w.host.Step();
  // Passes null so the popup is not touched after closing; the count and the balance must still
  // hold.
  Check(answers, state, nullptr);
  // Destroyed while the popup manager, state and purchases are still alive, since the views were
  // set up with them. The step after it gives the lasting host a frame without the scene before
  // the next input.
  host::DestroyNow(scene);
  w.host.Step();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& world = LastingWorld<World>();
  FuzzBytes in(data, size);
  // Declared before Run so that it covers the whole session. Only logged exceptions fail the
  // input; logged errors are let through, as odd prices and products may cause them.
  host::LogCapture logs;
  Run(world, in);
  if (logs.Count(host::LogLevel::Exception) != 0) std::abort();
  app::TelemetryRecorder::Default().Clear();
  return 0;
}
