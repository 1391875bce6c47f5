#pragma once
// A provider group for tests with one fake provider per ad type (rewarded video, interstitial,
// rewarded interstitial, app open). Each loads when the group caches and answers its shows when
// the test says, as the fake of fake_ad_group.h does.

#include <array>
#include <memory>

#include "ads/core/fake_ad_group.h"

namespace fernwake::ads::testing {

class FakeFormatGroup final : public IAdProviderGroup {
 public:
  host::Routine Initialize() override { return Steps(this, false); }
  void Release() override {}
  void UpdateConsent(bool) override {}
  bool TryGetAdProvider(AdType adType, IAdProvider*& adProvider) override {
    adProvider = &Provider(adType);
    return true;
  }
  host::Routine StartCaching() override { return Steps(this, true); }
  void ClearCache() override {
    for (auto& provider : providers) provider.Load(false);
  }
  bool HasCachedSuccessfully() const override { return true; }

  FakeVideoProvider& Provider(AdType adType) { return providers[static_cast<size_t>(adType)]; }

  static host::Routine Steps(FakeFormatGroup* self, bool cache) {
    co_yield host::NextFrame{};
    if (!cache) co_return;
    for (auto& provider : self->providers)
      if (self->fills && !provider.loaded) provider.Load(true);
  }

  std::array<FakeVideoProvider, 4> providers;
  bool fills = true;
};

}  // namespace fernwake::ads::testing
