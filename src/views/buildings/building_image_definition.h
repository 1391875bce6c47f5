#pragma once
// What a building's picture is made of, apart from any scene object: the main part and the child
// parts, each with its sprite, local placement, flips, sorting offset, preview flag and animations.
// The view template of a record answers one; UI images and placement previews draw from it.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/anim/animated_sprite.h"
#include "foundation/anim/animated_sprite_definition.h"
#include "host/math/vector.h"
#include "host/render/sprite.h"

namespace fernwake::views {

class GridObjectRenderer;

// One frame animation: frames, rate, mode and the wait at the end of a run.
class BuildingAnimationDefinition {
 public:
  BuildingAnimationDefinition(foundation::SharedSpriteList sprites, float fps, foundation::AnimationMode mode,
                              float waitAtEndSeconds)
      : _sprites(std::move(sprites)), _fps(fps), _mode(mode), _waitAtEndSeconds(waitAtEndSeconds) {}
  explicit BuildingAnimationDefinition(const foundation::AnimatedSpriteBase& animatedSprite)
      : BuildingAnimationDefinition(animatedSprite.Sprites(), animatedSprite.FPS(),
                                    animatedSprite.GetAnimationMode(), animatedSprite.WaitAtEndSeconds()) {}

  const foundation::SharedSpriteList& Sprites() const { return _sprites; }
  float FPS() const { return _fps; }
  foundation::AnimationMode AnimationMode() const { return _mode; }
  float WaitAtEndSeconds() const { return _waitAtEndSeconds; }

 private:
  foundation::SharedSpriteList _sprites;
  float _fps;
  foundation::AnimationMode _mode;
  float _waitAtEndSeconds;
};

// The animations a group takes turns with.
class BuildingAnimationGroupDefinition {
 public:
  using Assets = std::vector<std::shared_ptr<const foundation::AnimatedSpriteDefinitionAsset>>;
  explicit BuildingAnimationGroupDefinition(Assets assets) : _assets(std::move(assets)) {}
  explicit BuildingAnimationGroupDefinition(const foundation::AnimatedSpriteGroup& group)
      : _assets(group.AnimatedSpriteDefinitionAssets()) {}

  const Assets& AnimationDefinitionAssets() const { return _assets; }

 private:
  Assets _assets;
};

class BuildingImageChildDefinition {
 public:
  BuildingImageChildDefinition(std::shared_ptr<host::Sprite> sprite, host::Vector3 localPosition,
                               host::Vector3 localScale, bool flipX, bool flipY, int sortingOrderOffset,
                               bool showInPreview, std::shared_ptr<const BuildingAnimationDefinition> animation = {},
                               std::shared_ptr<const BuildingAnimationGroupDefinition> animationGroup = {})
      : _sprite(std::move(sprite)),
        _localPosition(localPosition),
        _localScale(localScale),
        _flipX(flipX),
        _flipY(flipY),
        _sortingOrderOffset(sortingOrderOffset),
        _showInPreview(showInPreview),
        _animation(std::move(animation)),
        _animationGroup(std::move(animationGroup)) {}
  // From a part of a view: its shown sprite (or the override), placement, flips, offset, preview
  // flag and animations.
  explicit BuildingImageChildDefinition(const GridObjectRenderer& renderer,
                                        std::shared_ptr<host::Sprite> spriteOverride = {});

  const std::shared_ptr<host::Sprite>& Sprite() const { return _sprite; }
  host::Vector3 LocalPosition() const { return _localPosition; }
  host::Vector3 LocalScale() const { return _localScale; }
  bool FlipX() const { return _flipX; }
  bool FlipY() const { return _flipY; }
  int SortingOrderOffset() const { return _sortingOrderOffset; }
  bool ShowInPreview() const { return _showInPreview; }
  // None when the part is not animated.
  const BuildingAnimationDefinition* AnimationDefinition() const { return _animation.get(); }
  const BuildingAnimationGroupDefinition* AnimationGroupDefinition() const { return _animationGroup.get(); }

 private:
  std::shared_ptr<host::Sprite> _sprite;
  host::Vector3 _localPosition;
  host::Vector3 _localScale{1, 1, 1};
  bool _flipX = false;
  bool _flipY = false;
  int _sortingOrderOffset = 0;
  bool _showInPreview = true;
  std::shared_ptr<const BuildingAnimationDefinition> _animation;
  std::shared_ptr<const BuildingAnimationGroupDefinition> _animationGroup;
};

class BuildingImageDefinition {
 public:
  BuildingImageDefinition(BuildingImageChildDefinition mainImage, std::vector<BuildingImageChildDefinition> childImages)
      : _mainImage(std::move(mainImage)), _childImages(std::move(childImages)) {}

  const BuildingImageChildDefinition& MainImage() const { return _mainImage; }
  const std::vector<BuildingImageChildDefinition>& ChildImages() const { return _childImages; }

 private:
  BuildingImageChildDefinition _mainImage;
  std::vector<BuildingImageChildDefinition> _childImages;
};

namespace BuildingImageUtilities {

struct Dimensions {
  float width = 0;
  float height = 0;
  bool operator==(const Dimensions&) const = default;
};

// The sprite's rectangle in pixels; 0 × 0 for none.
Dimensions GetSpriteDimensions(const host::Sprite* sprite);
// Without a sprite, the first frame there is.
Dimensions GetSpriteDimensions(const host::Sprite* sprite, const foundation::SharedSpriteList& frames);
// None disables the target and empties its frames (rate and mode stay); a definition is copied in,
// the target enabled and started unless it already plays.
void InitializeAnimatedSprite(foundation::AnimatedSpriteBase& target, const BuildingAnimationDefinition* definition);
// The group takes the definition's animations (none for none) and is enabled exactly with one.
void InitializeAnimatedSpriteGroup(foundation::AnimatedSpriteGroup& target,
                                   const BuildingAnimationGroupDefinition* definition);

}  // namespace BuildingImageUtilities

}  // namespace fernwake::views
