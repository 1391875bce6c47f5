// The stand-in template of the milestone event popup, laid out for the 1080 × 1920 reference screen
// inside the safe area: header with the points bar and the info and close buttons, the tab row,
// the passes header, the scrolling row of milestone items (pooled) and the final milestone; the
// Tasks tab's parts are in milestones_event_tasks_tab_template.cpp.

#include "host/ui/canvas.h"
#include "host/ui/rect_mask.h"
#include "popups/card_frame_view.h"
#include "popups/template_parts.h"
#include "ui/tooltips/scroll_drag_checker.h"
#include "ui/widgets/rarity_banner.h"
#include "views/buildings/building_image.h"
#include "views/economy/template_parts.h"
#include "views/hud/popup_currency_bars.h"
#include "views/milestones/milestones_event_popup.h"
#include "views/milestones/milestones_event_tasks_tab.h"

namespace fernwake::views {

namespace {

using RewardView = MilestonesEventPopupRewardsContentMilestoneRewardView;
using ItemView = MilestonesEventPopupRewardsContentMilestoneItemView;

// Shared by the item root, its progress bar and the container's _itemWidth, which have to agree
// for neighbouring bars to meet.
constexpr float kItemWidth = 260;

// Drops the label that parts::Button hands back. It suits buttons whose text no view field points
// to; where the label is needed later, as for the final milestone's gold-pass button,
// parts::Button is called directly.
ui::buttons::VRNButton& PlainButton(const std::string& name, host::GameObject& parent, host::Vector2 size,
                                    host::Vector2 position, std::string key = {}) {
  ui::VRNText* label = nullptr;
  return parts::Button(name, parent, label, size, position, std::move(key));
}

// Builds the three alternative pictures of a reward, building, currency and card, as sibling
// objects on one root. The amount and the exclusive icon are siblings of these too, so they do not
// depend on which picture is active.
MilestonesEventPopupRewardsContentMilestoneRewardItemView& BuildRewardItem(host::GameObject& parent) {
  host::GameObject& root = parts::Element("RewardItem", parent, {200, 200});
  auto& item = root.Add<MilestonesEventPopupRewardsContentMilestoneRewardItemView>();
  host::GameObject& building = parts::Element("Building", root, {190, 160});
  item._buildingObject = &building;
  item._buildingImage = &BuildingImage::Build(building, {190, 160});
  host::GameObject& currency = parts::Element("Currency", root, {150, 150});
  item._currencyObject = &currency;
  item._currencyImage = &parts::Picture("CurrencyImage", currency, {150, 150});
  // Lies over the currency picture at the same size and starts hidden. Both are children of
  // Currency, so switching that object off hides either one.
  host::Image& eventPicture = parts::Picture("EventImage", currency, {150, 150});
  item._eventImage = &eventPicture.gameObject().Add<ui::widgets::EventImage>(&eventPicture);
  eventPicture.gameObject().SetActive(false);
  host::GameObject& card = parts::Element("Card", root, {140, 190});
  item._cardObject = &card;
  item._cardPreview = &card.Add<popups::AnimalCardPreviewView>();
  item._amountText = &parts::Label("Amount", root, {200, 50}, {0, -80});
  item._exclusiveIcon = &parts::Picture("ExclusiveIcon", root, {50, 50}, {70, 70}, "MilestonesEventExclusiveIcon").gameObject();
  // None of the alternatives is active in a fresh item; the one that fits the reward has to be
  // switched on when the item is filled.
  for (host::GameObject* object : {&building, &currency, &card}) object->SetActive(false);
  return item;
}

// Builds the gold-pass and the free reward alike; they differ only in name and position. The image
// comes first because the frame button's settings point to it, which makes the whole background
// the button's picture.
RewardView& BuildReward(const std::string& name, host::GameObject& parent, host::Vector2 position) {
  host::GameObject& root = parts::Element(name, parent, {220, 260}, position);
  auto& view = root.Add<RewardView>();
  view._backgroundImage = &root.Add<host::Image>();
  view._maskArea = &host::RectTransform::Ensure(root);
  view._frameButton = &root.Add<ui::buttons::VRNButton>(ui::buttons::VRNButtonSettings{.buttonImage = view._backgroundImage.get()});
  view._rewardItemView = &BuildRewardItem(root);
  view._checkmark = &parts::Picture("Checkmark", root, {80, 80}, {0, 0}).gameObject();
  view._lockIcon = &parts::Picture("Lock", root, {60, 60}, {80, 100}).gameObject();
  view._particles = &parts::Element("Particles", root, {220, 260});
  view._tooltipAnchor = &parts::Element("TooltipAnchor", root, {10, 10}, {0, 130}).transform();
  // Kept as a reference because two fields need it: the button itself and its rectangle as a mask
  // area.
  ui::buttons::VRNButton& collect = PlainButton("CollectButton", root, {180, 70}, {0, -100}, "collect");
  view._collectButton = &collect;
  view._collectButtonMaskArea = &host::RectTransform::Ensure(collect.gameObject());
  // The tween targets the reward's root, so the frame, the icons and the collect button scale as
  // one.
  view._showTweener = &parts::ScaleTweener("ShowTween", root, root.transform(), 0.0f, 1.0f, 0.25f);
  return view;
}

// Builds one item for the pool. It is created without a parent, since the row it will stand in is
// not known here.
ItemView& BuildItem() {
  host::GameObject& root = host::GameObject::Create("MilestoneItem");
  host::RectTransform& rect = host::RectTransform::Ensure(root);
  // Both anchors lie on the middle of the parent's left edge. The item's x is therefore measured
  // from the row's start, and its size delta is its real size whatever the width of the row.
  rect.SetAnchorMin({0, 0.5f});
  rect.SetAnchorMax({0, 0.5f});
  rect.SetSizeDelta({kItemWidth, 760});
  auto& item = root.Add<ItemView>();
  // The gold-pass reward sits 230 above the middle and the free one 230 below. The Passes column
  // in Build uses the same heights, and its y of -130 is also the viewport's, so its gold-pass
  // button and free-pass icon line up with the rewards. Change these values together.
  item._goldPassRewardView = &BuildReward("GoldPassReward", root, {0, 230});
  item._freePassRewardView = &BuildReward("FreePassReward", root, {0, -230});
  host::GameObject& barRoot = parts::Element("ProgressBar", root, {kItemWidth, 90});
  auto& bar = barRoot.Add<MilestonesEventPopupRewardsContentMilestoneProgressBarView>();
  host::GameObject& track = parts::Element("Bar", barRoot, {kItemWidth, 40});
  bar._progressBar = &track;
  // One picture serves as the mask and as the only entry of _fillImages. The Filled type is what
  // makes a fill amount visible as progress.
  bar._fillMaskImage = &parts::Picture("FillMask", track, {kItemWidth, 40});
  bar._fillMaskImage->SetType(host::Image::Type::Filled);
  bar._fillImages.push_back(bar._fillMaskImage);
  bar._largeFillImage = &parts::Picture("LargeFill", barRoot, {70, 70});
  bar._targetAmountText = &parts::Label("Target", barRoot, {120, 50});
  bar._checkmark = &parts::Picture("Checkmark", barRoot, {40, 40}, {50, 0}).gameObject();
  host::GameObject& start = parts::Element("StartBar", barRoot, {kItemWidth, 90});
  bar._startBar = &start;
  host::Image& icon = parts::Picture("CurrencyIcon", start, {80, 80}, {-90, 0});
  bar._currencyIcon = &icon.gameObject().Add<ui::widgets::EventImage>(&icon);
  // The start bar with the currency icon is off by default, so an item carries it only where it is
  // switched on.
  start.SetActive(false);
  bar._skipButton = &PlainButton("SkipButton", barRoot, {110, 60}, {0, -70}, "skip");
  item._progressBarView = &bar;
  // Sits on the item's root but scales the progress bar alone, leaving the two rewards at their
  // size.
  item._pendingStateTweener = &parts::ScaleTweener("PendingTween", root, barRoot.transform(), 1.0f, 1.15f, 0.4f);
  // Runs from 1.2 down to 1, so the gold-pass reward ends at its normal scale.
  item._goldPassPurchasedTweener = &parts::ScaleTweener("GoldPassTween", root, item._goldPassRewardView->gameObject().transform(),
                                                        1.2f, 1.0f, 0.3f);
  return item;
}

// The function-local static is made on the first call and lives until the program ends, so the
// reference handed to a pool stays valid and all popups share one template.
const host::Template<ItemView>& ItemTemplate() {
  static const host::Template<ItemView> itemTemplate("MilestoneItem", &BuildItem);
  return itemTemplate;
}

MilestonesEventPopupRewardsContentFinalMilestoneItemView& BuildFinal(host::GameObject& parent) {
  host::GameObject& root = parts::Element("FinalMilestone", parent, {300, 760}, {380, -130});
  auto& view = root.Add<MilestonesEventPopupRewardsContentFinalMilestoneItemView>();
  root.Add<host::Image>();
  view._buildingImage = &BuildingImage::Build(root, {260, 220});
  // Moved afterwards because the call to BuildingImage::Build is given a size but no position.
  host::RectTransform::Ensure(view._buildingImage->gameObject()).SetAnchoredPosition({0, 200});
  view._buildingNameText = &parts::Label("BuildingName", root, {280, 50}, {0, 60});
  view._exclusiveIcon = &parts::Picture("ExclusiveIcon", root, {50, 50}, {110, 300}, "MilestonesEventExclusiveIcon").gameObject();
  view._progressBarFillImage = &parts::Picture("ProgressFill", root, {260, 30}, {0, 10});
  // Fill and mask are one picture here, so setting the Filled type through either field affects
  // both.
  view._progressBarMaskImage = view._progressBarFillImage;
  view._progressBarMaskImage->SetType(host::Image::Type::Filled);
  host::GameObject& toGo = parts::Element("ToGo", root, {280, 110}, {0, -80});
  view._toGoAmountText = &parts::Label("ToGoAmount", toGo, {280, 50}, {0, 25});
  view._toGoText = &parts::Label("ToGoText", toGo, {280, 50}, {0, -25});
  // GoldPassOffer and Collect take the same 280 by 220 area at y -250. They would overlap if shown
  // together, which is why no state below lists both.
  host::GameObject& goldPass = parts::Element("GoldPassOffer", root, {280, 220}, {0, -250});
  view._goldPassDescriptionText = &parts::Label("Description", goldPass, {280, 90}, {0, 60});
  ui::VRNText* buttonLabel = nullptr;
  view._goldPassButton = &parts::Button("GoldPassButton", goldPass, buttonLabel, {240, 80}, {0, -50});
  view._goldPassButtonText = buttonLabel;
  host::GameObject& collect = parts::Element("Collect", root, {280, 220}, {0, -250});
  view._collectRewardText = &parts::Label("CollectText", collect, {280, 90}, {0, 60});
  view._collectButton = &PlainButton("CollectButton", collect, {240, 80}, {0, -50}, "collect");
  host::GameObject& locked = parts::Picture("Lock", root, {70, 70}, {0, 120}).gameObject();
  // Names the objects that belong to each state. Locked pairs the lock with the gold-pass offer,
  // while the two middle states share ToGo and so can differ only in their texts. The building,
  // its name and the progress bar are in no entry and do not depend on the state. A new
  // FinalRewardState value needs an entry here.
  view._visualisationSettings = {
      {FinalRewardState::Locked, {&locked, &goldPass}},
      {FinalRewardState::NotEnoughCurrency, {&toGo}},
      {FinalRewardState::UnlockOtherRewards, {&toGo}},
      {FinalRewardState::Collect, {&collect}},
  };
  return view;
}

ui::tooltips::MilestonesEventRewardTooltipView& BuildTooltip(host::GameObject& parent) {
  host::GameObject& root = parts::Element("RewardTooltip", parent, {420, 260});
  auto& tooltip = root.Add<ui::tooltips::MilestonesEventRewardTooltipView>();
  root.Add<host::Image>();
  host::GameObject& banner = parts::Element("Banner", root, {400, 60}, {0, 90});
  tooltip._rarityBanner = &banner.Add<ui::widgets::RarityBanner>(
      ui::widgets::RarityBannerSettings{.rarityText = &parts::Label("Name", banner, {400, 60})});
  tooltip._descriptionText = &parts::Label("Description", root, {400, 110}, {0, 0});
  // The container is made first because the text on the next line becomes its child; switching the
  // container off hides the text with it.
  tooltip._unlockWithGoldPassContainer = &parts::Element("GoldPass", root, {400, 50}, {0, -100});
  tooltip._unlockWithGoldPassText = &parts::Label("GoldPassText", *tooltip._unlockWithGoldPassContainer, {400, 50});
  // A canvas of its own with overrideSorting lets the tooltip be sorted apart from the popup
  // around it.
  tooltip._canvas = &root.Add<host::Canvas>();
  tooltip._canvas->overrideSorting = true;
  tooltip._activeTime = 3;
  tooltip._showTweener = &parts::ScaleTweener("ShowTween", root, root.transform(), 0.0f, 1.0f, 0.2f);
  // Hidden last, once its parts are in place, so the popup opens without a tooltip.
  root.SetActive(false);
  return tooltip;
}

}  // namespace

// Builds the whole popup from the outside in: frame, safe area, header, tabs, then the two
// contents. Parts are wired by assigning view fields directly, so each object has to exist before
// a field or a settings struct points to it.
MilestonesEventPopup& MilestonesEventPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("MilestonesEventPopup", {1080, 1920});
  auto& popup = frame.root.Add<MilestonesEventPopup>();
  popups::AttachFrame(popup, frame);
  popup._pointerInput = frame.root.Get<host::UiRaycaster>();
  host::GameObject& safe = popups::parts::SafeAreaLayout(frame.panel, {1080, 1920});

  popup._backgroundGradient = &parts::Picture("Background", safe, {1080, 1920});
  // Both fields point to one picture, so a colour set through the first and a sprite set through
  // the second end up on the same image.
  popup._backgroundImage = popup._backgroundGradient;
  // Positions count from the middle of the 1920 high area. The header spans 700 to 960, the tab
  // row 580 to 700 and the contents -920 to 580, so the three stack without gaps. Changing one
  // height means moving the others.
  host::GameObject& header = parts::Element("Header", safe, {1080, 260}, {0, 830});
  popup._bannerGradient = &header.Add<host::Image>();
  parts::Label("Title", header, {700, 90}, {0, 70}, "event");
  popup._closeButton = &PlainButton("CloseButton", header, {100, 100}, {470, 60});
  popup._infoButton = &PlainButton("InfoButton", header, {100, 100}, {-470, 60}, "info");
  ui::VRNText& timerLabel = parts::Label("EventTimer", header, {400, 50}, {0, -10});
  popup._eventTimer = &timerLabel.gameObject().Add<ui::timers::RoutineActionView>(
      ui::timers::RoutineActionView::Settings{.timerLabel = &timerLabel});
  BasePopupCurrencyBarsCurrencyBarView& bar = BuildStaticPopupCurrencyBar("EventCurrencyBar", header, "", {0, -70});
  popup._currencyBar = &bar;
  // The same bar is shown in the header, offered as a mask area and given to the target finder.
  popup._currencyBarMask = &host::RectTransform::Ensure(bar.gameObject());
  popup._targetFinder = &frame.root.Add<MilestonesEventPopupCurrencyTargetFinder>();
  popup._targetFinder->_currencyBar = &bar;

  // The tab row: Rewards, and Tasks for an event with tasks.
  host::GameObject& tabs = parts::Element("Tabs", safe, {1080, 120}, {0, 640});
  auto& controller = tabs.Add<MilestonesEventPopupTabController>();
  host::GameObject& rewardsTabObject = parts::Element("RewardsTab", tabs, {360, 110}, {-200, 0});
  auto& rewardsTab = rewardsTabObject.Add<MilestonesEventPopupRewardsContentTabView>();
  rewardsTab._tabId = MilestonesEventTab::Rewards;
  // Image and label come before the button, whose settings point to them, and the two style
  // components come last because they need the finished button.
  rewardsTab._buttonImage = &rewardsTabObject.Add<host::Image>();
  rewardsTab._buttonImage->SetColor(popups::parts::ButtonColor);
  rewardsTab._buttonText = &parts::Label("Label", rewardsTabObject, {340, 90}, {0, 0}, "rewards");
  rewardsTab._button = &rewardsTabObject.Add<ui::buttons::VRNButton>(
      ui::buttons::VRNButtonSettings{.buttonImage = rewardsTab._buttonImage.get(), .texts = {rewardsTab._buttonText.get()}});
  rewardsTab._buttonImageStyle = &rewardsTabObject.Add<ui::buttons::VRNButtonImage>(
      rewardsTab._button.get(), rewardsTab._buttonImage.get(), nullptr, nullptr);
  rewardsTab._buttonTextStyle = &rewardsTabObject.Add<ui::buttons::VRNButtonText>(
      rewardsTab._button.get(), rewardsTab._buttonText.get(), foundation::TextStyleType::None, foundation::TextStyleType::None);
  rewardsTab._tutorialMaskTarget = &host::RectTransform::Ensure(rewardsTabObject);
  ui::VRNText& badgeText = parts::Label("BadgeText", rewardsTabObject, {60, 60}, {160, 45});
  rewardsTab._badge = &badgeText.gameObject().Add<ui::buttons::BadgeView>(&badgeText);
  controller._tabs.push_back(&rewardsTab);
  // The Tasks tab is always built and listed after Rewards, also for events without tasks; whether
  // it can be used is decided later, in its Setup.
  controller._tabs.push_back(&BuildMilestonesEventTasksTab(tabs));
  popup._tabController = &controller;

  // The Rewards content.
  host::GameObject& contentRoot = parts::Element("RewardsContent", safe, {1080, 1500}, {0, -170});
  auto& content = contentRoot.Add<MilestonesEventPopupRewardsContentView>();
  host::GameObject& passesObject = parts::Element("Passes", contentRoot, {240, 760}, {-420, -130});
  auto& passes = passesObject.Add<MilestonesEventPopupRewardsContentPassesContainerView>();
  ui::VRNText* passLabel = nullptr;
  passes._goldPassButton = &parts::Button("GoldPassButton", passesObject, passLabel, {220, 120}, {0, 230}, "gold_pass");
  // Has the size and place of the gold-pass button, so the two are meant to replace each other
  // rather than show together.
  passes._goldPassBoughtText = &parts::Label("GoldPassBought", passesObject, {220, 120}, {0, 230}, "gold_pass").gameObject();
  host::Image& freeIcon = parts::Picture("FreePassIcon", passesObject, {160, 160}, {0, -230});
  passes._freePassIcon = &freeIcon.gameObject().Add<ui::widgets::EventImage>(&freeIcon);
  content._passesContainer = &passes;

  host::GameObject& rowObject = parts::Element("Rewards", contentRoot, {1080, 1500});
  auto& rewards = rowObject.Add<MilestonesEventPopupRewardsContentRewardsContainerView>();
  rewards._itemWidth = kItemWidth;
  // 520 wide, which shows two items of 260 at a time. Centred at -40 it spans -300 to 220, between
  // the Passes column ending at -300 and the final milestone starting at 230.
  host::GameObject& viewport = parts::Element("Viewport", rowObject, {520, 780}, {-40, -130});
  viewport.Add<host::RectMask>();
  viewport.Add<host::Image>();
  auto& scroll = viewport.Add<host::ScrollView>();
  // The row moves sideways only, and Clamped keeps it from being dragged past either end.
  scroll.vertical = false;
  scroll.movementType = host::ScrollView::MovementType::Clamped;
  host::GameObject& row = parts::Element("Content", viewport, {520, 760});
  host::RectTransform& rowRect = host::RectTransform::Ensure(row);
  // Anchors and pivot at the left middle keep the row's start in place: a wider content grows to
  // the right only. The 520 given above merely matches the viewport, and a row that wide has
  // nothing to scroll.
  rowRect.SetAnchorMin({0, 0.5f});
  rowRect.SetAnchorMax({0, 0.5f});
  rowRect.SetPivot({0, 0.5f});
  rowRect.SetAnchoredPosition({0, 0});
  scroll.content = &rowRect;
  scroll.viewport = &host::RectTransform::Ensure(viewport);
  viewport.Add<ui::tooltips::ScrollDragChecker>();
  rewards._viewport = scroll.viewport;
  rewards._content = &rowRect;
  rewards._scrollArea = &scroll;
  rewards._itemParent = &row;
  // The pool's object stands beside the viewport, not inside the row, so it is no part of the
  // scrolled content.
  host::GameObject& poolObject = host::GameObject::Create("ItemPool", &rowObject);
  rewards._itemPool = &poolObject.Add<MilestonesEventPopupRewardsContentMilestoneItemViewObjectPool>(ItemTemplate());
  rewards._finalMilestoneView = &BuildFinal(rowObject);
  // A child of the rewards object rather than of the viewport, whose RectMask would cut it off at
  // the edges.
  rewards._tooltip = &BuildTooltip(rowObject);
  content._rewardsContainer = &rewards;
  popup._rewardsContent = &content;
  popup._tasksContent = &BuildMilestonesEventTasksContent(safe);
  return popup;
}

// Hands over Build as a function, so a popup is made when the template is used, not when it is
// asked for.
popups::PopupTemplate MilestonesEventPopup::Template() {
  return popups::PopupTemplate::Of<MilestonesEventPopup>(std::function<MilestonesEventPopup&()>(&MilestonesEventPopup::Build));
}

}  // namespace fernwake::views
