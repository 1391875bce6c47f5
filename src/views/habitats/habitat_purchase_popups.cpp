/*
 * Runs the popups that buy a habitat's next animal or object and the question asked when the
 * helicopters are busy. Initialize subscribes the buttons once; opening copies the request's
 * model, its lifetime and its parent sequence into the popup and fills the rows. A purchase goes
 * to the slot or object with a callback that may come much later, so callbacks check the popup's
 * lifetime and a counter before touching it. The helicopter question answers through its request
 * when that request closes. Build methods assemble the popups in code, and Template hands them to
 * the popup system.
 */
#include "views/habitats/habitat_purchase_popups.h"

#include <utility>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "foundation/values/date_time.h"
#include "habitats/habitat_animal_slot.h"
#include "habitats/habitat_building.h"
#include "habitats/name_selection_popup_request.h"
#include "host/core/game_object.h"
#include "host/math/random.h"
#include "popups/template_parts.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/presentation_collections.h"

namespace fernwake::views {

using foundation::Localization;
using foundation::LocalizedString;
namespace parts = popups::parts;

namespace {

constexpr const char* PlusKey = "plus";

// The localized "plus" text with the number filled in, used for what a purchase adds to needs or
// appeal.
LocalizedString Plus(int64_t value) { return Localization::Format(Localization::Key(PlusKey), {Localization::Integer(value)}); }

LocalizedString Duration(double seconds) {
  return Localization::TimeSpan(foundation::TimeSpan::FromSeconds(seconds), true);
}

// The reward row of both add popups: the amount, its currency's smallest icon, its plural name.
void ShowReward(BuildingStat* stat, const app::Currency& reward) {
  if (stat == nullptr) return;
  const foundation::CurrencyType type = reward.ToCurrencyType();
  // The empty optionals leave out the parts of the row a reward does not use.
  stat->Initialize(std::nullopt, Localization::Integer(reward.Value()), std::nullopt,
                   ui::CurrencySpriteAssetCollection::GetCurrencySprite(type, ui::CurrencySpriteSize::Smallest), false,
                   foundation::EnumExtensions::ToLocalization(type, true));
}

// A button that is not set is skipped. The subscription ends with the button or when the popup
// clears its list, whichever comes first.
void Subscribe(std::vector<host::EventSubscription<>>& clicks, const host::Ref<ui::buttons::VRNButton>& button,
               host::Event<>::Handler handler) {
  if (button) clicks.push_back(host::EventSubscription<>::WhileAlive(*button, button->onClick, handler));
}

// Null when the button is not set, so callers of the mask getters have to expect null.
host::RectTransform* RectOf(const host::Ref<ui::buttons::VRNButton>& button) {
  return button ? button->gameObject().Get<host::RectTransform>() : nullptr;
}

// Builds a price row, picture on the left and amount on the right, as a child of the given parent.
// The view is a component of the new element, so callers keep just a pointer to it.
ui::CurrencyView& CostView(const std::string& name, host::GameObject& parent, host::Vector2 position) {
  host::GameObject& cost = parts::Element(name, parent, {200, 60}, position);
  auto& view = cost.Add<ui::CurrencyView>();
  view._icon = &parts::Element("Icon", cost, {50, 50}, {-70, 0}).Add<host::Image>();
  view._amountText = &parts::Label("Amount", cost, {140, 60}, {30, 0});
  return view;
}

std::shared_ptr<BuildingStatStyle> Style(std::string key) {
  auto style = std::make_shared<BuildingStatStyle>();
  style->LocalizationKey = std::move(key);
  return style;
}

}  // namespace

// ---- HabitatAddFamilyMemberPopup ----

void HabitatAddFamilyMemberPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  if (const app::Properties* properties = model.Properties()) {
    // Optional: without the game's properties the popup works but suggests no name.
    _nameSuggestionProperties = &properties->NameSuggestionProperties();
  }
  // A second Initialize must not subscribe again, or one tap would call its handler twice.
  if (!_clicks.empty()) return;
  Subscribe(_clicks, _timedAddButton, {this, &HabitatAddFamilyMemberPopup::OnTimedAddClicked});
  Subscribe(_clicks, _instantAddButton, {this, &HabitatAddFamilyMemberPopup::OnInstantAddClicked});
  Subscribe(_clicks, _editNameButton, {this, &HabitatAddFamilyMemberPopup::OnEditNameClicked});
  Subscribe(_clicks, _closeButton, {static_cast<popups::ToggleableInteractionPopup*>(this),
                                    &popups::ToggleableInteractionPopup::OnCloseClicked});
}

// Refills the whole popup, since one instance can serve several openings and anything left from
// the last one would show or act on the wrong animal.
void HabitatAddFamilyMemberPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  ToggleableInteractionPopup::OnPopupOpen(request);
  // Tells name choices of this opening from those of an earlier one. Purchases have a counter of
  // their own because one opening can make several.
  ++_opening;
  // A purchase of an earlier opening that answers now must not close this one.
  ++_purchase;
  _purchasePending = false;
  if (_lightRayTweener) _lightRayTweener->Play();
  auto own = GetRequest<habitats::HabitatAddFamilyMemberPopupRequest>();
  _animalSlot = &own->AnimalSlot();
  // The slot can go while the popup is open. Code that runs later has to check this before using
  // the raw pointer.
  _slotAlive = _animalSlot->Lifetime();
  _habitat = own->Building();
  _parentSequence = own->ParentPopupSequence();
  _closeAllPopups = own->CloseAllPopups();
  const habitats::HabitatAnimalSlot& slot = *_animalSlot;

  // Emptied even when there are no suggestion properties, so names for the previous animal cannot
  // be picked below.
  _possibleNames.clear();
  if (_nameSuggestionProperties != nullptr) {
    _nameSuggestionProperties->GetPossibleNames(slot.AnimalType(), slot.Gender(), slot.Age(), _possibleNames);
  }

  if (_animalPortrait) {
    _animalPortrait->SetSprite(ui::AnimalPortraitSpritesAssetCollection::GetAsset(slot.AnimalType(), slot.Gender(), slot.Age()));
  }
  if (_rarityBannerText && _habitat != nullptr) {
    _rarityBannerText->SetLocalizedString(
        foundation::EnumExtensions::ToLocalizedString(_habitat->HabitatProperties().BuildingRarity()));
  }
  if (_durationText) _durationText->SetLocalizedString(Duration(slot.UnlockTimedDurationSeconds()));
  if (_helicopterAmountText) {
    _helicopterAmountText->SetLocalizedString(Localization::Integer(int32_t{habitats::HabitatAnimalSlot::HelicopterAmount}));
  }

  // The habitat's rows need its modules; breeding's stand-ins without a building show none.
  if (_foodNeedsStat) _foodNeedsStat->gameObject().SetActive(_habitat != nullptr);
  if (_appealStat) _appealStat->gameObject().SetActive(_habitat != nullptr);
  if (_habitat != nullptr) {
    const habitats::HabitatFoodNeedsBuildingModule& needs = _habitat->HabitatNeedsModule();
    if (_foodNeedsStat) {
      _foodNeedsStat->Initialize(
          std::nullopt, Plus(needs.ExtraNeedsNextLevel()), std::nullopt,
          ui::CurrencySpriteAssetCollection::GetCurrencySprite(needs.NeedsType(), ui::CurrencySpriteSize::Smallest));
    }
    if (_appealStat) _appealStat->Initialize(std::nullopt, Plus(_habitat->ProfitModule().ExtraBaseAppealProfitNextLevel()));
  }
  ShowReward(_rewardStat.get(), slot.UnlockReward());

  // Stays empty when there are no suggestions; the player can still enter a name through the edit
  // button.
  _chosenAnimalName.clear();
  if (!_possibleNames.empty()) {
    // The index must stay below the size, so this counts on the upper bound being left out: with
    // three names it picks 0, 1 or 2. The check above keeps the range from being empty.
    _chosenAnimalName = _possibleNames[static_cast<size_t>(host::Random::Range(0, static_cast<int>(_possibleNames.size())))];
  }
  ShowName();
  if (_instantCostView) _instantCostView->Initialize(slot.UnlockInstantCost());
}

void HabitatAddFamilyMemberPopup::ShowName() {
  if (_animalNameText) _animalNameText->SetLocalizedString(Localization::Literal(_chosenAnimalName));
}

// Both add buttons come here. The buttons are locked until the answer arrives, because the slot
// may first have to ask the player something in another popup.
void HabitatAddFamilyMemberPopup::Purchase(bool instant) {
  if (!IsOpen() || IsClosing() || !Interactable()) return;
  // With the slot gone there is nothing left to buy, so the popup just closes.
  if (_slotAlive.expired()) {
    ClosePopup(true);
    return;
  }
  // Lock, pending flag and number are all set before the slot is called. If the answer came within
  // that call, setting them afterwards would undo it and leave the popup locked.
  SetInteractable(false);
  _purchasePending = true;
  const uint64_t purchase = ++_purchase;
  // The lifetime is checked before any member is read, since the popup may have been destroyed by
  // the time the answer comes.
  auto answer = [this, alive = _lifetime.Get(), purchase](bool success) {
    if (!alive.expired()) OnPurchaseAnswered(purchase, success);
  };
  // The parent sequence goes along so that popups the purchase needs can join the one this popup
  // came from.
  _animalSlot->UnlockSlot(_chosenAnimalName, std::move(answer), _parentSequence, instant);
}

// Example: opening makes the counter 1 and a purchase makes it 2. If the popup is reopened before
// the answer, the counter is 3, and the late answer carrying 2 is dropped.
void HabitatAddFamilyMemberPopup::OnPurchaseAnswered(uint64_t purchase, bool success) {
  // An answer to a purchase of an earlier opening, or one already given up on and then answered.
  if (purchase != _purchase) return;
  _purchasePending = false;
  // A popup that is closed or closing needs no unlocking and must not be closed a second time.
  if (!IsOpen() || IsClosing()) return;
  // Comes before the success check, so a failed or declined purchase leaves the popup open with
  // working buttons for another try.
  SetInteractable(true);
  if (!success) return;
  // The request decides how far a success closes: all popups, or just this one.
  if (_closeAllPopups) {
    if (app::PopupManager* manager = PopupManager()) manager->CloseAllPopups(true);
  } else {
    ClosePopup(true);
  }
}

// Any request other than the popup's own counts, even one that has nothing to do with the
// purchase. That errs towards keeping the buttons locked while something might still answer.
// Without a manager no question can be waiting.
bool HabitatAddFamilyMemberPopup::AnswerMayStillCome() const {
  const app::PopupManager* manager = PopupManager();
  if (manager == nullptr) return false;
  const app::PopupRequest* own = Request().get();
  // Compares addresses, so another request of the same type as this popup's own still counts as a
  // different one.
  return manager->IsPopupRequested<app::PopupRequest>([own](const app::PopupRequest& r) { return &r != own; });
}

void HabitatAddFamilyMemberPopup::OnFocusChanged() {
  // Back on top with the purchase still unanswered and nothing left that could answer it (its
  // question was dropped unseen): the purchase will never answer, so the buttons work again.
  if (!IsInFocus() || !IsOpen() || IsClosing() || !_purchasePending || AnswerMayStillCome()) return;
  _purchasePending = false;
  SetInteractable(true);
}

// The name popup joins the same parent sequence and starts from the name shown now. Its choice
// changes only this popup's text; the slot gets the name when the purchase is made.
void HabitatAddFamilyMemberPopup::OnEditNameClicked() {
  if (!IsOpen() || IsClosing() || _slotAlive.expired()) return;
  app::PopupManager* manager = PopupManager();
  if (manager == nullptr) return;
  auto setName = [this, alive = _lifetime.Get(), opening = _opening](const std::string& name) {
    // A name confirmed after this popup closed or was reopened for another animal must not replace
    // the current one. The lifetime comes first because the other checks read members.
    if (alive.expired() || opening != _opening || !IsOpen()) return;
    _chosenAnimalName = name;
    ShowName();
  };
  manager->RequestInSequence(_parentSequence, std::make_shared<habitats::NameSelectionPopupRequest>(
                                                  _chosenAnimalName, *_animalSlot, std::move(setName)));
}

// The purchase counter is left alone here: a late answer finds the popup closed and does nothing,
// and the next opening advances the counter.
void HabitatAddFamilyMemberPopup::OnPopupClose(bool instant) {
  ToggleableInteractionPopup::OnPopupClose(instant);
  if (_lightRayTweener) _lightRayTweener->Stop();
  _purchasePending = false;
  _parentSequence.reset();
}

void HabitatAddFamilyMemberPopup::OnDestroy() {
  // The handlers point at this popup, so they are dropped before the base class tears it down.
  _clicks.clear();
  ToggleableInteractionPopup::OnDestroy();
}

host::RectTransform* HabitatAddFamilyMemberPopup::TimedBuyButtonMaskTransform() const { return RectOf(_timedAddButton); }

// Creates the popup's objects and wires them to its fields. Opening checks each part for null, so
// a part that is not set here just leaves its row out.
HabitatAddFamilyMemberPopup& HabitatAddFamilyMemberPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("HabitatAddFamilyMemberPopup", {900, 1300});
  auto& popup = frame.root.Add<HabitatAddFamilyMemberPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._rarityBannerText = &parts::Label("RarityBanner", panel, {500, 70}, {0, 560});
  popup._animalPortrait = &parts::Element("Portrait", panel, {320, 320}, {0, 340}).Add<host::Image>();
  popup._animalNameText = &parts::Label("AnimalName", panel, {500, 80}, {-40, 140});
  popup._editNameButton = &parts::Button("EditNameButton", panel, {80, 80}, {260, 140}, "edit");
  popup._foodNeedsStat = &BuildingStat::Build("FoodNeedsStat", panel, Style("stat.needs"), {700, 80}, {0, 30});
  popup._appealStat = &BuildingStat::Build("AppealStat", panel, Style("stat.appeal"), {700, 80}, {0, -60});
  popup._rewardStat = &BuildingStat::Build("RewardStat", panel, Style("stat.reward"), {700, 80}, {0, -150});
  popup._durationText = &parts::Label("Duration", panel, {300, 60}, {-200, -250});
  popup._helicopterAmountText = &parts::Label("HelicopterAmount", panel, {120, 60}, {-200, -320});
  popup._timedAddButton = &parts::Button("TimedAddButton", panel, {340, 130}, {-200, -450}, "add");
  // No caption of its own: the cost view placed on the button in the next line shows the price
  // instead.
  popup._instantAddButton = &parts::Button("InstantAddButton", panel, {340, 130}, {200, -450}, {});
  popup._instantCostView = &CostView("InstantCost", popup._instantAddButton->gameObject(), {0, 0});
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {400, 600}, "close_symbol");
  popup._buttons = {host::Ref<host::Selectable>(popup._timedAddButton.get()),
                    host::Ref<host::Selectable>(popup._instantAddButton.get()),
                    host::Ref<host::Selectable>(popup._editNameButton.get()),
                    host::Ref<host::Selectable>(popup._closeButton.get())};
  return popup;
}

popups::PopupTemplate HabitatAddFamilyMemberPopup::Template() {
  return popups::PopupTemplate::Of<HabitatAddFamilyMemberPopup>(
      std::function<HabitatAddFamilyMemberPopup&()>(&HabitatAddFamilyMemberPopup::Build));
}

// ---- HabitatAddObjectPopup ----

void HabitatAddObjectPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // The bars need the popup manager and game state from the model before they can be shown in
  // OnPopupOpen.
  for (BasePopupCurrencyBarsCurrencyBarView* bar : {_goldBar.get(), _cashBar.get()}) {
    if (bar != nullptr) bar->Initialize(model.GamePopupManager(), model.GameState());
  }
  // As in the family member popup, a repeated Initialize must not double the handlers.
  if (!_clicks.empty()) return;
  Subscribe(_clicks, _timedAddButton, {this, &HabitatAddObjectPopup::OnTimedAddClicked});
  Subscribe(_clicks, _instantAddButton, {this, &HabitatAddObjectPopup::OnInstantAddClicked});
  Subscribe(_clicks, _closeButton, {static_cast<popups::BasePopup*>(this), &popups::BasePopup::OnCloseClicked});
}

void HabitatAddObjectPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  // An answer to a purchase made in an earlier opening carries the old number and is ignored.
  ++_opening;
  if (_lightRayTweener) _lightRayTweener->Play();
  auto own = GetRequest<habitats::HabitatAddObjectPopupRequest>();
  const app::HabitatBuildingProperties& habitat = own->Habitat();
  habitats::HabitatBaseObject& object = own->HabitatObject();
  _habitatObject = &object;
  // Kept beside the raw pointer, because the object may go while the popup is open; Purchase
  // checks it.
  _objectAlive = object.Lifetime();
  _parentSequence = own->ParentPopupSequence();

  // The object view looks its picture up through the element views, so it stays unfilled when none
  // were given.
  if (_habitatObjectView && _elementViews != nullptr) _habitatObjectView->Initialize(object.HabitatObjectProperties(), *_elementViews);
  if (_durationText) _durationText->SetLocalizedString(Duration(object.UnlockTimedDurationSeconds()));
  if (_helicopterAmountText) _helicopterAmountText->SetLocalizedString(Localization::Integer(int32_t{object.HelicopterAmount()}));
  if (_appealStat) _appealStat->Initialize(std::nullopt, Plus(object.HabitatBuildingObjectProperties().Appeal()));
  ShowReward(_rewardStat.get(), object.UnlockReward());

  // Decorations make the male baby possible, toys the female one; nothing else has a hint.
  std::optional<foundation::AnimalGender> enables;
  if (object.ObjectType() == foundation::HabitatObjectType::Decoration) enables = foundation::AnimalGender::Male;
  if (object.ObjectType() == foundation::HabitatObjectType::Toy) enables = foundation::AnimalGender::Female;
  // A toy shows the group with the female gender, the female baby icon and the habitat's name. A
  // type that is neither toy nor decoration hides the whole group.
  if (_breedingGroup) _breedingGroup->SetActive(enables.has_value());
  if (enables && _breedingStat) {
    _breedingStat->Initialize(std::nullopt, foundation::EnumExtensions::ToLocalizedString(*enables), std::nullopt,
                              ui::AnimalGenderIconAssetCollection::GetAsset(*enables, foundation::AnimalAge::Baby), false,
                              habitat.LocalizedName());
  }

  // The title names the kind of object, not the individual one.
  if (_titleText) _titleText->SetLocalizedString(foundation::EnumExtensions::ToLocalizedString(object.ObjectType()));
  if (_instantCostView) _instantCostView->Initialize(object.InstantUnlockCost());
  if (_timedCostView) _timedCostView->Initialize(object.Cost());
  for (BasePopupCurrencyBarsCurrencyBarView* bar : {_goldBar.get(), _cashBar.get()}) {
    if (bar == nullptr) continue;
    // Switched on before Show, because the bars are kept inactive while the popup is closed.
    bar->gameObject().SetActive(true);
    bar->Show();
  }
}

void HabitatAddObjectPopup::Purchase(bool instant) {
  if (!IsOpen() || IsClosing()) return;
  // The object went while the popup was open: there is nothing to unlock, so the popup closes.
  if (_objectAlive.expired()) {
    ClosePopup(true);
    return;
  }
  // The buttons stay as they are meanwhile: the object refuses a second purchase once it is bought.
  auto answer = [this, alive = _lifetime.Get(), opening = _opening](bool success) {
    // A failure leaves the popup open and changes nothing, as no button was locked. The opening
    // number keeps an answer for an earlier object from closing the popup now showing another.
    if (alive.expired() || opening != _opening || !success || !IsOpen() || IsClosing()) return;
    ClosePopup(true);
  };
  // The object pointer is valid here because its lifetime was checked above.
  _habitatObject->Unlock(std::move(answer), _parentSequence, instant);
}

void HabitatAddObjectPopup::OnPopupClose(bool instant) {
  Popup::OnPopupClose(instant);
  if (_lightRayTweener) _lightRayTweener->Stop();
  _parentSequence.reset();
}

// The currency bars are taken down here rather than in OnPopupClose, in the reverse order of
// opening: first Hide, then inactive.
void HabitatAddObjectPopup::OnPopupClosed() {
  for (BasePopupCurrencyBarsCurrencyBarView* bar : {_goldBar.get(), _cashBar.get()}) {
    if (bar == nullptr) continue;
    bar->Hide();
    bar->gameObject().SetActive(false);
  }
  Popup::OnPopupClosed();
}

void HabitatAddObjectPopup::OnDestroy() {
  _clicks.clear();
  Popup::OnDestroy();
}

host::RectTransform* HabitatAddObjectPopup::GetMask() const { return RectOf(_timedAddButton); }

// Assembles the popup like the family member one, with two currency bars on the root beside the
// panel and prices on both add buttons.
HabitatAddObjectPopup& HabitatAddObjectPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("HabitatAddObjectPopup", {900, 1300});
  auto& popup = frame.root.Add<HabitatAddObjectPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._goldBar = &BuildStaticPopupCurrencyBar("GoldBar", frame.root, "Gold", {-200, 700});
  popup._cashBar = &BuildStaticPopupCurrencyBar("CashBar", frame.root, "Cash", {200, 700});
  // The bars start inactive, the state OnPopupClosed returns them to; OnPopupOpen switches them
  // on.
  popup._goldBar->gameObject().SetActive(false);
  popup._cashBar->gameObject().SetActive(false);
  popup._titleText = &parts::Label("Title", panel, {700, 90}, {0, 560});
  host::GameObject& picture = parts::Element("ObjectPicture", panel, {300, 300}, {0, 340});
  auto& objectView = picture.Add<HabitatObjectView>();
  objectView._objectImage = &parts::Element("Object", picture, {300, 300}).Add<host::Image>();
  popup._habitatObjectView = &objectView;
  popup._appealStat = &BuildingStat::Build("AppealStat", panel, Style("stat.appeal"), {700, 80}, {0, 120});
  popup._rewardStat = &BuildingStat::Build("RewardStat", panel, Style("stat.reward"), {700, 80}, {0, 30});
  // Title and row share this parent, so switching the group hides or shows both together.
  popup._breedingGroup = &parts::Element("BreedingGroup", panel, {700, 120}, {0, -90});
  parts::Label("BreedingTitle", *popup._breedingGroup, {700, 40}, {0, 40}, "stat.breeding");
  popup._breedingStat = &BuildingStat::Build("BreedingStat", *popup._breedingGroup, Style("stat.breeding"), {700, 80}, {0, -20});
  popup._durationText = &parts::Label("Duration", panel, {300, 60}, {-200, -250});
  popup._helicopterAmountText = &parts::Label("HelicopterAmount", panel, {120, 60}, {-200, -320});
  popup._timedAddButton = &parts::Button("TimedAddButton", panel, {340, 130}, {-200, -450}, {});
  popup._timedCostView = &CostView("TimedCost", popup._timedAddButton->gameObject(), {0, 0});
  popup._instantAddButton = &parts::Button("InstantAddButton", panel, {340, 130}, {200, -450}, {});
  popup._instantCostView = &CostView("InstantCost", popup._instantAddButton->gameObject(), {0, 0});
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {400, 600}, "close_symbol");
  return popup;
}

popups::PopupTemplate HabitatAddObjectPopup::Template() {
  return popups::PopupTemplate::Of<HabitatAddObjectPopup>(
      std::function<HabitatAddObjectPopup&()>(&HabitatAddObjectPopup::Build));
}

// ---- HelicopterOccupiedPopup ----

void HelicopterOccupiedPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  // The close button goes to the base popup's own handler. Declining therefore needs no code here
  // beyond the answer given when the request closes.
  Popup::Initialize(model, popupViewModel);
  if (!_clicks.empty()) return;
  Subscribe(_clicks, _instantButton, {this, &HelicopterOccupiedPopup::OnInstantClicked});
  Subscribe(_clicks, _closeButton, {static_cast<popups::BasePopup*>(this), &popups::BasePopup::OnCloseClicked});
}

void HelicopterOccupiedPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  (void)request;
  // The request brings both the question's text and the price of doing it at once; this popup
  // works out neither.
  auto own = GetRequest<habitats::HelicopterOccupiedPopupRequest>();
  if (_bodyText) _bodyText->SetLocalizedString(own->BodyText());
  if (_instantCostView) _instantCostView->Initialize(own->InstantCost());
}

// Only records the choice and closes. The request is answered in OnPopupRequestClosed, so
// accepting and declining share one place that answers.
void HelicopterOccupiedPopup::OnInstantClicked() {
  if (!IsOpen() || IsClosing()) return;
  // Must be set before ClosePopup: if the request closes within that call, the choice would
  // otherwise be missed and count as a refusal.
  _instantChosen = Request();
  // Closes at once when the closing animation cannot play.
  ClosePopup(!CanPlayCloseAnimation());
}

// Turns the closing of the request into the answer the purchase waits for. After a tap on the
// instant button the closed request equals the remembered one and gets true; any other way of
// closing finds no match and gets false.
void HelicopterOccupiedPopup::OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) {
  Popup::OnPopupRequestClosed(request, instant);
  auto* question = dynamic_cast<habitats::HelicopterOccupiedPopupRequest*>(request.get());
  // The null check matters: with nothing chosen both pointers could be null and would compare
  // equal.
  const bool instantChosen = request != nullptr && request == _instantChosen;
  // Cleared before answering, so the choice is used once and is already gone if the answer leads
  // to further popups. A choice for a different request is left in place.
  if (instantChosen) _instantChosen.reset();
  // The close button, the back key, the background or a close of every popup: all decline.
  if (question != nullptr) question->Answer(instantChosen);
}

void HelicopterOccupiedPopup::OnDestroy() {
  _clicks.clear();
  // Lets go of a request that was chosen but whose closing has not been reported.
  _instantChosen.reset();
  Popup::OnDestroy();
}

HelicopterOccupiedPopup& HelicopterOccupiedPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("HelicopterOccupiedPopup", {900, 800});
  auto& popup = frame.root.Add<HelicopterOccupiedPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._bodyText = &parts::Label("Body", panel, {800, 240}, {0, 120});
  // Again without a caption, as the cost view on the button shows what the instant choice costs.
  popup._instantButton = &parts::Button("InstantButton", panel, {360, 130}, {0, -200}, {});
  popup._instantCostView = &CostView("InstantCost", popup._instantButton->gameObject(), {0, 0});
  popup._closeButton = &parts::Button("CloseButton", panel, {90, 90}, {400, 350}, "close_symbol");
  return popup;
}

popups::PopupTemplate HelicopterOccupiedPopup::Template() {
  return popups::PopupTemplate::Of<HelicopterOccupiedPopup>(
      std::function<HelicopterOccupiedPopup&()>(&HelicopterOccupiedPopup::Build));
}

}  // namespace fernwake::views
