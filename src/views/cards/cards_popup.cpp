/*
 * Runs the cards popup: two tabs, one with the pack shop and one with a scrolling list of cards,
 * plus the code that builds their objects. Initialize hands the model's services to both contents
 * and the tabs. Opening picks a tab; the tab change leads to ShowContent, which hides the old
 * content and shows the new one. In the list, recycled item views bind to one card at a time and
 * redraw on its status event. Build only creates and wires objects, leaving both contents inactive
 * until ShowContent.
 */
#include "views/cards/cards_popup.h"

#include "app/popups/cards_popup_requests.h"
#include "app/popups/generic_popup_request.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/flying/currency_animator.h"
#include "ui/layout/vrn_layout_group.h"
#include "views/economy/template_parts.h"
#include "ui/widgets/optional_refs.h"

namespace fernwake::views {

using ui::SetActive;
using ui::SetText;

using foundation::Localization;

namespace {

// Common leaves the switch and shares the last return with values the cases do not name, so the
// caller gets a usable key for those too.
std::string RarityBannerKey(foundation::AnimalRarity rarity) {
  switch (rarity) {
    case foundation::AnimalRarity::Rare: return "rarity.rare";
    case foundation::AnimalRarity::Legendary: return "rarity.legendary";
    case foundation::AnimalRarity::Common: break;
  }
  return "rarity.common";
}

}  // namespace

// ---- collection item ----

void CardsCollectionItemView::BindClicks() {
  // Initialize runs for each element the view is given, but the buttons belong to the view, so
  // they are bound once. The handlers read _element at the time of the click and so act on the
  // card shown then.
  if (!_clicks.empty()) return;
  if (_sellButton)
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_sellButton, _sellButton->onClick, [this] { OnSellCardClicked(); }));
  if (_cardFrameButton)
    _clicks.push_back(
        host::EventSubscription<>::WhileAlive(*_cardFrameButton, _cardFrameButton->onClick, [this] { OnCardFrameClicked(); }));
}

void CardsCollectionItemView::Initialize(const std::shared_ptr<CardsCollectionItemElement>& element,
                                         app::PopupManager* popupManager, cards::CardPackManager* cardPackManager,
                                         economy::GameState* gameState, economy::GameStats* gameStats,
                                         std::weak_ptr<const void> cardsLifetime) {
  // The recycler hands the same view one card after another. The old card's subscription must go
  // first, or its changes would still redraw this view.
  Deinitialize();
  BindClicks();
  _element = element;
  _popupManager = popupManager;
  _cardPackManager = cardPackManager;
  _gameState = gameState;
  _gameStats = gameStats;
  // A null element leaves the view unbound; UpdateDynamic and the click handlers then return
  // early.
  if (!_element) return;
  cards::Card& card = _element->Card();
  SetText(_rarityBannerText, Localization::Key(RarityBannerKey(card.AnimalRarity())));
  // The cards go with their manager: once it is gone there is nothing left to unsubscribe from.
  _statusChanged.emplace(
      host::EventSubscription<>::WhileAlive(cardsLifetime, card.StatusChangedEvent, [this] { UpdateDynamic(); }));
  UpdateDynamic();
}

// Keeps the click subscriptions, since the view will be used again. OnDestroy is where they are
// dropped.
void CardsCollectionItemView::Deinitialize() {
  _statusChanged.reset();
  _element = nullptr;
}

void CardsCollectionItemView::OnDestroy() {
  Deinitialize();
  _clicks.clear();
}

// Redraws what can change while the card is on screen. It runs once from Initialize and again on
// each StatusChangedEvent of the card.
void CardsCollectionItemView::UpdateDynamic() {
  if (!_element) return;
  cards::Card& card = _element->Card();
  // State and count are decided apart: a card that has been earned but has a count of 0 is drawn
  // as Earned, without the sell button.
  _state = card.HasBeenEarned() ? CollectionState::Earned : CollectionState::NotEarned;
  SetActive(_newBanner, card.IsNew());
  const int64_t count = card.CardCurrency().Value();
  SetActive(_sellButton, count > 0);
  // Asked first because the currency may have no sprite; the image then keeps the one it has.
  if (_sellButtonImage && ui::CurrencySpriteAssetCollection::ContainsAsset(card.SellValue().ToCurrencyType()))
    _sellButtonImage->SetSprite(
        ui::CurrencySpriteAssetCollection::GetCurrencySprite(card.SellValue(), ui::CurrencySpriteSize::Smallest));
  SetText(_countText, Localization::Format(Localization::Key("Xtimes"), {Localization::Integer(count)}));

  // The current state's record last, so an object both records list ends up shown.
  const VisualisationSettings* current = nullptr;
  for (const VisualisationSettings& settings : _visualisationSettings) {
    if (settings.state == _state) {
      current = &settings;
      continue;
    }
    for (const auto& object : settings.objects) SetActive(object, false);
  }
  // The preview, gradient and name are set from the record, so a state without a record in
  // _visualisationSettings would leave them as they were.
  if (current != nullptr) {
    for (const auto& object : current->objects) SetActive(object, true);
    if (_frameGradient) _frameGradient->ApplyStyle(current->frameGradientType);
    if (_cardPreview)
      _cardPreview->Initialize(card.AnimalType(), card.AnimalRarity(), false, popups::CardFrameSize::Large,
                               current->materialType, current->lockedState);
    // An empty key, or one of spaces and tabs only, means the record has no text of its own. The
    // card's name is used then, and its identifier if it has no name.
    const bool blank = current->localizationKey.find_first_not_of(" \t") == std::string::npos;
    SetText(_nameText, blank ? (card.CardName() ? card.CardName() : Localization::Literal(card.Identifier()))
                             : Localization::Key(current->localizationKey));
  }
  // Comes after IsNew was read for the banner. The marked elements are dealt with when the list
  // hides and passes them to SetSeenCardsViewed.
  _element->SetSeen();
}

// Sells nothing itself; it asks for the popup for this card.
void CardsCollectionItemView::OnSellCardClicked() {
  if (!_element || _popupManager == nullptr) return;
  _popupManager->RequestInActiveSequence(std::make_shared<app::SellCardPopupRequest>(_element->Card()));
}

// A click has one of two outcomes, chosen by CardFrameActionFor from the card, the level and the
// stats: the contents of a pack, or a popup that tells the player to keep playing.
void CardsCollectionItemView::OnCardFrameClicked() {
  if (!_element || _popupManager == nullptr || _gameState == nullptr || _gameStats == nullptr) return;
  cards::Card& card = _element->Card();
  const CardFrameAction action =
      CardFrameActionFor(card.Properties(), card.AnimalRarity(), _gameState->Level(), *_gameStats);
  if (action.contentsOf) {
    cards::CardPack* pack = _cardPackManager ? _cardPackManager->GetCardPack(*action.contentsOf) : nullptr;
    // The action named a pack type but there is no such pack or no manager. It is logged and no
    // popup opens.
    if (pack == nullptr) {
      host::EngineLog::Error("[CardsCollectionItemView] No card pack of the card's rarity; no contents to show");
      return;
    }
    _popupManager->RequestInActiveSequence(std::make_shared<app::CardPackContentsPopupRequest>(*pack));
    return;
  }
  auto request = std::make_shared<app::GenericPopupRequest>("keep_on_playing", false);
  // The level line appears only when the action carries one: an unlock level of 12 puts 12 into
  // the text, and without a level the body stays null.
  request->SetTexts(Localization::Key("keep_playing"),
                    action.unlockLevel ? Localization::Format(Localization::Key("reach_level_x_to_unlock_dinosaur"),
                                                              {Localization::Integer(*action.unlockLevel)})
                                       : nullptr,
                    nullptr, nullptr);
  request->SetGreenOkButton();
  _popupManager->RequestInActiveSequence(std::move(request));
}

// The static is made on the first call and shared afterwards. It holds the function that builds a
// view, not a view built here.
const host::Template<CardsCollectionItemView>& CardsCollectionItemView::Template() {
  static const host::Template<CardsCollectionItemView> kTemplate("CardsCollectionItemView", []() -> CardsCollectionItemView& {
    // Takes the size from the element's own constants, so the view and the measure of its list
    // element cannot drift apart.
    constexpr float w = CardsCollectionItemElement::Width, h = CardsCollectionItemElement::Height;
    host::GameObject& root = host::GameObject::Create("CardsCollectionItemView");
    host::RectTransform::Ensure(root).SetSizeDelta({w, h});
    auto& view = root.Add<CardsCollectionItemView>();
    root.Add<host::Image>().SetColor(host::Color{0.55f, 0.42f, 0.30f, 1});
    view._frameGradient = &root.Add<ui::FrameGradient>();
    host::GameObject& card = parts::Element("Card", root, {200, 240}, {0, 20});
    auto& preview = card.Add<popups::AnimalCardPreviewView>();
    host::GameObject& frameObject = parts::Element("Frame", card, {200, 240});
    auto& frame = frameObject.Add<popups::CardFrameView>();
    frame._background = &frameObject.Add<host::Image>();
    frame._portraitFrameGradient = &frameObject.Add<ui::FrameGradient>();
    frame._sprite = &parts::Picture("Portrait", frameObject, {170, 170}, {0, 15});
    frame._frameSprite = &parts::Picture("FrameSprite", frameObject, {200, 240});
    frame._questionmarkObject = &parts::Label("Questionmark", frameObject, {80, 80}).gameObject();
    preview._animalCardFrames.emplace_back(&frame);
    view._cardPreview = &preview;
    // Uses the frame's background as the button's image, so the frame has to be built before this.
    view._cardFrameButton = &card.Add<ui::buttons::VRNButton>(ui::buttons::VRNButtonSettings{.buttonImage = frame._background.get()});
    view._rarityBannerText = &parts::Label("RarityBanner", root, {200, 36}, {0, 128});
    view._newBanner = &parts::Label("NewBanner", root, {90, 40}, {-70, 128}, "new").gameObject();
    view._nameText = &parts::Label("Name", root, {224, 40}, {0, -118});
    view._countText = &parts::Label("Count", root, {100, 40}, {-60, -80});
    // Needed because parts::Button hands its label back through the argument; it is not used
    // afterwards.
    ui::VRNText* label = nullptr;
    view._sellButton = &parts::Button("SellButton", root, label, {90, 50}, {70, -80}, "sell");
    view._sellButtonImage = &parts::Picture("SellIcon", view._sellButton->gameObject(), {30, 30}, {-30, 0});
    // Listed in the NotEarned record below, which is how UpdateDynamic shows this object for
    // unearned cards and hides it for earned ones.
    host::GameObject& locked = parts::Element("Locked", root, {w, h});
    parts::Picture("Shade", locked, {w, h}).SetColor(host::Color{0, 0, 0, 0.35f});
    // One record per state UpdateDynamic can choose. Both leave the key empty, so the name line
    // shows the card's name in either state. For an earned card, the loop there hides the
    // NotEarned record's locked object and the Earned record has nothing to show.
    view._visualisationSettings = {
        {.state = CollectionState::NotEarned,
         .frameGradientType = ui::FrameGradientType::PolaroidLevelLocked,
         .materialType = ui::MaterialType::UITransparentGreyscale,
         .lockedState = popups::CardFrameView::LockedState::SilhouetteAndQuestionmark,
         .localizationKey = {},
         .objects = {&locked}},
        {.state = CollectionState::Earned,
         .frameGradientType = ui::FrameGradientType::Generic,
         .materialType = ui::MaterialType::UITransparent,
         .lockedState = popups::CardFrameView::LockedState::None,
         .localizationKey = {},
         .objects = {}},
    };
    return view;
  });
  return kTemplate;
}

// ---- collection list ----

void CardsCollectionRecyclerScrollRect::Initialize(cards::CardsManager& cardsManager, app::PopupManager* popupManager,
                                                   cards::CardPackManager* cardPackManager,
                                                   economy::GameState* gameState, economy::GameStats* gameStats) {
  // Stores the managers and draws nothing; Show needs _cardsManager and does nothing without it.
  _cardsManager = &cardsManager;
  _popupManager = popupManager;
  _cardPackManager = cardPackManager;
  _gameState = gameState;
  _gameStats = gameStats;
}

// Makes the elements anew at each showing, sorted by the rules of the current culture, so cards
// gained and a language changed since the last time are taken in.
void CardsCollectionRecyclerScrollRect::Show() {
  if (_cardsManager == nullptr) return;
  const host::CultureData& culture = Localization::CurrentCulture()->Info();
  CardsCollectionElements elements = MakeCardsCollectionElements(*_cardsManager, host::Cultures::Comparison(culture.name));
  const std::optional<size_t> first = FirstNewCardIndex(elements);
  RecyclerScrollRect::Initialize(elements);
  // Has to follow the recycler's Initialize, as the scroll aims at an element of the list just
  // set. With no new card the list is not scrolled.
  if (first) ScrollToElementOverTime(static_cast<int>(*first), ScrollDuration);
}

// The elements are read before Deinitialize lets go of the list. This is where cards seen during
// the showing are marked as viewed.
void CardsCollectionRecyclerScrollRect::Hide() {
  if (Elements()) SetSeenCardsViewed(*Elements());
  Deinitialize();
}

// Called when a view is given an element. The cards manager's lifetime goes along so the view's
// subscription to the card ends with the manager; without a manager the token is empty.
void CardsCollectionRecyclerScrollRect::InitializeElementView(CardsCollectionItemView& view, const ElementPtr& element) {
  view.Initialize(element, _popupManager, _cardPackManager, _gameState, _gameStats,
                  _cardsManager ? _cardsManager->Lifetime() : std::weak_ptr<const void>());
}

void CardsCollectionRecyclerScrollRect::DeinitializeElementView(CardsCollectionItemView& view) { view.Deinitialize(); }

// ---- collection content ----

void CardsCollectionContentView::Initialize(cards::CardsManager& cardsManager, economy::GameState* gameState,
                                            app::PopupManager* popupManager, cards::CardPackManager* cardPackManager,
                                            economy::GameStats* gameStats) {
  _popupManager = popupManager;
  if (_currencyBar) _currencyBar->Initialize(popupManager, gameState);
  if (_list) _list->Initialize(cardsManager, popupManager, cardPackManager, gameState, gameStats);
  // Starts hidden; ShowContent turns it on through Show.
  gameObject().SetActive(false);
}

// The base call activates the object before the bar and the list fill it.
void CardsCollectionContentView::Show(std::shared_ptr<app::PopupSequence> popupSequence) {
  BaseCardsPopupContentView::Show(std::move(popupSequence));
  if (_currencyBar) _currencyBar->Show();
  if (_list) _list->Show();
}

// Undoes Show in reverse: the list marks its seen cards and lets go of its views before the object
// is turned off.
void CardsCollectionContentView::Hide() {
  if (_list) _list->Hide();
  if (_currencyBar) _currencyBar->Hide();
  BaseCardsPopupContentView::Hide();
}

ui::CurrencyAnimationTarget* CardsCollectionContentView::GetAnimationTarget(const std::string& currency) const {
  // This tab has a single bar, so only its own currency has a target here; another name gets null.
  if (!_currencyBar || _currencyBar->Currency() != currency) return nullptr;
  return _currencyBar->CurrencyAnimationTarget();
}

// ---- tabs ----

bool CardsPopupContentTabView::ToggleSelection(CardsTab tabId) {
  // The badge is refreshed whether or not this tab was the one chosen, and the match is passed on
  // unchanged.
  const bool matched = TabView::ToggleSelection(tabId);
  UpdateBadge();
  return matched;
}

// HighlightedAmount is virtual: the shop tab counts openable packs and the collection tab counts
// new cards.
void CardsPopupContentTabView::UpdateBadge() {
  if (ui::buttons::BadgeView* badge = _badgeView.get()) badge->SetAmount(HighlightedAmount());
}

void CardsPopupContentTabView::OnDestroy() {
  // Drops the derived tab's subscription before the base tears down, as its handler calls back
  // into this object.
  Deactivate();
  TabView::OnDestroy();
}

int32_t CardPackShopContentTabView::HighlightedAmount() const { return _manager ? _manager->TotalOpenableCardPacks() : 0; }

// The direct refresh at the end makes up for changes missed while the tab was inactive. Calling
// this twice is fine: the assignment replaces the earlier subscription, and the popup does so from
// both Initialize and OnPopupOpen.
void CardPackShopContentTabView::Activate() {
  if (_manager)
    _changed = host::EventSubscription<foundation::CardPackType>::WhileAlive(
        _manager->Lifetime(), _manager->CardPackOpenableChangedEvent, [this](foundation::CardPackType) { UpdateBadge(); });
  UpdateBadge();
}

// Ends the updates but leaves the number on the badge as it is until the next Activate.
void CardPackShopContentTabView::Deactivate() { _changed.Reset(); }

int32_t CardsCollectionContentTabView::HighlightedAmount() const { return _manager ? _manager->NewCards() : 0; }

// Works like the shop tab's Activate, but listens to the cards manager, whose event carries no
// argument.
void CardsCollectionContentTabView::Activate() {
  if (_manager)
    _changed = host::EventSubscription<>::WhileAlive(_manager->Lifetime(), _manager->CardStatusChangedEvent,
                                                     [this] { UpdateBadge(); });
  UpdateBadge();
}

void CardsCollectionContentTabView::Deactivate() { _changed.Reset(); }

// The tabs are held by their base type, so the casts find which manager each one takes. The
// managers are set before the base Initialize so that a badge refreshed during it can count.
void CardsPopupTabController::Initialize(cards::CardsManager* cardsManager, cards::CardPackManager* cardPackManager) {
  for (const auto& tab : _tabs) {
    if (auto* collection = dynamic_cast<CardsCollectionContentTabView*>(tab.get())) collection->SetManager(cardsManager);
    if (auto* shop = dynamic_cast<CardPackShopContentTabView*>(tab.get())) shop->SetManager(cardPackManager);
  }
  TabController::Initialize();
}

void CardsPopupTabController::ShowTabs() {
  Show();
  for (const auto& tab : _tabs)
    if (tab) tab->Activate();
}

// Stops the badges' updates and leaves the tabs' objects as they are.
void CardsPopupTabController::HideTabs() {
  for (const auto& tab : _tabs)
    if (tab) tab->Deactivate();
}

// ---- popup ----

void CardsPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // The cards popup needs the manager itself, not only the badge's port.
  auto* cardsManager = dynamic_cast<cards::CardsManager*>(model.CardsManager());
  cards::CardPackManager* cardPackManager = model.CardPackManager();
  // The sequence belongs to one opening and is not known yet; the shop puts the current one into
  // its own copy of the services when it fills the row.
  BaseCardPackShopItemView::Services services{.manager = cardPackManager,
                                              .popupManager = model.GamePopupManager(),
                                              .popupSequence = nullptr,
                                              .properties = model.Properties(),
                                              .gameState = model.GameState(),
                                              .gameStats = model.GameStats(),
                                              .purchases = model.PurchaseHandler()};
  if (_cardPackShopContentView && cardPackManager)
    _cardPackShopContentView->Initialize(model.VideoAds1Manager(), *cardPackManager, services);
  // Without a CardsManager the collection content is not initialized, and its tab counts no new
  // cards.
  if (_collectionContentView && cardsManager)
    _collectionContentView->Initialize(*cardsManager, model.GameState(), model.GamePopupManager(), cardPackManager,
                                       model.GameStats());
  if (_tabController) {
    _tabController->Initialize(cardsManager, cardPackManager);
    _tabController->ShowTabs();
  }
  // The part above may run again with a new model. The part below ties this object to its own
  // children and to the animator, so it is done once; otherwise the popup would be registered as a
  // target finder again.
  if (_initialized) return;
  _initialized = true;
  if (_tabController)
    _tabChanged.emplace(host::EventSubscription<CardsTab>::WhileAlive(*_tabController, _tabController->TabChangedEvent,
                                                                      [this](CardsTab tab) { ShowContent(tab); }));
  if (_closeButton)
    _closeClicked = host::EventSubscription<>::WhileAlive(*_closeButton, _closeButton->onClick, [this] { OnCloseClicked(); });
  if (ui::CurrencyAnimator* animator = ui::CurrencyAnimator::Instance())
    animator->RegisterCurrencyAnimationTargetFinder(*this);
}

// The tab comes from the request if it names one, else from the tab still selected, else it is
// CardPacks. On a first opening without a target nothing is selected, so SelectTab raises the
// change that shows the shop. Reopened with Collection still selected, no change would be raised,
// and ShowContent is called directly.
void CardsPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  // Matched by Release in OnPopupClosed, and in OnDestroy for a popup destroyed while open.
  _frameRate.Hold();
  const auto request = GetRequest<app::CardsPopupRequest>();
  CardsTab selected = CardsTab::CardPacks;
  bool anySelected = false;
  if (_tabController) {
    if (const std::optional<CardsTab> tab = _tabController->SelectedTabId()) {
      selected = *tab;
      anySelected = true;
    }
  }
  const CardsTab target = request && request->TargetTab() ? *request->TargetTab() : selected;
  // Needed at each opening because OnPopupClosed deactivated the tabs.
  if (_tabController) _tabController->ShowTabs();
  // Selecting the tab already selected raises no change: its content shows at once.
  if (anySelected && selected == target) {
    ShowContent(target);
  } else if (_tabController) {
    _tabController->SelectTab(target);
  } else {
    ShowContent(target);
  }
}

void CardsPopup::ShowContent(CardsTab tab) {
  // Also runs when the same tab is shown again: its content is hidden and then filled afresh.
  if (_activeContentView) _activeContentView->Hide();
  // The casts give both branches one type, the shared base. A view that is not there leaves the
  // pointer null, and the popup then shows no content.
  _activeContentView = tab == CardsTab::Collection ? static_cast<BaseCardsPopupContentView*>(_collectionContentView.get())
                                                   : static_cast<BaseCardsPopupContentView*>(_cardPackShopContentView.get());
  const auto request = Request();
  if (_activeContentView) _activeContentView->Show(request ? request->ParentPopupSequence() : nullptr);
}

// Asks the content on screen only, so a currency whose bar is on the other tab has no target.
ui::CurrencyAnimationTarget* CardsPopup::FindCurrencyAnimationTarget(const app::Currency& currency) {
  return _activeContentView ? _activeContentView->GetAnimationTarget(currency.Name()) : nullptr;
}

// Hiding the content hands back the shop's items or marks the seen cards. Clearing the pointer
// keeps the next ShowContent from hiding the same content a second time.
void CardsPopup::OnPopupClosed() {
  _frameRate.Release();
  if (_activeContentView) _activeContentView->Hide();
  _activeContentView = nullptr;
  if (_tabController) _tabController->HideTabs();
  Popup::OnPopupClosed();
}

void CardsPopup::OnDestroy() {
  // Drops the handlers that capture this popup before the base tears down.
  _tabChanged.reset();
  _closeClicked.Reset();
  _frameRate.Release();
  Popup::OnDestroy();
}

// ---- template ----

namespace {

// Builds the button, the tab on the same object and its badge. The id set here is what the tab
// change carries to ShowContent, so it must match the content meant for it.
template <class TTab>
TTab& BuildTab(host::GameObject& parent, CardsTab id, const std::string& name, const std::string& key, float x) {
  ui::VRNText* label = nullptr;
  ui::buttons::VRNButton& button = parts::Button(name, parent, label, {380, 110}, {x, 0}, key);
  auto& tab = button.gameObject().Add<TTab>();
  tab._tabId = id;
  tab._button = &button;
  host::GameObject& badge = parts::Element("Badge", button.gameObject(), {60, 60}, {170, 45});
  badge.Add<host::Image>();
  tab._badgeView = &badge.Add<ui::buttons::BadgeView>(&parts::Label("Count", badge, {60, 60}));
  // The badge starts hidden and gets its first amount from UpdateBadge.
  badge.SetActive(false);
  return tab;
}

RegularCardPackShopItemView& BuildRegularItem(host::GameObject& parent, foundation::CardPackType type);
FreeCardPackShopItemView& BuildFreeItem(host::GameObject& parent);

// Builds what paid and free items have in common. TItem must have the fields of
// BaseCardPackShopItemView. The object is left active: the callers add their bottom area and then
// turn it off.
template <class TItem>
TItem& BuildItemBase(host::GameObject& parent, const std::string& name, foundation::AnimalRarity rarity) {
  host::GameObject& object = parts::Element(name, parent, {300, 760});
  auto& item = object.Add<TItem>();
  host::GameObject& titleObject = parts::Element("Title", object, {280, 60}, {0, 340});
  auto& title = titleObject.Add<CardPackTitleView>();
  title._titleText = &parts::Label("Text", titleObject, {280, 60});
  item._titleView = &title;
  host::GameObject& frameObject = parts::Element("InnerFrame", object, {280, 420}, {0, 80});
  auto& frame = frameObject.Add<CardPackInnerFrameView>();
  // The Image and the gradient go on the same object. The callers later fetch this Image for the
  // frame button.
  frame._innerGradient = &frameObject.Add<host::Image>().gameObject().Add<ui::FrameGradient>();
  // Both versions get the same gradient here, so a coloured frame looks alike in either layout.
  frame._normalGradientType = ui::FrameGradientType::CardPackAvailable;
  frame._newVersionGradientType = ui::FrameGradientType::CardPackAvailable;
  frame._oldLayoutObject = &parts::Element("OldLayout", frameObject, {280, 420});
  frame._oldPackImage = &parts::Picture("Pack", *frame._oldLayoutObject, {220, 300});
  frame._newLayoutObject = &parts::Element("NewLayout", frameObject, {280, 420});
  frame._newPackImage = &parts::Picture("Pack", *frame._newLayoutObject, {200, 270}, {0, -40});
  item._innerFrameView = &frame;
  // A child of the new layout, so it is visible only when the manager's properties choose that
  // layout.
  host::GameObject& carouselObject = parts::Element("Carousel", *frame._newLayoutObject, {260, 130}, {0, 140});
  auto& carousel = carouselObject.Add<CardPackAnimalCarousel>();
  carousel._animalRarity = rarity;
  // Three pictures side by side, at x = -85, 0 and 85.
  for (int i = 0; i < 3; ++i)
    carousel._animalImages.emplace_back(&parts::Picture("Animal" + std::to_string(i), carouselObject, {80, 80}, {-85.0f + 85.0f * i, 0}));
  item._animalCarousel = &carousel;
  host::GameObject& counts = parts::Element("CardCounts", object, {280, 120}, {0, -190});
  auto& manager = counts.Add<CardCountViewManager>();
  // Makes a list with its cells 90 apart, starting at -90: three cells sit at -90, 0 and 90. A
  // single cell sits at -90 too, so in a list placed at -90 it ends up at -180 from the middle of
  // the counts.
  auto list = [&](const std::string& listName, int views, host::Vector2 position) -> CardCountViewList& {
    host::GameObject& listObject = parts::Element(listName, counts, {280, 120}, position);
    auto& l = listObject.Add<CardCountViewList>();
    for (int i = 0; i < views; ++i) {
      host::GameObject& v = parts::Element("Count" + std::to_string(i), listObject, {90, 40}, {-90.0f + 90.0f * i, 0});
      auto& view = v.Add<CardCountView>();
      view._cardImage = &parts::Picture("Card", v, {30, 40}, {-30, 0});
      view._cardCountText = &parts::Label("Text", v, {60, 40}, {15, 0});
      l._cardViews.emplace_back(&view);
    }
    return l;
  };
  manager._cardViewVersion1 = &list("Rows", 3, {0, 0});
  manager._cardViewVersion2 = &list("TopLeft", 1, {-90, 420});
  manager._cardViewVersion3 = &list("BottomLeft", 1, {-90, 0});
  item._cardCountViewManager = &manager;
  // The item grows into place, one after another along the row.
  item._entranceTweener = &parts::ScaleTweener("Entrance", object, object.transform(), 0.6f, 1.0f, 0.2f);
  return item;
}

RegularCardPackShopItemView& BuildRegularItem(host::GameObject& parent, foundation::CardPackType type) {
  // Sets which animals the carousel shows: Legendary for Wild, Rare for Explore and Common for the
  // rest. If the pack gives no card of that rarity, the carousel falls back to the highest it has.
  const foundation::AnimalRarity rarity = type == foundation::CardPackType::Wild      ? foundation::AnimalRarity::Legendary
                                          : type == foundation::CardPackType::Explore ? foundation::AnimalRarity::Rare
                                                                                       : foundation::AnimalRarity::Common;
  auto& item = BuildItemBase<RegularCardPackShopItemView>(parent, foundation::EnumExtensions::EnumName(type) + "Item", rarity);
  host::GameObject& object = item.gameObject();
  // Relies on the Image that BuildItemBase put on the inner frame.
  item._frameButton = &item._innerFrameView->gameObject().Add<ui::buttons::VRNButton>(
      ui::buttons::VRNButtonSettings{.buttonImage = item._innerFrameView->gameObject().Get<host::Image>()});
  ui::VRNText* label = nullptr;
  ui::buttons::VRNButton& store = parts::Button("StoreButton", object, label, {280, 90}, {0, -280});
  item._storeButton = &store;
  item._storeButtonObject = &store.gameObject();
  // Must be taken before the next parts::Button call, which writes the token button's label into
  // the same variable.
  item._storePriceText = label;
  ui::buttons::VRNButton& tokens = parts::Button("TokenButton", object, label, {280, 90}, {0, -370});
  // Here the label is the token button's own text, hidden because the cost view shows an icon and
  // an amount in its place.
  label->gameObject().SetActive(false);
  auto& cost = parts::Element("Cost", tokens.gameObject(), {260, 80}).Add<ui::CurrencyView>();
  cost._icon = &parts::Picture("Icon", cost.gameObject(), {60, 60}, {-70, 0});
  cost._amountText = &parts::Label("Amount", cost.gameObject(), {160, 60}, {30, 0});
  item._tokenButton = &tokens;
  item._tokenCostView = &cost;
  // Inactive until FillRow turns it on for a pack.
  object.SetActive(false);
  return item;
}

FreeCardPackShopItemView& BuildFreeItem(host::GameObject& parent) {
  auto& item = BuildItemBase<FreeCardPackShopItemView>(parent, "FreeItem", foundation::AnimalRarity::Common);
  host::GameObject& object = item.gameObject();
  item._frameButton = &item._innerFrameView->gameObject().Add<ui::buttons::VRNButton>(
      ui::buttons::VRNButtonSettings{.buttonImage = item._innerFrameView->gameObject().Get<host::Image>()});
  // The timer and the video group below share one place; UpdateVisuals shows one and hides the
  // other by the cooldown.
  host::GameObject& timer = parts::Element("Timer", object, {280, 90}, {0, -320});
  item._timerGroup = &timer;
  ui::VRNText& timerLabel = parts::Label("Text", timer, {280, 90});
  item._timerView = &timer.Add<ui::timers::DateTimeTimerView>(ui::timers::TimerViewSettings{.timerLabel = &timerLabel});
  host::GameObject& video = parts::Element("WatchVideo", object, {280, 90}, {0, -320});
  item._watchVideoGroup = &video;
  ui::VRNText* label = nullptr;
  // The button and the loading label overlap as well, and UpdateVisuals shows one of them
  // depending on whether a video is ready.
  item._watchVideoButton = &parts::Button("Button", video, label, {280, 90}, {}, "free");
  item._loadingObject = &parts::Label("Loading", video, {280, 90}, {}, "please_wait").gameObject();
  object.SetActive(false);
  return item;
}

}  // namespace

// Puts together the whole popup: frame, close button, tabs and both contents. It needs no
// services; Initialize brings those later. Both contents end up inactive, so nothing is filled
// before ShowContent.
CardsPopup& CardsPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("CardsPopup", {1080, 1920});
  auto& popup = frame.root.Add<CardsPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& safe = popups::parts::SafeAreaLayout(frame.panel, {1080, 1920});
  ui::VRNText* label = nullptr;
  popup._closeButton = &parts::Button("CloseButton", safe, label, {100, 100}, {460, 880}, "");

  host::GameObject& tabsObject = parts::Element("Tabs", safe, {1000, 120}, {0, 720});
  auto& tabs = tabsObject.Add<CardsPopupTabController>();
  // The ids pair each tab with its content: ShowContent shows the collection for Collection and
  // the shop for CardPacks.
  tabs._tabs.emplace_back(&BuildTab<CardPackShopContentTabView>(tabsObject, CardsTab::CardPacks, "CardPacksTab", "card_packs", -200));
  tabs._tabs.emplace_back(&BuildTab<CardsCollectionContentTabView>(tabsObject, CardsTab::Collection, "CollectionTab", "collection", 200));
  popup._tabController = &tabs;

  // The shop: a row of packs and the token bars.
  host::GameObject& shopObject = parts::Element("CardPackShop", safe, {1080, 1500}, {0, -80});
  auto& shop = shopObject.Add<CardPackShopContentView>();
  host::GameObject& bars = parts::Element("CurrencyBars", shopObject, {1000, 90}, {0, 560});
  auto& barsView = bars.Add<StaticPopupCurrencyBarsView>();
  // Places the three bars 290 apart, at x = -380, -90 and 200.
  float x = -380;
  for (const char* currency : {"BasicToken", "ExploreToken", "WildToken"}) {
    barsView._staticCurrencyBarViews.emplace_back(&BuildStaticPopupCurrencyBar(currency, bars, currency, {x, 0}));
    x += 290;
  }
  shop._currencyBars = &barsView;
  host::GameObject& scrollObject = parts::Element("Row", shopObject, {1060, 800}, {0, 0});
  auto& scroll = scrollObject.Add<host::ScrollView>();
  scroll.vertical = false;
  // Wider than the 1060 of its scroll view, so it can be scrolled by 200. Four items of 300 with
  // three gaps of 10 take 1230 and fit into the 1260; a further pack would need a wider row.
  host::GameObject& row = parts::Element("Items", scrollObject, {1260, 800});
  auto& layout = row.Add<ui::layout::HorizontalLayoutGroup>();
  layout.SetSpacing(10);
  // Width and height are not controlled by the layout, so the items keep the 300 by 760 they were
  // built with.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildAlignment(host::TextAnchor::MiddleLeft);
  scroll.content = &host::RectTransform::Ensure(row);
  shop._scrollView = &scroll;
  shop._row = &row;
  // Uses the same type list that FillRow walks, so each paid type finds its item there.
  for (foundation::CardPackType type : cards::CardPackManager::PaidCardPackTypes)
    shop._regularItems[type] = &BuildRegularItem(row, type);
  shop._freeItem = &BuildFreeItem(row);
  shopObject.SetActive(false);
  popup._cardPackShopContentView = &shop;

  // The collection: a grid of four columns and the card dust bar.
  host::GameObject& collectionObject = parts::Element("Collection", safe, {1080, 1500}, {0, -80});
  auto& collection = collectionObject.Add<CardsCollectionContentView>();
  collection._currencyBar = &BuildStaticPopupCurrencyBar("CardDust", collectionObject, "CardDust", {0, 680});
  constexpr host::Vector2 listSize{1000, 1300};
  host::GameObject& listObject = parts::Element("List", collectionObject, listSize, {0, -40});
  host::GameObject& contentObject = parts::Element("Content", listObject, {listSize.x, 0});
  ui::recycler::RecyclerScrollRectSettings<CardsCollectionItemView> settings;
  settings.content = &host::RectTransform::Ensure(contentObject);
  settings.viewport = &host::RectTransform::Ensure(listObject);
  settings.horizontal = false;
  settings.vertical = true;
  settings.scrollDirection = ui::recycler::Enums::ScrollDirection::Vertical;
  settings.layoutDirection = ui::recycler::Enums::LayoutDirection::LeftToRight;
  settings.contentAlignment = host::TextAnchor::UpperCenter;
  // Padding of 12 on both sides and three gaps of 14 take 66 of the 1000 width. That leaves 934
  // for four cards, or 233.5 each, which bounds the width of a card.
  settings.columns = 4;
  settings.spacing = {14, 14};
  settings.padding = {12, 12, 12, 12};
  settings.viewTemplate = CardsCollectionItemView::Template();
  // The settings are complete at this point; they are moved into the list and must not be used
  // after this line.
  collection._list = &listObject.Add<CardsCollectionRecyclerScrollRect>(std::move(settings));
  collectionObject.SetActive(false);
  popup._collectionContentView = &collection;
  return popup;
}

// Hands over the function rather than a finished popup, so nothing is built by this call itself.
popups::PopupTemplate CardsPopup::Template() { return popups::PopupTemplate::Of<CardsPopup>(&CardsPopup::Build); }

}  // namespace fernwake::views
