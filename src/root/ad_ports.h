#pragma once
// The ads' ports joined to what answers them: the budgets mute the game's sound through the audio
// manager, and the views reach the ads consent through the UI toolkit's consent port.

#include "ads/consent/ad_consent_manager.h"
#include "ads/core/ad_audio.h"
#include "ui/audio/audio_manager.h"
#include "ui/ports/ad_consent.h"

namespace fernwake::root {

class AudioManagerAdAudio final : public ads::IAdAudio {
 public:
  void Mute() override { ui::AudioManager::Mute(ui::AudioTypeFlags::All); }
  void Unmute() override { ui::AudioManager::Unmute(); }
};

class AdConsentViewsPort final : public ui::IAdConsentManager {
 public:
  bool CanManageConsent() const override { return ads::AdConsentManager::CanManageConsent(); }
  void ManageConsent(app::PopupManager& popupManager) override { ads::AdConsentManager::ManageConsent(popupManager); }
};

}  // namespace fernwake::root
