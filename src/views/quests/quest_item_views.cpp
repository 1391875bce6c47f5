/*
 * Fills quest rows and their icons from live quests and carries a row from progress to collected
 * reward. A scroll rect filters the quests into elements, its list binds recycled rows to them,
 * and a row follows its quest through events until it is bound again or released. A claim either
 * collects at once or goes through a popup that offers a multiplied copy of the reward; the row's
 * one-frame collect animation holds its look still meanwhile. The daily summary row replaces
 * number and bar with three stars, which advance when an animation reports that it has finished.
 */
#include "views/quests/quest_item_views.h"

#include <algorithm>
#include <string>
#include <utility>

#include "economy/rewards/collect_video_multiplied_reward_popup_request.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/format.h"
#include "foundation/text/localization.h"
#include "foundation/values/friendly_type_name.h"
#include "host/core/log.h"
#include "host/scenes/template.h"
#include "host/ui/rect_transform.h"
#include "quests/quest_list_entry.h"
#include "ui/audio/audio_manager.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/template_sprites.h"
#include "ui/particles/particles_asset_collection.h"
#include "ui/particles/spawned_particles.h"
#include "views/hud/hud_template_parts.h"

namespace fernwake::views {

using foundation::Localization;
using foundation::QuestType;
using quests::QuestState;

namespace {

void SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

ui::SpritePtr LargeMainSpriteOf(QuestType type) {
  const auto sprite = ui::QuestSpriteAssetCollection::GetAsset(type);
  return sprite ? sprite->LargeSpriteData.MainSprite : nullptr;
}

ui::SpritePtr SmallMainSpriteOf(QuestType type) {
  const auto sprite = ui::QuestSpriteAssetCollection::GetAsset(type);
  return sprite ? sprite->SmallSpriteData.MainSprite : nullptr;
}

}  // namespace

// ---- QuestIconView ----

void QuestIconView::Initialize(const ui::IQuestProperties& properties) {
  // The properties interface does not expose the record, so it is reached by a cast to a second
  // base. A quest without one is logged and the icon keeps what it showed before.
  if (const auto* record = dynamic_cast<const quests::QuestRecordRef*>(&properties)) {
    Initialize(record->Record());
    return;
  }
  host::EngineLog::Error("[QuestIconView] The quest has no quest record to show");
}

// Looks for a picture in a fixed order: the sprite made for the quest type, then the quest's
// currency, its animal, and last its building. Whatever is found, the end of the method sets all
// three images again, so an icon reused for another quest keeps nothing from the previous one.
void QuestIconView::Initialize(const app::QuestProperties& properties) {
  ui::SpritePtr mainSprite;
  ui::SpritePtr childSprite;
  _showsBuilding = false;
  const QuestType type = properties.QuestType();
  if (const auto sprite = ui::QuestSpriteAssetCollection::GetAsset(type)) {
    const ui::QuestIconData& data = _large ? sprite->LargeSpriteData : sprite->SmallSpriteData;
    mainSprite = data.MainSprite;
    childSprite = data.ChildSprite;
  }
  // An asset that exists but has no main sprite also lands here. Its child sprite is then kept
  // unless a branch below sets another.
  if (!mainSprite) {
    const auto& currency = properties.QuestCurrencyProperties();
    const auto& animal = properties.QuestAnimalProperties();
    const auto& building = properties.QuestBuildingProperties();
    if (currency) {
      if (building) {
        ShowBuilding(*building, mainSprite, childSprite);
        // Has to follow ShowBuilding, which may set a child sprite for decorations and toys: with
        // both a currency and a building, the currency takes the small picture.
        childSprite = ui::CurrencySpriteAssetCollection::GetCurrencySprite(currency->CurrencyType(),
                                                                           ui::CurrencySpriteSize::Medium);
      } else {
        mainSprite = ui::CurrencySpriteAssetCollection::GetCurrencySprite(currency->CurrencyType(),
                                                                          ui::CurrencySpriteSize::Large);
      }
    } else if (!animal) {
      if (building) {
        ShowBuilding(*building, mainSprite, childSprite);
      } else {
        host::EngineLog::Error(foundation::formatting::FormatComposite(
            "No suitable {0} found for QuestType {1}",
            {foundation::GetFriendlyName<QuestIconView>(), foundation::EnumExtensions::EnumName(type)}));
      }
    } else {
      using foundation::AnimalAge;
      using foundation::AnimalGender;
      // Both gender cases use the baby icon. Adding a family member takes it only when the quest
      // asks for a baby; with another age, or no gender given, the choice falls to the portrait
      // below.
      if (type == QuestType::BreedSpecificFamilyMemberGender && animal->AnimalGender()) {
        mainSprite = ui::AnimalGenderIconAssetCollection::GetAsset(*animal->AnimalGender(), AnimalAge::Baby);
      } else if (type == QuestType::AddFamilyMember && animal->AnimalGender() &&
                 animal->AnimalAge() == AnimalAge::Baby) {
        mainSprite = ui::AnimalGenderIconAssetCollection::GetAsset(*animal->AnimalGender(), AnimalAge::Baby);
      } else if (animal->AnimalType()) {
        // A gender or age the quest leaves open falls back to male and adult, so a quest naming
        // just the animal type shows the adult male portrait.
        mainSprite = ui::AnimalPortraitSpritesAssetCollection::GetAsset(
            *animal->AnimalType(), animal->AnimalGender().value_or(AnimalGender::Male),
            animal->AnimalAge().value_or(AnimalAge::Adult));
      }
      if (type == QuestType::BreedSpecificFamilyMember && animal->AnimalGender()) {
        childSprite = ui::AnimalGenderIconAssetCollection::GetAsset(*animal->AnimalGender(), AnimalAge::Baby);
      } else if (type == QuestType::FeedSpecificAnimal && animal->BuildingProperties() != nullptr) {
        childSprite = ui::CurrencySpriteAssetCollection::GetCurrencySprite(
            animal->BuildingProperties()->NeedsType(), ui::CurrencySpriteSize::Medium);
      }
    }
  }
  const auto material = ui::MaterialAssetCollection::GetAsset(_materialType);
  if (host::Image* image = _mainImage.get()) {
    image->SetSprite(mainSprite);
    image->SetMaterial(material);
    image->SetEnabled(mainSprite != nullptr);
  }
  if (host::Image* image = _childImage.get()) {
    image->SetSprite(childSprite);
    image->SetMaterial(material);
    image->gameObject().SetActive(childSprite != nullptr);
  }
  if (BuildingImage* image = _buildingImage.get()) {
    // Lets go of a building left from an earlier quest. When _showsBuilding is set, ShowBuilding
    // has already set up the new one, which this must not undo.
    if (!_showsBuilding) image->Deinitialize();
    image->gameObject().SetActive(_showsBuilding);
  }
}

// With a building record the building image draws that building and mainSprite stays null, which
// turns the main image off. Without a record a sprite stands in, borrowed from the build-facility
// or build-habitat quest by building type.
void QuestIconView::ShowBuilding(const app::QuestBuildingProperties& building, ui::SpritePtr& mainSprite,
                                 ui::SpritePtr& childSprite) {
  if (const app::TARNBuildingProperties* record = building.BuildingProperties()) {
    if (BuildingImage* image = _buildingImage.get()) {
      image->gameObject().SetActive(true);
      image->Initialize(*record, _materialType, FilterFallbackBehaviour::FullyLocked);
    }
    _showsBuilding = true;
  } else {
    if (building.BuildingType() == foundation::BuildingType::Commercial) {
      mainSprite = LargeMainSpriteOf(QuestType::BuildFacility);
    } else if (building.BuildingType() == foundation::BuildingType::Habitat) {
      mainSprite = LargeMainSpriteOf(QuestType::BuildHabitat);
    }
    // Comes after the building type so that a named decoration wins over the borrowed sprite.
    if (building.DecorationType()) mainSprite = ui::DecorationSpriteAssetCollection::GetAsset(*building.DecorationType());
  }
  // Runs with or without a record. Other habitat object types leave childSprite alone, so the one
  // from the quest type's asset can still show.
  if (building.HabitatObjectType() == foundation::HabitatObjectType::Decoration) {
    childSprite = SmallMainSpriteOf(QuestType::BuyHabitatDecoration);
  } else if (building.HabitatObjectType() == foundation::HabitatObjectType::Toy) {
    childSprite = SmallMainSpriteOf(QuestType::BuyHabitatToy);
  }
}

QuestIconView& QuestIconView::Build(host::GameObject& parent, host::Vector2 size, bool large) {
  host::GameObject& root = parts::Element("QuestIcon", parent, size);
  auto& icon = root.Add<QuestIconView>();
  icon._large = large;
  icon._mainImage = &parts::Picture("Main", root, size);
  // Half the size and shifted by a quarter, the child fills the lower right quarter of the icon:
  // at 110 by 110 it is 55 by 55 at (27.5, -27.5).
  icon._childImage = &parts::Picture("Child", root, {size.x / 2, size.y / 2}, {size.x / 4, -size.y / 4});
  icon._buildingImage = &BuildingImage::Build(root, size);
  icon._buildingImage->gameObject().SetActive(false);
  return icon;
}

// ---- StoryChapterPopupRewardItem ----

void StoryChapterPopupRewardItem::ApplyMaterial(ui::MaterialType materialType) {
  const auto material = ui::MaterialAssetCollection::GetAsset(materialType);
  if (_amountText) _amountText->SetMaterial(material);
  if (_currencyImage) _currencyImage->SetMaterial(material);
}

// Skips the shown object while hiding the rest, so one that is already active is not switched off
// and on again. Null hides all previews.
void StoryChapterPopupRewardItem::ShowOnly(host::GameObject* shown) {
  for (const host::Ref<host::GameObject>& object : _previewObjects) {
    if (object && object.get() != shown) object->SetActive(false);
  }
  if (shown != nullptr) shown->SetActive(true);
}

// Cards are shown as an animal card preview and other currencies as a sprite. The amount is set
// before the two part, so it appears for both.
void StoryChapterPopupRewardItem::Initialize(const app::Currency& currency, const app::Properties& properties,
                                             ui::MaterialType materialType, CardFrameSize cardFrameSize,
                                             ui::CurrencySpriteSize currencySpriteSize) {
  ApplyMaterial(materialType);
  if (_amountText) _amountText->SetLocalizedString(Localization::Integer(currency.Value()));
  if (!currency.IsMatchingName(foundation::CurrencyType::Card)) {
    ShowOnly(_currencyImage ? &_currencyImage->gameObject() : nullptr);
    if (_currencyImage) {
      _currencyImage->SetSprite(ui::CurrencySpriteAssetCollection::GetCurrencySprite(currency, currencySpriteSize));
    }
    return;
  }
  ShowOnly(_animalCardPreview ? &_animalCardPreview->gameObject() : nullptr);
  if (_animalCardPreview) {
    _animalCardPreview->Initialize(properties.AllCardProperties(), properties.AllAnimalProperties(), currency,
                                   cardFrameSize, materialType, popups::CardFrameView::LockedState::None);
  }
}

void StoryChapterPopupRewardItem::Initialize(const app::TARNBuildingProperties& building,
                                             ui::MaterialType materialType) {
  ApplyMaterial(materialType);
  if (_amountText) _amountText->SetLocalizedString(Localization::Integer(int64_t{1}));
  ShowOnly(_buildingImage ? &_buildingImage->gameObject() : nullptr);
  if (_buildingImage) _buildingImage->Initialize(building, materialType, FilterFallbackBehaviour::FullyLocked);
}

void StoryChapterPopupRewardItem::Deinitialize() {
  if (_buildingImage) _buildingImage->Deinitialize();
}

void StoryChapterPopupRewardItem::OnDestroy() {
  Deinitialize();
  host::Behaviour::OnDestroy();
}

StoryChapterPopupRewardItem& StoryChapterPopupRewardItem::Build(host::GameObject& parent, host::Vector2 size) {
  host::GameObject& root = parts::Element("RewardItem", parent, size);
  auto& item = root.Add<StoryChapterPopupRewardItem>();
  item._buildingImage = &BuildingImage::Build(root, size);
  host::GameObject& card = parts::Element("CardPreview", root, size);
  item._animalCardPreview = &card.Add<popups::AnimalCardPreviewView>();
  item._currencyImage = &parts::Picture("CurrencyImage", root, size);
  item._amountText = &parts::Label("Amount", root, {size.x, 40}, {0, -size.y / 2});
  item._previewObjects = {&item._buildingImage->gameObject(), &card, &item._currencyImage->gameObject()};
  return item;
}

// ---- QuestItemBaseView ----

void QuestItemBaseView::Initialize(quests::Quest& quest, app::PopupManager& popupManager,
                                   const app::Properties& properties,
                                   std::shared_ptr<app::PopupSequence> activePopupSequence) {
  // A row can be bound again while it still follows another quest, so the old subscriptions and
  // offer are dropped before the new pointers are stored. The popup manager and properties are
  // held as plain pointers and must outlive the row's use of them.
  Deinitialize();
  _quest = &quest;
  _popupManager = &popupManager;
  _properties = &properties;
  _activePopupSequence = std::move(activePopupSequence);
  // The quest earns its reward with itself as the source.
  if (_currencyAnimationSource) {
    _currencyAnimationSource->Initialize(static_cast<const quests::BaseQuest<app::QuestProperties, quests::QuestTarget>*>(&quest));
  }
  if (_questIcon) _questIcon->Initialize(quest.Properties());
  _stateChanged = host::EventSubscription<QuestState, QuestState>::WhileAlive(
      quest.Lifetime(), quest.StateChangedEvent, {this, &QuestItemBaseView::OnStateChanged});
  _progressChanged = host::EventSubscription<int64_t, int64_t>::WhileAlive(
      quest.Lifetime(), quest.ProgressChangedEvent, {this, &QuestItemBaseView::OnProgressChanged});
  // Subscribed once and kept through Deinitialize, as the button belongs to the row and not to the
  // quest; the handler looks up _quest at the time of the click. OnDestroy ends it.
  if (_collectButton && !_collectClicked.Active()) {
    _collectClicked = host::EventSubscription<>::WhileAlive(*_collectButton, _collectButton->onClick,
                                                            {this, &QuestItemBaseView::OnClaimRewardClicked});
  }
  UpdateLook();
}

void QuestItemBaseView::Deinitialize() {
  _stateChanged.Reset();
  _progressChanged.Reset();
  _quest = nullptr;
  _activePopupSequence.reset();
  WatchReward(nullptr);
  if (_currencyAnimationSource) _currencyAnimationSource->Deinitialize();
}

void QuestItemBaseView::UpdateLook() {
  // While the collect animation runs the row keeps its look. The routine clears _collectRoutine
  // and then calls this method itself, so changes made meanwhile show then.
  if (_collectRoutine || _quest == nullptr) return;
  quests::Quest& quest = *_quest;
  if (_description) _description->SetLocalizedString(quest.Description());
  UpdateProgress();
  const QuestState state = quest.State();
  const bool achieved = state == QuestState::Achieved;
  if (const economy::VideoMultipliedReward* reward = quest.Reward()) {
    SetReward(reward->Currency(), state == QuestState::Completed);
  }
  if (_backgroundImage) _backgroundImage->SetSprite(achieved ? _achievedBackgroundSprite : _inProgressBackgroundSprite);
  if (_description) {
    _description->ApplyStyle(achieved ? foundation::TextStyleType::GreenDarkDefault
                                      : foundation::TextStyleType::BrownLightDefault);
  }
  if (_questIconFrameGradient) {
    _questIconFrameGradient->ApplyStyle(achieved ? ui::FrameGradientType::Green : ui::FrameGradientType::Generic);
  }
  // Bar and claim label share one place in the row: in progress shows the bar, achieved the label,
  // completed neither.
  if (_progressBar) _progressBar->gameObject().SetActive(state == QuestState::InProgress);
  SetActive(_claimRewardLabel, achieved);
  for (const host::Ref<ui::VRNText>& text : _rewardTexts) {
    if (text) text->ApplyStyle(achieved ? foundation::TextStyleType::BlackShSt : foundation::TextStyleType::BlackDefault);
  }
  if (_collectButton) _collectButton->SetInteractable(achieved);
}

void QuestItemBaseView::UpdateProgress() {
  if (_quest == nullptr) return;
  const int64_t progress = _quest->Progress();
  const int64_t target = _quest->TargetAmount();
  if (_progressLabel) {
    // The label stops at the target, so progress 7 with target 5 reads 5 / 5. The bar is given the
    // uncapped number.
    _progressLabel->SetLocalizedString(Localization::Format(
        Localization::Literal("{0} / {1}"),
        {Localization::Integer(std::min(progress, target)), Localization::Integer(target)}));
  }
  if (_progressBar) _progressBar->UpdateProgress(progress, target);
}

void QuestItemBaseView::SetReward(const app::Currency& reward, bool) {
  // An invalid reward is logged and the reward shown before stays.
  if (!reward.IsValid()) {
    host::EngineLog::Error("Reward cannot be empty.");
    return;
  }
  if (_rewardItem && _properties != nullptr) {
    _rewardItem->Initialize(reward, *_properties, ui::MaterialType::UIClip,
                            StoryChapterPopupRewardItem::CardFrameSize::Large, ui::CurrencySpriteSize::Large);
  }
}

// A click counts only for an achieved quest with no collect animation running, which stops a
// second click from collecting again. The popup is skipped when there is no reward to multiply,
// when it is multiplied already or when no popup manager is bound.
void QuestItemBaseView::OnClaimRewardClicked() {
  if (_quest == nullptr || _quest->State() != QuestState::Achieved || _collectRoutine) return;
  economy::VideoMultipliedReward* reward = _quest->Reward();
  if (reward == nullptr || reward->IsMultiplied() || _popupManager == nullptr) {
    Collect();
    return;
  }
  // The popup gets a copy, so that multiplying there leaves the quest's own reward alone until
  // OnOfferedRewardMultiplied carries it over.
  auto offered = std::make_shared<economy::VideoMultipliedReward>(
      reward->VideoAdsManager(), reward->StepLog(), reward->MultipliedCurrency(), reward->Multiplier(),
      reward->VideoSource(), false);
  WatchReward(offered);
  // Must follow WatchReward, which clears _offeredFor.
  _offeredFor = reward;
  quests::Quest* quest = _quest;
  // The popup can outlast both quest and row, so the callback holds the quest only weakly and the
  // row through a ref, and tests both before use.
  std::weak_ptr<const void> questAlive = quest->Lifetime();
  host::Ref<QuestItemBaseView> self(*this);
  auto collect = [self, quest, questAlive]() {
    if (questAlive.expired()) return;
    if (self && self->_quest == quest) {
      self->Collect();
      return;
    }
    // The row shows another quest by now: the quest is collected without the row's animation.
    quest->Collect();
    ui::AudioManager::PlayClip(ui::Clip::QuestComplete, false, 1.0f, 0.0f);
  };
  // In the row's sequence the popup opens over the list at once; a row without one opens it in a
  // sequence of its own, where it must queue to open at all.
  const bool enqueue = _activePopupSequence == nullptr;
  _popupManager->RequestInSequence(
      _activePopupSequence,
      std::make_shared<economy::CollectVideoMultipliedRewardPopupRequest>(offered, std::move(collect), enqueue, true));
}

// Swaps the watched offer: the old subscription ends first, and the shared pointer keeps the new
// offer alive while the row listens to it. Null just stops watching.
void QuestItemBaseView::WatchReward(const std::shared_ptr<economy::VideoMultipliedReward>& offered) {
  _rewardMultiplied.Reset();
  _subscribedVideoMultipliedReward = offered;
  _offeredFor = nullptr;
  if (offered) {
    _rewardMultiplied = host::EventSubscription<>(offered->RewardMultipliedEvent,
                                                  host::Event<>::Handler([this] { OnOfferedRewardMultiplied(); }));
  }
}

// Acts only while the row still shows the quest whose reward was offered, found by comparing the
// reward's address, and only once, since a multiplied reward is passed over. A row that has moved
// on just refreshes.
void QuestItemBaseView::OnOfferedRewardMultiplied() {
  // The popup's copy was multiplied (by a video, or for free): the quest pays the multiplied amount.
  if (_quest != nullptr && _offeredFor != nullptr && _quest->Reward() == _offeredFor && !_offeredFor->IsMultiplied()) {
    _offeredFor->MultiplyWithoutVideo(false);
  }
  UpdateLook();
}

void QuestItemBaseView::Collect() {
  if (_quest == nullptr) return;
  quests::Quest& quest = *_quest;
  // The routine is set before the quest is collected, so an UpdateLook during the collecting
  // returns early and the row does not jump to its completed look. An inactive row skips the
  // animation but still collects.
  if (gameObject().activeInHierarchy() && !_collectRoutine) {
    _collectRoutine = CollectAnimation();
    StartRoutine(*_collectRoutine);
  }
  // The popup's copy stays with the popup until it closes; the row forgets it.
  WatchReward(nullptr);
  quest.Collect();
  ui::AudioManager::PlayClip(ui::Clip::QuestComplete, false, 1.0f, 0.0f);
}

host::Routine QuestItemBaseView::CollectAnimation() {
  if (_collectButton) _collectButton->SetInteractable(false);
  if (_quest != nullptr && _quest->Reward() != nullptr) {
    if (ui::ParticlesTemplatePtr particles =
            ui::ParticlesAssetCollection::GetCurrencyRewardParticles(_quest->Reward()->Currency())) {
      host::Transform* at = _rewardItem ? &_rewardItem->gameObject().transform() : &gameObject().transform();
      ui::SpawnedParticles& effect = host::Instantiate(*particles, at);
      effect.gameObject().transform().SetPosition(at->position());
      effect.Play();
    }
  }
  co_yield host::NextFrame{};
  // Cleared before UpdateLook, which would return at once while it is set. The quest is tested
  // again because the row may have been released during the frame's wait.
  _collectRoutine.reset();
  if (_quest != nullptr) {
    const host::Vector3 position =
        _questIcon ? _questIcon->gameObject().transform().position() : gameObject().transform().position();
    CollectAnimationFinishedEvent.Raise(position, _quest->Properties());
  }
  UpdateLook();
}

// Clearing the handle matters as much as stopping: while it is set, UpdateLook and new claims are
// refused.
void QuestItemBaseView::StopCollectAnimation() {
  if (!_collectRoutine) return;
  StopRoutine(*_collectRoutine);
  _collectRoutine.reset();
}

void QuestItemBaseView::OnDisable() {
  // A row hidden in mid-animation does not raise CollectAnimationFinishedEvent; the quest itself
  // has already been collected by then.
  StopCollectAnimation();
  host::Behaviour::OnDisable();
}

void QuestItemBaseView::OnDestroy() {
  StopCollectAnimation();
  Deinitialize();
  _collectClicked.Reset();
  host::Behaviour::OnDestroy();
}

// ---- OngoingQuestItemView ----

void OngoingQuestItemView::SetReward(const app::Currency& reward, bool) {
  QuestItemBaseView::SetReward(reward, false);
  // Points come from the quest's own properties, not from the reward. A quest of another kind
  // leaves the label as it was.
  if (_pointsLabel && BoundQuest() != nullptr) {
    if (const auto* ongoing = dynamic_cast<const app::OngoingQuestProperties*>(&BoundQuest()->Properties())) {
      _pointsLabel->SetLocalizedString(Localization::Integer(int64_t{ongoing->Points()}));
    }
  }
}

OngoingQuestItemView& OngoingQuestItemView::Build(host::GameObject& root) {
  const host::Vector2 size = QuestItemElement::RowSize;
  host::RectTransform::Ensure(root).SetSizeDelta(size);
  auto& row = root.Add<OngoingQuestItemView>();
  row._backgroundImage = &parts::Picture("Background", root, size);
  row._inProgressBackgroundSprite = ui::TemplateSpriteCollection::Get("QuestRowInProgress");
  row._achievedBackgroundSprite = ui::TemplateSpriteCollection::Get("QuestRowAchieved");
  host::GameObject& frame = parts::Element("IconFrame", root, {100, 100}, {-290, 0});
  frame.Add<host::Image>();
  row._questIconFrameGradient = &frame.Add<ui::FrameGradient>();
  row._questIcon = &QuestIconView::Build(frame, {90, 90}, false);
  row._description = &parts::Label("Description", root, {380, 50}, {-40, 20});
  row._progressLabel = &parts::Label("Progress", root, {200, 36}, {-40, -30});
  host::GameObject& progress = parts::Element("ProgressBar", root, {380, 20}, {-40, -30});
  auto& bar = progress.Add<popups::CardProgressBar>();
  bar._fillImage = &parts::Picture("Fill", progress, {380, 20});
  bar._fillImage->SetType(host::Image::Type::Filled);
  row._progressBar = &bar;
  row._claimRewardLabel = &parts::Label("ClaimLabel", root, {200, 36}, {-40, -30}, "claim").gameObject();
  row._rewardItem = &StoryChapterPopupRewardItem::Build(root, {80, 80});
  row._rewardItem->gameObject().transform().SetLocalPosition({200, 0, 0});
  ui::VRNText* collectLabel = nullptr;
  row._collectButton = &parts::Button("CollectButton", root, collectLabel, {140, 80}, {280, 0}, "");
  if (collectLabel != nullptr) row._rewardTexts.push_back(collectLabel);
  row._pointsLabel = &parts::Label("Points", root, {80, 36}, {280, -44});
  row._rewardTexts.push_back(row._pointsLabel);
  row._currencyAnimationSource = &root.Add<ui::CurrencyAnimationSource>();
  return row;
}

const host::Template<OngoingQuestItemView>& OngoingQuestItemView::Template() {
  // The lambda names its return type because it would otherwise return a copy of the row instead
  // of a reference to it.
  static const host::Template<OngoingQuestItemView> kTemplate("OngoingQuestItemView", []() -> OngoingQuestItemView& {
    return Build(host::GameObject::Create("OngoingQuestItemView"));
  });
  return kTemplate;
}

// ---- QuestsRecyclerList ----

void QuestsRecyclerList::Bind(app::PopupManager& popupManager, const app::Properties& properties,
                              std::shared_ptr<app::PopupSequence> popupSequence) {
  // Has to run before the list fills rows: InitializeElementView leaves a row unbound while the
  // popup manager or properties are missing.
  _popupManager = &popupManager;
  _properties = &properties;
  _activePopupSequence = std::move(popupSequence);
}

void QuestsRecyclerList::Deinitialize() {
  _activePopupSequence.reset();
  RecyclerScrollRect::Deinitialize();
}

void QuestsRecyclerList::InitializeElementView(OngoingQuestItemView& view, const ElementPtr& element) {
  if (_popupManager == nullptr || _properties == nullptr) return;
  view.Initialize(element->Quest(), *_popupManager, *_properties, _activePopupSequence);
}

// Ends the row's subscriptions before the recycler gives it to another element.
void QuestsRecyclerList::DeinitializeElementView(OngoingQuestItemView& view) { view.Deinitialize(); }

// ---- QuestsRecyclerScrollRect ----

void QuestsRecyclerScrollRect::Initialize(const std::vector<ui::IQuest*>& quests, app::PopupManager& popupManager,
                                          const app::Properties& properties,
                                          std::shared_ptr<app::PopupSequence> popupSequence) {
  QuestsRecyclerList* list = _list.get();
  if (list == nullptr) return;
  const bool trashEnabled = properties.FeatureFlagProperties().TrashEnabled();
  QuestsRecyclerList::ElementList elements;
  elements.reserve(quests.size());
  // Entries that are no QuestListEntry, and trash quests while the trash feature is off, are left
  // out without a message. Indices passed to ScrollToElement count the kept elements: with the
  // second of three quests dropped, the third is index 1.
  for (ui::IQuest* entry : quests) {
    const auto* listed = dynamic_cast<const quests::QuestListEntry*>(entry);
    if (listed == nullptr) continue;
    quests::Quest& quest = listed->Model();
    if (!trashEnabled && quest.QuestType() == QuestType::EmptyTrashcan) continue;
    elements.push_back(std::make_shared<QuestItemElement>(quest));
  }
  list->Bind(popupManager, properties, std::move(popupSequence));
  list->RecyclerScrollRect::Initialize(std::move(elements));
}

void QuestsRecyclerScrollRect::Deinitialize() {
  if (_list) _list->Deinitialize();
}

void QuestsRecyclerScrollRect::ScrollToElement(int32_t index) {
  if (_list) _list->ScrollToElement(static_cast<int>(index));
}

void QuestsRecyclerScrollRect::ScrollToElementOverTime(int32_t index, float seconds) {
  if (_list) _list->ScrollToElementOverTime(static_cast<int>(index), seconds);
}

// Reads the filtered list back in element order, so positions here match those the scroll methods
// take.
std::vector<quests::Quest*> QuestsRecyclerScrollRect::Shown() const {
  std::vector<quests::Quest*> shown;
  if (_list && _list->Elements()) {
    for (const auto& element : *_list->Elements()) shown.push_back(&element->Quest());
  }
  return shown;
}

QuestsRecyclerScrollRect& QuestsRecyclerScrollRect::Build(host::GameObject& parent, host::Vector2 size,
                                                          host::Vector2 position) {
  host::GameObject& listObject = parts::Element("OngoingQuestsList", parent, size, position);
  host::GameObject& content = parts::Element("Content", listObject, {size.x, 0});
  ui::recycler::RecyclerScrollRectSettings<OngoingQuestItemView> settings;
  settings.content = &host::RectTransform::Ensure(content);
  settings.viewport = &host::RectTransform::Ensure(listObject);
  settings.horizontal = false;
  settings.vertical = true;
  settings.scrollDirection = ui::recycler::Enums::ScrollDirection::Vertical;
  settings.layoutDirection = ui::recycler::Enums::LayoutDirection::TopToBottom;
  settings.contentAlignment = host::TextAnchor::UpperCenter;
  settings.spacing = {0, 8};
  settings.viewTemplate = OngoingQuestItemView::Template();
  auto& list = listObject.Add<QuestsRecyclerList>(std::move(settings));
  auto& port = listObject.Add<QuestsRecyclerScrollRect>();
  port._list = &list;
  return port;
}

// ---- the all-daily-quests row ----

void QuestItemStar::Initialize(bool filled) {
  _filled = filled;
  if (_tweener) _tweener->StopAndReset(filled);
}

// Reacts only to a change, so repeated updates do not replay the effect. Emptying a star is
// silent; filling rewinds the tween first and then plays it with particles and sound.
void QuestItemStar::UpdateLook(bool fill) {
  if (fill == _filled) return;
  _filled = fill;
  if (_tweener) _tweener->StopAndReset(false);
  if (!fill) return;
  if (_tweener) _tweener->Play();
  if (_particles) _particles->Play();
  ui::AudioManager::PlayClip(ui::Clip::CollectCoinsCash, false, 1.0f, 0.0f);
}

void AllDailyQuestsQuestItemView::Initialize(quests::Quest& quest, app::PopupManager& popupManager,
                                             const app::Properties& properties,
                                             std::shared_ptr<app::PopupSequence> activePopupSequence) {
  // The base's look update runs before the stars know the new quest: they are set below, unanimated.
  _initializing = true;
  QuestItemBaseView::Initialize(quest, popupManager, properties, std::move(activePopupSequence));
  _initializing = false;
  // _showingProgress counts the stars on display and may trail the quest's progress while
  // animations are on their way. _targetIndex is the next star to fly to: with progress 1 it is 2,
  // the right star.
  _showingProgress = quest.Progress();
  _targetIndex = _showingProgress + 1;
  UpdateStars(false);
}

// Draws from _showingProgress, not from the quest, so a progress event alone fills no star;
// OnAnimationFinished does.
void AllDailyQuestsQuestItemView::UpdateProgress() {
  if (BoundQuest() == nullptr || _initializing) return;
  UpdateStars(true);
}

void AllDailyQuestsQuestItemView::UpdateStars(bool animate) {
  // Stars fill left, right, then middle: a showing progress of 2 lights the outer two.
  const std::pair<QuestItemStar*, bool> stars[] = {{_leftStar.get(), _showingProgress > 0},
                                                   {_rightStar.get(), _showingProgress > 1},
                                                   {_middleStar.get(), _showingProgress > 2}};
  for (const auto& [star, filled] : stars) {
    if (star == nullptr) continue;
    if (animate) {
      star->UpdateLook(filled);
    } else {
      star->Initialize(filled);
    }
  }
}

host::Transform* AllDailyQuestsQuestItemView::GetNextTarget() {
  // Each call hands out the next star, so flights started together get different targets; from 3
  // on it is always the middle star. The index moves on even when the star is missing.
  QuestItemStar* star = _targetIndex < 2 ? _leftStar.get() : _targetIndex == 2 ? _rightStar.get() : _middleStar.get();
  ++_targetIndex;
  return star != nullptr ? &star->gameObject().transform() : nullptr;
}

void AllDailyQuestsQuestItemView::OnAnimationFinished() {
  ++_showingProgress;
  // Caught up with the quest, the row updates in full; before that only the stars move. With quest
  // progress 3 and 1 shown, the first landing makes 2 and lights a star, the second makes 3 and
  // refreshes everything.
  if (BoundQuest() != nullptr && _showingProgress == BoundQuest()->Progress()) {
    UpdateLook();
  } else {
    UpdateStars(true);
  }
}

void FlyingQuestObject::Initialize(const app::QuestProperties& properties, host::Vector3 start, host::Vector3 target,
                                   std::function<void(FlyingQuestObject&)> onComplete) {
  if (_questIconView) _questIconView->Initialize(properties);
  host::Ref<FlyingQuestObject> self(*this);
  // The object can be destroyed before its flight ends, so the callback goes through a ref and
  // does nothing once it is gone.
  PlayAnimation(start, target, [self, onComplete = std::move(onComplete)] {
    if (self && onComplete) onComplete(*self);
  });
}

}  // namespace fernwake::views
