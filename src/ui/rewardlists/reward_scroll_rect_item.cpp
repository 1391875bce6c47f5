/*
 * Reads an item's size from its layout element and hands the intro calls to an authored tweener;
 * missing references are skipped, giving a size of 0 or no motion.
 */
#include "ui/rewardlists/reward_scroll_rect_item.h"

#include "host/core/game_object.h"
#include "host/ui/layout_element.h"
#include "ui/audio/audio_manager.h"

namespace fernwake::ui {

float RewardScrollRectItemBase::Width() const {
  const host::LayoutElement* element = gameObject().Get<host::LayoutElement>();
  return element != nullptr ? element->preferredWidth() : 0.0f;
}

float RewardScrollRectItemBase::Height() const {
  const host::LayoutElement* element = gameObject().Get<host::LayoutElement>();
  return element != nullptr ? element->preferredHeight() : 0.0f;
}

bool RewardScrollRectItem::IsAnimating() const { return _slideInTweener && _slideInTweener->IsPlaying(); }

// The sound plays even without a tweener. IsAnimating is then false, so a list waiting on it goes
// straight on to its delay.
void RewardScrollRectItem::AnimateIn() {
  if (_slideInTweener) _slideInTweener->Play();
  AudioManager::PlayClip(Clip::ShowReward, false, 1.0f, 0.0f);
}

void RewardScrollRectItem::ResetAnimation(bool resetToEnd) {
  if (_slideInTweener) _slideInTweener->StopAndReset(resetToEnd);
}

void RewardScrollRectItem::SetScale(float scale) {
  if (_scaleContainer) _scaleContainer->SetLocalScale({scale, scale, scale});
}

}  // namespace fernwake::ui
