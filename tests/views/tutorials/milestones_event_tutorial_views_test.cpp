// The Zuder Adazuv event tutorial's view over an event popup double that offers (or lacks) the
// Tasks tab and its task lists, a gold pass popup double, and a real tutorial bound to an event
// double: the popup's tab switches move the run only for its own event, a step over the popup waits
// for its animation, a part the popup lacks is logged once and the step shows without its pointer,
// and the event removed while its popup is open ends the run with nothing left drawn or held.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "tutorials/milestones_event_tutorials.h"
#include "views/milestones/milestones_event_popup.h"
#include "views/tutorials/milestones_event_tutorial_views.h"
#include "views/tutorials/tutorial_views_fixture.h"

namespace fernwake::views::testing {
namespace {

using tutorials::MilestonesEventTab;
using State = tutorials::ZuderAdazuvEventTutorial::TutorialState;

class EventDouble final : public foundation::EventBase, public tutorials::IMilestonesEvent {
 public:
  bool IsTutorialFinished() const override { return tutorialFinished; }
  void SetTutorialFinished() override { tutorialFinished = true; }
  bool IsGoldPassPurchased() const override { return false; }
  void OpenGoldPassPopup() override {}
  app::Currency MilestonesEventCurrency() const override { return app::Currency("ZuderAdazuvEventPoint", 0); }
  const economy::RequestableAsset* EventAsset() const override { return nullptr; }
  std::vector<tutorials::MilestoneRewardsState> MilestoneRewardsStates() const override {
    return {{false, false, true}, {}};
  }
  void RequestInfoPopup(const tutorials::MilestonesEventInfoPopupRequestData&) override {}
  host::LifetimePtr<tutorials::IMilestonesEvent> Ptr() {
    return host::LifetimePtr<tutorials::IMilestonesEvent>(*this, lifetime);
  }
  bool tutorialFinished = false;
  std::shared_ptr<const int> lifetime = std::make_shared<const int>(0);
};

class DirectorDouble final : public tutorials::IEventDirector {
 public:
  bool HasActiveEvent(foundation::EventType) const override { return !running.empty(); }
  foundation::EventBase* GetActiveEvent(foundation::EventType, const Predicate& predicate) const override {
    for (EventDouble* event : running)
      if (!predicate || predicate(*event)) return event;
    return nullptr;
  }
  host::Event<foundation::EventBase&>& EventAddedEvent() override { return added; }
  host::Event<foundation::EventBase&>& EventRemovedEvent() override { return removed; }
  void Add(EventDouble& event) {
    running.push_back(&event);
    added.Raise(event);
  }
  void Remove(EventDouble& event) {
    std::erase(running, &event);
    removed.Raise(event);
  }
  std::vector<EventDouble*> running;
  host::Event<foundation::EventBase&> added, removed;
};

// The event popup as the tutorial views see it: it shows the event of its request on the request's
// tab (Rewards without one) and reports the tab, as the popup does when it opens.
class EventPopupDouble final : public popups::Popup, public IMilestonesEventPopupView {
 public:
  static constexpr app::PopupType Type = tutorials::MilestonesPopupTypes::MilestonesEventPopup;
  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return "milestones_event"; }

  bool IsAnimating() const override { return animating; }
  const foundation::EventBase* ShownEvent() const override { return shown; }
  host::RectTransform* EventCurrencyBarMaskTransform() const override { return Mask("CurrencyBar"); }
  host::RectTransform* DailyTasksMaskTransform() const override { return offersTasks ? Mask("DailyTasks") : nullptr; }
  host::RectTransform* OngoingTasksMaskTransform() const override {
    return offersTasks ? Mask("OngoingTasks") : nullptr;
  }
  host::RectTransform* GetTabMask(MilestonesEventTab tab) const override {
    if (tab == MilestonesEventTab::Tasks && !offersTasks) return nullptr;
    return Mask(tab == MilestonesEventTab::Tasks ? "TasksTab" : "RewardsTab");
  }
  host::RectTransform* GetFirstCollectableRewardMaskTransform() const override { return Mask("FirstReward"); }
  host::RectTransform* GetFirstGoldPassRewardMaskTransform() const override { return Mask("FirstGoldPassReward"); }

  void Pick(MilestonesEventTab tab) { ContentChangedEvent.Raise(tab); }
  void Animate(bool on) {
    animating = on;
    if (on)
      AnimationStartedEvent.Raise();
    else
      AnimationCompletedEvent.Raise();
  }
  host::RectTransform* Mask(const std::string& name) const {
    auto it = masks.find(name);
    return it != masks.end() ? it->second.get() : nullptr;
  }

  bool offersTasks = true;
  bool animating = false;
  const foundation::EventBase* shown = nullptr;
  std::map<std::string, host::Ref<host::RectTransform>> masks;

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override {
    const auto* typed = dynamic_cast<const tutorials::MilestonesEventPopupRequest*>(request.get());
    shown = typed != nullptr ? typed->EventBase : nullptr;
    Pick(typed != nullptr && typed->TargetTab ? *typed->TargetTab : MilestonesEventTab::Rewards);
  }
  void OnPopupClose(bool) override { shown = nullptr; }
};

popups::PopupTemplate EventPopupDoubleTemplate() {
  return popups::PopupTemplate(EventPopupDouble::Type, []() -> popups::Popup& {
    popups::PopupFrame frame = popups::BuildPopupFrame("MilestonesEventPopup");
    auto& popup = frame.root.Add<EventPopupDouble>();
    popups::AttachFrame(popup, frame);
    // Each part of its own size, which the mask's cut-out takes.
    float size = 40;
    for (const char* name : {"CurrencyBar", "DailyTasks", "OngoingTasks", "TasksTab", "RewardsTab", "FirstReward",
                             "FirstGoldPassReward"}) {
      auto& mask = host::RectTransform::Ensure(host::GameObject::Create(name, &frame.panel));
      mask.SetSizeDelta({size, size / 2});
      size += 20;
      popup.masks[name] = &mask;
    }
    return popup;
  });
}

class ZuderAdazuvEventTutorialViewTest : public TutorialViewsTest {
 protected:
  void SetUp() override {
    TutorialViewsTest::SetUp();
    // Past the initial tutorial, which the event tutorials wait for.
    AtLevel(5);
    // The view side shows the requests of the queue the tutorials follow.
    fx.model.Manager = &popups;
    fx.view.Initialize(popups, fx.model,
                       popups::PopupViewModel(&fx.uiCamera, &fx.hudRegionUpdater, &fx.rewardDistributorView));
    managerView._tutorialViews[TutorialType::ZuderAdazuvEvent] = &view;
  }
  void TearDown() override {
    popups.CloseAllPopups(true);
    host::DestroyNow(view.gameObject());
    TutorialViewsTest::TearDown();
  }
  std::vector<popups::PopupTemplate> PopupTemplates() const override {
    return {EventPopupDoubleTemplate(),
            popups::testing::TestPopupTemplate(tutorials::MilestonesPopupTypes::GoldPassPopup)};
  }

  // The manager over the real tutorial, bound to the views; the event runs and the run begins.
  tutorials::ZuderAdazuvEventTutorial& Begin() {
    tutorials::ZuderAdazuvEventTutorial* made = nullptr;
    tutorials::TutorialCatalogue catalogue{
        {TutorialType::ZuderAdazuvEvent, [this, &made](const tutorials::TutorialArguments& arguments) {
           auto tutorial = std::make_unique<tutorials::ZuderAdazuvEventTutorial>(arguments, events);
           made = tutorial.get();
           return tutorial;
         }}};
    tutorials::TutorialManagerServices base = Services();
    tutorials::TutorialManagerServices services{base.featureFlags, base.interstitialAds, base.islandsManager,
                                                base.popupManager, base.gameStats,       base.gameState,
                                                base.dialogManager, base.breedingManager, events};
    Unmake();
    manager = std::make_unique<tutorials::TutorialManager>(managerNode, services, catalogue);
    intermediary.SetTutorialManager(&manager->Intermediary());
    Bind(*manager);
    events.Add(event);
    manager->TryStartTutorial();
    EXPECT_EQ(manager->ActiveTutorial(), made);
    return *made;
  }
  EventPopupDouble& Open(EventDouble& shown, std::optional<MilestonesEventTab> tab = std::nullopt) {
    request = std::make_shared<tutorials::MilestonesEventPopupRequest>(&shown, shown.Ptr(), tab, nullptr);
    popups.RequestInActiveSequence(request);
    fx.Step(2);
    auto* popup = dynamic_cast<EventPopupDouble*>(fx.view.TopPopup());
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
  void Continue() {
    ASSERT_TRUE(DialogDrawn());
    managerView.Dialog()->OnContinueClicked();
    fx.Step(2);
  }
  // The view's pointer is drawn, its mask cut round the part; with or without the arrow itself.
  bool PointsAt(host::RectTransform* mask, bool withArrow = false) {
    fx.Step(1);
    TutorialArrowPointer* arrow = managerView.ArrowPointer();
    if (!arrow->IsVisible() || arrow->Owner() != &view || mask == nullptr) return false;
    host::GameObject& hole = arrow->_maskView->gameObject();
    const bool arrowShown = arrow->_pointerOffset && arrow->_pointerOffset->gameObject().activeInHierarchy();
    return hole.activeInHierarchy() && static_cast<host::RectTransform&>(hole.transform()).sizeDelta() == mask->sizeDelta() &&
           arrowShown == withArrow;
  }

  ZuderAdazuvEventTutorialView& view =
      host::GameObject::Create("ZuderAdazuvEventTutorialView").Add<ZuderAdazuvEventTutorialView>();
  DirectorDouble events;
  EventDouble event;
  EventDouble otherEvent;
  std::shared_ptr<tutorials::MilestonesEventPopupRequest> request;
};

TEST_F(ZuderAdazuvEventTutorialViewTest, TheTabsOfItsEventsPopupMoveTheRunAndEachStepDrawsItsPart) {
  tutorials::ZuderAdazuvEventTutorial& tutorial = Begin();
  ASSERT_EQ(tutorial.State(), State::Intro);
  Continue();
  ASSERT_EQ(tutorial.State(), State::IntroTwo);
  Continue();
  ASSERT_EQ(tutorial.State(), State::HighlightButton);

  // Another event's popup, whatever tab it reports, leaves the run where it is.
  EventPopupDouble& popup = Open(otherEvent, MilestonesEventTab::Tasks);
  EXPECT_EQ(tutorial.State(), State::HighlightButton);
  popup.Pick(MilestonesEventTab::Rewards);
  EXPECT_EQ(tutorial.State(), State::HighlightButton);
  EXPECT_FALSE(DialogDrawn());
  popups.CloseAllPopups(true);
  fx.Step(2);

  // Its own popup on Rewards: the arrow, turned round above it, asks for the Tasks tab.
  Open(event);
  ASSERT_EQ(tutorial.State(), State::SelectTasksTab);
  EXPECT_TRUE(PointsAt(popup.Mask("TasksTab"), true));
  TutorialArrowPointer& arrow = *managerView.ArrowPointer();
  EXPECT_EQ(arrow._pointerOffset->localPosition(), (host::Vector3{0, 40, 0}));
  EXPECT_FLOAT_EQ(arrow._visual->transform().localEulerAngles().z, 180);
  EXPECT_FALSE(DialogDrawn());
  popup.Pick(MilestonesEventTab::Tasks);
  ASSERT_EQ(tutorial.State(), State::HighlightEventCurrency);
  EXPECT_TRUE(DialogDrawn());
  EXPECT_TRUE(PointsAt(popup.Mask("CurrencyBar")));
  Continue();
  ASSERT_EQ(tutorial.State(), State::HighlightDailyTasks);
  EXPECT_TRUE(PointsAt(popup.Mask("DailyTasks")));
  Continue();
  ASSERT_EQ(tutorial.State(), State::HighlightOngoingTasks);
  EXPECT_TRUE(PointsAt(popup.Mask("OngoingTasks")));
  Continue();

  // The rewards tab's line has no continue: only the tab moves the run on.
  ASSERT_EQ(tutorial.State(), State::HighlightRewardsTab);
  ASSERT_TRUE(DialogDrawn());
  EXPECT_FALSE(managerView.Dialog()->CurrentAdvisorView()->_continueButton->gameObject().activeInHierarchy());
  EXPECT_TRUE(PointsAt(popup.Mask("RewardsTab"), true));
  popup.Pick(MilestonesEventTab::Tasks);
  EXPECT_EQ(tutorial.State(), State::HighlightRewardsTab);
  popup.Pick(MilestonesEventTab::Rewards);
  ASSERT_EQ(tutorial.State(), State::ExplainRewards);
  EXPECT_TRUE(DialogDrawn());
  EXPECT_FALSE(managerView.ArrowPointer()->IsVisible());
}

TEST_F(ZuderAdazuvEventTutorialViewTest, AStepOverThePopupWaitsForItsAnimation) {
  tutorials::ZuderAdazuvEventTutorial& tutorial = Begin();
  Continue();
  Continue();
  EventPopupDouble& popup = Open(event, MilestonesEventTab::Tasks);
  ASSERT_EQ(tutorial.State(), State::HighlightEventCurrency);
  ASSERT_TRUE(DialogDrawn());
  popup.Animate(true);
  EXPECT_FALSE(DialogDrawn());
  EXPECT_FALSE(managerView.ArrowPointer()->IsVisible());
  popup.Animate(false);
  EXPECT_TRUE(DialogDrawn());
  EXPECT_TRUE(PointsAt(popup.Mask("CurrencyBar")));
}

TEST_F(ZuderAdazuvEventTutorialViewTest, APartThePopupLacksIsLoggedOnceAndItsStepShowsWithoutThePointer) {
  tutorials::ZuderAdazuvEventTutorial& tutorial = Begin();
  Continue();
  Continue();
  host::LogCapture logs;
  EventPopupDouble& popup = dynamic_cast<EventPopupDouble&>(*fx.view.GetPopup(EventPopupDouble::Type));
  popup.offersTasks = false;
  Open(event);
  ASSERT_EQ(tutorial.State(), State::SelectTasksTab);
  EXPECT_FALSE(managerView.ArrowPointer()->IsVisible());
  // Redraws do not log it again.
  popup.Animate(true);
  popup.Animate(false);
  // The task lists the popup lacks: the lines still show.
  popups.CloseAllPopups(true);
  fx.Step(2);
  Open(event, MilestonesEventTab::Tasks);
  Continue();
  ASSERT_EQ(tutorial.State(), State::HighlightDailyTasks);
  EXPECT_TRUE(DialogDrawn());
  EXPECT_FALSE(managerView.ArrowPointer()->IsVisible());
  const auto warnings = logs.Texts(host::LogLevel::Warning);
  for (const char* part : {"Tasks tab", "daily tasks"}) {
    const std::string line = std::string("[MilestonesEventTutorialView] ZuderAdazuvEvent: no ") + part +
                             " to point at; the step shows without its pointer";
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), line), 1) << line;
  }
}

TEST_F(ZuderAdazuvEventTutorialViewTest, TheEventRemovedWhileItsPopupIsOpenEndsTheRunWithNothingLeftDrawnOrHeld) {
  tutorials::ZuderAdazuvEventTutorial& tutorial = Begin();
  Continue();
  Continue();
  EventPopupDouble& popup = Open(event);
  ASSERT_EQ(tutorial.State(), State::SelectTasksTab);
  ASSERT_TRUE(PointsAt(popup.Mask("TasksTab"), true));
  // The open popup holds its own HUD request; the run's must be all that goes.
  const size_t hudRequests = fx.hudRegionUpdater.ActiveRequestCount();
  events.Remove(event);
  fx.Step(2);
  EXPECT_EQ(manager->ActiveTutorial(), nullptr);
  EXPECT_FALSE(view.IsBound());
  EXPECT_FALSE(managerView.ArrowPointer()->IsVisible());
  EXPECT_FALSE(DialogDrawn());
  EXPECT_FALSE(InputHeld());
  EXPECT_LE(fx.hudRegionUpdater.ActiveRequestCount(), hudRequests);
  EXPECT_EQ(view.HeldInputRequests(), 0u);
  EXPECT_FALSE(event.tutorialFinished) << "a silent end does not mark the event";
  // A later tab switch of the popup reaches no run.
  popup.Pick(MilestonesEventTab::Tasks);
  EXPECT_EQ(tutorial.State(), State::SelectTasksTab);
}

}  // namespace
}  // namespace fernwake::views::testing
