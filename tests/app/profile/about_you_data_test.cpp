/*
 * Checks how a player's name is shortened on entry, stored and read back. Names are limited to
 * twelve UTF-16 code units although they are held as UTF-8, and a missing or empty name falls back
 * first to the current one and then to a translated default. The fixture supplies that translation
 * and the objects a record is built with.
 */
#include "app/profile/about_you_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/device/device_fixture.h"
#include "app/device/user.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"

namespace fernwake::app {
namespace {

using persistence::StorageDictionary;

class AboutYouDataTest : public testing::DeviceRecordTest {
 protected:
  // The overrides are set before the reset, so localization starts again from them; the Player
  // expected by the last two cases is the text given here.
  AboutYouDataTest() {
    host::Resources::SetOverrideForTesting("Localization/Cultures",
                                           foundation::testing::CultureXml({{"English", "en-US", "T/English"}}));
    host::Resources::SetOverrideForTesting("T/English", "player = Player\n");
    foundation::Localization::ResetForTesting();
  }

  // Draws that the test does not look at come from a seeded source.
  host::SeededRandom seeded{7};
  fernwake::testing::ScopedGlobalRandom seededScope{seeded};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  GameEventSequenceManager steps{StorageDictionary(), timing, GameEventSequenceProperties{10, 1}, runner, "FRIEND"};
  User user{StorageDictionary()};
};

TEST_F(AboutYouDataTest, ANameIsCutToTwelveCodeUnitsWithoutSplittingAPair) {
  struct Case {
    const char* name;
    std::string stored;
    std::optional<std::string> given;
    std::string expected;
  };
  const std::string emoji = "\xF0\x9F\x90\xBC";  // U+1F43C: two UTF-16 code units
  // After eleven letters the pair would take units 12 and 13, so it is dropped whole; after ten it
  // ends on unit 12 and stays. The accented letters are two bytes but one unit, so twelve of the
  // thirteen are kept, 24 bytes in all.
  const Case cases[] = {
      {"twenty letters keep the first twelve", "", "abcdefghijklmnopqrst", "abcdefghijkl"},
      {"exactly twelve stay whole", "", "abcdefghijkl", "abcdefghijkl"},
      {"a pair that would be cut in half goes", "", "abcdefghijk" + emoji + "z", "abcdefghijk"},
      {"a pair that fits stays", "", "abcdefghij" + emoji + "z", "abcdefghij" + emoji},
      {"two-byte letters count once", "", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                            "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"an empty name keeps the current one", "Bo", "", "Bo"},
      {"no name keeps the current one", "Bo", std::nullopt, "Bo"},
      {"an empty name on an empty record gives the translated default", "", "", "Player"},
      {"no name on an empty record gives the translated default", "", std::nullopt, "Player"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StorageDictionary node;
    // An empty stored name leaves the key absent instead of storing an empty string.
    if (!c.stored.empty()) node.Set(AboutYouData::PlayerNameKey, c.stored);
    AboutYouData data(node, steps, user);
    data.SetPlayerName(c.given);
    EXPECT_EQ(data.PlayerName(), c.expected);
    data.Serialize();
    // Serialize writes into the node given to the constructor. The question mark would show up if
    // the key had not been written.
    EXPECT_EQ(node.Get<std::string>(AboutYouData::PlayerNameKey, "?"), c.expected);
  }
}

TEST_F(AboutYouDataTest, AStoredNameOfAnotherKindReadsEmptyAndIsLogged) {
  StorageDictionary node;
  node.Set(AboutYouData::PlayerNameKey, 7);
  AboutYouData data(node, steps, user);
  // The translated default isn't filled in on reading; SetPlayerName is what supplies it.
  EXPECT_EQ(data.PlayerName(), "");
  EXPECT_EQ(fx.logs.Texts(host::LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace fernwake::app
