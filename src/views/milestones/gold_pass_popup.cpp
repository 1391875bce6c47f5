/*
 * Shows the rewards of a gold pass as pooled frames in three scrolling rows and sells the pass
 * through one button. Initialize makes the store watcher once; OnPopupOpen then picks the pass,
 * fills and measures the rows, enables the watcher and starts the scroll. _shownGoldPass ties
 * these together: the watcher's filter and the buy handler read it, and null means that no pass is
 * shown. OnPopupClosed returns the frames, stops the scroll and clears the pass.
 */
#include "views/milestones/gold_pass_popup.h"

#include <algorithm>
#include <utility>

#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/ui/layout_queue.h"
#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "ui/layout/vrn_layout_group.h"

namespace fernwake::views {

using foundation::Localization;
namespace parts = popups::parts;
using milestones::GoldPassFrameViewSize;

void GoldPassPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _model = &model;
  _properties = model.Properties();
  // The button was given the old watcher by reference, so it has to let go before that watcher is
  // destroyed.
  if (_buyButton) _buyButton->Deinitialize();
  _watcher.reset();
  if (_subtitleText)
    _subtitleText->SetLocalizedString(Localization::Format(Localization::Key(SubtitleKey), {Localization::Key(GoldPassKey)}));
  ui::IAPStoreWatchers* store = model.IAPStore();
  // Without a store the popup still opens with its frames, but the buy button stays unbound and
  // there is no watcher to enable.
  if (store == nullptr) return;
  // Follows the shown pass's product; nothing matches while no pass is shown.
  _watcher = store->CreateIAPWatcher([this](const app::FERNStoreProduct& product) {
    // Read each time the filter is called, so one watcher serves every opening whatever pass is
    // shown. The null test must stay first, as the last operand dereferences the pointer.
    return _shownGoldPass != nullptr && product.Category == app::StoreProductCategory::GoldPass &&
           product.GameProductName == _shownGoldPass->IAPGameProductName();
  });
  if (_buyButton)
    _buyButton->Initialize(*_watcher, [this](const ui::StoreProductPtr& product) { OnBuyButtonClicked(product); });
}

// A size other than Large or Medium gives the small row.
const std::vector<GoldPassRewardFrameView*>& GoldPassPopup::ShownFrames(GoldPassFrameViewSize size) const {
  switch (size) {
    case GoldPassFrameViewSize::Large:
      return _shownLarge;
    case GoldPassFrameViewSize::Medium:
      return _shownMedium;
    default:
      return _shownSmall;
  }
}

void GoldPassPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto request = GetRequest<tutorials::GoldPassPopupRequest>();
  // Frames still out from an earlier opening go back first, otherwise they would stay in the rows
  // beside the new ones.
  ReturnFrames();
  _purchaseRunning = false;
  _shownEventProperties = request ? request->EventProperties : nullptr;
  // Points into the record that _shownEventProperties owns, so the two have to be set and cleared
  // together. A missing request or missing properties both end as null here.
  _shownGoldPass = _shownEventProperties ? &_shownEventProperties->GoldPassProperties() : nullptr;
  if (_shownGoldPass == nullptr) {
    host::EngineLog::Error("[GoldPassPopup] Opened without the event's properties");
    ClosePopup(true);
    return;
  }
  const milestones::MilestonesEventType type = _shownEventProperties->MilestonesEventType();
  // A frame can't be filled without the properties, so none is taken from the pools and FitRows
  // hides the empty rows.
  if (_properties != nullptr) {
    for (const auto& record : _shownGoldPass->GoldPassFrames()) {
      if (!record) continue;
      GoldPassRewardFrameView* frame = nullptr;
      switch (record->FrameSize()) {
        case GoldPassFrameViewSize::Small:
          // The popped view goes into the row's list and into frame in one step. When the pool is
          // missing, frame stays null and the record is skipped.
          if (_smallFramePool) _shownSmall.push_back(frame = &_smallFramePool->Pop(_smallFramesParent.get()));
          break;
        case GoldPassFrameViewSize::Medium:
          if (_mediumFramePool) _shownMedium.push_back(frame = &_mediumFramePool->Pop(_mediumFramesParent.get()));
          break;
        case GoldPassFrameViewSize::Large:
          if (_largeFramePool) _shownLarge.push_back(frame = &_largeFramePool->Pop(_largeFramesParent.get()));
          break;
        default:
          break;
      }
      if (frame != nullptr) frame->Initialize(*record, request->EventAsset, type, *_properties);
    }
  }
  // Measures the rows' active children, so it has to follow the loop that pops them.
  FitRows();
  // Enabled after _shownGoldPass is set, because the watcher's filter compares products with it.
  if (_watcher) _watcher->Enable();

  StopScrollRoutine();
  // Stored before the start so that StopScrollRoutine has a handle to stop. The start uses a copy,
  // since the routine resets the member when it ends. A refused start clears the member, or
  // ScrollRoutineRunning would stay true.
  _scrollRoutine = ScrollRoutine();
  if (host::Routine routine = *_scrollRoutine; !StartRoutine(routine)) _scrollRoutine.reset();

  const GoldPassEventArt art = GoldPassArtFor(type);
  if (_bannerGradient) _bannerGradient->ApplyGradient(art.headerGradient);
  if (_backgroundGradient) _backgroundGradient->ApplyGradient(art.backgroundGradient);
  if (_backgroundImage) parts::WithSprite(*_backgroundImage, art.backgroundSprite);
}

void GoldPassPopup::OnBuyButtonClicked(const ui::StoreProductPtr& product) {
  ui::PurchaseHandler* handler = _model != nullptr ? _model->PurchaseHandler() : nullptr;
  // One purchase at a time: a second press while the store is asked would start a second payment.
  if (_purchaseRunning || handler == nullptr || !product || _shownGoldPass == nullptr) return;
  // Set before the call: if the handler answered at once, setting it afterwards would leave the
  // flag on and block later presses.
  _purchaseRunning = true;
  std::weak_ptr<const void> alive = _lifetime.Get();
  // Kept alive by the callback, so its address can't be taken by a later request and the
  // comparison below tells this opening from another.
  const std::shared_ptr<app::PopupRequest> shown = Request();
  handler->InitiatePurchase(
      product,
      [this, alive, shown] {
        // Has to come first, since the lines after it use this.
        if (alive.expired()) return;
        _purchaseRunning = false;
        // The player may have closed the popup or opened it for another pass while the store was
        // working; that state is left as it is.
        if (Request() != shown || !IsOpen() || IsClosing()) return;
        OnCloseClicked();
      },
      [this, alive] {
        // After a failure the popup stays open and the button can be pressed again.
        if (!alive.expired()) _purchaseRunning = false;
      });
}

// Each row grows with its frames and the content with its widest row, so that the showcase
// scrolls over every frame; a row without frames takes no room.
void GoldPassPopup::FitRows() {
  float widest = 0;
  for (const auto* row : {&_largeFramesParent, &_mediumFramesParent, &_smallFramesParent}) {
    if (!*row) continue;
    // Two large frames of 240 with a spacing of 16 give 240 + 240 + 16 = 496; three small ones of
    // 130 give 390 + 2 * 16 = 422. With those two rows the content becomes 496 wide.
    float width = 0;
    int children = 0;
    for (host::GameObject* child : (*row)->Children()) {
      // Inactive children don't count, neither for the width nor for the spacing.
      if (!child->activeSelf()) continue;
      width += host::RectTransform::Ensure(*child).sizeDelta().x;
      ++children;
    }
    if (const auto* layout = (*row)->Get<ui::layout::HorizontalLayoutGroup>(); layout != nullptr && children > 1)
      width += layout->Spacing() * static_cast<float>(children - 1);
    host::RectTransform& rect = host::RectTransform::Ensure(**row);
    rect.SetSizeDelta({width, rect.sizeDelta().y});
    (*row)->SetActive(children > 0);
    widest = std::max(widest, width);
  }
  // The content is found as the parent of the large row, so the rows must share that parent.
  if (host::GameObject* content = _largeFramesParent ? _largeFramesParent->Parent() : nullptr) {
    host::RectTransform& rect = host::RectTransform::Ensure(*content);
    rect.SetSizeDelta({widest, rect.sizeDelta().y});
    host::LayoutQueue::MarkLayoutForRebuild(rect);
  }
}

// The lists hold plain pointers to pooled views, so they are emptied along with the return and
// ShownFrames can't give out a frame that is back in its pool.
void GoldPassPopup::ReturnFrames() {
  _shownLarge.clear();
  _shownMedium.clear();
  _shownSmall.clear();
  if (_largeFramePool) _largeFramePool->PushAll();
  if (_mediumFramePool) _mediumFramePool->PushAll();
  if (_smallFramePool) _smallFramePool->PushAll();
}

// Does nothing when no routine is stored, which is also the case after the scroll has run to its
// end.
void GoldPassPopup::StopScrollRoutine() {
  if (_scrollRoutine) {
    StopRoutine(*_scrollRoutine);
    _scrollRoutine.reset();
  }
}

host::Routine GoldPassPopup::ScrollRoutine() {
  // The layout is built once the scroll area has a width.
  while (_scrollArea && host::RectTransform::Ensure(_scrollArea->gameObject()).rect().width == 0)
    co_yield host::NextFrame{};
  // Position 1 is the far end and 0 the start. _scrollArea is tested again after each wait,
  // because the object can go between frames.
  if (_scrollArea) _scrollArea->SetHorizontalNormalizedPosition(1);
  co_yield host::Seconds{_scrollWaitTime};
  float elapsed = 0;
  while (elapsed < _scrollTime) {
    elapsed += host::Host::Get().clocks().deltaTime;
    // With _scrollTime at 2, one second gives t = 0.5, and a curve value of 0.5 puts the position
    // at 0.5. The last step usually passes the end, so t is capped at 1.
    const float t = _scrollTime > 0 ? std::min(elapsed / _scrollTime, 1.0f) : 1.0f;
    if (_scrollArea)
      _scrollArea->SetHorizontalNormalizedPosition(std::clamp(1.0f - _scrollCurve.Evaluate(t), 0.0f, 1.0f));
    co_yield host::NextFrame{};
  }
  // Lands exactly on the start whatever the curve ends with, and also when a _scrollTime of 0
  // skips the loop.
  if (_scrollArea) _scrollArea->SetHorizontalNormalizedPosition(0);
  _scrollRoutine.reset();
}

// The watcher is disabled while its filter still has a pass to read, and the raw pointer is
// cleared before the record it points into is let go.
void GoldPassPopup::OnPopupClosed() {
  if (_watcher) _watcher->Disable();
  ReturnFrames();
  StopScrollRoutine();
  _purchaseRunning = false;
  _shownGoldPass = nullptr;
  _shownEventProperties = nullptr;
  Popup::OnPopupClosed();
}

void GoldPassPopup::OnDestroy() {
  // The button lets go of the watcher while the watcher still exists.
  if (_buyButton) _buyButton->Deinitialize();
  if (_watcher) _watcher->Disable();
  Popup::OnDestroy();
}

// ---- template (stand-in art) ----

namespace {

// Rows start with no width and FitRows sets it later. The pivot on the left edge makes a row grow
// to the right from a fixed start. FitRows reads the spacing back from this layout, so it can be
// changed here alone.
host::GameObject& FrameRow(const char* name, host::GameObject& parent, float height, float y) {
  host::GameObject& row = parts::Element(name, parent, {0, height}, {0, y});
  host::RectTransform::Ensure(row).SetPivot({0, 0.5f});
  auto& layout = row.Add<ui::layout::HorizontalLayoutGroup>();
  layout.SetSpacing(16);
  // The frames keep the sizes their templates give them.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildAlignment(host::TextAnchor::MiddleLeft);
  return row;
}

}  // namespace

GoldPassPopup& GoldPassPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("GoldPassPopup", {1040, 1100});
  auto& popup = frame.root.Add<GoldPassPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  host::GameObject& background = parts::Element("Background", panel, {1040, 1100});
  popup._backgroundImage = &parts::WithSprite(background.Add<host::Image>(), "GoldPassBackground");
  popup._backgroundGradient = &background.Add<ui::UIGradient>();
  host::GameObject& banner = parts::Element("Banner", panel, {1040, 180}, {0, 460});
  parts::WithSprite(banner.Add<host::Image>(), "GoldPassBanner");
  popup._bannerGradient = &banner.Add<ui::UIGradient>();
  ui::VRNText& title = parts::Label("Title", panel, {760, 90}, {0, 480});
  title.SetLocalizedString(Localization::Key(GoldPassKey));
  popup._subtitleText = &parts::Label("Subtitle", panel, {760, 60}, {0, 400});

  host::GameObject& scrollObject = parts::Element("Showcase", panel, {920, 700}, {0, 20});
  host::GameObject& content = parts::Element("Content", scrollObject, {0, 700});
  host::RectTransform& contentRect = host::RectTransform::Ensure(content);
  // Same left pivot as the rows, so that widening the content keeps its start in place.
  contentRect.SetPivot({0, 0.5f});
  auto& scroll = scrollObject.Add<host::ScrollView>();
  scroll.content = &contentRect;
  scroll.horizontal = true;
  scroll.vertical = false;
  popup._scrollArea = &scroll;
  // Three rows one above the other: large, medium, small.
  popup._largeFramesParent = &FrameRow("LargeFrames", content, 300, 200);
  // Measured from the middle of the 700 high content, the rows span 50 to 350, -180 to 40 and -350
  // to -190, which leaves gaps of 10. A change to one height has to keep these apart.
  popup._mediumFramesParent = &FrameRow("MediumFrames", content, 220, -70);
  popup._smallFramesParent = &FrameRow("SmallFrames", content, 160, -270);

  ui::buttons::VRNButton& buy = parts::Button("BuyButton", panel, {360, 120}, {0, -440}, "");
  host::GameObject& oldPrice = parts::Element("OldPrice", buy.gameObject(), {200, 40}, {0, 50});
  ui::VRNText& oldPriceLabel = parts::Label("Label", oldPrice, {200, 40});
  auto& iap = buy.gameObject().Add<ui::buttons::IAPButton>(ui::buttons::IAPButtonSettings{
      .button = &buy,
      .oldPriceContainer = &oldPrice,
      .oldPriceLabel = &oldPriceLabel,
      .priceLabel = buy.texts().empty() ? nullptr : buy.texts().front().get()});
  // Presses go to the IAPButton, which Initialize gives OnBuyButtonClicked as its handler.
  buy.onClick.Subscribe({&iap, &ui::buttons::IAPButton::OnClicked});
  popup._buyButton = &iap;

  auto& close = parts::Button("CloseButton", panel, {100, 100}, {460, 490}, "");
  close.onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});

  // The pools hang on the popup's root, outside the rows, so nothing of theirs is measured by
  // FitRows.
  host::GameObject& pools = host::GameObject::Create("GoldPassFramePools", &frame.root);
  popup._largeFramePool = &pools.Add<GoldPassRewardFrameViewObjectPool<GoldPassLargeRewardFrameView>>(
      GoldPassLargeRewardFrameView::Template());
  popup._mediumFramePool = &pools.Add<GoldPassRewardFrameViewObjectPool<GoldPassMediumRewardFrameView>>(
      GoldPassMediumRewardFrameView::Template());
  popup._smallFramePool = &pools.Add<GoldPassRewardFrameViewObjectPool<GoldPassSmallRewardFrameView>>(
      GoldPassSmallRewardFrameView::Template());
  return popup;
}

popups::PopupTemplate GoldPassPopup::Template() {
  return popups::PopupTemplate::Of<GoldPassPopup>(&GoldPassPopup::Build);
}

}  // namespace fernwake::views
