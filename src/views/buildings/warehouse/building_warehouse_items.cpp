/*
 * Binds pooled item views to warehouse elements, opens the details balloon under a press and moves
 * the picture used for dragging. An item view is bound by Initialize and let go by Deinitialize;
 * in between it raises its pointer events with itself as an argument, and the subscriber decides
 * what a drag means. The balloon writes its texts at the first showing after a bind and closes by
 * playing its tweener backwards, with a flag marking that closing run. Because views are reused,
 * each bind has to reset what the previous element left behind. The template at the end builds the
 * same tree of objects in code and wires the references the methods use.
 */
#include "views/buildings/warehouse/building_warehouse_items.h"

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/ui/rect_transform.h"
#include "host/ui/screen_point.h"
#include "popups/template_parts.h"

namespace fernwake::views {

using foundation::BuildingType;
using foundation::Localization;

// ---- BuildingDetailsBalloon ----

void BuildingDetailsBalloon::Initialize(const std::shared_ptr<BuildingWarehouseItemElement>& element, int sortingOrder) {
  _element = element;
  // Makes the next Show write the texts again; otherwise a reused balloon would open with the name
  // and level of the previous element.
  _filled = false;
  if (host::Canvas* canvas = _canvas.get()) {
    canvas->overrideSorting = true;
    canvas->SetSortingOrder(sortingOrder);
  }
}

void BuildingDetailsBalloon::Fill() {
  // Filled when first shown rather than when its item is bound: most items scroll by unpressed,
  // and binding them then costs no texts.
  _filled = true;
  const std::shared_ptr<BuildingWarehouseItemElement>& element = _element;
  // With no element the old texts stay and count as filled until the next Initialize. The item
  // view does not open the balloon in that state.
  if (!element) return;
  const app::TARNBuildingProperties& record = element->BuildingProperties();
  if (_rarityBanner) _rarityBanner->Initialize(record.BuildingRarity());
  if (_nameText) _nameText->SetLocalizedString(record.LocalizedName());
  const BuildingType type = record.BuildingType();
  const bool habitat = type == BuildingType::Habitat;
  // Facility-like kinds show the building's level; decorations show none.
  const bool facility = foundation::EnumExtensions::HasOverlap(
      type, static_cast<BuildingType>(static_cast<int32_t>(BuildingType::AllSpecialFacilities) |
                                      static_cast<int32_t>(BuildingType::Commercial)));
  // Both rows are switched off as well as on, since a reused balloon still has the row its
  // previous element needed.
  if (BuildingLevelContainer* levels = _habitatLevelContainer.get()) {
    levels->gameObject().SetActive(habitat);
    if (habitat) levels->Initialize(element->Level());
  }
  if (BuildingLevelContainer* levels = _buildingLevelContainer.get()) {
    levels->gameObject().SetActive(facility);
    if (facility) levels->Initialize(element->Level());
  }
}

void BuildingDetailsBalloon::Show() {
  // Filling comes before activation, so the balloon does not appear with the texts of an earlier
  // element.
  if (!_filled) Fill();
  _hiding = false;
  gameObject().SetActive(true);
  ui::tweening::Tweener* tweener = _tweener.get();
  if (tweener == nullptr) return;
  // A hide still playing is cancelled: the balloon opens again from where it is.
  _tweenerFinished.Reset();
  // The finish handler belongs to the reverse run only. Had it stayed subscribed, the end of this
  // opening run would reach it, and only the cleared _hiding flag would keep the balloon on.
  tweener->Play();
}

// Closes in two steps: the reverse run starts here and OnTweenerFinished switches the object off.
// During that run the object is still active but IsShown already answers false. An inactive
// balloon is closed directly, so closing does not wait for a finish event there.
void BuildingDetailsBalloon::Hide() {
  ui::tweening::Tweener* tweener = _tweener.get();
  if (tweener == nullptr || !gameObject().activeInHierarchy()) {
    HideNow();
    return;
  }
  _hiding = true;
  // Subscribed before the run starts, so that a run which ends at once is heard too.
  _tweenerFinished = host::EventSubscription<ui::tweening::Tweener&>::WhileAlive(
      *tweener, tweener->FinishedPlaying, {this, &BuildingDetailsBalloon::OnTweenerFinished});
  tweener->PlayReverse();
}

void BuildingDetailsBalloon::HideNow() {
  // Dropped before the tweener is stopped, so nothing raised by the stop can reach
  // OnTweenerFinished.
  _tweenerFinished.Reset();
  _hiding = false;
  if (ui::tweening::Tweener* tweener = _tweener.get()) tweener->StopAndReset(false);
  gameObject().SetActive(false);
}

void BuildingDetailsBalloon::OnTweenerFinished(ui::tweening::Tweener&) {
  // One closing run needs one call, so the handler removes itself before doing anything else.
  _tweenerFinished.Reset();
  if (!_hiding) return;
  _hiding = false;
  gameObject().SetActive(false);
}

// ---- BuildingWarehouseItemView ----

void BuildingWarehouseItemView::Initialize(const std::shared_ptr<BuildingWarehouseItemElement>& element,
                                           int sortingOrder) {
  _element = element;
  if (BuildingDetailsBalloon* balloon = _detailsBalloon.get()) {
    balloon->Initialize(element, sortingOrder);
    // A balloon left open by the previous element must not stay over the new one.
    balloon->HideNow();
  }
  // Binding null clears the element and closes the balloon, but the picture, frame and badge keep
  // their last look.
  if (!element) return;
  const app::TARNBuildingProperties& record = element->BuildingProperties();
  if (BuildingImage* image = _buildingImage.get()) {
    image->Initialize(record, element->BuildingWarehouseSlot().Building(), ui::MaterialType::UIClip,
                      ui::BuildingImageFilterFallback::FullyLocked, std::nullopt);
  }
  // The picture may still be hidden from a drag: when the list is deinitialised during one, it
  // clears the drag mode before its views are released, so nothing there turns the picture back
  // on.
  SetImageVisible(true);
  ShowRarity(record.BuildingRarity());
  const bool several = element->Amount() > 1;
  if (_amountBadge) _amountBadge->SetActive(several);
  // For an amount of 1 the badge is off and the text is left alone. A view bound to 3, then 1,
  // then 3 again formats once, because _shownAmount is still 3 and so is the hidden text.
  if (several && _amountText && _shownAmount != element->Amount()) {
    _shownAmount = element->Amount();
    _amountText->SetLocalizedString(
        Localization::Format(Localization::Key("Xtimes"), {Localization::Integer(element->Amount())}));
  }
  if (_newItemBanner) _newItemBanner->SetActive(element->IsNew());
}

// Any rarity other than Legendary and Rare takes the common look. Every part is set for every
// rarity, off as well as on, because the view may have shown another rarity before.
void BuildingWarehouseItemView::ShowRarity(foundation::BuildingRarity rarity) {
  using foundation::BuildingRarity;
  const bool legendary = rarity == BuildingRarity::Legendary;
  const bool rare = rarity == BuildingRarity::Rare;
  if (host::Image* frame = _outerFrameImage.get()) {
    const std::shared_ptr<host::Sprite>& sprite =
        legendary ? _legendaryOuterFrameSprite : (rare ? _rareOuterFrameSprite : _commonOuterFrameSprite);
    // A missing sprite leaves the frame as it is rather than blanking it.
    if (sprite && frame->sprite() != sprite) frame->SetSprite(sprite);
  }
  if (_legendaryBorder) _legendaryBorder->SetActive(legendary);
  if (_rareBorder) _rareBorder->SetActive(rare);
  if (_legendaryRays) _legendaryRays->SetActive(legendary);
  if (ui::FrameGradientWithRays* gradient = _innerFrameGradient.get()) {
    gradient->ApplyStyle(legendary ? ui::FrameGradientType::PolaroidLegendary
                                   : (rare ? ui::FrameGradientType::PolaroidRare : ui::FrameGradientType::PolaroidCommon));
    if (legendary) {
      gradient->StartAnimation();
    } else {
      // Needed on reuse: a view that last showed a legendary building would go on animating.
      gradient->StopAnimation();
    }
  }
}

// Also runs from OnDestroy, possibly after the list has already released the view, so it has to
// stand a second call. The event subscribers stay; they recognise a released view by its empty
// element.
void BuildingWarehouseItemView::Deinitialize() {
  if (BuildingImage* image = _buildingImage.get()) image->Deinitialize();
  if (ui::FrameGradientWithRays* gradient = _innerFrameGradient.get()) gradient->StopAnimation();
  if (BuildingDetailsBalloon* balloon = _detailsBalloon.get()) balloon->HideNow();
  _element.reset();
}

void BuildingWarehouseItemView::SetImageVisible(bool visible) {
  if (BuildingImage* image = _buildingImage.get()) {
    if (image->gameObject().activeSelf() != visible) image->gameObject().SetActive(visible);
  }
}

void BuildingWarehouseItemView::OnPointerDown(host::PointerData& data) {
  // The balloon needs an element, but the event is raised either way, so subscribers must check
  // Element() themselves.
  if (BuildingDetailsBalloon* balloon = _detailsBalloon.get(); balloon != nullptr && _element) balloon->Show();
  PointerDownEvent.Raise(data, *this);
}

void BuildingWarehouseItemView::OnPointerUp(host::PointerData& data) {
  // Hides without asking for an element, so a view released during the press still closes its
  // balloon.
  if (BuildingDetailsBalloon* balloon = _detailsBalloon.get()) balloon->Hide();
  PointerUpEvent.Raise(data, *this);
}

const host::Template<BuildingWarehouseItemView>& BuildingWarehouseItemView::Template() {
  namespace parts = popups::parts;
  // The template object is made once, on the first call; the function inside it builds a new tree
  // each time it runs.
  static const host::Template<BuildingWarehouseItemView> kTemplate(
      "BuildingWarehouseItemView", []() -> BuildingWarehouseItemView& {
        constexpr float size = BuildingWarehouseItemElement::ElementSize;
        host::GameObject& root = host::GameObject::Create("BuildingWarehouseItemView");
        host::RectTransform::Ensure(root).SetSizeDelta({size, size});
        auto& view = root.Add<BuildingWarehouseItemView>();
        host::GameObject& outer = parts::Element("OuterFrame", root, {size, size});
        view._outerFrameImage = &outer.Add<host::Image>();
        // With size 171 the inner frame is 155 wide and the picture below is 141, which leaves a
        // margin of 8 and 15 on each side.
        host::GameObject& inner = parts::Element("InnerFrame", root, {size - 16, size - 16});
        inner.Add<host::Image>();
        view._innerFrameGradient = &inner.Add<ui::FrameGradientWithRays>();
        view._legendaryRays = &parts::Element("LegendaryRays", root, {size, size});
        view._rareBorder = &parts::Element("RareBorder", root, {size, size});
        view._legendaryBorder = &parts::Element("LegendaryBorder", root, {size, size});
        view._buildingImage = &BuildingImage::Build(root, {size - 30, size - 30});
        host::GameObject& badge = parts::Element("AmountBadge", root, {70, 44}, {55, 60});
        badge.Add<host::Image>();
        view._amountBadge = &badge;
        view._amountText = &parts::Label("Amount", badge, {70, 44});
        view._newItemBanner = &parts::Label("NewItemBanner", root, {150, 40}, {0, -65}, "new").gameObject();

        // The balloon stands above the item on its own canvas, so neighbours never cover it.
        host::GameObject& balloonObject = parts::Element("DetailsBalloon", root, {320, 200}, {0, 190});
        // No tweener is assigned here, so balloons from this template take the immediate path in
        // Show and Hide.
        auto& balloon = balloonObject.Add<BuildingDetailsBalloon>();
        balloon._canvas = &balloonObject.Add<host::Canvas>();
        balloonObject.Add<host::Image>();
        host::GameObject& banner = parts::Element("RarityBanner", balloonObject, {300, 50}, {0, 70});
        // Arguments are evaluated before the call, so the gradient and the label exist by the time
        // the banner component is added.
        balloon._rarityBanner = &banner.Add<ui::widgets::RarityBanner>(ui::widgets::RarityBannerSettings{
            .bannerGradient = &banner.Add<ui::BannerGradient>(), .rarityText = &parts::Label("Rarity", banner, {300, 50})});
        balloon._nameText = &parts::Label("Name", balloonObject, {300, 50}, {0, 15});
        auto levels = [&balloonObject](const std::string& name) -> BuildingLevelContainer& {
          host::GameObject& object = parts::Element(name, balloonObject, {300, 50}, {0, -50});
          auto& container = object.Add<BuildingLevelContainer>();
          for (int i = 0; i < 5; ++i) {
            // The five centres lie at -100, -50, 0, 50 and 100: 40 wide with gaps of 10, centred
            // in the row.
            host::GameObject& pip = parts::Element("Level" + std::to_string(i), object, {40, 40}, {-100.0f + 50.0f * i, 0});
            auto& icon = pip.Add<LevelIcon>();
            icon._fillImage = &parts::Element("Fill", pip, {30, 30});
            icon._fillImage->Add<host::Image>();
          }
          return container;
        };
        balloon._buildingLevelContainer = &levels("BuildingLevel");
        balloon._habitatLevelContainer = &levels("HabitatLevel");
        view._detailsBalloon = &balloon;
        // Starts inactive, so IsShown is false until the first press.
        balloonObject.SetActive(false);
        return view;
      });
  return kTemplate;
}

// ---- DraggableBuilding ----

void DraggableBuilding::Show(const app::TARNBuildingProperties& properties) {
  gameObject().SetActive(true);
  if (BuildingImage* image = _buildingImage.get()) {
    // No building is passed, so the picture is made from the record alone, unlike the one in the
    // item view.
    image->Initialize(properties, nullptr, ui::MaterialType::UITransparent,
                      ui::BuildingImageFilterFallback::FullyLocked, std::nullopt);
  }
}

void DraggableBuilding::Hide() {
  // The picture is released here and bound again by the next Show.
  if (BuildingImage* image = _buildingImage.get()) image->Deinitialize();
  gameObject().SetActive(false);
}

void DraggableBuilding::MoveTo(host::Vector2 screenPosition, const host::Camera* camera) {
  auto* parentRect = dynamic_cast<host::RectTransform*>(gameObject().transform().parent());
  // Without a rect as its parent there is no space to place the picture in, so it stays where it
  // is.
  if (parentRect == nullptr) return;
  host::RectTransform& rect = host::RectTransform::Ensure(gameObject());
  // The screen point is converted into the parent's rect, because the anchored position is set
  // relative to the parent.
  rect.SetAnchoredPosition(host::ScreenPointToLocal(*parentRect, screenPosition, camera));
}

}  // namespace fernwake::views
