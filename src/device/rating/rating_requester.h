#pragma once
// The store-rating question. The game API marks a player as qualified by sending a new token in the
// server property "adjust_tokens"; the requester then asks at a calm moment (enough play in this
// session, the minimum level, no tutorial running, and, after a yes, the delay of the balance) with
// the rate-us popup, and opens the store page when the player agrees. An answer clears the
// qualification until the next new token. The tokens, the qualification and the last answer are
// saved with the game.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/records/feature_flag_properties.h"
#include "app/records/rating_requester_properties.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "app/web/web_service.h"
#include "foundation/values/date_time.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {
class GameState;
}  // namespace fernwake::economy

namespace fernwake::device {

class IStoreReviewBinding {
 public:
  virtual ~IStoreReviewBinding() = default;
  virtual void PrepareForReview(std::function<void(bool success)> callback) = 0;
  virtual void OpenAppReview() = 0;
};

// Ready at once; the review is the app's page in the store, opened through the native bindings.
class GenericStoreReviewBinding final : public IStoreReviewBinding {
 public:
  explicit GenericStoreReviewBinding(std::string appIdentifier) : _appIdentifier(std::move(appIdentifier)) {}
  void PrepareForReview(std::function<void(bool success)> callback) override { callback(true); }
  // Logged, then the store page.
  void OpenAppReview() override;

 private:
  std::string _appIdentifier;
};

class RatingRequester {
 public:
  static constexpr const char* TokensKey = "tokens";
  static constexpr const char* QualifiedKey = "qualified";
  static constexpr const char* LastRatingKey = "lastRating";
  static constexpr const char* HasReviewedKey = "hasReviewed";
  static constexpr const char* AdjustTokensServerKey = app::WebService::AdjustTokensServerKey;
  // The server's tokens are outside input: longer ones are ignored, and only so many are kept.
  static constexpr size_t MaxTokenLength = 256;
  static constexpr size_t MaxTokens = 1000;

  // Every collaborator must outlive the requester. The feature flags are kept and not read. Without
  // a binding the store page of the build's app identifier is used.
  RatingRequester(persistence::StorageDictionary storage, app::WebService& webService,
                  app::PopupManager& popupManager, const economy::GameState& gameState,
                  const app::FeatureFlagProperties& featureFlags, const app::RatingRequesterProperties& properties,
                  const app::TutorialIntermediary& tutorials, std::unique_ptr<IStoreReviewBinding> binding = nullptr);
  RatingRequester(const RatingRequester&) = delete;
  RatingRequester& operator=(const RatingRequester&) = delete;

  void OnPullRequestCompleted(const app::WebService::PropertyMap& serverProperties);
  // Shows the rate-us popup when every condition holds.
  void TryRequestRating();
  void Release();
  persistence::StorageDictionary Serialize() const;

  const std::vector<std::string>& Tokens() const { return _tokens; }
  bool QualifiedForRating() const { return _qualifiedForRating; }
  foundation::DateTime LastRatingRequest() const { return _lastRatingRequest; }
  bool HasReviewed() const { return _hasReviewed; }
  bool IsShowingRatingRequest() const { return _isShowingRatingRequest; }

  // Raised when the player becomes qualified.
  host::Event<> QualifiedForRatingChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  void OnAnswer(bool agreed);

  persistence::StorageDictionary _storage;
  app::WebService& _webService;
  app::PopupManager& _popupManager;
  const economy::GameState& _gameState;
  // Given with the requester's other settings; nothing it decides reads a flag.
  [[maybe_unused]] const app::FeatureFlagProperties& _featureFlags;
  const app::RatingRequesterProperties& _properties;
  const app::TutorialIntermediary& _tutorials;
  std::unique_ptr<IStoreReviewBinding> _binding;
  std::vector<std::string> _tokens;
  bool _qualifiedForRating = false;
  foundation::DateTime _lastRatingRequest = foundation::DateTime::MinValue();
  bool _hasReviewed = false;
  bool _isShowingRatingRequest = false;
  host::EventSubscription<const app::WebService::PropertyMap&> _pullSubscription;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::device
