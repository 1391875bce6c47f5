/*
 * Fills one popup view with the details of a single reward. Opening reads the request, hides what
 * an earlier reward may have left visible, and picks one Populate overload for a building, a
 * currency or a walker. Each overload shows its own picture, then goes through
 * InitializeBaseVisuals for the rarity framing and InitializeTexts for the two text lines. An
 * animal card is a currency that first tries its own path and falls back to the plain currency
 * look. Build assembles a template in code, and since it leaves some references unset, the filling
 * code checks references before using them.
 */
#include "views/economy/reward_preview_popup.h"

#include <algorithm>
#include <stdexcept>

#include "views/economy/template_parts.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "ui/gradients/background_gradient.h"

namespace fernwake::views {
using namespace economy;

using foundation::Localization;
using foundation::VisualRarity;

namespace {

// An unset reference is skipped, so a template may lack a part. For a game object reference this
// plain overload wins over the template below, which would ask the object for its own game object.
void SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

template <class C>
void SetActive(const host::Ref<C>& component, bool active) {
  if (component) component->gameObject().SetActive(active);
}

// Wraps the type text as the argument of the exclusive format, or returns it unchanged. The text
// is moved from only in the exclusive branch.
foundation::LocalizedString ExclusiveIfSo(foundation::LocalizedString type, bool exclusive) {
  return exclusive ? Localization::Format(Localization::Key(RewardPreviewPopup::ExclusiveKey), {std::move(type)})
                   : type;
}

}  // namespace

void RewardPreviewPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // The Active check keeps a second Initialize on the same view from subscribing again, which
  // would run the close handler twice for one click.
  if (_closeButton && !_closeClicked.Active()) {
    _closeClicked = host::EventSubscription<>::WhileAlive(
        *_closeButton, _closeButton->onClick, {static_cast<popups::Popup*>(this), &popups::Popup::OnCloseClicked});
  }
}

ui::FrameGradientType RewardPreviewPopup::GetFrameGradientType(VisualRarity visualRarity) {
  switch (visualRarity) {
    case VisualRarity::Common:
      return ui::FrameGradientType::PolaroidCommon;
    case VisualRarity::Rare:
      return ui::FrameGradientType::PolaroidRare;
    case VisualRarity::Legendary:
    case VisualRarity::Special:
      return ui::FrameGradientType::PolaroidLegendary;
  }
  // Reached only by a value outside the four cases, for example one cast from an integer: 7 gives
  // "visualRarity: 7 is no visual rarity".
  throw std::invalid_argument("visualRarity: " + std::to_string(static_cast<int32_t>(visualRarity)) +
                              " is no visual rarity");
}

void RewardPreviewPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  _request = GetRequest<app::RewardPreviewPopupRequest>();
  // Runs before the null check, so a view opened without a usable request doesn't keep showing the
  // previous reward's picture.
  Clean();
  if (!_request) return;
  // The order decides when a request carries several rewards: building first, then currency, then
  // walker. A currency counts only if its type is valid and its properties are present; otherwise
  // the walker is still tried.
  if (_request->BuildingProperties != nullptr) {
    Populate(*_request->BuildingProperties);
  } else if (_request->CurrencyType && _request->CurrencyType->IsValid() && _request->CurrencyProperties != nullptr) {
    Populate(*_request->CurrencyType, *_request->CurrencyProperties);
  } else if (_request->WalkerProperties != nullptr) {
    Populate(*_request->WalkerProperties);
  } else {
    host::EngineLog::Warning("[RewardPreviewPopup] Opened with invalid properties! What now?");
  }
}

// Hides the parts that depend on the kind of reward, so each Populate only has to switch on its
// own. The borders, exclusive icon and rare particles are not touched here, because
// InitializeBaseVisuals sets them both on and off.
void RewardPreviewPopup::Clean() {
  SetActive(_backgroundParticleContainer, false);
  SetActive(_rarityBanner, false);
  SetActive(_buildingSizeContainer, false);
  SetActive(_buildingImage, false);
  SetActive(_currencyView, false);
  SetActive(_animalCardPreview, false);
  SetActive(_walkerContainer, false);
}

void RewardPreviewPopup::Populate(const app::TARNBuildingProperties& building) {
  SetActive(_buildingImage, true);
  SetActive(_buildingSizeContainer, true);
  const foundation::GridSize size = building.Size();
  if (_buildingSizeText) {
    _buildingSizeText->SetLocalizedString(
        Localization::Format("{0}x{1}", {Localization::Integer(size.u), Localization::Integer(size.v)}));
  }
  if (_buildingImage) {
    // The longer side sets the width, up to the cap: a 3x2 building gets 3 * 100 = 300, while a
    // 5x2 one would get 500 and is held at 400.
    const float width = std::min(static_cast<float>(std::max(size.u, size.v)) * BuildingWidthPerCell, BuildingMaxWidth);
    _buildingImage->Initialize(building, ui::MaterialType::UIClip, ui::BuildingImageFilterFallback::FullyUnlocked,
                               width);
  }
  // A building available nowhere counts as exclusive, which drives both the icon and the wording
  // of the type line.
  const bool exclusive = building.Availability() == foundation::BuildingAvailability::Nowhere;
  InitializeBaseVisuals(foundation::EnumExtensions::ToVisualRarity(building.BuildingRarity()), false, exclusive);
  InitializeTexts(
      building.LocalizedName(),
      ExclusiveIfSo(foundation::EnumExtensions::ToLocalizedString(building.BuildingType(), false), exclusive));
}

void RewardPreviewPopup::Populate(const app::Currency& currency, const app::Properties& properties) {
  // PopulateCard runs only for card currencies. When it answers true the popup is complete; when
  // it answers false it has shown nothing yet, so the currency view below starts from the cleaned
  // state.
  if (currency.ToCurrencyType() == foundation::CurrencyType::Card && PopulateCard(currency, properties)) return;
  // Also a card currency without its records: a damaged save or server reward.
  SetActive(_currencyView, true);
  if (_currencyView) _currencyView->Initialize(currency);
  InitializeBaseVisuals(VisualRarity::Common, false, false);
  // The null type makes InitializeTexts hide the type line, so a plain currency shows only its
  // name.
  InitializeTexts(foundation::EnumExtensions::ToLocalization(currency.ToCurrencyType(), false), nullptr);
}

// Joins three sets of records: the currency name finds the card, the card's animal type finds the
// animal, and the same type finds the habitats. The card supplies the name, the animal the rarity
// and the habitats the exclusivity.
bool RewardPreviewPopup::PopulateCard(const app::Currency& currency, const app::Properties& properties) {
  const auto& cards = properties.AllCardProperties();
  const auto card = std::find_if(cards.begin(), cards.end(),
                                 [&](const app::CardProperties& c) { return c.CurrencyName() == currency.Name(); });
  const auto& animals = properties.AllAnimalProperties();
  // The animal search reads through the card iterator, so it must be skipped when no card was
  // found; dereferencing the end iterator is undefined.
  const auto animal = card == cards.end()
                          ? animals.end()
                          : std::find_if(animals.begin(), animals.end(), [&](const app::AnimalProperties& a) {
                              return a.AnimalType() == card->AnimalType();
                            });
  // Both lookups are checked before anything is switched on, which keeps the card preview hidden
  // when the caller falls back to the currency view.
  if (card == cards.end() || animal == animals.end()) {
    host::EngineLog::Error("[RewardPreviewPopup] The card currency '" + currency.Name() + "' has no " +
                           (card == cards.end() ? "card record" : "animal record") + "; it is shown as a currency");
    return false;
  }
  SetActive(_animalCardPreview, true);
  if (_animalCardPreview) {
    _animalCardPreview->Initialize(cards, animals, currency, popups::CardFrameSize::Large, ui::MaterialType::UIClip,
                                   popups::CardFrameView::LockedState::None);
  }
  const foundation::AnimalType animalType = card->AnimalType();
  // The cast picks out habitat buildings, since only they carry an animal type to compare.
  const auto habitats = properties.BuildingPropertiesList().GetAllBuildingProperties(
      [animalType](const app::TARNBuildingProperties& building) {
        const auto* habitat = dynamic_cast<const app::HabitatBuildingProperties*>(&building);
        return habitat != nullptr && habitat->AnimalType() == animalType;
      });
  // The card is exclusive only if every habitat of its animal is available nowhere; with two
  // habitats, one of them obtainable, it is not. The empty check is needed because all_of is true
  // for an empty list, which would mark an animal without habitats as exclusive.
  const bool exclusive =
      !habitats.empty() && std::all_of(habitats.begin(), habitats.end(), [](const app::TARNBuildingProperties* h) {
        return h->Availability() == foundation::BuildingAvailability::Nowhere;
      });
  InitializeBaseVisuals(foundation::EnumExtensions::ToVisualRarity(animal->AnimalRarity()), false, exclusive);
  InitializeTexts(Localization::Key(card->StringReference()),
                  ExclusiveIfSo(Localization::PluralKey(CardKey, currency.Value()), exclusive));
  return true;
}

void RewardPreviewPopup::Populate(const app::WalkerProperties& walker) {
  SetActive(_walkerContainer, true);
  if (_walkerImage) _walkerImage->Initialize(walker);
  // Walkers are always framed as Rare, which also turns on the rare border and both particle
  // objects.
  InitializeBaseVisuals(VisualRarity::Rare, false, false);
  InitializeTexts(Localization::Key(walker.StringReference()), Localization::Key(WalkerTypeKey));
}

// Sets every rarity-dependent part on or off, so reopening the view with another rarity leaves no
// border or particles behind. Special shares Legendary's gradient but gets neither border, because
// each border tests for one exact rarity.
void RewardPreviewPopup::InitializeBaseVisuals(VisualRarity rarity, bool hideBanner, bool showExclusiveIcon) {
  const auto index = static_cast<size_t>(rarity);
  // The rarity's numeric value is the sprite index; a value past the array leaves the current
  // sprite in place.
  if (_outerFrameImage && index < _outerFrameSprites.size()) _outerFrameImage->SetSprite(_outerFrameSprites[index]);
  if (_rarityBanner) _rarityBanner->Initialize(rarity, foundation::EnumExtensions::ToLocalizedString(rarity));
  if (_innerFrameGradient) _innerFrameGradient->ApplyStyle(GetFrameGradientType(rarity));
  SetActive(_rareBorder, rarity == VisualRarity::Rare);
  SetActive(_legendaryBorder, rarity == VisualRarity::Legendary);
  SetActive(_rarityBanner, !hideBanner);
  SetActive(_backgroundParticleContainer, rarity != VisualRarity::Common);
  SetActive(_exclusiveIcon, showExclusiveIcon);
  SetActive(_rareParticles, rarity == VisualRarity::Rare);
}

void RewardPreviewPopup::InitializeTexts(const foundation::LocalizedString& description,
                                         const foundation::LocalizedString& type) {
  // Pairs each text component with its value so both lines follow the same rule. The pairs hold
  // plain pointers to the caller's strings, valid for the length of this call.
  for (auto [text, value] : {std::pair{_descriptionText.get(), &description}, std::pair{_typeText.get(), &type}}) {
    if (text == nullptr) continue;
    // The null test must come first, since Translate is called through the pointer. A string that
    // translates to nothing is treated like a missing one: the text is cleared and its object
    // hidden, and a later non-empty value shows it again.
    const bool shown = *value != nullptr && !(*value)->Translate().empty();
    text->SetLocalizedString(shown ? *value : Localization::EmptyLocalizedString());
    text->gameObject().SetActive(shown);
  }
}

void RewardPreviewPopup::OnDestroy() {
  // The request and the click subscription are released before the base class tears down its part.
  _request = nullptr;
  _closeClicked.Reset();
  Popup::OnDestroy();
}

// ---- template ----

RewardPreviewPopup& RewardPreviewPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("RewardPreviewPopup", {700, 1000});
  auto& popup = frame.root.Add<RewardPreviewPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;

  popup._backgroundParticleContainer = &parts::Element("BackgroundParticles", panel, {700, 1000});
  popup._outerFrameImage = &parts::Picture("OuterFrame", panel, {600, 800}, {0, 60});
  popup._rareBorder = &parts::Picture("RareBorder", panel, {620, 820}, {0, 60}).gameObject();
  popup._legendaryBorder = &parts::Picture("LegendaryBorder", panel, {620, 820}, {0, 60}).gameObject();
  popup._innerFrameImage = &parts::Picture("InnerFrame", panel, {520, 520}, {0, 140});
  popup._innerFrameGradient = &popup._innerFrameImage->gameObject().Add<ui::FrameGradient>();
  popup._rareParticles = &parts::Element("RareParticles", panel, {520, 520}, {0, 140});
  popup._exclusiveIcon = &parts::Picture("ExclusiveIcon", panel, {100, 100}, {240, 360}).gameObject();

  host::GameObject& size = parts::Element("BuildingSize", panel, {160, 60}, {-200, 360});
  popup._buildingSizeContainer = &size;
  popup._buildingSizeText = &parts::Label("SizeText", size, {160, 60});

  host::GameObject& card = parts::Element("Card", panel, {400, 480}, {0, 140});
  auto& preview = card.Add<popups::AnimalCardPreviewView>();
  host::GameObject& frameObject = parts::Element("Frame", card, {400, 480});
  auto& cardFrame = frameObject.Add<popups::CardFrameView>();
  cardFrame._background = &frameObject.Add<host::Image>();
  cardFrame._portraitFrameGradient = &frameObject.Add<ui::FrameGradient>();
  cardFrame._sprite = &parts::Picture("Portrait", frameObject, {360, 360});
  cardFrame._frameSprite = &parts::Picture("FrameSprite", frameObject, {400, 480});
  cardFrame._shadow = &parts::Picture("Shadow", frameObject, {400, 480}, {8, -8});
  cardFrame._rareParticles = &parts::Element("RareParticles", frameObject);
  cardFrame._legendaryParticles = &parts::Element("LegendaryParticles", frameObject);
  cardFrame._questionmarkObject = &parts::Label("Questionmark", frameObject, {80, 80}).gameObject();
  // The preview draws through a list of frames; this template gives it a single one.
  preview._animalCardFrames.emplace_back(&cardFrame);
  popup._animalCardPreview = &preview;

  host::GameObject& currency = parts::Element("Currency", panel, {300, 300}, {0, 140});
  auto& currencyView = currency.Add<ui::CurrencyView>();
  currencyView._icon = &parts::Picture("Icon", currency, {240, 240}, {0, 30});
  currencyView._amountText = &parts::Label("Amount", currency, {300, 60}, {0, -120});
  currencyView._size = ui::CurrencySpriteSize::Large;
  currencyView._currencyAmountFormatting = ui::CurrencyAmountFormatting::XAmount;
  popup._currencyView = &currencyView;

  // The container stays empty and the walker image reference unset, so a walker shows only its
  // framing and texts here.
  popup._walkerContainer = &parts::Element("Walker", panel, {400, 480}, {0, 140});

  host::GameObject& banner = parts::Element("RarityBanner", panel, {400, 80}, {0, -150});
  auto& bannerGradient = banner.Add<ui::BannerGradient>();
  ui::VRNText& bannerText = parts::Label("RarityText", banner, {400, 80});
  popup._rarityBanner = &banner.Add<ui::widgets::RarityBanner>(
      ui::widgets::RarityBannerSettings{.bannerGradient = &bannerGradient, .rarityText = &bannerText});

  popup._descriptionText = &parts::Label("Description", panel, {600, 70}, {0, -250});
  popup._typeText = &parts::Label("Type", panel, {600, 60}, {0, -320});
  // Button hands its label back through this reference; the close button has no further use for
  // it.
  ui::VRNText* label = nullptr;
  popup._closeButton = &parts::Button("CloseButton", panel, label, {90, 90}, {300, 450});
  return popup;
}

popups::PopupTemplate RewardPreviewPopup::Template() {
  return popups::PopupTemplate::Of<RewardPreviewPopup>(&RewardPreviewPopup::Build);
}

}  // namespace fernwake::views
