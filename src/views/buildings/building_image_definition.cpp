#include "views/buildings/building_image_definition.h"

#include "host/core/game_object.h"
#include "views/buildings/grid_object_renderer.h"

namespace fernwake::views {

namespace {

std::shared_ptr<const BuildingAnimationDefinition> AnimationOf(const GridObjectRenderer& renderer) {
  const foundation::AnimatedSprite* animated = renderer.AnimatedSprite();
  return animated != nullptr ? std::make_shared<const BuildingAnimationDefinition>(*animated) : nullptr;
}

std::shared_ptr<const BuildingAnimationGroupDefinition> GroupOf(const GridObjectRenderer& renderer) {
  const foundation::AnimatedSpriteGroup* group = renderer.AnimatedSpriteGroup();
  return group != nullptr ? std::make_shared<const BuildingAnimationGroupDefinition>(*group) : nullptr;
}

}  // namespace

BuildingImageChildDefinition::BuildingImageChildDefinition(const GridObjectRenderer& renderer,
                                                           std::shared_ptr<host::Sprite> spriteOverride)
    : _sortingOrderOffset(renderer.SortingOrderOffset()),
      _showInPreview(renderer.ShowInPreview()),
      _animation(AnimationOf(renderer)),
      _animationGroup(GroupOf(renderer)) {
  const host::SpriteRendererComponent* spriteRenderer = renderer.Renderer();
  _sprite = spriteOverride ? std::move(spriteOverride)
                           : (spriteRenderer != nullptr ? spriteRenderer->sprite : nullptr);
  const host::Transform& transform = renderer.gameObject().transform();
  _localPosition = transform.localPosition();
  _localScale = transform.localScale();
  if (spriteRenderer != nullptr) {
    _flipX = spriteRenderer->flipX;
    _flipY = spriteRenderer->flipY;
  }
}

namespace BuildingImageUtilities {

Dimensions GetSpriteDimensions(const host::Sprite* sprite) {
  if (sprite == nullptr) return {};
  return {sprite->rect.width, sprite->rect.height};
}

Dimensions GetSpriteDimensions(const host::Sprite* sprite, const foundation::SharedSpriteList& frames) {
  if (sprite == nullptr && frames != nullptr) {
    for (const auto& frame : *frames) {
      if (frame != nullptr) return GetSpriteDimensions(frame.get());
    }
  }
  return GetSpriteDimensions(sprite);
}

void InitializeAnimatedSprite(foundation::AnimatedSpriteBase& target, const BuildingAnimationDefinition* definition) {
  if (definition == nullptr) {
    target.SetEnabled(false);
    static const foundation::SharedSpriteList kNoFrames = foundation::MakeSpriteList({});
    if (target.Sprites() != kNoFrames) target.ReplaceSprites(kNoFrames);
    return;
  }
  target.Copy(*definition);
  target.SetEnabled(true);
  if (!target.IsPlaying()) target.Play();
}

void InitializeAnimatedSpriteGroup(foundation::AnimatedSpriteGroup& target,
                                   const BuildingAnimationGroupDefinition* definition) {
  if (definition != nullptr) {
    target.SetAnimationDefinitions(definition->AnimationDefinitionAssets());
  } else if (!target.AnimatedSpriteDefinitionAssets().empty()) {
    target.SetAnimationDefinitions({});
  }
  target.SetEnabled(definition != nullptr);
}

}  // namespace BuildingImageUtilities

}  // namespace fernwake::views
