/*
 * Checks which title a running event writes into a text component for three states of its
 * requested content. SetUp registers an English culture whose single entry supplies the built-in
 * title. A fake asset source serves what the loop files under "art", and every round builds a new
 * event and a new text.
 */
#include "views/events/event_title.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "events/timed_organizer_support.h"
#include "foundation/text/localization_fixture.h"
#include "host/core/game_object.h"
#include "host/testing/headless_host.h"

namespace fernwake::views {
namespace {

// The running test event (a food-multiplier kind, built-in title "Feast") over content that comes
// with a "Title", without one, or not at all.
class EventTitleViewTest : public foundation::testing::LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    SetResource("Localization/Cultures", foundation::testing::CultureXml({{"English", "en-US", "T/English"}}));
    SetResource("T/English", "munching_madness = Feast\n");
  }

  host::HeadlessHost fx{1.0f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  // Declared after the clock it takes, so it is destroyed first and never outlives it.
  foundation::ScopedTrustedClock clockScope{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  events::testing::FakeRequestableAssets assets;
};

TEST_F(EventTitleViewTest, TheTitleComesFromTheContentElseTheBuiltInTitle) {
  enum class Content { NotDownloaded, WithTitle, WithoutTitle };
  for (Content content : {Content::NotDownloaded, Content::WithTitle, Content::WithoutTitle}) {
    SCOPED_TRACE(static_cast<int>(content));
    auto loaded = std::make_shared<events::timed_testing::TextAsset>();
    if (content == Content::WithTitle) {
      loaded->texts["Title"] = "Party for {0}";
      loaded->parameters["Title"] = {"{all}"};
    }
    assets.contents["art"] = loaded;
    events::EventDirector::EventDependencies dependencies;
    dependencies.RoutineRunner = &runner;
    dependencies.RequestableAssets = &assets;
    events::testing::TestEvent event(3600, events::testing::TestSpecs("R-1", "art"), dependencies);
    // Without this call the request stays pending, and the event has to fall back to its built-in
    // title.
    if (content != Content::NotDownloaded) static_cast<events::testing::FakeRequestableAsset*>(event.EventAsset())->Complete();
    auto& text = host::GameObject::Create("Title").Add<ui::VRNText>();
    // A leftover text makes a round fail when ApplyEventTitle writes nothing.
    text.SetLocalizedString(foundation::Localization::Literal("old"));
    EventUtils::ApplyEventTitle(event, text);
    // The parameter "{all}" takes the place of {0}, and its own braces are left as they stand.
    EXPECT_EQ(text.text(), content == Content::WithTitle ? "Party for {all}" : "Feast");
    host::DestroyNow(text.gameObject());
  }
}

}  // namespace
}  // namespace fernwake::views
