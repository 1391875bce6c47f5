/*
 * Drives the sale of copies of one card. Initialize wires the buttons once, OnPopupOpen binds the
 * card and listens to balance changes, and OnPopupClosed lets both go. The button handlers, the
 * balance event and the finished sale all end in Redraw, which clamps the stored amount against
 * the copies held and repaints the texts, the value and the buttons. The layout is built in code
 * by Build, which fills the references that the other methods test before use.
 */
#include "views/cards/sell_card_popup.h"

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "ui/flying/currency_animator.h"
#include "views/cards/cards_popup_rules.h"
#include "views/economy/template_parts.h"

namespace fernwake::views {

using foundation::Localization;

namespace {

// These helpers accept an empty reference, so a layout that lacks a part still works without it.
void SetText(const host::Ref<ui::VRNText>& text, foundation::LocalizedString value) {
  if (text) text->SetLocalizedString(std::move(value));
}
void SetInteractable(const host::Ref<ui::buttons::VRNButton>& button, bool interactable) {
  if (button) button->SetInteractable(interactable);
}

}  // namespace

void SellCardPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _gameState = model.GameState();
  // Kept beside the raw pointer to tell later whether the game state still exists; without a state
  // the empty weak pointer counts as expired.
  _gameLifetime = _gameState ? _gameState->Lifetime() : std::weak_ptr<const void>();
  if (_currencyBar) _currencyBar->Initialize(model.GamePopupManager(), _gameState);
  // The model and the bar are refreshed on each call, but the handlers below are attached once;
  // going through them again would register the finder a second time.
  if (_initialized) return;
  _initialized = true;
  if (_minusBehaviour) _minusBehaviour->Initialize([this] { HandleMinusBehaviour(); });
  if (_plusBehaviour) _plusBehaviour->Initialize([this] { HandlePlusBehaviour(); });
  if (_confirmButton)
    _confirmClicked = host::EventSubscription<>::WhileAlive(*_confirmButton, _confirmButton->onClick,
                                                            [this] { OnConfirmClicked(); });
  if (ui::CurrencyAnimator* animator = ui::CurrencyAnimator::Instance())
    animator->RegisterCurrencyAnimationTargetFinder(*this);
}

void SellCardPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  const auto request = GetRequest<app::SellCardPopupRequest>();
  _card = request ? &request->Card() : nullptr;
  // Each opening starts at 0, which leaves minus and confirm off until plus is used.
  _amountToSell = 0;
  if (_card == nullptr) {
    host::EngineLog::Error("[SellCardPopup] Opened without a card; it closes");
    // _card is null here, so the handlers and Redraw return early until the popup is gone.
    ClosePopup(true);
    return;
  }
  const app::Currency& sellValue = _card->SellValue();
  const foundation::LocalizedString currencyName =
      foundation::EnumExtensions::ToLocalization(sellValue.ToCurrencyType(), true);
  if (_currencyBar) {
    _currencyBar->UpdateCurrency(sellValue, ui::CurrencySpriteSize::Medium);
    _currencyBar->Show();
  }
  SetText(_titleText, currencyName);
  SetText(_sellCurrencyText, currencyName);
  SetText(_descriptionText,
          Localization::Format(Localization::Key("turn_x_into_y"),
                               {foundation::EnumExtensions::ToLocalization(foundation::CurrencyType::Card, true),
                                currencyName}));
  // The identifier stands in for a missing name.
  SetText(_cardNameText, _card->CardName() ? _card->CardName() : Localization::Literal(_card->Identifier()));
  if (_cardPreview)
    _cardPreview->Initialize(_card->AnimalType(), _card->AnimalRarity(), true, popups::CardFrameSize::Large,
                             ui::MaterialType::UITransparent, popups::CardFrameView::LockedState::None);
  if (_sellPreview)
    _sellPreview->Initialize(_card->AnimalType(), _card->AnimalRarity(), false, popups::CardFrameSize::Large,
                             ui::MaterialType::UITransparent, popups::CardFrameView::LockedState::None);
  // The state is touched only while its lifetime holds. Without it the popup still opens, but a
  // changed balance shows up no sooner than the next tap.
  if (economy::GameState* state = _gameLifetime.expired() ? nullptr : _gameState) {
    _balanceChanged = host::EventSubscription<const app::Currencies&, const app::Currencies&,
                                              const economy::OptionalFlyingData&>::
        WhileAlive(state->Lifetime(), state->BalanceChangedEvent,
                   [this](const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) {
                     Redraw();
                   });
  }
  Redraw();
}

int64_t SellCardPopup::Held() const { return _card ? _card->CardCurrency().Value() : 0; }

void SellCardPopup::Redraw() {
  if (_card == nullptr) return;
  const int64_t held = Held();
  const SellCardAmount state = SellCardAmountAt(_amountToSell, held);
  // Written back so a drop is permanent: a choice of 5 falls to 3 when 3 copies remain, and stays
  // 3 if the count rises to 6 later.
  _amountToSell = state.amount;
  SetText(_cardCountText, Localization::Format(Localization::Key("Xtimes"), {Localization::Integer(held)}));
  SetText(_amountText, Localization::Integer(_amountToSell));
  // The yield is the price of one copy times the amount, so a value of 20 and an amount of 3 shows
  // 60.
  if (_sellValueView)
    _sellValueView->Initialize(_card->SellValue() * foundation::decimal(static_cast<long long>(_amountToSell)));
  SetInteractable(_plusButton, state.plusInteractable);
  SetInteractable(_minusButton, state.minusInteractable);
  SetInteractable(_confirmButton, state.confirmInteractable);
}

void SellCardPopup::HandlePlusBehaviour() {
  // The hold behaviour is a component of its own beside the button, so the button's state has to
  // be checked here before each step. A missing button does not block the step.
  if (_card == nullptr || (_plusButton && !_plusButton->IsInteractable())) return;
  _amountToSell = SellCardAmountPlus(_amountToSell, Held()).amount;
  Redraw();
}

void SellCardPopup::HandleMinusBehaviour() {
  if (_card == nullptr || (_minusButton && !_minusButton->IsInteractable())) return;
  _amountToSell = SellCardAmountMinus(_amountToSell, Held()).amount;
  Redraw();
}

void SellCardPopup::OnConfirmClicked() {
  if (_card == nullptr) return;
  // The amount never exceeds the copies held: every balance change redraws and clamps it.
  Redraw();
  // The clamp above can bring the amount to 0 when the copies are gone, and then nothing is sold.
  if (_amountToSell <= 0) return;
  // The callback could outlive the popup object, so it checks this weak token before touching any
  // member. After a mere close the object lives on and Redraw returns on the null card.
  std::weak_ptr<const void> alive = _lifetime.Get();
  _card->Sell(_amountToSell, [this, alive] {
    if (alive.expired()) return;
    _amountToSell = 0;
    Redraw();
  });
}

ui::CurrencyAnimationTarget* SellCardPopup::FindCurrencyAnimationTarget(const app::Currency& currency) {
  // Null tells the caller that this popup offers no target for the currency, either because it has
  // no bar or because the bar shows another one.
  if (!_currencyBar || _currencyBar->Currency() != currency.Name()) return nullptr;
  return _currencyBar->CurrencyAnimationTarget();
}

void SellCardPopup::OnPopupClosed() {
  _amountToSell = 0;
  // Stops balance events before the card is dropped; the next opening subscribes again.
  _balanceChanged.Reset();
  if (_currencyBar) _currencyBar->Hide();
  _card = nullptr;
  Popup::OnPopupClosed();
}

void SellCardPopup::OnDestroy() {
  // Covers destruction without a prior close, so neither event can call into a destroyed popup.
  _balanceChanged.Reset();
  _confirmClicked.Reset();
  Popup::OnDestroy();
}

// ---- template ----

namespace {

popups::AnimalCardPreviewView& BuildPreview(const std::string& name, host::GameObject& parent, host::Vector2 size,
                                            host::Vector2 position) {
  host::GameObject& card = parts::Element(name, parent, size, position);
  auto& preview = card.Add<popups::AnimalCardPreviewView>();
  host::GameObject& frameObject = parts::Element("Frame", card, size);
  auto& frame = frameObject.Add<popups::CardFrameView>();
  frame._background = &frameObject.Add<host::Image>();
  frame._portraitFrameGradient = &frameObject.Add<ui::FrameGradient>();
  // The portrait is square and sized from the width: a 360 by 440 card gets 309.6 on each side,
  // raised by 26.4.
  frame._sprite = &parts::Picture("Portrait", frameObject, {size.x * 0.86f, size.x * 0.86f}, {0, size.y * 0.06f});
  frame._frameSprite = &parts::Picture("FrameSprite", frameObject, size);
  frame._rareParticles = &parts::Element("RareParticles", frameObject, size);
  frame._legendaryParticles = &parts::Element("LegendaryParticles", frameObject, size);
  preview._animalCardFrames.emplace_back(&frame);
  return preview;
}

// A press-and-hold button: the button for its look and state, the behaviour for the repeats.
ui::buttons::VRNButton& HoldButton(const std::string& name, host::GameObject& parent, host::Vector2 position,
                                   const std::string& label, host::Ref<HoldAndLoopBehaviour>& behaviour) {
  ui::VRNText* text = nullptr;
  // The behaviour sits on the button's own object and is handed back through the reference
  // parameter, so Initialize can attach the step handler to it.
  ui::buttons::VRNButton& button = parts::Button(name, parent, text, {140, 140}, position);
  if (text) text->SetLocalizedString(Localization::Literal(label));
  behaviour = &button.gameObject().Add<HoldAndLoopBehaviour>();
  return button;
}

}  // namespace

SellCardPopup& SellCardPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("SellCardPopup", {900, 1300});
  auto& popup = frame.root.Add<SellCardPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;

  popup._titleText = &parts::Label("Title", panel, {800, 90}, {0, 580});
  popup._descriptionText = &parts::Label("Description", panel, {800, 80}, {0, 480});
  popup._currencyBar = &BuildDynamicPopupCurrencyBar("CurrencyBar", frame.root, {0, 860});
  popup._cardPreview = &BuildPreview("CardPreview", panel, {360, 440}, {0, 180});
  popup._cardCountText = &parts::Label("CardCount", panel, {300, 60}, {120, -20});
  popup._cardNameText = &parts::Label("CardName", panel, {700, 70}, {0, -90});
  popup._minusButton = &HoldButton("MinusButton", panel, {-300, -240}, "-", popup._minusBehaviour);
  popup._amountText = &parts::Label("Amount", panel, {200, 90}, {-120, -240});
  popup._plusButton = &HoldButton("PlusButton", panel, {60, -240}, "+", popup._plusBehaviour);
  popup._sellPreview = &BuildPreview("SellPreview", panel, {100, 122}, {240, -240});
  popup._sellCurrencyText = &parts::Label("SellCurrency", panel, {500, 60}, {0, -370});
  host::GameObject& value = parts::Element("SellValue", panel, {300, 100}, {0, -440});
  auto& currency = value.Add<ui::CurrencyView>();
  currency._icon = &parts::Picture("Icon", value, {80, 80}, {-80, 0});
  currency._amountText = &parts::Label("Amount", value, {200, 70}, {60, 0});
  currency._size = ui::CurrencySpriteSize::Smallest;
  popup._sellValueView = &currency;
  ui::VRNText* label = nullptr;
  popup._confirmButton = &parts::Button("ConfirmButton", panel, label, {420, 130}, {0, -570}, "sell");
  return popup;
}

popups::PopupTemplate SellCardPopup::Template() {
  // Hands over Build itself rather than a built popup.
  return popups::PopupTemplate::Of<SellCardPopup>(&SellCardPopup::Build);
}

}  // namespace fernwake::views
