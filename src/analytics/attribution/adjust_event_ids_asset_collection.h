#pragma once
// The attribution SDK's event tokens, an authored data asset of the game's asset collections: the
// level-up, purchase and install-id events, each with a token per store. The collection that starts
// becomes the one instance the attribution reads.

#include <map>
#include <string>

namespace fernwake::analytics {

struct AdjustPlatformIds {
  std::string _playStoreId;  // the token on this platform
  std::string _itunesId;     // the token for the other store
  const std::string& Id() const { return _playStoreId; }
};

class AdjustEventIdsAssetCollection {
 public:
  // Declared for authored maps of tokens; no field of this asset uses them.
  using IntIdDictionary = std::map<int, AdjustPlatformIds>;
  using FloatIdDictionary = std::map<float, AdjustPlatformIds>;

  AdjustEventIdsAssetCollection(AdjustPlatformIds levelUpEventIds, AdjustPlatformIds iapValidatedIds,
                                AdjustPlatformIds installIdEventId);
  ~AdjustEventIdsAssetCollection();
  AdjustEventIdsAssetCollection(const AdjustEventIdsAssetCollection&) = delete;
  AdjustEventIdsAssetCollection& operator=(const AdjustEventIdsAssetCollection&) = delete;

  // Makes this asset the instance; the asset collections call it when they start.
  void Initialize();
  // None before any asset started (or after it went).
  static const AdjustEventIdsAssetCollection* Instance();

  const std::string& LevelUpEventId() const { return _levelUpEventIds.Id(); }
  const std::string& IAPValidatedID() const { return _iapValidatedIds.Id(); }
  const std::string& InstallIdEventId() const { return _installIdEventId.Id(); }

 private:
  AdjustPlatformIds _levelUpEventIds;
  AdjustPlatformIds _iapValidatedIds;
  AdjustPlatformIds _installIdEventId;
};

}  // namespace fernwake::analytics
