/*
 * Keeps the state behind the rating question and puts at most one question on screen at a time.
 * The constructor restores the saved fields, subscribes to completed pulls and then runs the pull
 * handler once on the properties already held. A token that is not yet in the list sets the
 * qualification; TryRequestRating checks it together with the other conditions, and OnAnswer
 * clears it. Serialize writes the same fields back under the same keys.
 */
#include "device/rating/rating_requester.h"

#include <algorithm>
#include <utility>

#include "app/device/record_reads.h"
#include "app/native/native_bindings.h"
#include "app/popups/rating_popup_requests.h"
#include "economy/state/game_state.h"
#include "foundation/build/game_constants.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::device {

using persistence::StorageDictionary;

namespace {

constexpr const char* Owner = "RatingRequester";

// A list that cannot be read becomes an empty one. Tokens the server still sends then count as new
// and can qualify the player again.
std::vector<std::string> ReadTokens(StorageDictionary& storage) {
  std::vector<std::string> tokens;
  try {
    tokens = storage.GetList<std::string>(RatingRequester::TokensKey);
  } catch (const persistence::StorageError& error) {
    app::records::LogBadValue(Owner, error.what());
    return {};
  }
  // Cuts from the end, so the first MaxTokens stay. The size test keeps resize from padding a
  // shorter list with empty strings.
  if (tokens.size() > RatingRequester::MaxTokens) tokens.resize(RatingRequester::MaxTokens);
  return tokens;
}

}  // namespace

void GenericStoreReviewBinding::OpenAppReview() {
  host::EngineLog::Log("[GenericStoreReviewBinding] Opening the store page of " + _appIdentifier);
  app::NativeBindings::RateThisApp(_appIdentifier);
}

RatingRequester::RatingRequester(StorageDictionary storage, app::WebService& webService,
                                 app::PopupManager& popupManager, const economy::GameState& gameState,
                                 const app::FeatureFlagProperties& featureFlags,
                                 const app::RatingRequesterProperties& properties,
                                 const app::TutorialIntermediary& tutorials,
                                 std::unique_ptr<IStoreReviewBinding> binding)
    : _storage(std::move(storage)),
      _webService(webService),
      _popupManager(popupManager),
      _gameState(gameState),
      _featureFlags(featureFlags),
      _properties(properties),
      _tutorials(tutorials),
      _binding(binding ? std::move(binding)
                       : std::make_unique<GenericStoreReviewBinding>(foundation::VRNGameConstants::AppIdentifier())) {
  _tokens = ReadTokens(_storage);
  _qualifiedForRating = app::records::Read<bool>(_storage, QualifiedKey, false, Owner);
  _lastRatingRequest =
      app::records::ReadDateTime(_storage, LastRatingKey, Owner).value_or(foundation::DateTime::MinValue());
  _hasReviewed = app::records::Read<bool>(_storage, HasReviewedKey, false, Owner);
  _pullSubscription = host::EventSubscription<const app::WebService::PropertyMap&>(
      _webService.PullRequestCompletedEvent, {this, &RatingRequester::OnPullRequestCompleted});
  // Must come after the restored fields, because the handler compares with _tokens and
  // _qualifiedForRating. An event raised from here has no listener yet.
  OnPullRequestCompleted(_webService.Properties());
}

void RatingRequester::OnPullRequestCompleted(const app::WebService::PropertyMap& serverProperties) {
  auto found = serverProperties.find(AdjustTokensServerKey);
  if (found == serverProperties.end()) return;
  const std::string& value = found->second;
  bool full = false;
  size_t start = 0;
  while (true) {
    // Without a further comma, find gives npos and min turns it into the size: for "a,bc" end is
    // 1, then 4, and the loop stops.
    const size_t end = std::min(value.find(',', start), value.size());
    const std::string piece = value.substr(start, end - start);
    if (piece.size() > MaxTokenLength) {
      host::EngineLog::Warning("[RatingRequester] A token of " + std::to_string(piece.size()) +
                               " characters is ignored; at most " + std::to_string(MaxTokenLength) + " are read");
    } else if (std::find(_tokens.begin(), _tokens.end(), piece) == _tokens.end()) {
      // Known tokens never get here, and a new one that finds the list full does not qualify the
      // player. The flag keeps it to one warning for the whole value.
      if (_tokens.size() >= MaxTokens) {
        full = true;
      } else {
        _tokens.push_back(piece);
        if (!_qualifiedForRating) {
          _qualifiedForRating = true;
          QualifiedForRatingChangedEvent.Raise();
        }
      }
    }
    if (end >= value.size()) break;
    start = end + 1;
  }
  if (full) {
    host::EngineLog::Warning("[RatingRequester] " + std::to_string(MaxTokens) +
                             " tokens are kept already; new ones are ignored");
  }
}

void RatingRequester::TryRequestRating() {
  // The delay counts only after a yes. With a delay of 30, 29 days return here and 30 go on.
  if (_hasReviewed) {
    const foundation::TimeSpan since = foundation::TrustedClock::UtcNow() - _lastRatingRequest;
    if (since.Days() < _properties.DelayAfterRatingDays()) return;
  }
  if (!_qualifiedForRating || _isShowingRatingRequest) return;
  if (_gameState.SecondsPlayedInThisSession() < _properties.MinimumSessionLengthSeconds()) return;
  if (_gameState.Level() < _properties.MinimumLevel() || _tutorials.HasActiveTutorial()) return;

  std::weak_ptr<const void> alive = Lifetime();
  _binding->PrepareForReview([this, alive](bool success) {
    // The binding may answer late: expired() comes first because no member may be read once the
    // requester is gone. The showing flag is tested again since two calls can both pass the first
    // test while the binding prepares.
    if (alive.expired() || !success || _isShowingRatingRequest) return;
    // Set before the popup is requested, so an answer given during that call clears it afterwards.
    _isShowingRatingRequest = true;
    _popupManager.RequestSinglePopup(std::make_shared<app::RateUsPopupRequest>(
        [this, alive] {
          if (!alive.expired()) OnAnswer(true);
        },
        [this, alive] {
          if (!alive.expired()) OnAnswer(false);
        }));
  });
}

void RatingRequester::OnAnswer(bool agreed) {
  _isShowingRatingRequest = false;
  _qualifiedForRating = false;
  _lastRatingRequest = foundation::TrustedClock::UtcNow();
  // Records the yes, not a written review; a later no sets it back and lifts the delay.
  _hasReviewed = agreed;
  if (agreed) _binding->OpenAppReview();
}

void RatingRequester::Release() { _pullSubscription.Reset(); }

StorageDictionary RatingRequester::Serialize() const {
  // Starts from the loaded storage, so entries under other keys stay in the save.
  StorageDictionary storage = _storage;
  storage.Set(TokensKey, _tokens);
  storage.Set(QualifiedKey, _qualifiedForRating);
  storage.Set(LastRatingKey, _lastRatingRequest);
  storage.Set(HasReviewedKey, _hasReviewed);
  return storage;
}

}  // namespace fernwake::device
