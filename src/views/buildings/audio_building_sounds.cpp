/*
 * Plays the building upgrade sound by passing one fixed clip to the audio manager.
 */
#include "views/buildings/audio_building_sounds.h"

#include "ui/audio/audio_manager.h"

namespace fernwake::views {

void AudioBuildingSounds::PlayUpgradeBuilding() { ui::AudioManager::PlayClip(ui::Clip::UpgradeBuilding, false, 1.0f, 0.0f); }

}  // namespace fernwake::views
