// The game's stand-in pling templates: each type makes its kind of pling, which shows what it is
// given, rises and removes itself at the end of its animation.
#include "views/island/pling_templates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/localization.h"
#include "host/core/game_object.h"
#include "host/ui/image.h"
#include "ui/plings/pling_manager.h"
#include "ui/ui_fixture.h"

namespace fernwake::views {
namespace {

using foundation::Localization;
using ui::PlingType;

// Seconds per frame, shared by the fixture and Run so that the clock and the stepped frames
// advance together.
constexpr float kPlingFrame = 0.05f;

class PlingTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EXPECT_EQ(8u, pling_templates::AddShippedPlings(plings));  // one per pling type
    plings.Initialize();
    manager.Initialize(ui.timing);
    manager._image = &image;
  }
  // The reset is a static call on state that outlives the fixture, so it runs after every test to
  // keep one from affecting the next.
  void TearDown() override { ui::PlingAssetCollection::ResetForTesting(); }

  // Rounds instead of truncating: 0.05f is slightly above 0.05, so 0.5 s divides to just under 10
  // and truncation would lose a frame.
  void Run(double seconds) {
    for (long i = 0; i < std::lround(seconds / kPlingFrame); ++i) {
      ui.clock.Advance(kPlingFrame);
      ui.fx.Step(1);
    }
  }
  // Looks only at direct children of the island. The building is one too but carries no pling, and
  // inactive plings are left out, so a pling counts as gone once it is hidden or destroyed.
  std::vector<ui::Pling*> Shown() const {
    std::vector<ui::Pling*> shown;
    for (host::GameObject* child : island.Children()) {
      if (auto* pling = child->Get<ui::Pling>(); pling != nullptr && child->activeSelf()) shown.push_back(pling);
    }
    return shown;
  }

  ui::testing::UiFixture ui{kPlingFrame};
  ui::PlingAssetCollection plings;
  host::GameObject& island = ui.Element("Island");
  host::Image& image = ui.Element("Building", &island).Add<host::Image>();
  ui::ImagePlingManager& manager = image.gameObject().Add<ui::ImagePlingManager>();
};

TEST_F(PlingTemplatesTest, EachTypeShowsItsKindWithItsTextRisesAndRemovesItself) {
  struct Case {
    const char* name;
    std::function<void()> show;
    std::function<bool(ui::Pling&)> isKind;
    const char* label;
  };
  const Case cases[] = {
      {"currency",
       [&] {
         manager.ShowCurrencyPlings(&island.transform(), app::Currency("Cash", 250), foundation::decimal(1),
                                    foundation::decimal(1), std::nullopt);
       },
       [](ui::Pling& p) { return dynamic_cast<ui::CurrencyPling*>(&p) != nullptr; }, "250"},
      {"trash collected",
       [&] {
         manager.ShowPling(PlingType::TrashCollected, &island.transform(), Localization::Literal("+1"),
                           ui::TextStyleType::None);
       },
       [](ui::Pling& p) {
         // Any pling would pass a cast to the base type, so the plain kind is recognised by being
         // neither of the two currency kinds.
         return dynamic_cast<ui::CurrencyPling*>(&p) == nullptr && dynamic_cast<ui::EventCurrencyPling*>(&p) == nullptr;
       },
       "+1"},
      {"event currency",
       [&] { manager.ShowEventCurrencyPling(&island.transform(), app::Currency("Cash", 7), nullptr, std::nullopt); },
       [](ui::Pling& p) { return dynamic_cast<ui::EventCurrencyPling*>(&p) != nullptr; }, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    std::vector<ui::Pling*> shown = Shown();
    // The cases share one island, so a count of one also shows that the previous case left nothing
    // behind.
    ASSERT_EQ(1u, shown.size());
    ui::Pling& pling = *shown.front();
    EXPECT_TRUE(c.isKind(pling));
    ASSERT_TRUE(pling._valueLabel);
    EXPECT_EQ(c.label, pling._valueLabel->text());
    ASSERT_TRUE(pling._moveTweener);
    // The tweener moves its own object, so the rise is read from that transform and not from the
    // pling's.
    host::Transform& floating = pling._moveTweener->gameObject().transform();
    // Stops halfway through the float, when the pling has risen but is not yet removed.
    Run(pling_templates::IntroSeconds + pling_templates::FloatSeconds / 2);
    EXPECT_GT(floating.localPosition().y, 0.0f) << "it rises";
    // Adds to the time already run: in total two intros and one and a half floats, well past the
    // end of the animation. The pling may be destroyed by then, so only the island's children are
    // checked.
    Run(pling_templates::IntroSeconds + pling_templates::FloatSeconds);
    EXPECT_TRUE(Shown().empty()) << "it removed itself";
  }
}

}  // namespace
}  // namespace fernwake::views
