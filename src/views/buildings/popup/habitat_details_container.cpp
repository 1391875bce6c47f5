/*
 * Runs the habitat part of the building popup: slots for family members and objects, the two tabs
 * that hold them, and the stat rows. HabitatDetailsContainer::Show hands the habitat to
 * FamilyMembersItemsView, whose OnTabChanged fills the opened tab's container with slots from a
 * pool. Each slot follows one model object through its state event and either redraws or closes
 * the popups. Models are held by LifetimePtr and looked up again before use, since they can go
 * while the popup is open. Hide drops the subscriptions and gives the slots back.
 */
#include "views/buildings/popup/habitat_details_container.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/popups/generic_popup_request.h"
#include "app/popups/get_more_popup_request.h"
#include "app/popups/hud_popup_requests.h"
#include "app/popups/simple_speedup_popup_request.h"
#include "buildings/breeding_center_building.h"
#include "habitats/habitat_add_object_popup_request.h"
#include "foundation/routines/clock_waits.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "foundation/values/date_time.h"
#include "habitats/habitat_add_family_member_popup_request.h"
#include "host/core/log.h"
#include "host/core/transform.h"
#include "island/island.h"
#include "popups/template_parts.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/presentation_collections.h"

namespace fernwake::views {

using foundation::HabitatObjectType;
using foundation::Localization;
using foundation::LocalizedString;
using habitats::HabitatAnimalSlot;
using habitats::HabitatBaseObject;
using SlotState = habitats::HabitatAnimalSlot::State;
using ObjectState = habitats::HabitatBaseObject::State;

namespace {

// References to authored objects may be unset, so the test sits here once instead of at each call.
void SetShown(const host::Ref<host::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

template <class C>
void ShowComponent(const host::Ref<C>& component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}

// In these three states the slot's handler closes the popups. The others, such as LevelLocked or
// Unlocked, give false and lead to a redraw.
bool ClosesAllPopups(SlotState state) {
  return state == SlotState::Unlocking || state == SlotState::ReadyForDelivery || state == SlotState::Delivering;
}

bool ClosesAllPopups(ObjectState state) {
  return state == ObjectState::Unlocking || state == ObjectState::ReadyForDelivery || state == ObjectState::Delivering;
}

// Callers treat a level below 1 as an empty habitat: no object slots, no stat areas, and the
// overview in their place.
int32_t HabitatLevel(habitats::HabitatBuilding& habitat) { return habitat.UpgradeModule().Level(); }

// A missing manager gives a null island, so callers have a single pointer to test.
island::Island* CurrentIsland(island::IslandsManager* islands) {
  return islands != nullptr ? islands->CurrentIsland() : nullptr;
}

// The speed-up offer of a slot's delivery timer, without a cancel button.
void RequestSpeedup(app::PopupManager* popups, const std::shared_ptr<app::NormalUpspeedableProcess>& process,
                    foundation::SecondarySource source, const char* screenName) {
  // With no unlock under way the process is null and nothing is offered. The cost is written into
  // the text here, so the sentence keeps the price of the moment of the click.
  if (popups == nullptr || process == nullptr) return;
  popups->RequestInActiveSequence(std::make_shared<app::SimpleSpeedupPopupRequest>(
      process, Localization::Key("speedup"),
      Localization::Format(Localization::Key("speedup_dialog"), {Localization::Integer(process->UpspeedCost().Value())}),
      source, screenName, true));
}

}  // namespace

// ---- FamilyMemberSlot ----

void FamilyMemberSlot::BindButtons() {
  // The buttons belong to the pooled slot and not to an animal, so these subscriptions last
  // through Deinitialize and are made once. The handlers read _animalSlot when clicked and so act
  // on whichever animal is shown by then.
  if (!_clicks.empty()) return;
  if (ui::buttons::VRNButton* b = _slotButton.get()) {
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*b, b->onClick, {this, &FamilyMemberSlot::OnSlotClicked}));
  }
  if (ui::buttons::VRNButton* b = _speedupButton.get()) {
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*b, b->onClick, {this, &FamilyMemberSlot::OnSpeedupClicked}));
  }
}

void FamilyMemberSlot::OnSpeedupClicked() {
  if (HabitatAnimalSlot* slot = _animalSlot.get()) {
    RequestSpeedup(_services.popupManager, slot->UnlockProcess(), foundation::SecondarySource::HabitatAnimal,
                   "speedup_habitat_family_member");
  }
}

void FamilyMemberSlot::Initialize(const HabitatSlotServices& services, habitats::HabitatBuilding& habitat,
                                  HabitatAnimalSlot& animalSlot) {
  // A pooled slot may still hold its previous animal. Clearing first drops the old state
  // subscription and timer, so that animal can no longer redraw this slot.
  Deinitialize();
  BindButtons();
  _services = services;
  _habitat = host::LifetimePtr<habitats::HabitatBuilding>(habitat);
  _animalSlot = host::LifetimePtr<HabitatAnimalSlot>(animalSlot);
  // Tied to the lifetime of the animal slot, which owns the event and may go before this view
  // does.
  _stateChanged = host::EventSubscription<SlotState>::WhileAlive(animalSlot.Lifetime(), animalSlot.StateChangedEvent,
                                                                 {this, &FamilyMemberSlot::OnStateChanged});
  // Draws the present state at once, since the event brings only later changes.
  UpdateVisuals();
}

// Initialize runs this first, even on a slot that was never filled, so each step must cope with
// having nothing to undo. The services are kept; a null _animalSlot is what stops the handlers.
void FamilyMemberSlot::Deinitialize() {
  _stateChanged.Reset();
  StopTimer();
  if (_speedupProcessView) _speedupProcessView->Deinitialize();
  _animalSlot.reset();
  _habitat.reset();
}

void FamilyMemberSlot::StopTimer() {
  // The handle is moved out of the member first, so _timerRoutine is already empty while the
  // routine is being stopped.
  if (auto timer = std::exchange(_timerRoutine, std::nullopt)) StopRoutine(*timer);
  ShowComponent(_unlockingTimeText, false);
}

void FamilyMemberSlot::UpdateVisuals() {
  HabitatAnimalSlot* slot = _animalSlot.get();
  if (slot == nullptr) return;
  // Lets go of the process of an earlier drawing. The view is bound again at the end only if there
  // is a process now.
  if (_speedupProcessView) _speedupProcessView->Deinitialize();
  // The flag is read before it is cleared below, so the banner shows in this drawing and the next
  // redraw of the same slot hides it.
  SetShown(_newMemberBanner, slot->IsNew());
  // The banner greets a member once.
  slot->SetIsNew(false);

  const SlotState state = slot->CurrentState();
  if (host::Image* background = _backgroundImage.get()) {
    // Material and sprite are chosen separately: LevelLocked is grey on the default sprite, while
    // Unlocking has its own sprite with the normal material.
    background->SetMaterial(ui::MaterialAssetCollection::GetAsset(state == SlotState::LevelLocked
                                                                      ? ui::MaterialType::UITransparentGreyscale
                                                                      : ui::MaterialType::UITransparent));
    background->SetSprite(state == SlotState::Unlocking ? _unlockingSprite : _defaultSprite);
  }
  SetShown(_levelLockedStarRoot, state == SlotState::LevelLocked);
  // Set in each state, but the Template puts this text under the star root, so it is seen only
  // while LevelLocked.
  if (_unlockLevelText) _unlockLevelText->SetLocalizedString(Localization::Integer(slot->UnlockLevel()));

  const bool unlocked = state == SlotState::Unlocked;
  SetShown(_portraitRoot, unlocked);
  SetShown(_animalNameRoot, unlocked);
  SetShown(_unlockedItemFrame, unlocked);
  // Filled whatever the state. The Template places the frame under the portrait root, which stays
  // hidden until the slot is Unlocked.
  if (_animalFrameView) {
    _animalFrameView->Initialize(slot->AnimalType(), slot->Gender(), slot->Age(), slot->AnimalRarity(), true, true,
                                 ui::MaterialType::UIClip, false, false);
  }
  // A name is shown as it stands and is not a key to look up, hence Literal.
  if (_animalNameText) _animalNameText->SetLocalizedString(Localization::Literal(slot->AnimalName()));

  // Besides the two buying states, the price stays up while the member still has to be bred or is
  // being bred. In the remaining states the view is hidden and keeps its last price.
  const bool showsPrice = state == SlotState::NotEnoughCards || state == SlotState::BuySlot ||
                          state == SlotState::RequiresBreeding || state == SlotState::Breeding;
  ShowComponent(_cardPriceView, showsPrice);
  if (showsPrice && _cardPriceView) _cardPriceView->Initialize(slot->CardCost(), slot->AnimalType(), slot->AnimalRarity());

  // Age decides this and not the state, so a baby's gender icon also stays once the slot is
  // Unlocked.
  const bool baby = slot->Age() == foundation::AnimalAge::Baby;
  SetShown(_genderCostContainer, baby);
  if (baby && _genderCostIcon) _genderCostIcon->SetSprite(ui::AnimalGenderIconAssetCollection::GetAsset(slot->Gender(), slot->Age()));

  const std::shared_ptr<app::NormalUpspeedableProcess>& process = slot->UnlockProcess();
  ShowComponent(_speedupButton, process != nullptr);
  // A routine that ended without reaching its own reset leaves a stale handle, which would block
  // the start below and keep the time text on screen.
  if (_timerRoutine && !IsRunningRoutine(*_timerRoutine)) _timerRoutine.reset();
  // There is at most one timer for a slot. A redraw leaves a running one alone, because it looks
  // the process up again each turn. An object that isn't active in the hierarchy gets none.
  if (process != nullptr && !_timerRoutine && gameObject().activeInHierarchy()) {
    host::Routine timer = TimerRoutine();
    // Stored before the start and not after it: should the routine already run and finish during
    // StartRoutine, its own reset of _timerRoutine must not be overwritten with a finished handle.
    _timerRoutine = timer;
    if (!StartRoutine(timer)) _timerRoutine.reset();
  }
  // Follows the timer rather than the process, since without a routine nothing would keep the text
  // up to date.
  ShowComponent(_unlockingTimeText, _timerRoutine.has_value());
  if (process != nullptr && _speedupProcessView && _services.timing != nullptr) {
    _speedupProcessView->Initialize(*_services.timing, *process, nullptr, nullptr, _services.popupManager, nullptr,
                                    foundation::SecondarySource::HabitatAnimal, false);
  }
}

// Counts the unlock time down in steps of one second of game time, until the process is gone or no
// longer running. Slot and process are looked up again on each turn because either may change
// during the wait, and the shared_ptr copy keeps the process valid while the turn uses it.
host::Routine FamilyMemberSlot::TimerRoutine() {
  while (true) {
    HabitatAnimalSlot* slot = _animalSlot.get();
    const std::shared_ptr<app::NormalUpspeedableProcess> process = slot != nullptr ? slot->UnlockProcess() : nullptr;
    if (process == nullptr || !process->IsRunning() || _services.timing == nullptr) break;
    if (ui::VRNText* text = _unlockingTimeText.get()) {
      text->gameObject().SetActive(true);
      // Whole seconds, halves to even (the default rounding mode).
      const double seconds = std::nearbyint(process->TimeLeft());
      // For example, 61.5 seconds left shows as 62, and 62.5 shows as 62 too.
      text->SetLocalizedString(Localization::ShortTimeSpan(foundation::TimeSpan::FromSeconds(seconds)));
    }
    co_yield std::make_shared<foundation::WaitForGameTimeSeconds>(*_services.timing, 1.0);
  }
  // Reached when the loop ends by itself. StopTimer cuts the routine off before this point and
  // therefore hides the text on its own.
  ShowComponent(_unlockingTimeText, false);
  // Emptied so that a later UpdateVisuals can start a new timer for another process.
  _timerRoutine.reset();
}

// A change from NotEnoughCards to BuySlot, for example, redraws the slot, while one to Delivering
// closes the popups. No redraw follows the close, as the popup that holds this slot is among those
// being closed.
void FamilyMemberSlot::OnStateChanged(SlotState state) {
  if (ClosesAllPopups(state)) {
    if (_services.popupManager != nullptr) _services.popupManager->CloseAllPopups(true);
    return;
  }
  UpdateVisuals();
}

// An adult, or a member already bred, is had for cards: if they suffice the add popup opens,
// otherwise the get-more popup for that price. Any other member must be bred first, so the player
// is offered the way to the breeding center or, where the island has none, to the shop.
void FamilyMemberSlot::OnSlotClicked() {
  HabitatAnimalSlot* slot = _animalSlot.get();
  habitats::HabitatBuilding* habitat = _habitat.get();
  app::PopupManager* popups = _services.popupManager;
  // The islands manager isn't among these checks, because CurrentIsland copes with a null one.
  if (slot == nullptr || habitat == nullptr || popups == nullptr || _services.gameState == nullptr) return;
  if (slot->Age() == foundation::AnimalAge::Adult || slot->WasBredSuccessfully()) {
    const app::Currency& cost = slot->CardCost();
    // Asked of the game state at the click instead of being read from the slot's state, so the
    // choice follows the present balance.
    if (_services.gameState->CanAfford(cost)) {
      popups->RequestInActiveSequence(std::make_shared<habitats::HabitatAddFamilyMemberPopupRequest>(*habitat, *slot));
      return;
    }
    // Every card currency is of the Card type, whatever its own name.
    const auto reason = cost.ToCurrencyType() == foundation::CurrencyType::Card
                            ? app::GetMorePopupRequest::OpenReason::BuyCards
                            : app::GetMorePopupRequest::OpenReason::GetMoreGenericCurrency;
    // The request names the full price and not the shortfall: with a cost of 50 and 20 owned it
    // still carries 50.
    popups->RequestInActiveSequence(std::make_shared<app::GetMorePopupRequest>(
        std::make_shared<app::CurrencyDealsRequestData>(cost.Name(), cost.Value()), reason));
    return;
  }
  island::Island* island = CurrentIsland(_services.islandsManager);
  // Having no current island counts as having no center, which leads to the shop offer.
  const bool hasBreedingCenter = island != nullptr && island->FindBuilding<buildings::BreedingCenterBuilding>() != nullptr;
  // The green button is pressed later, when this slot may have been destroyed, so both lambdas
  // hold a Ref and test it.
  host::Ref<FamilyMemberSlot> self(*this);
  std::shared_ptr<app::GenericPopupRequest> request;
  if (hasBreedingCenter) {
    request = std::make_shared<app::GenericPopupRequest>("breeding_required", false);
    request->SetTexts(Localization::Key("breeding_required"), Localization::Key("breeding_required_description_dinosaur"),
                      nullptr, nullptr);
    request->SetGreenButton(Localization::Format(Localization::Key("goto_x"), {Localization::Key("breeding-center")}),
                            nullptr, [self] {
                              if (self) self->GoToBreedingCenter();
                            });
  } else {
    request = std::make_shared<app::GenericPopupRequest>("breeding_center_required", false);
    request->SetTexts(Localization::Key("breeding-center"),
                      Localization::Key("breeding_center_required_description_dinosaurs"), nullptr, nullptr);
    request->SetGreenButton(Localization::Key("gotoshop"), nullptr, [self] {
      if (self) self->GoToShop();
    });
  }
  popups->RequestInActiveSequence(request);
}

// Looks for the center again, because the island or its buildings may have changed while the offer
// was open.
void FamilyMemberSlot::GoToBreedingCenter() {
  island::Island* island = CurrentIsland(_services.islandsManager);
  buildings::BreedingCenterBuilding* center =
      island != nullptr ? island->FindBuilding<buildings::BreedingCenterBuilding>() : nullptr;
  if (center == nullptr) return;
  // Closed only once a center has been found, so a failed search leaves the popups as they are,
  // and before the camera starts to move.
  if (_services.popupManager != nullptr) _services.popupManager->CloseAllPopups(true);
  island->CameraOperator().ScrollTo(*center, CameraScrollSeconds);
}

void FamilyMemberSlot::GoToShop() {
  app::PopupManager* popups = _services.popupManager;
  if (popups == nullptr) return;
  // The shop is requested first and the others are closed after it, with false;
  // GoToBreedingCenter, which requests no popup, passes true.
  popups->RequestInActiveSequence(std::make_shared<app::ShopPopupRequest>(foundation::BuildingType::BreedingCenter));
  popups->CloseAllPopups(false);
}

// Here the object itself goes, so the button subscriptions that Deinitialize leaves in place are
// dropped as well.
void FamilyMemberSlot::OnDestroy() {
  Deinitialize();
  _clicks.clear();
}

const host::Template<FamilyMemberSlot>& FamilyMemberSlot::Template() {
  // A static local, so the template is constructed at the first call and shared by later ones. The
  // lambda builds one slot and wires the references that UpdateVisuals switches.
  static const host::Template<FamilyMemberSlot> source("FamilyMemberSlot", []() -> FamilyMemberSlot& {
    namespace parts = popups::parts;
    host::GameObject& root = host::GameObject::Create("FamilyMemberSlot");
    host::RectTransform::Ensure(root).SetSizeDelta({200, 260});
    auto& slot = root.Add<FamilyMemberSlot>();
    slot._backgroundImage = &root.Add<host::Image>();
    slot._slotButton = &root.Add<ui::buttons::VRNButton>();
    // The mask is the rectangle of the root, so FamilyMembersContainer::GetMask covers the whole
    // slot and not just its picture.
    slot._mask = &host::RectTransform::Ensure(root);
    slot._newMemberBanner = &parts::Label("NewMemberBanner", root, {180, 40}, {0, 110}, "new").gameObject();
    slot._levelLockedStarRoot = &parts::Element("LevelLockedStar", root, {120, 120}, {0, 20});
    slot._unlockLevelText = &parts::Label("UnlockLevel", *slot._levelLockedStarRoot, {100, 60});
    slot._portraitRoot = &parts::Element("Portrait", root, {160, 160}, {0, 30});
    auto& frame = parts::Element("AnimalFrame", *slot._portraitRoot, {160, 160}).Add<AnimalFrameView>();
    frame._animalSprite = &frame.gameObject().Add<host::Image>();
    slot._animalFrameView = &frame;
    slot._unlockedItemFrame = &parts::Element("UnlockedFrame", root, {200, 260});
    // A child of the root and not of the speed-up element, because StopTimer and TimerRoutine
    // switch this text by itself.
    slot._unlockingTimeText = &parts::Label("UnlockingTime", root, {180, 40}, {0, -60});
    slot._animalNameRoot = &parts::Element("AnimalName", root, {180, 40}, {0, -100});
    slot._animalNameText = &parts::Label("Text", *slot._animalNameRoot, {180, 40});
    // Takes the same place as the name. The two don't meet, since the name needs Unlocked and the
    // price one of four other states.
    host::GameObject& price = parts::Element("CardPrice", root, {180, 50}, {0, -100});
    auto& cards = price.Add<CardCurrencyView>();
    cards._amountText = &parts::Label("Amount", price, {120, 50}, {30, 0});
    slot._cardPriceView = &cards;
    host::GameObject& speedup = parts::Element("Speedup", root, {180, 50}, {0, -60});
    slot._speedupProcessView = &speedup.Add<UpspeedableProcessView>();
    slot._speedupButton = &parts::Button("SpeedupButton", root, {180, 50}, {0, -130}, "speedup");
    slot._genderCostContainer = &parts::Element("GenderCost", root, {50, 50}, {70, 100});
    slot._genderCostIcon = &slot._genderCostContainer->Add<host::Image>();
    return slot;
  });
  return source;
}

// ---- HabitatObjectSlot ----

void HabitatObjectSlot::Initialize(const HabitatSlotServices& services, habitats::HabitatBuilding& habitat,
                                   HabitatBaseObject& habitatObject) {
  // The old object is let go before the new one is stored, so its events can't redraw this slot.
  Deinitialize();
  // The click lasts through Deinitialize, so a slot that comes back from the pool already has it
  // and must not subscribe twice.
  if (!_click.Active() && _slotButton) {
    _click = host::EventSubscription<>::WhileAlive(*_slotButton, _slotButton->onClick, {this, &HabitatObjectSlot::OnSlotClicked});
  }
  _services = services;
  _habitat = host::LifetimePtr<habitats::HabitatBuilding>(habitat);
  _habitatObject = host::LifetimePtr<HabitatBaseObject>(habitatObject);
  // This event hands over the object and not its state, so the handler asks the object for
  // CurrentState.
  _stateChanged = host::EventSubscription<HabitatBaseObject&>::WhileAlive(
      habitatObject.Lifetime(), habitatObject.StateChangedEvent, {this, &HabitatObjectSlot::OnStateChanged});
  UpdateVisuals();
}

// The click stays subscribed, and with the object reset OnSlotClicked returns at its first test.
void HabitatObjectSlot::Deinitialize() {
  _stateChanged.Reset();
  if (_speedupProcessView) _speedupProcessView->Deinitialize();
  _habitatObject.reset();
  _habitat.reset();
}

void HabitatObjectSlot::UpdateBackground() {
  host::Image* background = _backgroundImage.get();
  if (background == nullptr) return;
  const HabitatBaseObject* object = _habitatObject.get();
  // UpdateVisuals calls this before its own null test, so a slot whose object has gone gets a log
  // entry and no background instead of keeping a stale one.
  if (object == nullptr) {
    host::EngineLog::Error("Cannot get sprite, _habitatStaticObject is null");
    background->SetSprite(nullptr);
    return;
  }
  switch (object->ObjectType()) {
    case HabitatObjectType::Toy: background->SetSprite(_toyBackgroundSprite); break;
    case HabitatObjectType::SleepingHut: background->SetSprite(_sleepingHutBackgroundSprite); break;
    // Types other than Toy and SleepingHut, Decoration included, share this background.
    default: background->SetSprite(_decorationBackgroundSprite); break;
  }
}

void HabitatObjectSlot::UpdateVisuals() {
  HabitatBaseObject* object = _habitatObject.get();
  // Done before the null test, so the view lets go of its process even when the object has already
  // gone.
  if (_speedupProcessView) _speedupProcessView->Deinitialize();
  UpdateBackground();
  if (object == nullptr) return;
  const ObjectState state = object->CurrentState();
  if (_nameText) _nameText->SetLocalizedString(foundation::EnumExtensions::ToLocalizedString(object->ObjectType()));
  const bool unlocked = state == ObjectState::Unlocked;
  SetShown(_nameRoot, unlocked);
  ShowComponent(_objectView, unlocked);
  SetShown(_unlockedItemFrame, unlocked);
  // Filled in each state and hidden by the lines above until the object is Unlocked.
  if (_objectView && _services.elementViews != nullptr) {
    _objectView->Initialize(object->HabitatObjectProperties(), *_services.elementViews);
  }
  const std::shared_ptr<app::NormalUpspeedableProcess>& process = object->UnlockProcess();
  // The process decides before the state does: with one, the speed-up view is shown; without one
  // it is hidden, and the price appears only while the object is Locked.
  if (process != nullptr) {
    ShowComponent(_priceView, state == ObjectState::Unlocking);
    ShowComponent(_speedupProcessView, true);
    // The line above activates the view itself, but a hidden parent still leaves it inactive in
    // the hierarchy, and then it isn't bound.
    if (_speedupProcessView && _speedupProcessView->gameObject().activeInHierarchy() && _services.timing != nullptr) {
      _speedupProcessView->Initialize(*_services.timing, *process, nullptr, nullptr, _services.popupManager, nullptr,
                                      foundation::SecondarySource::HabitatItem, false);
    }
  } else {
    // Filled before it is shown, and also in states that keep it hidden, such as Unlocked.
    if (_priceView) _priceView->Initialize(object->Cost());
    ShowComponent(_priceView, state == ObjectState::Locked);
    ShowComponent(_speedupProcessView, false);
  }
}

// Follows the same rule as FamilyMemberSlot::OnStateChanged, so a change back to Locked, for
// example, redraws the slot and shows the price again.
void HabitatObjectSlot::OnStateChanged(HabitatBaseObject& object) {
  if (ClosesAllPopups(object.CurrentState())) {
    if (_services.popupManager != nullptr) _services.popupManager->CloseAllPopups(true);
    return;
  }
  UpdateVisuals();
}

void HabitatObjectSlot::OnSlotClicked() {
  HabitatBaseObject* object = _habitatObject.get();
  if (object == nullptr) return;
  // An unlock under way comes first: the click offers the speed-up whatever the state, and the
  // return keeps the add popup from being requested too.
  if (object->UnlockProcess() != nullptr) {
    RequestSpeedup(_services.popupManager, object->UnlockProcess(), foundation::SecondarySource::HabitatItem,
                   "speedup_habitat_object");
    return;
  }
  habitats::HabitatBuilding* habitat = _habitat.get();
  // Only a Locked object can be added, so a click on an Unlocked one does nothing.
  if (object->CurrentState() == HabitatBaseObject::State::Locked && habitat != nullptr && _services.popupManager != nullptr) {
    _services.popupManager->RequestInActiveSequence(std::make_shared<habitats::HabitatAddObjectPopupRequest>(*habitat, *object));
  }
}

// Ends the click too, which Deinitialize keeps for the next use from the pool.
void HabitatObjectSlot::OnDestroy() {
  Deinitialize();
  _click.Reset();
}

const host::Template<HabitatObjectSlot>& HabitatObjectSlot::Template() {
  // Constructed at the first call and shared afterwards, like the template of the family slots.
  static const host::Template<HabitatObjectSlot> source("HabitatObjectSlot", []() -> HabitatObjectSlot& {
    namespace parts = popups::parts;
    host::GameObject& root = host::GameObject::Create("HabitatObjectSlot");
    host::RectTransform::Ensure(root).SetSizeDelta({200, 260});
    auto& slot = root.Add<HabitatObjectSlot>();
    slot._backgroundImage = &root.Add<host::Image>();
    slot._slotButton = &root.Add<ui::buttons::VRNButton>();
    slot._mask = &host::RectTransform::Ensure(root);
    // View and image sit on the same object, so hiding the view hides the picture with it.
    host::GameObject& view = parts::Element("ObjectView", root, {160, 160}, {0, 30});
    auto& objectView = view.Add<HabitatObjectView>();
    objectView._objectImage = &view.Add<host::Image>();
    slot._objectView = &objectView;
    slot._nameRoot = &parts::Element("Name", root, {180, 40}, {0, -100});
    slot._nameText = &parts::Label("Text", *slot._nameRoot, {180, 40});
    // Shares the place of the name, which is shown in Unlocked, while the price is shown in Locked
    // or Unlocking.
    host::GameObject& price = parts::Element("Price", root, {180, 50}, {0, -100});
    auto& priceView = price.Add<ui::CurrencyView>();
    priceView._icon = &parts::Element("Icon", price, {40, 40}, {-60, 0}).Add<host::Image>();
    priceView._amountText = &parts::Label("Amount", price, {120, 50}, {30, 0});
    slot._priceView = &priceView;
    host::GameObject& speedup = parts::Element("Speedup", root, {180, 50}, {0, -60});
    slot._speedupProcessView = &speedup.Add<UpspeedableProcessView>();
    slot._unlockedItemFrame = &parts::Element("UnlockedFrame", root, {200, 260});
    return slot;
  });
  return source;
}

// ---- the containers ----

void FamilyMembersContainer::Fill(const HabitatSlotServices& services, habitats::HabitatBuilding& habitat) {
  // Slots of an earlier filling go back to the pool first; otherwise they would stay in _slots
  // beside the new ones.
  Release();
  FamilyMemberSlotObjectPool* pool = _pool.get();
  if (pool == nullptr) return;
  // Without an authored parent the slots hang directly under this object.
  host::GameObject* parent = _slotsParent ? _slotsParent.get() : &gameObject();
  // Each animal slot gets a view, locked ones included, in the order of the module. The module
  // keeps ownership and the view receives only a reference.
  for (const std::unique_ptr<HabitatAnimalSlot>& animalSlot : habitat.UpgradeModule().HabitatAnimalSlots()) {
    FamilyMemberSlot& slot = pool->Pop(parent);
    _slots.emplace_back(slot);
    slot.Initialize(services, habitat, *animalSlot);
  }
}

void FamilyMembersContainer::Release() {
  // PushAll needs the list, so it is cleared afterwards. Without a pool the references are simply
  // forgotten.
  if (FamilyMemberSlotObjectPool* pool = _pool.get()) pool->PushAll(_slots);
  _slots.clear();
}

host::RectTransform* FamilyMembersContainer::GetMask() const {
  // The first slot that still exists supplies the rectangle. Before Fill and after Release there
  // is none and the result is null, which callers must expect.
  for (const host::Ref<FamilyMemberSlot>& slot : _slots) {
    if (slot) return slot->_mask.get();
  }
  return nullptr;
}

void ItemsContainer::Fill(const HabitatSlotServices& services, habitats::HabitatBuilding& habitat) {
  // Comes before the level test, so an empty habitat doesn't keep the slots of the one shown
  // before it.
  Release();
  const int32_t level = HabitatLevel(habitat);
  // The two are opposites: at level 0 the overview is shown and no slot is taken from the pool,
  // from level 1 on the slots are shown.
  SetShown(_familyMembersOverviewContainer, level < 1);
  SetShown(_slotsParent, level > 0);
  if (level < 1) return;
  HabitatObjectSlotPool* pool = _pool.get();
  if (pool == nullptr) return;
  // Gathered as base pointers, so the sort below works on a list of its own and leaves the
  // module's order alone.
  std::vector<HabitatBaseObject*> objects;
  for (habitats::HabitatStaticObject* object : habitat.HabitatObjectsModule().GetHabitatObjects<habitats::HabitatStaticObject>()) {
    objects.push_back(object);
  }
  // The row order follows the numeric values of the type enum. The sort is stable, so two objects
  // of the same type keep the module's order and don't change places from one filling to the next.
  std::stable_sort(objects.begin(), objects.end(), [](const HabitatBaseObject* a, const HabitatBaseObject* b) {
    return static_cast<int32_t>(a->ObjectType()) < static_cast<int32_t>(b->ObjectType());
  });
  host::GameObject* parent = _slotsParent ? _slotsParent.get() : &gameObject();
  for (HabitatBaseObject* object : objects) {
    HabitatObjectSlot& slot = pool->Pop(parent);
    _slots.emplace_back(slot);
    slot.Initialize(services, habitat, *object);
  }
}

void ItemsContainer::Release() {
  if (HabitatObjectSlotPool* pool = _pool.get()) pool->PushAll(_slots);
  _slots.clear();
}

host::RectTransform* ItemsContainer::GetMask() const {
  for (const host::Ref<HabitatObjectSlot>& slot : _slots) {
    if (slot) return slot->_mask.get();
  }
  return nullptr;
}

// ---- FamilyMembersItemsView ----

void FamilyMembersItemsView::Show(const HabitatSlotServices& services, habitats::HabitatBuilding& habitat) {
  // Services and habitat are stored before a tab is selected, because OnTabChanged fills the
  // containers from them.
  _services = services;
  _habitat = host::LifetimePtr<habitats::HabitatBuilding>(habitat);
  gameObject().SetActive(true);
  // Hide doesn't clear the tab, so a view shown again opens where it was left; with none set it
  // opens FamilyMembers.
  const BuildingInfoTab tab = _currentTab.value_or(BuildingInfoTab::FamilyMembers);
  if (BuildingInfoTabController* tabs = _tabController.get()) {
    tabs->Initialize();
    tabs->SelectTab(tab);
  }
  // Called directly as well, since selecting a tab that is already selected raises no change and
  // the container would stay unfilled.
  OnTabChanged(tab);
  if (BuildingInfoTabController* tabs = _tabController.get()) {
    // Subscribed only after the opening tab has been filled; otherwise the change raised by
    // SelectTab would fill the same container a second time.
    _tabChanged = host::EventSubscription<BuildingInfoTab>::WhileAlive(*tabs, tabs->TabChangedEvent,
                                                                        {this, &FamilyMembersItemsView::OnTabChanged});
  }
}

// Fills only the container being opened, so its slots show the present state. The other one is
// hidden with its slots in place until its next filling or Hide.
void FamilyMembersItemsView::OnTabChanged(BuildingInfoTab tab) {
  _currentTab = tab;
  const bool family = tab == BuildingInfoTab::FamilyMembers;
  const bool items = tab == BuildingInfoTab::Items;
  ShowComponent(_familyMembersContainer, family);
  ShowComponent(_itemsContainer, items);
  habitats::HabitatBuilding* habitat = _habitat.get();
  if (habitat != nullptr) {
    if (family && _familyMembersContainer) _familyMembersContainer->Fill(_services, *habitat);
    if (items && _itemsContainer) _itemsContainer->Fill(_services, *habitat);
  }
  // A tab other than these two hides both containers but leaves the text objects as they were.
  if (family || items) {
    SetShown(_familyMembersTextObject, family);
    SetShown(_itemsTextObject, items);
  }
  // Raised last, so a listener finds the container of the new tab already filled.
  ContentChangedEvent.Raise(tab);
}

void FamilyMembersItemsView::Hide() {
  _tabChanged.Reset();
  // Both are released and not just the visible one, since the hidden container may still hold
  // slots from when its tab was open.
  if (_familyMembersContainer) _familyMembersContainer->Release();
  if (_itemsContainer) _itemsContainer->Release();
  _habitat.reset();
}

// Null when there is no controller, no such tab or no authored target, so the caller must test the
// result.
host::RectTransform* FamilyMembersItemsView::GetTabMask(BuildingInfoTab tab) const {
  const BuildingInfoTabController* tabs = _tabController.get();
  const BuildingInfoContentTabView* view = tabs != nullptr ? tabs->GetTab(tab, false) : nullptr;
  return view != nullptr ? view->_tutorialMaskTarget.get() : nullptr;
}

void FamilyMembersItemsView::OnFamilyOverviewClicked() {
  // Goes through the controller, so the tab's own look changes too and the filling follows from
  // TabChangedEvent.
  if (BuildingInfoTabController* tabs = _tabController.get()) tabs->SelectTab(BuildingInfoTab::FamilyMembers);
}

// ---- HabitatDetailsContainer ----

void HabitatDetailsContainer::Initialize(std::optional<BuildingInfoTab> selectedTab) {
  if (_familyMembersItemsView) _familyMembersItemsView->SetCurrentTab(selectedTab);
}

void HabitatDetailsContainer::Show(habitats::HabitatBuilding& habitat, const HabitatSlotServices& services) {
  _habitat = host::LifetimePtr<habitats::HabitatBuilding>(habitat);
  gameObject().SetActive(true);
  const int32_t level = HabitatLevel(habitat);
  SetShown(_emptyHabitatObject, level == 0);
  UpdateStatsAreas();
  if (_familyMembersItemsView) _familyMembersItemsView->Show(services, habitat);
  if (_animalsStatsContainer) _animalsStatsContainer->Hide();
  if (_itemsStatsContainer) _itemsStatsContainer->Hide();

  // An empty habitat gets no appeal, needs or object rows and no event subscriptions; of the rows,
  // only the feeding time is registered further down.
  if (level > 0) {
    habitats::HabitatFoodNeedsBuildingModule& needs = habitat.HabitatNeedsModule();
    habitats::HabitatProfitBuildingModule& profit = habitat.ProfitModule();
    // A habitat whose needs are of the Unknown currency leaves this row out of the page.
    if (needs.NeedsType() != foundation::CurrencyType::Unknown && _needsStat && _animalsStatsContainer) {
      _animalsStatsContainer->RegisterStat(*_needsStat);
    }
    if (BuildingStat* row = _animalAppealStat.get()) {
      row->Initialize(std::nullopt, Localization::Integer(profit.CurrentBaseAppealProfit()));
      if (_animalsStatsContainer) _animalsStatsContainer->RegisterStat(*row);
    }
    // Left where the layout puts it, outside the pages.
    if (BuildingStat* row = _itemAppealStat.get()) row->Initialize(std::nullopt, Localization::Integer(profit.BonusAppealProfit()));
    // This event and the next lead to the same method, which draws needs, time and timer together,
    // so neither can leave the others behind.
    _profitChanged = host::EventSubscription<>::WhileAlive(habitat.Lifetime(), profit.AvailableProfitChangedEvent,
                                                           {this, &HabitatDetailsContainer::UpdateFeeding});
    _needsChanged = host::EventSubscription<>::WhileAlive(habitat.Lifetime(), needs.NeedsChangedEvent,
                                                          {this, &HabitatDetailsContainer::UpdateFeeding});
    // The first drawing is made by hand, as the events bring only later changes.
    UpdateFeeding();
    // Pointers to the members let one loop treat the three rows alike. Their order here is the
    // order in which they are registered.
    const std::pair<HabitatObjectType, host::Ref<BuildingStat>*> rows[] = {
        {HabitatObjectType::Decoration, &_decorationStat},
        {HabitatObjectType::SleepingHut, &_sleepingHutStat},
        {HabitatObjectType::Toy, &_toyStat}};
    for (const auto& [type, ref] : rows) {
      HabitatBaseObject* object = habitat.TryGetHabitatObject(std::optional<HabitatObjectType>(type));
      BuildingStat* row = ref->get();
      // A habitat without an object of this type leaves the row unregistered and goes on with the
      // next type.
      if (object == nullptr || row == nullptr) continue;
      const bool unlocked = object->CurrentState() == ObjectState::Unlocked;
      // The appeal is shown for a locked object too, as what it would add; the next two lines then
      // mark the value as not unlocked and leave out the checkmark.
      row->Initialize(std::nullopt, Localization::Integer(object->HabitatBuildingObjectProperties().Appeal()));
      row->SetCurrentValueUnlocked(unlocked);
      row->SetCurrentValueIcon(unlocked ? BuildingStat::IconType::Checkmark : BuildingStat::IconType::None, true);
      if (_itemsStatsContainer) _itemsStatsContainer->RegisterStat(*row);
    }
  }
  if (_feedingTimeStat && _animalsStatsContainer) _animalsStatsContainer->RegisterStat(*_feedingTimeStat);
  // Run again because the tab may have been chosen only inside the view's Show, and because the
  // rows registered above need the visible page to be initialized and shown after them.
  UpdateStatsAreas();
  if (_familyMembersItemsView) {
    if (BuildingInfoTabController* tabs = _familyMembersItemsView->_tabController.get()) {
      // Subscribed after the opening tab has been selected, so that selection doesn't reach this
      // handler; the direct call above has already covered it.
      _tabChanged = host::EventSubscription<BuildingInfoTab>::WhileAlive(*tabs, tabs->TabChangedEvent,
                                                                          {this, &HabitatDetailsContainer::OnTabChanged});
    }
  }
}

// Reads each figure from the modules anew and keeps none between calls, so the two events may run
// it in any order or twice in a row.
void HabitatDetailsContainer::UpdateFeeding() {
  habitats::HabitatBuilding* habitat = _habitat.get();
  if (habitat == nullptr) return;
  habitats::HabitatFoodNeedsBuildingModule& needs = habitat->HabitatNeedsModule();
  habitats::HabitatProfitBuildingModule& profit = habitat->ProfitModule();
  if (BuildingStat* row = _needsStat.get()) {
    row->Initialize(std::nullopt, Localization::Integer(needs.MaximumNeeds()), std::nullopt,
                    ui::CurrencySpriteAssetCollection::GetCurrencySprite(needs.NeedsType(), ui::CurrencySpriteSize::Medium));
    // The number in the row is MaximumNeeds, so the checkmark is the only part that tells whether
    // the needs are met.
    row->SetCurrentValueIcon(needs.IsFulfilled() ? BuildingStat::IconType::Checkmark : BuildingStat::IconType::None, true);
  }
  if (BuildingStat* row = _feedingTimeStat.get()) {
    // This text is the time left at the moment of the call. The timer view below gets the end time
    // and its time group instead, so it can count on between calls.
    row->Initialize(std::nullopt,
                    Localization::TimeSpan(foundation::TimeSpan::FromSeconds(profit.TimeUntilProfit()), true));
  }
  if (_feedingTimerView) _feedingTimerView->StartTimer(profit.TimeGroup(), profit.ProfitAtTime());
}

void HabitatDetailsContainer::UpdateStatsAreas() {
  habitats::HabitatBuilding* habitat = _habitat.get();
  if (habitat == nullptr) return;
  const int32_t level = HabitatLevel(*habitat);
  // Without the view the optional is empty and equals neither tab, so both areas are hidden.
  const std::optional<BuildingInfoTab> tab =
      _familyMembersItemsView ? _familyMembersItemsView->CurrentTab() : std::optional<BuildingInfoTab>{};
  const bool family = tab == BuildingInfoTab::FamilyMembers;
  const bool items = tab == BuildingInfoTab::Items;
  BuildingStatsContainer* animals = _animalsStatsContainer.get();
  BuildingStatsContainer* objects = _itemsStatsContainer.get();
  if (animals != nullptr) animals->gameObject().SetActive(level >= 1 && family);
  if (objects != nullptr) objects->gameObject().SetActive(level >= 1 && items);
  // At level 2 with Items open this is the objects page; at level 0 it is null whatever the tab.
  BuildingStatsContainer* visible = level >= 1 ? (family ? animals : items ? objects : nullptr) : nullptr;
  if (visible != nullptr) {
    // Only the page on view is prepared, once its object has been activated above.
    visible->Initialize();
    visible->Show();
  }
  if (ui::VRNText* subtitle = _subtitleText.get()) {
    LocalizedString text;
    // On Items the hint depends on something being left to buy, on FamilyMembers on a level being
    // left: at level 3 of 3 there is no hint.
    if (items && habitat->HabitatObjectsModule().HasPurchasableObject()) {
      text = Localization::Key("add_next_item");
    } else if (family && level < habitat->UpgradeModule().MaxLevel()) {
      text = Localization::Key("add_next_dinosaur");
    }
    // Written on each call, so the hint of the previous tab doesn't stay when this one has none.
    subtitle->SetLocalizedString(text != nullptr ? text : Localization::Literal(""));
    subtitle->gameObject().SetActive(true);
  }
}

void HabitatDetailsContainer::Hide() {
  // The subscriptions go first, so nothing raised while the parts are put away reaches this
  // container.
  _tabChanged.Reset();
  _profitChanged.Reset();
  _needsChanged.Reset();
  _habitat.reset();
  // The timer view was started with its own end time, so it has to be stopped separately.
  if (_feedingTimerView) _feedingTimerView->StopTimer();
  if (_familyMembersItemsView) _familyMembersItemsView->Hide();
  gameObject().SetActive(false);
}

host::RectTransform* HabitatDetailsContainer::GetTabMask(BuildingInfoTab tab) const {
  return _familyMembersItemsView ? _familyMembersItemsView->GetTabMask(tab) : nullptr;
}

// True while one of the three subscriptions here is active, or while a slot still listed holds one
// or, for a family member, runs its timer. Hide resets the three and empties the slot lists, so
// the answer after it is false.
bool HabitatDetailsContainer::HoldsSubscriptions() const {
  if (_tabChanged.Active() || _profitChanged.Active() || _needsChanged.Active()) return true;
  if (const FamilyMembersItemsView* view = _familyMembersItemsView.get()) {
    if (const FamilyMembersContainer* family = view->_familyMembersContainer.get()) {
      for (const auto& slot : family->Slots()) {
        if (slot && (slot->HoldsSubscriptions() || slot->IsTimerRunning())) return true;
      }
    }
    if (const ItemsContainer* items = view->_itemsContainer.get()) {
      for (const auto& slot : items->Slots()) {
        if (slot && slot->HoldsSubscriptions()) return true;
      }
    }
  }
  return false;
}

// Drops only the subscriptions. The view and the timer that Hide also puts away are separate
// components and may have been destroyed before this one.
void HabitatDetailsContainer::OnDestroy() {
  _tabChanged.Reset();
  _profitChanged.Reset();
  _needsChanged.Reset();
}

}  // namespace fernwake::views
