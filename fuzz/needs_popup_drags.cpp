// Plays arbitrary pointer scripts over the feed and water mode bars on a small island of real
// habitats (two meat, one vegetables, one that needs nothing) and two wilted special decorations,
// with balances the script gives and spends the script answers at once, refuses or answers later
// (or never). Each step is one byte or three: begin, move and end a drag over a building or none,
// move the finger to a screen point from the input (any float, NaN too), tap a button, switch the
// bar, answer a waiting spend, give food or Water, feed or empty a habitat from elsewhere, wilt a
// decoration. After every step no balance is below 0, and what left each balance is exactly what
// the bars fed or watered; nothing throws.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "../tests/views/habitats/needs_drag_world.h"

using namespace fernwake::views::testing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TheDragWorld();
  host::LogCapture logs;
  Drags game;
  // Refunds come back as earnings of the reason the bars give them.
  game.gameState.CurrenciesEarnedEvent.Subscribe([&game](const app::Currencies& earned, foundation::CurrenciesEarnedReason reason) {
    if (reason != foundation::CurrenciesEarnedReason::Unknown) return;
    earned.ProcessCurrencies([&game](const app::Currency& c) { game.givenBack[c.Name()] += c.Value(); });
  });
  game.Show(true);
  size_t at = 0;
  const auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  host::PointerData pointer;
  while (at < size) {
    const uint8_t op = next();
    const uint8_t a = next();
    const uint8_t b = next();
    views::NeedButton& button = game.Button(a);
    switch (op % 12) {
      case 0: game.Bar().HandleDragEvent(button, game.Over(b), true); break;
      case 1: game.Bar().HandleDragEvent(button, game.Over(b), false); break;
      case 2: {
        // A finger somewhere, any float the input spells (NaN and infinities too).
        float x = 0, y = 0;
        uint8_t raw[8];
        for (uint8_t& r : raw) r = next();
        std::memcpy(&x, raw, 4);
        std::memcpy(&y, raw + 4, 4);
        pointer.position = {x, y};
        if (b % 3 == 0) game.Bar().OnButtonDraggingChanged(button, pointer, true);
        if (b % 3 == 1) game.Bar().OnButtonDrag(button, pointer);
        if (b % 3 == 2) game.Bar().OnButtonDraggingChanged(button, pointer, false);
        break;
      }
      case 3: game.Bar().OnButtonTap(button, pointer); break;
      case 4: game.payment->mode = static_cast<DragPayment::Mode>(b % 3); break;
      case 5: game.payment->AnswerOne(); break;
      case 6: {
        const char* names[] = {"FoodMeat", "FoodVegetables", "FoodFish", "Water"};
        game.gameState.EarnCurrencies(app::Currency(names[a % 4], b % 8), foundation::CurrenciesEarnedReason::UnitTest);
        break;
      }
      case 7: {
        habitats::HabitatBuilding& pen = *game.pens[a % game.pens.size()];
        auto& needs = pen.HabitatNeedsModule();
        game.fromElsewhere = true;
        if (b % 2 == 0) {
          needs.TryFeeding(needs.NeedsType(), static_cast<int32_t>(needs.RequiredNeeds()));
        } else {
          needs.OnAppealCollected();
        }
        game.fromElsewhere = false;
        break;
      }
      case 8: game.flowers[a % game.flowers.size()]->DeteriorationModule().Deteriorate(); break;
      case 9: game.Show(b % 2 == 0); break;
      case 10: game.pens[a % game.pens.size()]->HabitatNeedsModule().SetSuspensionStatus(b % 2 == 0); break;
      case 11: TheDragWorld().host.Step(); break;
    }
    game.Check();
  }
  game.Bar().CloseView(true);
  game.Check();
  return 0;
}
