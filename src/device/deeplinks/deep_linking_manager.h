#pragma once
// Links from outside (a campaign, a message, a web page) that open the app with query parameters.
// The manager parses a link's query and offers it to each handler in order: the reward-code
// handler ("code": a reward of the balance given once per save) and the content-pack handler
// ("contentPackSale": the offer popup of a content pack). A link reaches every handler that
// understands it. Links are outside input: they are only compared with the balance's records,
// never opened, turned into a path or run.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/general/parsing_utility.h"
#include "host/core/event_subscription.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {
class GameState;
}  // namespace fernwake::economy

namespace fernwake::device {

using ParameterMap = foundation::ParsingUtility::ParameterMap;

class IDeepLinkHandler {
 public:
  virtual ~IDeepLinkHandler() = default;
  virtual bool CanHandleLink(const std::string& url, const ParameterMap& parameters) const = 0;
  virtual void HandleLink(const std::string& url, const ParameterMap& parameters) = 0;
};

// Grants the reward of a "deepLinkReward" record for its code, once per save. A code whose reward
// popup is open is "processing" until the player collects; the payout and the redeemed mark are
// then written in one save, asked for at once, so a kill after collecting neither pays again nor
// loses the reward.
class DeepLinkRewardCodeHandler final : public IDeepLinkHandler {
 public:
  static constexpr const char* CodeParameter = "code";
  static constexpr const char* RedeemedCodesKey = "RedeemedCodes";
  static constexpr const char* AlreadyRedeemedScreenName = "boost_popup";
  static constexpr const char* AlreadyRedeemedTitleKey = "oops_exclamation";
  static constexpr const char* AlreadyRedeemedBodyKey = "velto.redeem_giftcode.social_code_already_used_giftcode";

  // A "RedeemedCodes" of another kind reads as none, logged. `saveNow` writes the game's save.
  DeepLinkRewardCodeHandler(persistence::StorageDictionary storage, app::PopupManager& popupManager,
                            const economy::GameState& gameState, const app::Properties& properties,
                            std::function<void()> saveNow);

  bool CanHandleLink(const std::string& url, const ParameterMap& parameters) const override;
  void HandleLink(const std::string& url, const ParameterMap& parameters) override;
  void Redeem(const std::string& code);

  bool IsProcessing(const std::string& code) const { return (_processingCodes.count(code) > 0); }
  bool IsRedeemed(const std::string& code) const { return (_redeemedCodes.count(code) > 0); }
  const OrderedSet<std::string>& RedeemedCodes() const { return _redeemedCodes; }
  const OrderedSet<std::string>& ProcessingCodes() const { return _processingCodes; }

  persistence::StorageDictionary Serialize() const;

 private:
  void OnCollected(const std::string& code);

  persistence::StorageDictionary _storage;
  app::PopupManager& _popupManager;
  const economy::GameState& _gameState;
  const app::Properties& _properties;
  std::function<void()> _saveNow;
  OrderedSet<std::string> _redeemedCodes;
  OrderedSet<std::string> _processingCodes;
  // A popup may outlive the handler; its collect then does nothing.
  std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
};

// Opens the offer popup of the content pack a "deepLinkContentPack" record names, or of the pack of
// the variant it names, with that variant and its sale.
class DeepLinkContentPackHandler final : public IDeepLinkHandler {
 public:
  static constexpr const char* ContentPackSaleParameter = "contentPackSale";

  DeepLinkContentPackHandler(app::PopupManager& popupManager, const app::Properties& properties);

  bool CanHandleLink(const std::string& url, const ParameterMap& parameters) const override;
  void HandleLink(const std::string& url, const ParameterMap& parameters) override;
  void OpenSale(const std::string& identifier);

 private:
  app::PopupManager& _popupManager;
  const app::Properties& _properties;
};

class DeepLinkingManager {
 public:
  static constexpr const char* RewardCodeHandlerKey = "DeepLinkRewardCodeHandler";

  // Handles the launch link at once when there is one, and every link activated while it lives.
  DeepLinkingManager(persistence::StorageDictionary storage, app::PopupManager& popupManager,
                     const economy::GameState& gameState, const app::Properties& properties,
                     std::function<void()> saveNow);
  DeepLinkingManager(const DeepLinkingManager&) = delete;
  DeepLinkingManager& operator=(const DeepLinkingManager&) = delete;

  void OnDeepLinkActivated(const std::string& url);
  // Stops listening for links.
  void Release();
  persistence::StorageDictionary Serialize() const;

  DeepLinkRewardCodeHandler& RewardCodeHandler() { return *_rewardCodeHandler; }

 private:
  persistence::StorageDictionary _storage;
  std::unique_ptr<DeepLinkRewardCodeHandler> _rewardCodeHandler;
  std::unique_ptr<DeepLinkContentPackHandler> _contentPackHandler;
  // In the order links are offered.
  std::vector<IDeepLinkHandler*> _handlers;
  host::EventSubscription<const std::string&> _activation;
};

}  // namespace fernwake::device
