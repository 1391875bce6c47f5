// The stand-in parts of the milestone event popup's Tasks tab, laid out inside the popup's
// 1080 × 1500 content area: the daily row with its reset timer over the scrolling ongoing row with
// the gold pass banner, and the completed panel in their place. The items come from pools.

#include "host/ui/canvas.h"
#include "host/ui/rect_mask.h"
#include "ui/tooltips/scroll_drag_checker.h"
#include "views/economy/template_parts.h"
#include "views/milestones/milestones_event_tasks_tab.h"
#include "views/quests/quest_item_views.h"

namespace fernwake::views {

namespace {

using DailyItem = MilestonesEventPopupTasksContentDailyTaskItemView;
using OngoingItem = MilestonesEventPopupTasksContentOngoingTaskItemView;

// The containers get these full widths as _itemWidth, while the item roots are built 20 narrower,
// at 310 and 330.
constexpr float kDailyItemWidth = 330;
constexpr float kOngoingItemWidth = 350;

// For buttons whose label no caller needs: the pointer parts::Button fills in is dropped here. The
// video button calls parts::Button itself because its settings need the label.
ui::buttons::VRNButton& PlainButton(const std::string& name, host::GameObject& parent, host::Vector2 size,
                                    host::Vector2 position, std::string key = {}) {
  ui::VRNText* label = nullptr;
  return parts::Button(name, parent, label, size, position, std::move(key));
}

// Creates the root without a parent and anchors it to the middle of the left edge, so its anchored
// x counts from the left end of the row it is later put in.
host::GameObject& ItemRoot(const std::string& name, host::Vector2 size) {
  host::GameObject& root = host::GameObject::Create(name);
  host::RectTransform& rect = host::RectTransform::Ensure(root);
  rect.SetAnchorMin({0, 0.5f});
  rect.SetAnchorMax({0, 0.5f});
  rect.SetSizeDelta(size);
  return root;
}

// The parts every task item has: frame, icon, reward, progress bar, collect button, entrance.
void BuildCommon(MilestonesEventPopupTasksContentTaskItemView& item, host::GameObject& root, host::GameObject& content,
                 float top, float width) {
  // The frame image goes on the root, not on content: an ongoing item passes its active face as
  // content, and this way the frame stays when that face gives way to the cooldown face.
  item._backgroundFrame = &root.Add<host::Image>();
  item._questIconFrameGradient = &parts::Picture("IconFrame", content, {130, 130}, {0, top});
  item._questIcon = &QuestIconView::Build(item._questIconFrameGradient->gameObject(), {110, 110}, true);
  // The parts below the icon hang at fixed distances from top, so one number moves the whole
  // column. A daily item passes 140, which puts reward, bar and button at -30, -100 and -190; an
  // ongoing item passes 200, which gives 30, -40 and -130.
  host::GameObject& reward = parts::Element("Reward", content, {220, 60}, {0, top - 170});
  auto& rewardView = reward.Add<ui::EventCurrencyView>();
  host::Image& icon = parts::Picture("Icon", reward, {56, 56}, {-60, 0});
  rewardView._eventImage = &icon.gameObject().Add<ui::widgets::EventImage>(&icon);
  rewardView._valueLabel = &parts::Label("Value", reward, {120, 56}, {40, 0});
  item._rewardView = &rewardView;
  host::GameObject& bar = parts::Element("ProgressBar", content, {width - 50, 44}, {0, top - 240});
  item._progressBarBackground = &bar.Add<host::Image>();
  item._progressBarBackground->SetColor({0.25f, 0.25f, 0.25f, 1});
  item._progressBarMask = &parts::Picture("Fill", bar, {width - 50, 44});
  item._progressBarMask->SetType(host::Image::Type::Filled);
  item._progressBarMask->SetColor({0.35f, 0.75f, 0.30f, 1});
  // Mask and fill are one and the same image here, so a sprite, colour or fill amount set through
  // either field shows through both.
  item._progressBarFill = item._progressBarMask;
  item._progressLabel = &parts::Label("Progress", bar, {width - 50, 44});
  item._collectButton = &PlainButton("CollectButton", content, {240, 80}, {0, top - 330}, "collect");
  item._showTweener = &parts::ScaleTweener("ShowTween", root, root.transform(), 0.0f, 1.0f, 0.25f);
}

DailyItem& BuildDailyItem() {
  host::GameObject& root = ItemRoot("DailyTaskItem", {kDailyItemWidth - 20, 470});
  auto& item = root.Add<DailyItem>();
  BuildCommon(item, root, root, 140, kDailyItemWidth - 20);
  item._progressBarObject = &item._progressBarBackground->gameObject();
  // Centred on the progress bar, which BuildCommon puts at 140 - 240 = -100; TaskQuestVisuals
  // shows both for a completed quest.
  item._checkmarkIcon = &parts::Picture("Checkmark", root, {90, 90}, {0, -100}).gameObject();
  item._checkmarkIcon->SetActive(false);
  // The whole frame is the button. Its settings take the image that BuildCommon adds to the root,
  // so this has to come after that call.
  item._frameButton = &root.Add<ui::buttons::VRNButton>(ui::buttons::VRNButtonSettings{.buttonImage = item._backgroundFrame.get()});
  item._tooltipAnchor = &parts::Element("TooltipAnchor", root, {10, 10}, {0, 240}).transform();
  return item;
}

const host::Template<DailyItem>& DailyItemTemplate() {
  // The function-local static is made on the first call and lives until the program ends, so the
  // reference handed to the pool stays valid.
  static const host::Template<DailyItem> itemTemplate("DailyTaskItem", &BuildDailyItem);
  return itemTemplate;
}

// Builds two faces of equal size in the same place, of which one is meant to show at a time, and
// puts the discard controls on the root so that they stay whichever face is up.
OngoingItem& BuildOngoingItem() {
  host::GameObject& root = ItemRoot("OngoingTaskItem", {kOngoingItemWidth - 20, 600});
  auto& item = root.Add<OngoingItem>();
  host::GameObject& active = parts::Element("ActiveContent", root, {kOngoingItemWidth - 20, 600});
  item._activeContent = &active;
  BuildCommon(item, root, active, 200, kOngoingItemWidth - 20);
  item._titleText = &parts::Label("Title", active, {kOngoingItemWidth - 40, 80}, {0, 100});
  // Takes the collect button's place, as 200 - 330 is also -130. TaskQuestVisuals shows collect
  // for an achieved quest and start for one in progress, so the two do not overlap on screen.
  item._startButton = &PlainButton("StartButton", active, {240, 80}, {0, -130}, "start");

  host::GameObject& cooldown = parts::Element("CooldownContent", root, {kOngoingItemWidth - 20, 600});
  item._cooldownContent = &cooldown;
  item._cooldownFrameGradient = &parts::Picture("CooldownFrame", cooldown, {kOngoingItemWidth - 50, 420}, {0, 40});
  ui::VRNText& timerLabel = parts::Label("CooldownTimer", cooldown, {280, 60}, {0, 160});
  // The timer component sits on its label's own object, so switching that object off hides the
  // text along with it.
  item._cooldownTimer = &timerLabel.gameObject().Add<ui::timers::RoutineActionView>(
      ui::timers::RoutineActionView::Settings{.timerLabel = &timerLabel});
  // parts::Button fills this in, and the settings below use its object, so the button has to be
  // built with a label.
  ui::VRNText* videoLabel = nullptr;
  ui::buttons::VRNButton& video = parts::Button("WatchVideoButton", cooldown, videoLabel, {260, 90}, {0, 40}, "watch_video");
  ui::buttons::WatchVideoButtonSettings settings;
  settings.button = &video;
  settings.defaultIcon = &parts::Picture("VideoIcon", video.gameObject(), {50, 50}, {-100, 0}).gameObject();
  host::GameObject& spinner = parts::Picture("Spinner", video.gameObject(), {50, 50}, {-100, 0}).gameObject();
  spinner.SetActive(false);
  settings.spinnerIcon = &spinner;
  settings.defaultText = &videoLabel->gameObject();
  item._watchVideoButton = &video.gameObject().Add<ui::buttons::WatchVideoButton>(settings);
  item._skipButton = &PlainButton("SkipButton", cooldown, {260, 90}, {0, -70}, "skip");
  // A new item starts on its active face, in line with the defaults of OngoingTaskItemVisuals.
  cooldown.SetActive(false);

  ui::buttons::VRNButton& discard = PlainButton("DiscardButton", root, {180, 64}, {-70, -250}, "discard");
  item._discardButton = &discard;
  item._discardButtonMask = &host::RectTransform::Ensure(discard.gameObject());
  item._discardCountText = &parts::Label("DiscardCount", root, {110, 60}, {100, -250});
  // Shares the spot of the discard count. OngoingTaskVisuals turns on the timer only when no
  // discard is left, and the count only when one is, so at most one of them shows; the timer
  // starts hidden to keep that true before the first update.
  ui::VRNText& resetLabel = parts::Label("DiscardResetTimer", root, {140, 60}, {100, -250});
  item._discardResetTimer = &resetLabel.gameObject().Add<ui::timers::RoutineActionView>(
      ui::timers::RoutineActionView::Settings{.timerLabel = &resetLabel});
  resetLabel.gameObject().SetActive(false);
  return item;
}

const host::Template<OngoingItem>& OngoingItemTemplate() {
  static const host::Template<OngoingItem> itemTemplate("OngoingTaskItem", &BuildOngoingItem);
  return itemTemplate;
}

ui::tooltips::MilestonesEventDailyTaskTooltipView& BuildTooltip(host::GameObject& parent) {
  host::GameObject& root = parts::Element("DailyTaskTooltip", parent, {440, 240});
  auto& tooltip = root.Add<ui::tooltips::MilestonesEventDailyTaskTooltipView>();
  root.Add<host::Image>();
  tooltip._descriptionText = &parts::Label("Description", root, {420, 120}, {0, 40});
  ui::buttons::VRNButton& start = PlainButton("StartButton", root, {220, 70}, {0, -70}, "start");
  tooltip._startButton = &start.gameObject();
  // The handler holds a plain reference to the tooltip. That works because the button is a child
  // of the tooltip's root and goes with it.
  start.onClick.Subscribe([&tooltip] { tooltip.OnStartClicked(); });
  tooltip._canvas = &root.Add<host::Canvas>();
  tooltip._canvas->overrideSorting = true;
  tooltip._activeTime = 3;
  tooltip._showTweener = &parts::ScaleTweener("ShowTween", root, root.transform(), 0.0f, 1.0f, 0.2f);
  root.SetActive(false);
  return tooltip;
}

MilestonesEventPopupTasksContentDailyTasksContainerView& BuildDaily(host::GameObject& parent) {
  host::GameObject& root = parts::Element("DailyTasks", parent, {1040, 600}, {0, 430});
  auto& daily = root.Add<MilestonesEventPopupTasksContentDailyTasksContainerView>();
  daily._backgroundFrameGradient = &root.Add<host::Image>();
  daily._maskTransform = &host::RectTransform::Ensure(root);
  daily._itemWidth = kDailyItemWidth;
  ui::VRNText& timerLabel = parts::Label("ResetTimer", root, {400, 50}, {0, 265});
  daily._resetTimer = &timerLabel.gameObject().Add<ui::timers::RoutineActionView>(
      ui::timers::RoutineActionView::Settings{.timerLabel = &timerLabel});
  daily._itemParent = &parts::Element("Items", root, {1040, 480}, {0, -20});
  // The pool gets an object of its own beside Items, so it is not counted among the children of
  // the item row.
  host::GameObject& poolObject = host::GameObject::Create("ItemPool", &root);
  daily._itemPool = &poolObject.Add<MilestonesEventPopupTasksContentDailyTaskItemViewObjectPool>(DailyItemTemplate());
  daily._tooltip = &BuildTooltip(root);
  return daily;
}

MilestonesEventPopupTasksContentOngoingTasksContainerView& BuildOngoing(host::GameObject& parent) {
  host::GameObject& root = parts::Element("OngoingTasks", parent, {1040, 820}, {0, -300});
  auto& ongoing = root.Add<MilestonesEventPopupTasksContentOngoingTasksContainerView>();
  ongoing._maskTransform = &host::RectTransform::Ensure(root);
  ongoing._itemWidth = kOngoingItemWidth;
  host::GameObject& banner = parts::Element("GoldPassBanner", root, {1000, 120}, {0, 340});
  banner.Add<host::Image>().SetColor({0.98f, 0.80f, 0.25f, 1});
  ongoing._goldPassBanner = &banner;
  ongoing._bannerText = &parts::Label("BannerText", banner, {700, 100}, {-130, 0});
  ongoing._purchaseButton = &PlainButton("PurchaseButton", banner, {240, 90}, {360, 0}, "gold_pass");

  host::GameObject& viewport = parts::Element("Viewport", root, {1000, 640}, {0, -60});
  // Clips the row to the viewport, since the row can grow wider than the 1000 units shown.
  viewport.Add<host::RectMask>();
  viewport.Add<host::Image>();
  auto& scroll = viewport.Add<host::ScrollView>();
  scroll.vertical = false;
  scroll.movementType = host::ScrollView::MovementType::Clamped;
  host::GameObject& row = parts::Element("Content", viewport, {1000, 620});
  host::RectTransform& rowRect = host::RectTransform::Ensure(row);
  // Anchors and pivot all sit at the middle of the left edge, so a row that gets wider grows to
  // the right and its first item stays at the viewport's start. The position is set after them
  // because it is measured from the anchors to the pivot.
  rowRect.SetAnchorMin({0, 0.5f});
  rowRect.SetAnchorMax({0, 0.5f});
  rowRect.SetPivot({0, 0.5f});
  rowRect.SetAnchoredPosition({0, 0});
  scroll.content = &rowRect;
  scroll.viewport = &host::RectTransform::Ensure(viewport);
  viewport.Add<ui::tooltips::ScrollDragChecker>();
  ongoing._scrollArea = &scroll;
  ongoing._itemParent = &row;
  host::GameObject& poolObject = host::GameObject::Create("ItemPool", &root);
  ongoing._itemPool =
      &poolObject.Add<MilestonesEventPopupTasksContentOngoingTaskItemViewObjectPool>(OngoingItemTemplate());
  return ongoing;
}

MilestonesEventPopupTasksContentCompletedContainerView& BuildCompleted(host::GameObject& parent) {
  host::GameObject& root = parts::Element("Completed", parent, {1040, 1400});
  auto& completed = root.Add<MilestonesEventPopupTasksContentCompletedContainerView>();
  completed._backgroundImage = &root.Add<host::Image>();
  completed._completedEnoughText = &parts::Label("CompletedEnough", root, {900, 220}, {0, 300});
  // The gold pass text and its button share this object, so both can be hidden at once while the
  // text above stays.
  host::GameObject& message = parts::Element("GoldPassMessage", root, {900, 420}, {0, -160});
  completed._goldPassMessage = &message;
  completed._getGoldPassText = &parts::Label("GetGoldPass", message, {900, 160}, {0, 100});
  completed._purchaseButton = &PlainButton("PurchaseButton", message, {320, 110}, {0, -90}, "gold_pass");
  return completed;
}

}  // namespace

MilestonesEventPopupTasksContentTabView& BuildMilestonesEventTasksTab(host::GameObject& tabs) {
  host::GameObject& object = parts::Element("TasksTab", tabs, {360, 110}, {200, 0});
  auto& tab = object.Add<MilestonesEventPopupTasksContentTabView>();
  tab._tabId = MilestonesEventTab::Tasks;
  tab._buttonImage = &object.Add<host::Image>();
  tab._buttonImage->SetColor(popups::parts::ButtonColor);
  tab._buttonText = &parts::Label("Label", object, {340, 90}, {0, 0}, "tasks");
  tab._button = &object.Add<ui::buttons::VRNButton>(
      ui::buttons::VRNButtonSettings{.buttonImage = tab._buttonImage.get(), .texts = {tab._buttonText.get()}});
  tab._tutorialMaskTarget = &host::RectTransform::Ensure(object);
  ui::VRNText& badgeText = parts::Label("BadgeText", object, {60, 60}, {160, 45});
  tab._badge = &badgeText.gameObject().Add<ui::buttons::BadgeView>(&badgeText);
  return tab;
}

// Stacks the active and the completed content at full size in the same place. Both are built at
// once and the completed one starts hidden, so a later switch only flips which object is active.
MilestonesEventPopupTasksContentView& BuildMilestonesEventTasksContent(host::GameObject& parent) {
  host::GameObject& root = parts::Element("TasksContent", parent, {1080, 1500}, {0, -170});
  auto& content = root.Add<MilestonesEventPopupTasksContentView>();
  host::GameObject& active = parts::Element("ActiveContent", root, {1080, 1500});
  content._activeContent = &active;
  content._dailyContainer = &BuildDaily(active);
  content._ongoingContainer = &BuildOngoing(active);
  host::GameObject& completedObject = parts::Element("CompletedContent", root, {1080, 1500});
  content._completedContent = &completedObject;
  content._completedContainer = &BuildCompleted(completedObject);
  completedObject.SetActive(false);
  return content;
}

}  // namespace fernwake::views
