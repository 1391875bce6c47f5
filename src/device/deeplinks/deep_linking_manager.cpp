/*
 * Turns the query of an incoming link into a one-time reward popup or a content pack offer. The
 * manager parses each URL once and passes the same parameters to the reward handler first and the
 * content pack handler second. A reward code is marked as processing when its popup is requested
 * and as redeemed when the popup's collect callback runs. Only the redeemed set is written by
 * Serialize, so a code whose popup was not collected can be used again after a restart.
 */
#include "device/deeplinks/deep_linking_manager.h"

#include <utility>

#include "analytics/facade/analytics.h"
#include "app/popups/content_pack_popup_request.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/reward_popup_requests.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/sdk/deep_links.h"

namespace fernwake::device {

using persistence::StorageDictionary;

namespace {

constexpr const char* RewardPrefix = "[DeepLinkRewardCodeHandler] ";
constexpr const char* ContentPackPrefix = "[DeepLinkContentPackHandler] ";

// Called from the reward handler's initializer list, so catching the storage error here keeps one
// damaged entry from aborting the construction.
OrderedSet<std::string> ReadCodes(StorageDictionary& storage) {
  try {
    return storage.GetHashSet<std::string>(DeepLinkRewardCodeHandler::RedeemedCodesKey);
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error(std::string(RewardPrefix) + "\"" + DeepLinkRewardCodeHandler::RedeemedCodesKey +
                           "\" is not a list of texts; it reads as none: " + error.what());
    // With an empty set every code counts as unredeemed, and the next Serialize replaces the bad
    // entry with a proper list.
    return {};
  }
}

}  // namespace

// ---------------------------------------------------------------- reward codes

DeepLinkRewardCodeHandler::DeepLinkRewardCodeHandler(StorageDictionary storage, app::PopupManager& popupManager,
                                                     const economy::GameState& gameState,
                                                     const app::Properties& properties, std::function<void()> saveNow)
    : _storage(std::move(storage)),
      _popupManager(popupManager),
      _gameState(gameState),
      _properties(properties),
      _saveNow(std::move(saveNow)),
      _redeemedCodes(ReadCodes(_storage)) {}

// Presence alone decides. A code that no record knows still counts as handled, so Redeem reports
// it and the manager does not log the link as unclaimed.
bool DeepLinkRewardCodeHandler::CanHandleLink(const std::string&, const ParameterMap& parameters) const {
  return parameters.count(CodeParameter) > 0;
}

void DeepLinkRewardCodeHandler::HandleLink(const std::string&, const ParameterMap& parameters) {
  auto found = parameters.find(CodeParameter);
  if (found != parameters.end()) Redeem(found->second);
}

// Checks the handler's own sets first, then the balance record, then the wallets. A code refused
// for its record or for a missing wallet is not marked, so a later link can try it again.
void DeepLinkRewardCodeHandler::Redeem(const std::string& code) {
  if (IsProcessing(code)) {
    host::EngineLog::Warning(std::string(RewardPrefix) + "Deep link code is already being processed");
    return;
  }
  // Tested before the record lookup, so a redeemed code still gets this popup after its record is
  // disabled or removed from the balance.
  if (IsRedeemed(code)) {
    auto request = std::make_shared<app::GenericPopupRequest>(AlreadyRedeemedScreenName, false);
    request->SetTexts(foundation::Localization::Key(AlreadyRedeemedTitleKey),
                      foundation::Localization::Key(AlreadyRedeemedBodyKey), nullptr, nullptr);
    request->SetGreenOkButton();
    _popupManager.RequestSinglePopup(std::move(request));
    host::EngineLog::Warning(std::string(RewardPrefix) + "Deep link code was already redeemed");
    return;
  }
  const app::DeepLinkRewardProperties* entry = nullptr;
  for (const app::DeepLinkRewardProperties& candidate : _properties.AllDeepLinkingRewardProperties()) {
    // The first matching record wins: if it is disabled, an enabled duplicate further down is not
    // reached.
    if (candidate.Identifier() == code) {
      entry = &candidate;
      break;
    }
  }
  if (entry == nullptr) {
    host::EngineLog::Warning(std::string(RewardPrefix) + "The code '" + code + "' could not be recognized");
    return;
  }
  if (!entry->Enabled()) {
    host::EngineLog::Warning(std::string(RewardPrefix) + "Deep link code '" + code + "' is not enabled");
    return;
  }
  bool walletsFound = true;
  // Each currency needs a wallet before the popup may open, so a reward that could be paid only in
  // part is not offered. The callback returns nothing, hence the flag: with three currencies and
  // no wallet for the second, one warning is logged and the third is not looked up.
  entry->Reward().ProcessCurrencies([&](const app::Currency& currency) {
    if (!walletsFound) return;
    const foundation::CurrencyType type = currency.ToCurrencyType();
    if (_gameState.HasWalletForCurrency(type)) return;
    walletsFound = false;
    host::EngineLog::Warning("[DeepLinkingManager] No valid wallet found for " + foundation::EnumExtensions::EnumName(type) + ".");
  });
  if (!walletsFound) return;

  // Marked before the request, because OnCollected ignores a code that is not processing and a
  // second link must already find the mark. Only OnCollected removes it.
  _processingCodes.insert(code);
  app::Reward reward(entry->Reward(), entry->Buildings());
  // The callback holds a raw `this`, so the token, which expires with the handler, has to be
  // tested before a member is touched. The code is captured by value because the parameter map it
  // came from is gone once the link has been handled.
  std::weak_ptr<const int> alive = _alive;
  _popupManager.RequestSinglePopup(std::make_shared<app::ReceiveRewardPopupRequest>(
      std::move(reward), foundation::CurrenciesEarnedReason::DeepLink, foundation::WarehouseSource::DeepLink,
      _properties, true,
      [this, alive, code](const app::Reward&) {
        if (alive.expired()) return;
        OnCollected(code);
      },
      true));
}

void DeepLinkRewardCodeHandler::OnCollected(const std::string& code) {
  // A collect without a popup of ours open (a second call of one popup's callback) pays nothing
  // more and marks nothing.
  if (!IsProcessing(code)) return;
  // `code` refers to the callback's own copy, so erasing the element from the set leaves it valid
  // for the lines below.
  _processingCodes.erase(code);
  _redeemedCodes.insert(code);
  analytics::Analytics().DeepLinkRewardClaimed(code);
  // Comes after the insert: Serialize reads `_redeemedCodes`, so an earlier save would write the
  // code as still unredeemed.
  if (_saveNow) _saveNow();
}

// Starts from the loaded storage, so entries under other keys are carried into the new save.
StorageDictionary DeepLinkRewardCodeHandler::Serialize() const {
  StorageDictionary storage = _storage;
  storage.Set(RedeemedCodesKey, std::vector<std::string>(_redeemedCodes.begin(), _redeemedCodes.end()));
  return storage;
}

// ---------------------------------------------------------------- content packs

DeepLinkContentPackHandler::DeepLinkContentPackHandler(app::PopupManager& popupManager,
                                                       const app::Properties& properties)
    : _popupManager(popupManager), _properties(properties) {}

bool DeepLinkContentPackHandler::CanHandleLink(const std::string&, const ParameterMap& parameters) const {
  return parameters.count(ContentPackSaleParameter) > 0;
}

void DeepLinkContentPackHandler::HandleLink(const std::string&, const ParameterMap& parameters) {
  auto found = parameters.find(ContentPackSaleParameter);
  if (found != parameters.end()) OpenSale(found->second);
}

// Resolves in two steps: the link's identifier picks a balance record, and that record names the
// pack or variant. No state is kept, so the same link can open its offer again, unlike a reward
// code.
void DeepLinkContentPackHandler::OpenSale(const std::string& identifier) {
  const app::DeepLinkContentPackProperties* entry = nullptr;
  for (const app::DeepLinkContentPackProperties& candidate : _properties.AllDeepLinkingContentPackProperties()) {
    if (candidate.Identifier() == identifier) {
      entry = &candidate;
      break;
    }
  }
  if (entry == nullptr) {
    host::EngineLog::Warning(std::string(ContentPackPrefix) + "No properties found for code: " + identifier);
    return;
  }
  if (!entry->Enabled()) {
    host::EngineLog::Warning(std::string(ContentPackPrefix) + "Deep link content pack sale '" + identifier +
                             "' is not enabled");
    return;
  }
  const auto& packs = _properties.ContentPacksProperties().ContentPacks();
  const app::ContentPackProperties* pack = nullptr;
  const app::ContentPackVariantProperties* variant = nullptr;
  // All packs are compared before any variant, so a pack whose own key matches wins over a variant
  // with the same key in an earlier pack.
  for (const app::ContentPackProperties& candidate : packs) {
    if (candidate.FullBaseKey() == entry->ContentPackIdentifier()) {
      pack = &candidate;
      break;
    }
  }
  if (pack == nullptr) {
    for (const app::ContentPackProperties& candidate : packs) {
      const app::ContentPackVariantProperties* found = nullptr;
      if (candidate.TryGetContentPackVariant(
              [&](const app::ContentPackVariantProperties& v) { return v.FullBaseKey() == entry->ContentPackIdentifier(); },
              found)) {
        // The owning pack is kept along with the variant, since the popup request takes both.
        pack = &candidate;
        variant = found;
        break;
      }
    }
  }
  if (pack == nullptr) {
    host::EngineLog::Warning(std::string(ContentPackPrefix) + "No valid content pack or variant found " +
                             entry->ContentPackIdentifier());
    return;
  }
  // A null variant stands for a direct match on the pack. The request receives raw pointers to
  // balance records, so these must stay in place while it uses them.
  _popupManager.RequestInActiveSequence(
      std::make_shared<app::ContentPackPopupRequest>(pack, variant != nullptr, variant));
}

// ---------------------------------------------------------------- the manager

DeepLinkingManager::DeepLinkingManager(StorageDictionary storage, app::PopupManager& popupManager,
                                       const economy::GameState& gameState, const app::Properties& properties,
                                       std::function<void()> saveNow)
    : _storage(std::move(storage)) {
  StorageDictionary codes;
  try {
    codes = _storage.GetStorageDict(RewardCodeHandlerKey);
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error(std::string("[DeepLinkingManager] \"") + RewardCodeHandlerKey +
                           "\" is not a map; the redeemed codes read as none: " + error.what());
    // The bad value has to go first: the second read relies on a missing key giving a dictionary,
    // where the old value would throw again, this time out of the constructor.
    _storage.Remove(RewardCodeHandlerKey);
    codes = _storage.GetStorageDict(RewardCodeHandlerKey);
  }
  _rewardCodeHandler =
      std::make_unique<DeepLinkRewardCodeHandler>(codes, popupManager, gameState, properties, std::move(saveNow));
  _contentPackHandler = std::make_unique<DeepLinkContentPackHandler>(popupManager, properties);
  // Plain pointers without ownership; the two unique_ptr members keep the handlers alive.
  _handlers = {_rewardCodeHandler.get(), _contentPackHandler.get()};
  // Subscribed only once the handlers are in place, because OnDeepLinkActivated walks `_handlers`.
  _activation = host::EventSubscription<const std::string&>(host::sdk::DeepLinks::DeepLinkActivated(),
                                                            {this, &DeepLinkingManager::OnDeepLinkActivated});
  // Picks up a link that arrived before the subscription existed. It is handled inside the
  // constructor, so the popup manager, game state and properties must be ready for use by then.
  const std::string& launchLink = host::sdk::DeepLinks::AbsoluteURL();
  if (!launchLink.empty()) OnDeepLinkActivated(launchLink);
}

void DeepLinkingManager::OnDeepLinkActivated(const std::string& url) {
  const ParameterMap parameters = foundation::ParsingUtility::ParseUrlParameters(url);
  bool handled = false;
  // There is no break after a match: a link with both `code` and `contentPackSale` requests the
  // reward popup first and the offer second.
  for (IDeepLinkHandler* handler : _handlers) {
    if (!handler->CanHandleLink(url, parameters)) continue;
    handler->HandleLink(url, parameters);
    handled = true;
  }
  if (!handled) host::EngineLog::Warning("[DeepLinkingManager] No deep link handler was found for url " + url);
}

// Handlers stay alive, so a reward popup that is already open can still be collected and saved.
void DeepLinkingManager::Release() { _activation.Reset(); }

StorageDictionary DeepLinkingManager::Serialize() const {
  StorageDictionary storage = _storage;
  // Only the reward handler is stored; the content pack handler has nothing to remember.
  storage.Set(RewardCodeHandlerKey, _rewardCodeHandler->Serialize());
  return storage;
}

}  // namespace fernwake::device
