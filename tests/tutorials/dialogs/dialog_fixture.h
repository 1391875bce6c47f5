/*
 * Wires a DialogManager to a live popup queue and points both intermediaries at their managers
 * before a test body runs. StartDialog looks its lines up in the table, and the manager's three
 * events each append a word to one shared list, which a test drains with Take before the step it
 * wants to check. The tutorial double is moved by hand, through its Active flag and Finish.
 * Members are constructed in declaration order, so each one stands below those its constructor is
 * given.
 */
#pragma once
// A dialog manager over a real popup queue and tutorial intermediary, a tutorial manager double, a
// table of dialog assets and a recorder of the manager's events.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/device/device_fixture.h"
#include "app/device/user.h"
#include "app/popups/popup_manager.h"
#include "app/popups/popup_test_support.h"
#include "app/profile/about_you_data.h"
#include "app/tutorial/dialog_intermediary.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "tutorials/dialogs/dialog_manager.h"

namespace fernwake::tutorials::testing {

using persistence::StorageDictionary;
using Line = DialogLineSettings;

// Reports tutorials as finished and the active type as None whatever happens, so only Active and
// the raised events can influence the code under test.
class FakeTutorials final : public app::ITutorialManager {
 public:
  bool InitialTutorialFinished() const override { return true; }
  bool HasActiveTutorial() const override { return Active; }
  foundation::TutorialType ActiveTutorialType() const override { return foundation::TutorialType::None; }
  bool IsTutorialFinished(foundation::TutorialType) const override { return true; }
  host::Event<foundation::TutorialType>& TutorialStartedEvent() override { return Started; }
  host::Event<foundation::TutorialType>& TutorialStoppedEvent() override { return Stopped; }
  host::Event<foundation::TutorialType>& TutorialFinishedEvent() override { return Finished; }
  host::Event<>& NoNewTutorialStartedEvent() override { return NoNew; }
  // Clears Active before raising, so a listener that asks HasActiveTutorial from inside the event
  // already gets false. Assigning Active directly changes the answer without telling anyone.
  void Finish() {
    Active = false;
    Finished.Raise(foundation::TutorialType::None);
  }
  bool Active = false;
  host::Event<foundation::TutorialType> Started, Stopped, Finished;
  host::Event<> NoNew;
};

class DialogTable final : public IDialogSettingsSource {
 public:
  // An id that is not in the map gives a null pointer, which is a different case from a stored
  // entry without lines such as the fixture's "empty".
  std::shared_ptr<const DialogSettings> FindDialogSettings(std::string_view id) const override {
    auto it = Dialogs.find(std::string(id));
    return it == Dialogs.end() ? nullptr : it->second;
  }
  std::map<std::string, std::shared_ptr<const DialogSettings>> Dialogs;
};

// The key is also what ActiveLine returns, so a test can tell lines apart with no translations
// loaded.
inline Line PlainLine(std::string key, bool pause = false) {
  return Line(DialogCharacterData(foundation::DialogCharacterType::Ilvena),
              DialogCharacterData(foundation::DialogCharacterType::None), Line::TalkingCharacterType::Main,
              DialogVisualisationType::Full, std::move(key), {}, "continue", pause);
}

// Lines named "<id>.1", "<id>.2", ...; the lines listed in pauses carry the pause flag.
inline std::shared_ptr<const DialogSettings> Lines(const std::string& id, int count, std::vector<int> pauses = {}) {
  std::vector<Line> lines;
  for (int i = 1; i <= count; ++i) {
    bool pause = false;
    // The numbers in pauses count from 1 like the key suffix: Lines("pausing", 3, {2}) flags
    // "pausing.2" alone. A number outside 1 to count matches no line.
    for (int p : pauses) pause = pause || p == i;
    lines.push_back(PlainLine(id + "." + std::to_string(i), pause));
  }
  return std::make_shared<const DialogSettings>(DialogSettings::DialogCinematicModeType::Bars, std::move(lines));
}

class DialogTest : public app::testing::DeviceRecordTest {
 public:
  DialogTest() {
    tutorialIntermediary.SetTutorialManager(&tutorials);
    dialogIntermediary.SetDialogManager(&manager);
    table.Dialogs["intro"] = Lines("intro", 3);
    table.Dialogs["second"] = Lines("second", 1);
    table.Dialogs["pausing"] = Lines("pausing", 3, {2});
    table.Dialogs["empty"] = std::make_shared<const DialogSettings>(DialogSettings::DialogCinematicModeType::None,
                                                                    std::vector<Line>{});
    manager.DialogChangedEvent().Subscribe([this] { events.push_back("changed"); });
    manager.DialogUpdatedEvent().Subscribe([this] { events.push_back("updated"); });
    manager.DialogFinishedEvent().Subscribe([this] { events.push_back("finished"); });
  }
  ~DialogTest() override {
    // This body runs before any member is destroyed, and manager and tutorials are both destroyed
    // before the intermediaries. Clearing the pointers here keeps the intermediaries from holding
    // the address of a destroyed object.
    dialogIntermediary.SetDialogManager(nullptr);
    tutorialIntermediary.SetTutorialManager(nullptr);
  }

  // Hands over the events since the last call and leaves the list empty, so a second call in a row
  // returns nothing.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
  // Gives "none" without an active dialog, "ended" for an active one whose current line is null,
  // and the line's key otherwise.
  std::string ActiveLine() const {
    const auto& active = manager.ActiveDialog();
    if (!active) return "none";
    return active->CurrentDialogLine() ? active->CurrentDialogLine()->DialogLocalizationKey() : "ended";
  }
  // A popup of its own sequence, opened now unless something holds the queue.
  std::shared_ptr<app::testing::TestRequest> OpenPopup(const std::string& name) {
    auto request = app::testing::Request(name);
    popups.RequestSinglePopup(request);
    return request;
  }

  // Draws that the tests do not look at come from a seeded source.
  host::SeededRandom seeded{7};
  fernwake::testing::ScopedGlobalRandom seededScope{seeded};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::GameEventSequenceManager steps{StorageDictionary(), timing, app::GameEventSequenceProperties{10, 1}, runner,
                                      "FRIEND"};
  app::User user{StorageDictionary()};
  // The name has to be in the node before construction, hence the lambda called in place. The test
  // of a line's text expects this "Mira" where the player name goes.
  app::AboutYouData aboutYou{[] {
                               StorageDictionary node;
                               node.Set(app::AboutYouData::PlayerNameKey, std::string("Mira"));
                               return node;
                             }(),
                             steps, user};
  FakeTutorials tutorials;
  app::TutorialIntermediary tutorialIntermediary{StorageDictionary()};
  app::DialogIntermediary dialogIntermediary;
  // The popup manager needs the dialog side and the dialog manager needs the popup manager, so
  // neither can be handed the other at construction. The intermediary stands in between, and
  // SetDialogManager in the constructor closes the circle.
  app::PopupManager popups{dialogIntermediary};
  DialogTable table;
  DialogManager manager{popups, tutorialIntermediary, aboutYou, table};
  std::vector<std::string> events;
};

}  // namespace fernwake::tutorials::testing
