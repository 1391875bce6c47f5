/*
 * Stands in for the managers, deals, offers and quests that the HUD views read. A test writes a
 * public field to choose a getter's answer, and calls a Set-style method when the view should also
 * hear about it. Those setters write the field first and raise the event afterwards, so a handler
 * that reads back sees the new value. The fakes keep raw pointers to deals, tasks, offers and
 * quests that the test owns, so these must live as long as a view can still ask for them. Actions
 * are counted, and the two recording views keep what they were asked to show.
 */
#pragma once
// Doubles of the ports the HUD buttons and the quest popup read, each scripted by plain fields and
// raising its events when a test says so; and a helper that puts an element in a HUD region of the
// fixture's updater.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/currency/currency.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "host/core/game_object.h"
#include "popups/hud/hud_region.h"
#include "popups/hud/hud_region_updater.h"
#include "ui/ports/ad_consent.h"
#include "ui/ports/cards.h"
#include "ui/ports/habitats.h"
#include "ui/ports/islands.h"
#include "ui/ports/quests.h"
#include "ui/ports/shop.h"

namespace fernwake::views::testing {

// Puts the element in a region of its own type under the updater.
inline popups::HUDRegion& AddRegion(popups::HUDRegionUpdater& updater, app::HUDRegionType type,
                                    popups::HUDRegionElement& element) {
  // The region gets an object of its own below the updater's. Nothing looks for an existing region
  // of that type, so a second call with the same type adds a second region.
  auto& region = host::GameObject::Create("Region", &updater.gameObject()).Add<popups::HUDRegion>();
  region._hudRegion = type;
  region._hudRegionElements.emplace_back(&element);
  updater._hudRegions.emplace_back(&region);
  return region;
}

// Reports each tutorial as finished, so Active is the one switch that makes a view believe a
// tutorial is running. ActiveTutorialType() stays None even then.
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
  // Writing this raises no event; a view that listens hears of it when the test raises Started or
  // Stopped itself.
  bool Active = false;
  host::Event<foundation::TutorialType> Started, Stopped, Finished;
  host::Event<> NoNew;
};

// Active() stays true even when End has passed. For a view the deal ends when the manager's
// pointer is cleared.
class FakeSpecialDeal final : public ui::ISpecialDeal {
 public:
  bool Active() const override { return true; }
  ui::SpecialDealButtonType ButtonType() const override { return ui::SpecialDealButtonType::Default; }
  foundation::DateTime EndTime() const override { return End; }
  foundation::DateTime End;
};

class FakeSpecialDeals final : public ui::ISpecialDealsManager {
 public:
  ui::ISpecialDeal* ActiveSpecialDeal() const override { return Deal; }
  // Counts the call even with no deal set, so a test can tell that the button passed the click on.
  void OpenActiveSpecialDeal() override { ++Opened; }
  // Null ends the deal. The event is raised even if the same deal is passed again.
  void Set(ui::ISpecialDeal* deal) {
    Deal = deal;
    SpecialDealStateChangedEvent.Raise();
  }
  ui::ISpecialDeal* Deal = nullptr;
  int Opened = 0;
};

// Progress comes from two counters: Done 1 of All 3 reads "1/3" and about 0.333.
class FakeStoryTask final : public ui::IStoryChapterTask {
 public:
  std::string CompletionProgress() const override { return std::to_string(Done) + "/" + std::to_string(All); }
  // The cast comes before the division, since 1 / 3 in integers would be 0. The zero test avoids
  // dividing by an empty task's count.
  float CompletionPercentage() const override { return All == 0 ? 0.0f : static_cast<float>(Done) / All; }
  // Without All > 0 an empty task would count as completed, because 0 == 0.
  bool QuestsCompleted() const override { return All > 0 && Done == All; }
  foundation::DialogCharacterType TaskGiver() const override { return foundation::DialogCharacterType::Veskar; }
  int Done = 0;
  int All = 3;
};

// One object plays both the manager and its single chapter, so the chapter needs no object or
// lifetime of its own.
class FakeStoryChapters final : public ui::IStoryChaptersManager, public ui::IStoryChapter {
 public:
  ui::IStoryChapter* ActiveChapter() const override {
    // The getter is const but must return a mutable chapter, hence the cast. It is well defined as
    // long as the fake itself is not declared const.
    return HasChapter ? const_cast<FakeStoryChapters*>(this) : nullptr;
  }
  // Does not depend on HasChapter. A test that ends the chapter has to clear the task as well.
  ui::IStoryChapterTask* ActiveTask() const override { return Task; }
  void OpenStoryChapterPopup() override { ++Opened; }
  // Sets the task (none for none) and announces the change.
  void Set(ui::IStoryChapterTask* task) {
    // Passing the same task again is useful: a test changes Done in place and calls this to
    // announce it.
    Task = task;
    ChapterStateChangedEvent.Raise();
  }
  bool HasChapter = true;
  ui::IStoryChapterTask* Task = nullptr;
  int Opened = 0;
};

class FakeVideoOffer final : public ui::IHUDVideoButtonOffer {
 public:
  app::Currency Reward() const override { return app::Currency("Gold", 5); }
  foundation::DateTime StartTime() const override { return Start; }
  foundation::DateTime ExpireTime() const override { return Expire; }
  // Scripted apart from the times: moving the clock past Expire does not change the answer until
  // SetVisible(false).
  bool IsVisible() const override { return Visible; }
  void WatchVideo() override { ++Watched; }
  void SetVisible(bool visible) {
    Visible = visible;
    IsVisibleChangedEvent.Raise(visible);
  }
  foundation::DateTime Start, Expire;
  bool Visible = true;
  int Watched = 0;
};

class FakeVideoManager final : public ui::IHUDVideoButtonManager {
 public:
  ui::IHUDVideoButtonOffer* CurrentOffer() const override { return Offer; }
  void StartTiming() override { ++Started; }
  void StopTiming() override { ++Stopped; }
  // A test can also write Offer directly before a view is initialized, which gives it a first
  // offer without an event.
  void Set(ui::IHUDVideoButtonOffer* offer) {
    Offer = offer;
    OfferChangedEvent.Raise(offer);
  }
  ui::IHUDVideoButtonOffer* Offer = nullptr;
  int Started = 0;
  int Stopped = 0;
};

// The three flags are independent; setting Subscribed does not set VIP.
class FakeVIPManager final : public ui::VIPGameManager {
 public:
  bool IsVIP() const override { return VIP; }
  bool VIPEnabled() const override { return Enabled; }
  bool IsSubscribed() const override { return Subscribed; }
  bool VIP = false;
  bool Enabled = true;
  bool Subscribed = false;
};

class FakePhotoMode final : public ui::IPhotoModeView {
 public:
  bool IsEnabled() const override { return Enabled; }
  bool IsActive() const override { return Active; }
  // Switches only when enabled, as the island's view does.
  void ToggleScreenshotTool() override {
    // Counted before the check below, so refused switches show up too.
    ++Toggles;
    // Refuses to switch on while disabled, but still lets an active tool be switched off: Enabled
    // false with Active true goes on to false and raises the event.
    if (!Enabled && !Active) return;
    Active = !Active;
    IsActiveChangedEvent.Raise(Active);
  }
  bool Enabled = true;
  bool Active = false;
  int Toggles = 0;
};

class FakeCardPacks final : public ui::ICardPackManager {
 public:
  int32_t TotalOpenableCardPacks() const override { return Openable; }
  int32_t Openable = 0;
};

class FakeCards final : public ui::ICardsManager {
 public:
  int32_t NewCards() const override { return New; }
  int32_t New = 0;
};

class FakeQuestProperties final : public ui::IQuestProperties {
 public:
  explicit FakeQuestProperties(std::string name) : Name(std::move(name)) {}
  std::string Name;
};

class FakeQuest final : public ui::IQuest {
 public:
  // Props is built from the member Name, because the parameter has been moved from by then.
  explicit FakeQuest(std::string name, ui::QuestState state = ui::QuestState::InProgress)
      : Name(std::move(name)), StateNow(state), Props(Name) {}
  ui::QuestState State() const override { return StateNow; }
  float ProgressPercent() const override { return Progress; }
  const ui::IQuestProperties& Properties() const override { return Props; }
  void SetState(ui::QuestState state) {
    // Saved before the write, since the event carries both the old and the new state.
    const ui::QuestState previous = StateNow;
    StateNow = state;
    StateChangedEvent.Raise(previous, state);
  }
  void SetProgress(float progress) {
    Progress = progress;
    // The event's arguments are the fixed pair 0 and 1 whatever progress was set; the real value
    // is read through ProgressPercent().
    ProgressChangedEvent.Raise(0, 1);
  }
  // Must stay declared before Props: members are built in declaration order and Props copies this
  // one.
  std::string Name;
  ui::QuestState StateNow;
  float Progress = 0;
  FakeQuestProperties Props;
};

class FakeDailyQuests final : public ui::IDailyQuestsManager {
 public:
  const std::vector<ui::IQuest*>& DailyQuests() const override { return Quests; }
  std::vector<ui::IQuest*> Quests;
};

class FakeOngoingQuests final : public ui::IOngoingQuestsManager {
 public:
  const std::vector<ui::IQuest*>& OngoingQuests() const override { return Quests; }
  // Reversal stands for a changed order, once per request: a,b,c becomes c,b,a and later calls
  // leave it so until SortOnNextCall is set again. OngoingQuests() returns the same vector, so a
  // reference taken earlier shows the new order.
  void TrySortQuests() override {
    ++Sorts;
    if (SortOnNextCall) {
      std::reverse(Quests.begin(), Quests.end());
      SortOnNextCall = false;
    }
  }
  int64_t CollectedPoints() const override { return Collected; }
  int64_t PointsRequiredForReward() const override { return Required; }
  // The method has the same name as its enum, so inside this class the type has to be written with
  // ui::, as the field below does.
  ui::UncollectedQuestsTutorialType UncollectedQuestsTutorialType() const override { return TutorialType; }
  int32_t OngoingQuestsAchievedCount() const override { return Achieved; }
  bool UncollectedQuestsPulse() const override { return Pulse; }
  void SetAchieved(int32_t count) {
    Achieved = count;
    AchievedQuestCountChangedEvent.Raise(count);
  }
  std::vector<ui::IQuest*> Quests;
  int Sorts = 0;
  bool SortOnNextCall = false;
  int64_t Collected = 0;
  int64_t Required = 10;
  ui::UncollectedQuestsTutorialType TutorialType = ui::UncollectedQuestsTutorialType::Default;
  int32_t Achieved = 0;
  bool Pulse = true;
};

class FakeQuests final : public ui::IQuestsManager {
 public:
  ui::IDailyQuestsManager& DailyQuestsManager() override { return Daily; }
  ui::IOngoingQuestsManager& OngoingQuestsManager() override { return Ongoing; }
  FakeDailyQuests Daily;
  FakeOngoingQuests Ongoing;
};

// Writes the name of the quest it shows.
class RecordingQuestIcon final : public ui::QuestIconView {
 public:
  void Initialize(const ui::IQuestProperties& properties) override {
    // The pointer form of the cast gives null for properties of another type, which is then shown
    // as "?" instead of throwing.
    auto* fake = dynamic_cast<const FakeQuestProperties*>(&properties);
    Shown = fake != nullptr ? fake->Name : "?";
  }
  std::string Shown;
};

// Writes what the quest popup asks of its list: "init a,b seq", "scroll 3", "scroll 3 over 1.5", "deinit".
class RecordingQuestList final : public ui::QuestsRecyclerScrollRect {
 public:
  void Initialize(const std::vector<ui::IQuest*>& quests, app::PopupManager&, const app::Properties&,
                  std::shared_ptr<app::PopupSequence> popupSequence) override {
    std::string names;
    for (const ui::IQuest* quest : quests) {
      if (!names.empty()) names += ",";
      auto* fake = dynamic_cast<const FakeQuest*>(quest);
      names += fake != nullptr ? fake->Name : "?";
    }
    // Holds a share of the sequence until Deinitialize(), so the sequence lives at least that
    // long.
    Sequence = popupSequence;
    // The parentheses are needed, as + binds tighter than the conditional. An empty list leaves
    // two spaces: "init  seq".
    Calls.push_back("init " + names + (popupSequence ? " seq" : " none"));
  }
  void Deinitialize() override {
    Sequence.reset();
    Calls.push_back("deinit");
  }
  void ScrollToElement(int32_t index) override { Calls.push_back("scroll " + std::to_string(index)); }
  void ScrollToElementOverTime(int32_t index, float seconds) override {
    // std::to_string writes six decimals, so 1.5 starts as "1.500000" and is trimmed to "1.5". For
    // 10 the zeros go as far as the point, "10.", and the point is then dropped, leaving "10".
    std::string s = std::to_string(seconds);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    Calls.push_back("scroll " + std::to_string(index) + " over " + s);
  }
  // Hands over the calls and empties the log, so the next check sees just what came after.
  std::vector<std::string> Take() { return std::exchange(Calls, {}); }
  std::vector<std::string> Calls;
  std::shared_ptr<app::PopupSequence> Sequence;
};

class FakeHabitatElementViews final : public ui::IHabitatElementViews {
 public:
  // Knows a single key; another key gets null, like an element without a sprite.
  std::shared_ptr<host::Sprite> ObjectSprite(std::string_view baseKey) const override {
    return baseKey == Key ? Sprite : nullptr;
  }
  std::string Key;
  std::shared_ptr<host::Sprite> Sprite;
};

}  // namespace fernwake::views::testing
