/*
 * Builds and runs the two level-up popups and the cards that announce unlocks. For a player level,
 * ListUnlocks filters the building and road properties kept by Initialize, Show passes the result
 * to the scroll list, and OpeningRoutine plays the intro; the list's finished event then reveals
 * the continue button. The appeal popup shows two reward amounts and reveals its button when its
 * last tweener finishes. Both popups hold an unlimited frame-rate request while open and must give
 * it back exactly once, whether they are closed or destroyed.
 */
#include "views/economy/level_up_popups.h"

#include <algorithm>

#include "app/popups/reward_popup_requests.h"
#include "app/services/fps_limiter.h"
#include "views/economy/template_parts.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/ui/layout_element.h"
#include "ui/layout/vrn_layout_group.h"
#include "ui/audio/audio_manager.h"
#include "ui/collections/presentation_collections.h"

namespace fernwake::views {
using namespace economy;

using foundation::Localization;

// ---- level-up card ----

void TARNLevelupPopupScrollRectItem::Reset() {
  // After this one of the three pointers is set by the Initialize overload that called it.
  // UpdateVisuals decides from them which picture to show, so a leftover from an earlier use would
  // light up the wrong one.
  _plazaBuilding = nullptr;
  _building = nullptr;
  _road = nullptr;
  _isNew = false;
  // Taken only the first time, before UpdateVisuals can put the gold style on the name. Reading it
  // again on a reused card could save gold as the authored style.
  if (_nameText && !_authoredNameStyle) _authoredNameStyle = _nameText->textStyleType();
}

// The sprite and the border change together, so a reused card loses its rare border when it turns
// common.
void TARNLevelupPopupScrollRectItem::SetBackground(bool rare) {
  if (_backgroundImage) _backgroundImage->SetSprite(rare ? _rareSprite : _commonSprite);
  if (_rareBorder) _rareBorder->SetActive(rare);
}

void TARNLevelupPopupScrollRectItem::SetName(foundation::LocalizedString name) {
  if (_nameText) _nameText->SetLocalizedString(std::move(name));
}

void TARNLevelupPopupScrollRectItem::SetRewardType(foundation::LocalizedString type) {
  if (_rewardTypeText) _rewardTypeText->SetLocalizedString(std::move(type));
}

void TARNLevelupPopupScrollRectItem::Initialize(const app::ZooEntrancePlazaBuildingProperties& plazaBuilding) {
  Reset();
  // The card keeps the address, not a copy, so the properties must outlive it.
  _plazaBuilding = &plazaBuilding;
  // Plaza buildings are announced as new and with the common look whatever their properties say.
  _isNew = true;
  SetName(Localization::Key(plazaBuilding.StringReference()));
  SetBackground(false);
  if (_frameGradient) _frameGradient->ApplyStyle(ui::FrameGradientType::PolaroidCommon);
  SetRewardType(Localization::Key(FeatureAnnouncementKey));
  UpdateVisuals();
}

void TARNLevelupPopupScrollRectItem::Initialize(int level, const app::TARNBuildingProperties& building,
                                                bool isExtraBuilding) {
  // One building can stand for a new animal, a first unlock or a further copy. With unlock levels
  // {3, 7}, the card is new at level 3 and extra at level 7. A habitat whose animal joins at level
  // 5 becomes an animal card at level 5, unless the caller passes isExtraBuilding.
  Reset();
  _building = &building;
  const bool rare = building.BuildingRarity() == foundation::BuildingRarity::Rare;
  SetBackground(rare);
  if (_frameGradient) {
    _frameGradient->ApplyStyle(rare ? ui::FrameGradientType::PolaroidRare : ui::FrameGradientType::PolaroidCommon);
  }
  SetName(building.LocalizedName());

  // Null for any building that is not a habitat, which also sends it to the building picture
  // further down.
  const auto* habitat = dynamic_cast<const app::HabitatBuildingProperties*>(&building);
  const app::HabitatBuildingLevelProperties* familyMember = nullptr;
  // ListUnlocks can list one habitat both for a new animal and for an extra copy at the same
  // level. The flag keeps the second card from announcing the animal again.
  if (!isExtraBuilding && habitat != nullptr) {
    const auto& levels = habitat->LevelPropertiesList();
    const auto it = std::find_if(levels.begin(), levels.end(), [&](const app::HabitatBuildingLevelProperties& l) {
      return l.UnlockLevel() == level;
    });
    // Only the first animal of that level is used, even if several share it.
    if (it != levels.end()) familyMember = &*it;
  }
  if (familyMember != nullptr) {
    // An animal of the family joins at this level.
    _isNew = true;
    SetRewardType(Localization::Key(AnimalKey));
    if (_animalImage) {
      // The portrait follows the gender and age of the animal that joins; the plain habitat card
      // below uses an adult male instead.
      _animalImage->SetSprite(ui::AnimalPortraitSpritesAssetCollection::GetAsset(
          habitat->AnimalType(), familyMember->AnimalGender(), familyMember->AnimalAge()));
    }
  } else {
    // Extra instances of buildings known before are not new.
    _isNew = !building.UnlockLevels().empty() && level == building.UnlockLevels().front();
    SetRewardType(foundation::EnumExtensions::ToLocalizedString(building.BuildingType(), false));
    // Habitats are pictured by their animal, other buildings by their own image. UpdateVisuals
    // makes the same split when it activates the pictures.
    if (habitat != nullptr) {
      if (_animalImage) {
        _animalImage->SetSprite(ui::AnimalPortraitSpritesAssetCollection::GetAsset(
            habitat->AnimalType(), foundation::AnimalGender::Male, foundation::AnimalAge::Adult));
      }
    } else if (_buildingImage) {
      _buildingImage->Initialize(building, ui::MaterialType::UIClip, ui::BuildingImageFilterFallback::FullyLocked, 0);
    }
  }
  // Comes last because it reads _building and _isNew, which are set above.
  UpdateVisuals();
}

void TARNLevelupPopupScrollRectItem::Initialize(const app::RoadProperties& road) {
  Reset();
  _road = &road;
  _isNew = true;
  SetBackground(false);
  // A road type without settings gets no icon, and its enum name stands in for the localized one.
  const auto settings = ui::RoadTileAssetCollection::GetAsset(road.RoadTypeIdentifier());
  if (_roadIconImage) _roadIconImage->SetSprite(settings ? settings->IconSprite : nullptr);
  SetName(settings ? settings->LocalizedName()
                   : Localization::Literal(foundation::EnumExtensions::EnumName(road.RoadTypeIdentifier())));
  SetRewardType(Localization::Key(PathKey));
  UpdateVisuals();
}

void TARNLevelupPopupScrollRectItem::UpdateVisuals() {
  // The two banners are opposites, so exactly one of them is on.
  if (_newBanner) _newBanner->SetActive(_isNew);
  if (_extraBanner) _extraBanner->SetActive(!_isNew);
  // Decided here by building type, while Initialize goes by class. The two have to agree, or the
  // active picture is not the one that was filled.
  const bool habitat = _building != nullptr && _building->BuildingType() == foundation::BuildingType::Habitat;
  if (_roadIconImage) _roadIconImage->gameObject().SetActive(_road != nullptr);
  if (_animalImage) _animalImage->gameObject().SetActive(habitat);
  if (_buildingImage) {
    // Plaza buildings share this image with ordinary buildings that are not habitats.
    _buildingImage->gameObject().SetActive((_building != nullptr && !habitat) || _plazaBuilding != nullptr);
  }
  if (_specialFacilityBadge) {
    _specialFacilityBadge->SetActive(_building != nullptr &&
                                     foundation::EnumExtensions::IsSpecialFacilityBuilding(_building->BuildingType()));
  }
  // The authored style is put back explicitly because a reused card may still carry gold from a
  // rare building.
  if (_nameText) {
    const bool rare = _building != nullptr && _building->BuildingRarity() == foundation::BuildingRarity::Rare;
    if (rare) {
      _nameText->ApplyStyle(ui::TextStyleType::GoldGr);
    } else if (_authoredNameStyle) {
      _nameText->ApplyStyle(*_authoredNameStyle);
    }
  }
}

host::Template<TARNLevelupPopupScrollRectItem> TARNLevelupPopupScrollRectItem::Template() {
  return host::Template<TARNLevelupPopupScrollRectItem>("LevelUpCard", []() -> TARNLevelupPopupScrollRectItem& {
    host::GameObject& root = host::GameObject::Create("LevelUpCard");
    host::RectTransform::Ensure(root).SetSizeDelta({320, 420});
    root.Add<host::LayoutElement>().SetPreferredWidth(340);
    auto& card = root.Add<TARNLevelupPopupScrollRectItem>();
    host::GameObject& scale = parts::Element("Scale", root, {320, 420});
    card._scaleContainer = &scale.transform();
    // The tween scales the inner object and not the root, so the size the row lays out stays the
    // same while the card grows.
    card._slideInTweener = &parts::ScaleTweener("SlideIn", root, scale.transform(), 0.0f, 1.0f, 0.3f);
    card._backgroundImage = &parts::Picture("Background", scale, {320, 420});
    // Asking whether the asset exists first leaves a null sprite for a missing one; SetBackground
    // passes that on as it is.
    card._commonSprite = ui::UISpriteAssetCollection::ContainsAsset(ui::UISpriteType::BuildingLimitBackground)
                             ? ui::UISpriteAssetCollection::GetAsset(ui::UISpriteType::BuildingLimitBackground)
                             : nullptr;
    card._rareSprite = ui::UISpriteAssetCollection::ContainsAsset(ui::UISpriteType::BuildingLimitBackgroundRare)
                           ? ui::UISpriteAssetCollection::GetAsset(ui::UISpriteType::BuildingLimitBackgroundRare)
                           : nullptr;
    card._rareBorder = &parts::Picture("RareBorder", scale, {330, 430}).gameObject();
    // The animal and road pictures share this frame, and UpdateVisuals keeps at most one of them
    // active.
    host::Image& frame = parts::Picture("Frame", scale, {280, 280}, {0, 40});
    card._frameGradient = &frame.gameObject().Add<ui::FrameGradient>();
    card._animalImage = &parts::Picture("Animal", frame.gameObject(), {260, 260});
    card._roadIconImage = &parts::Picture("RoadIcon", frame.gameObject(), {200, 200});
    card._specialFacilityBadge = &parts::Picture("SpecialFacilityBadge", scale, {60, 60}, {120, 170}).gameObject();
    // Both banners occupy the same place, which works because only one is shown at a time.
    card._newBanner = &parts::Label("NewBanner", scale, {200, 50}, {0, 190}, "new").gameObject();
    card._extraBanner = &parts::Label("ExtraBanner", scale, {200, 50}, {0, 190}, "extra").gameObject();
    card._nameText = &parts::Label("Name", scale, {300, 50}, {0, -130});
    card._rewardTypeText = &parts::Label("RewardType", scale, {300, 40}, {0, -180});
    return card;
  });
}

// ---- level-up ----

void LevelUpPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // The pointers and lists taken here refer to data of the model, which must outlive the popup's
  // use of them. Without properties the lists stay empty and no unlocks are found.
  if (const app::Properties* properties = model.Properties()) {
    _featureFlagProperties = &properties->FeatureFlagProperties();
    _allEventsProperties = &properties->AllEventsProperties();
    const app::BuildingPropertiesList& buildings = properties->BuildingPropertiesList();
    _visitorCenterBuildingProperties = buildings.GetGridTilePropertiesOfType<app::VisitorCenterBuildingProperties>();
    _giftShopBuildingProperties = buildings.GetGridTilePropertiesOfType<app::GiftShopBuildingProperties>();
    _festivalTerrainBuildingProperties = buildings.GetGridTilePropertiesOfType<app::FestivalTerrainBuildingProperties>();
    // Limited to buildings available in the shop, so ListUnlocks never announces one outside that
    // set.
    _allBuildings = buildings.GetBuildings(foundation::BuildingAvailability::Shop, foundation::BuildingType::AllBuildings);
    _allRoads = buildings.GetAllRoadProperties();
  }
  if (_textWaveAnimation) {
    if (foundation::Timing* timing = model.Timing()) _textWaveAnimation->Initialize(*timing);
  }
  // Initialize may run again on the same popup. Testing Active() keeps a second subscription from
  // calling the handler twice.
  if (LevelUpPopupScrollRect* list = _levelUpPopupScrollRect.get(); list != nullptr && !_listAnimationFinished.Active()) {
    _listAnimationFinished = host::EventSubscription<>::WhileAlive(*list, list->AnimationFinishedEvent,
                                                                   {this, &LevelUpPopup::OnListAnimationFinished});
  }
  if (_continueButton && !_continueClicked.Active()) {
    _continueClicked = host::EventSubscription<>::WhileAlive(*_continueButton, _continueButton->onClick,
                                                             {this, &LevelUpPopup::OnContinueClicked});
  }
}

void LevelUpPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto levelUp = GetRequest<app::LevelUpPopupRequest>();
  // Leaves before the frame-rate request is made, so there is nothing to give back for a request
  // of another kind.
  if (!levelUp) return;
  // Requests are counted as pairs of push and pop. The flag lets a repeated opening push only
  // once, to match the single pop in ReleaseFrameRate.
  if (!_holdsFrameRate) app::FPSLimiter::PushUnlimitedFPSRequest(app::FPSLimitRequestSource::LevelUpPopup);
  _holdsFrameRate = true;
  UpdateElements(levelUp->Level);
  ui::AudioManager::PlayClipWithLowerMusicVolume(ui::Clip::LevelUp, false, 1.0f, ui::AudioManager::LowVolumeMusicScale);
}

// Changes nothing in the popup, so it can be called for any level without opening anything.
LevelUpPopup::Unlocks LevelUpPopup::ListUnlocks(int level) const {
  Unlocks unlocks;
  BuildingGroups newBuildings;
  BuildingGroups extraBuildings;
  const app::FeatureFlagProperties* flags = _featureFlagProperties;
  for (const app::TARNBuildingProperties* building : _allBuildings) {
    if (building == nullptr) continue;
    const foundation::BuildingType type = building->BuildingType();
    // Missing feature flags count as switched off, so these two types are left out in that case.
    if (type == foundation::BuildingType::TrashCan && (flags == nullptr || !flags->TrashEnabled())) continue;
    if (type == foundation::BuildingType::MovieTheater && (flags == nullptr || !flags->MovieTheaterEnabled())) continue;
    // A new animal slot of a habitat opens at this level.
    if (const auto* habitat = dynamic_cast<const app::HabitatBuildingProperties*>(building)) {
      const auto& levels = habitat->LevelPropertiesList();
      // The habitat is added once, however many of its animals join at this level.
      if (std::any_of(levels.begin(), levels.end(),
                      [&](const app::HabitatBuildingLevelProperties& l) { return l.UnlockLevel() == level; })) {
        // There is deliberately no continue after this: the same habitat can also have an unlock
        // level of its own here and is then listed again below.
        newBuildings[foundation::LevelupBuildingType::FamilyMember].push_back(building);
      }
    }
    const std::vector<int32_t>& unlockLevels = building->UnlockLevels();
    // With unlock levels {2, 5, 9}, level 2 finds the first entry and counts as new, 5 and 9 count
    // as extra copies, and 4 is not found and skips the building. The order of the list matters,
    // since only its first entry means new.
    const auto at = std::find(unlockLevels.begin(), unlockLevels.end(), level);
    if (at == unlockLevels.end()) continue;
    // The first unlock makes the building new; a later one adds another copy of it.
    BuildingGroups& groups = at == unlockLevels.begin() ? newBuildings : extraBuildings;
    groups[foundation::EnumExtensions::ToLevelupType(type, false)].push_back(building);
  }
  // New and extra buildings are merged separately, so rare ones move to the front of their own
  // list and never across the two.
  unlocks.newBuildings = MergeAllMembersToList(newBuildings);
  unlocks.extraBuildings = MergeAllMembersToList(extraBuildings);

  // The visitor center opens with the visitor-quest manager's unlock level, which the balance root
  // does not read yet: it is not listed until then.
  // The gift shop opens with the gift-shop manager's unlock level when the gift shop is enabled; the
  // balance root does not read that group yet, so it is not listed until then.
  if (_allEventsProperties != nullptr && _festivalTerrainBuildingProperties != nullptr &&
      _allEventsProperties->FestivalTerrainUnlockLevel() == level) {
    unlocks.plazaBuildings.push_back(_festivalTerrainBuildingProperties);
  }
  // A road has a single unlock level, so it is either new at this level or not listed.
  for (const app::RoadProperties* road : _allRoads) {
    if (road != nullptr && road->UnlockLevel() == level) unlocks.newRoads.push_back(road);
  }
  return unlocks;
}

LevelUpPopup::BuildingList LevelUpPopup::MergeAllMembersToList(const BuildingGroups& groups) {
  if (groups.empty()) return {};
  BuildingList all;
  // Groups are joined one after another, so buildings of one kind stay next to each other until
  // the rare ones are moved forward.
  for (const auto& [type, members] : groups) all.insert(all.end(), members.begin(), members.end());
  return SortBuildingList(std::move(all));
}

LevelUpPopup::BuildingList LevelUpPopup::SortBuildingList(BuildingList buildings) {
  // Rare buildings go first and the order within both halves is kept: common A, rare B, common C,
  // rare D becomes B, D, A, C. A plain partition could scramble the groups. Null entries count as
  // not rare.
  std::stable_partition(buildings.begin(), buildings.end(), [](const app::TARNBuildingProperties* building) {
    return building != nullptr && building->BuildingRarity() == foundation::BuildingRarity::Rare;
  });
  return buildings;
}

void LevelUpPopup::UpdateElements(int level) { Show(level, ListUnlocks(level)); }

void LevelUpPopup::Show(int level, const Unlocks& unlocks) {
  if (_levelText) _levelText->SetLocalizedString(Localization::Integer(level));
  // Stays true until the list has finished or the popup closes. OnEnable uses it to tell whether
  // an interrupted intro still has to be completed.
  _awaitingListEnd = true;
  if (LevelUpPopupScrollRect* list = _levelUpPopupScrollRect.get()) {
    // The list is filled before the routine starts, since the routine's last step animates what is
    // in it.
    list->Initialize(level, unlocks.newBuildings, unlocks.newRoads, unlocks.extraBuildings, unlocks.plazaBuildings);
  }
  // Without this, showing a second level during the intro would leave two routines playing the
  // same tweeners.
  StopOpening();
  // Kept before the start: the first step runs inside the call.
  host::Routine routine = OpeningRoutine();
  // The copy is the handle StopOpening needs to stop the routine once the original has been moved
  // away.
  _animationRoutine = routine;
  StartRoutine(std::move(routine));
}

host::Routine LevelUpPopup::OpeningRoutine() {
  // Hidden first, because a reopened popup still has the button showing from last time.
  SetContinueShown(false);
  for (const auto& tweener : _openTweeners) {
    // Puts the title and level back to their starting point, so the pause below doesn't show them
    // at full size.
    if (tweener) tweener->StopAndReset(false);
  }
  co_yield host::Seconds{StartAnimationDelay};
  for (const auto& tweener : _openTweeners) {
    if (tweener) tweener->Play();
  }
  co_yield host::Seconds{SlideStartDelay};
  if (_textWaveAnimation) _textWaveAnimation->Play();
  if (LevelUpPopupScrollRect* list = _levelUpPopupScrollRect.get()) {
    // From here the list is in charge: its finished event calls OnListAnimationFinished, which
    // ends the opening.
    list->StartAnimation();
  } else {
    // With no list there is no event to wait for, so the end is reported directly and the player
    // can still leave.
    OnListAnimationFinished();
  }
}

void LevelUpPopup::OnListAnimationFinished() {
  // Cleared on both paths, by the list's event or by a direct call, so a later OnEnable has
  // nothing left to repair.
  _awaitingListEnd = false;
  SetContinueShown(true);
}

void LevelUpPopup::SetContinueShown(bool shown) {
  if (_continueButton) _continueButton->gameObject().SetActive(shown);
}

void LevelUpPopup::OnContinueClicked() { OnCloseClicked(); }

void LevelUpPopup::OnEnable() {
  Popup::OnEnable();
  // Disabled while it opened, the popup lost its routine (and the list its intro) with it: without
  // this the continue button, the only way out, would never show.
  if (!IsOpen() || !_awaitingListEnd || IsOpening()) return;
  LevelUpPopupScrollRect* list = _levelUpPopupScrollRect.get();
  // A list that is still running will report its own end, and finishing it here would cut the
  // intro short.
  if (list != nullptr && list->IsAnimationRunning()) return;
  if (list != nullptr) {
    // Relies on the list raising its finished event, which then shows the continue button.
    list->FinishAnimation();
  } else {
    OnListAnimationFinished();
  }
}

void LevelUpPopup::StopOpening() {
  // Can be called with no routine running; the empty optional is skipped.
  if (_animationRoutine) StopRoutine(*_animationRoutine);
  _animationRoutine.reset();
}

void LevelUpPopup::ReleaseFrameRate() {
  // Runs on closing and again on destruction. The flag makes the second call do nothing, so a
  // request of someone else is not popped.
  if (_holdsFrameRate) app::FPSLimiter::PopUnlimitedFPSRequest(app::FPSLimitRequestSource::LevelUpPopup);
  _holdsFrameRate = false;
}

void LevelUpPopup::OnPopupClosed() {
  ReleaseFrameRate();
  // Stopped before the list is taken down, so the routine can't start the animation of an emptied
  // list.
  StopOpening();
  // Otherwise re-enabling the popup later could try to finish an intro that no longer exists.
  _awaitingListEnd = false;
  if (_levelUpPopupScrollRect) _levelUpPopupScrollRect->Deinitialize();
  if (_textWaveAnimation) _textWaveAnimation->Stop();
  Popup::OnPopupClosed();
}

void LevelUpPopup::OnDestroy() {
  // Both subscriptions go first, so no event reaches the popup while it is being taken apart.
  _listAnimationFinished.Reset();
  _continueClicked.Reset();
  // Needed for a popup destroyed while still open, which never went through OnPopupClosed.
  ReleaseFrameRate();
  Popup::OnDestroy();
}

LevelUpPopup& LevelUpPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("LevelUpPopup", {1000, 1200});
  auto& popup = frame.root.Add<LevelUpPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  ui::VRNText& title = parts::Label("Title", panel, {800, 100}, {0, 500}, "level_up_title");
  popup._levelText = &parts::Label("Level", panel, {300, 160}, {0, 340});
  popup._textWaveAnimation = &title.gameObject().Add<ui::TextWaveAnimation>(
      ui::TextWaveSettings{.textElement = &title, .curve = host::AnimationCurve::EaseInOut(0, 0, 1, 1)});
  // OpeningRoutine resets and plays these two together; the level is given an extra 0.1 so that it
  // follows the title.
  popup._openTweeners.emplace_back(&parts::ScaleTweener("TitleTween", panel, title.gameObject().transform(), 0.0f, 1.0f, 0.3f));
  popup._openTweeners.emplace_back(
      &parts::ScaleTweener("LevelTween", panel, popup._levelText->gameObject().transform(), 0.0f, 1.0f, 0.3f, false, 0.1f));

  host::GameObject& listObject = parts::Element("UnlockList", panel, {900, 460}, {0, -20});
  host::GameObject& content = parts::Element("Content", listObject, {340, 420});
  auto& row = content.Add<ui::layout::HorizontalLayoutGroup>();
  // The row places the cards but leaves their width and height alone, so they keep the size set in
  // their template.
  row.SetChildControlWidth(false);
  row.SetChildControlHeight(false);
  row.SetSpacing(20);
  row.SetChildAlignment(host::TextAnchor::MiddleCenter);
  auto& list = listObject.Add<LevelUpPopupScrollRect>();
  // The content is the part that moves, and the list object itself serves as the mask around it.
  list.content = &host::RectTransform::Ensure(content);
  list._mask = &host::RectTransform::Ensure(listObject);
  // Authored with horizontal scrolling off: the intro switches it on at its end.
  list.horizontal = false;
  list.vertical = false;
  list.movementType = host::ScrollView::MovementType::Unrestricted;
  list.inertia = false;
  // The list creates its own cards from this recipe, since the number of unlocks differs from
  // level to level.
  list._itemTemplate = TARNLevelupPopupScrollRectItem::Template();
  list._backToCenterSnapCurve = host::AnimationCurve::EaseInOut(0, 0, 1, 1);
  list._slideItemDelay = 0.1f;
  popup._levelUpPopupScrollRect = &list;

  ui::VRNText* label = nullptr;
  popup._continueButton = &parts::Button("ContinueButton", panel, label, {360, 120}, {0, -450}, "continue");
  return popup;
}

popups::PopupTemplate LevelUpPopup::Template() {
  return popups::PopupTemplate::Of<LevelUpPopup>(&LevelUpPopup::Build);
}

// ---- reward item ----

void LevelUpRewardItem::Initialize(std::shared_ptr<host::Sprite> sprite, foundation::LocalizedString text) {
  // Both arguments are taken by value and moved on, as they are not needed here afterwards.
  if (_icon) _icon->SetSprite(std::move(sprite));
  if (_rewardText) _rewardText->SetLocalizedString(std::move(text));
}

// ---- appeal level-up ----

void AppealLevelUpPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // Without timing from the model the wave is left uninitialized, while the rest of the popup is
  // still set up.
  if (_textWaveAnimation) {
    if (foundation::Timing* timing = model.Timing()) _textWaveAnimation->Initialize(*timing);
  }
  // Only the last tweener is watched, because its end stands for the end of the whole row.
  // Active() prevents a second subscription when Initialize runs again.
  if (_lastItemTweener && !_lastTweenerFinished.Active()) {
    _lastTweenerFinished = host::EventSubscription<ui::tweening::Tweener&>::WhileAlive(
        *_lastItemTweener, _lastItemTweener->FinishedPlaying, {this, &AppealLevelUpPopup::OnAnimationFinished});
  }
  if (_continueButton && !_continueClicked.Active()) {
    _continueClicked = host::EventSubscription<>::WhileAlive(*_continueButton, _continueButton->onClick,
                                                             host::Event<>::Handler([this] { OnCloseClicked(); }));
  }
}

void AppealLevelUpPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  app::FPSLimiter::PushUnlimitedFPSRequest(app::FPSLimitRequestSource::AppealLevelUpPopup);
  _holdsFrameRate = true;
  // Hidden before the tweeners start, so the finished event is what brings it back.
  if (_continueButton) _continueButton->gameObject().SetActive(false);
  if (auto appeal = std::dynamic_pointer_cast<app::AppealLevelUpPopupRequest>(request)) {
    UpdateElements(appeal->Level, appeal->ProfitReward, appeal->CapacityReward);
  }
  ui::AudioManager::PlayClipWithLowerMusicVolume(ui::Clip::LevelUp, false, 1.0f, ui::AudioManager::LowVolumeMusicScale);
}

void AppealLevelUpPopup::UpdateElements(int level, int64_t profitReward, int64_t capacityReward) {
  if (_zooLevelText) _zooLevelText->SetLocalizedString(Localization::Integer(level));
  // The items get only an amount; their currency type was fixed when they were built.
  if (_profitItem) _profitItem->SetAmount(profitReward);
  if (_capacityItem) _capacityItem->SetAmount(capacityReward);
  if (_textWaveAnimation) _textWaveAnimation->Play();
  for (const auto& tweener : _itemTweeners) {
    if (!tweener) continue;
    // Reset before playing, so a reopened popup grows the items from the start again instead of
    // leaving them at full size.
    tweener->StopAndReset(false);
    tweener->Play();
  }
}

void AppealLevelUpPopup::OnAnimationFinished(ui::tweening::Tweener&) {
  // The tweener passed in is not looked at, since the handler is bound to just one.
  if (_continueButton) _continueButton->gameObject().SetActive(true);
}

void AppealLevelUpPopup::Stop() {
  // Shared by closing and destruction, so it can run twice; the flag limits the pop to one.
  if (_holdsFrameRate) app::FPSLimiter::PopUnlimitedFPSRequest(app::FPSLimitRequestSource::AppealLevelUpPopup);
  _holdsFrameRate = false;
  if (_textWaveAnimation) _textWaveAnimation->Stop();
  // Stopped so that it can't finish after the closing and show the continue button.
  if (_lastItemTweener) _lastItemTweener->StopAndReset(false);
}

void AppealLevelUpPopup::OnPopupClosed() {
  Stop();
  Popup::OnPopupClosed();
}

void AppealLevelUpPopup::OnDestroy() {
  // Covers a popup that is destroyed while open; after a normal closing the frame-rate part does
  // nothing.
  Stop();
  _lastTweenerFinished.Reset();
  _continueClicked.Reset();
  Popup::OnDestroy();
}

AppealLevelUpPopup& AppealLevelUpPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("AppealLevelUpPopup");
  auto& popup = frame.root.Add<AppealLevelUpPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {700, 90}, {0, 480}, "zoo_level_up_title");
  popup._zooLevelText = &parts::Label("ZooLevel", panel, {300, 160}, {0, 300});
  popup._textWaveAnimation = &popup._zooLevelText->gameObject().Add<ui::TextWaveAnimation>(ui::TextWaveSettings{
      .textElement = popup._zooLevelText.get(), .curve = host::AnimationCurve::EaseInOut(0, 0, 1, 1)});
  // Builds one reward column and adds its tweener to the list. The last argument of the tweener is
  // worked out before the new one is added: the first item sees 0 tweeners and gets 0.0, the
  // second sees 1 and gets 0.2, so they appear one after the other.
  const auto item = [&](const char* name, host::Vector2 position, const char* key) -> ui::CurrencyView& {
    host::GameObject& object = parts::Element(name, panel, {300, 200}, position);
    parts::Label("Caption", object, {300, 50}, {0, 80}, key);
    auto& view = object.Add<ui::CurrencyView>();
    view._icon = &parts::Picture("Icon", object, {100, 100});
    view._amountText = &parts::Label("Amount", object, {300, 60}, {0, -70});
    // Both columns are amounts of cash, the capacity reward included.
    view._currencyType = foundation::CurrencyType::Cash;
    popup._itemTweeners.emplace_back(&parts::ScaleTweener("ItemTween", panel, object.transform(), 0.0f, 1.0f, 0.4f,
                                                          false,
                                                          0.2f * static_cast<float>(popup._itemTweeners.size())));
    return view;
  };
  // The order of these two calls decides the stagger, so profit appears before capacity.
  popup._profitItem = &item("Profit", {-200, 0}, "zoo_level_up_profit");
  popup._capacityItem = &item("Capacity", {200, 0}, "zoo_level_up_capacity");
  // Has to follow the calls above, because it takes the most recently added tweener, the one that
  // starts latest. An item added after this line would not be waited for.
  popup._lastItemTweener = popup._itemTweeners.back();
  ui::VRNText* label = nullptr;
  popup._continueButton = &parts::Button("ContinueButton", panel, label, {360, 120}, {0, -450}, "continue");
  return popup;
}

popups::PopupTemplate AppealLevelUpPopup::Template() {
  return popups::PopupTemplate::Of<AppealLevelUpPopup>(&AppealLevelUpPopup::Build);
}

}  // namespace fernwake::views
