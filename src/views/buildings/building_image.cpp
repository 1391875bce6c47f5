/*
 * Rebuilds a building's picture from its view template's definition: a main sprite with smaller
 * parts hung around it, either as UI images or as world sprite renderers. Both Initialize paths
 * fetch the definition, set the main sprite and its animations, then fill _children with pooled
 * parts; Deinitialize and OnDestroy hand those parts back, and without a GlobalObjectPools holder
 * the main sprite is drawn alone. The UI side works in two stages: Initialize measures the sprite
 * and marks the layout dirty, then SetLayoutHorizontal and SetLayoutVertical size the main image
 * and scale the parts. The world side needs no layout pass, since order, flip and position go
 * straight to the renderers and transforms.
 */
#include "views/buildings/building_image.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "host/core/layers.h"
#include "host/core/log.h"
#include "host/ui/layout_queue.h"
#include "ui/collections/presentation_collections.h"

namespace fernwake::views {

namespace {

constexpr const char* kImagePrefix = "[BuildingImage] ";

// Habitat food trays never appear in pictures of buildings.
bool IsTray(const BuildingImageChildDefinition& definition) {
  // A part without a sprite counts as no tray. The search is case sensitive and matches anywhere
  // in the name: "food_tray_2" is a tray, "Tray" is not.
  const host::Sprite* sprite = definition.Sprite().get();
  return sprite != nullptr && sprite->name.find("tray") != std::string::npos;
}

// The frames are returned by reference, so a definition without an animation needs a list that
// outlives the call; the static empty one serves for all of them.
const foundation::SharedSpriteList& FramesOf(const BuildingImageChildDefinition& definition) {
  static const foundation::SharedSpriteList kNone;
  const BuildingAnimationDefinition* animation = definition.AnimationDefinition();
  return animation != nullptr ? animation->Sprites() : kNone;
}

// Names the object after its sprite. The name is written only when it differs, so a part redrawn
// with the same sprite costs no string assignment.
void SetName(host::GameObject& object, const BuildingImageChildDefinition& definition) {
  const host::Sprite* sprite = definition.Sprite().get();
  static const std::string kUnnamed = "BuildingImageChild";
  const std::string& name = sprite != nullptr ? sprite->name : kUnnamed;
  if (object.name != name) object.name = name;
}

// Either component may be missing. A definition without an animation passes null on, which is the
// same call ResetAnimations makes, so a pooled part does not keep the animation of its previous
// use.
void InitializeAnimations(foundation::AnimatedSpriteBase* animated, foundation::AnimatedSpriteGroup* group,
                          const BuildingImageChildDefinition& definition) {
  if (animated != nullptr) BuildingImageUtilities::InitializeAnimatedSprite(*animated, definition.AnimationDefinition());
  if (group != nullptr) BuildingImageUtilities::InitializeAnimatedSpriteGroup(*group, definition.AnimationGroupDefinition());
}

void ResetAnimations(foundation::AnimatedSpriteBase* animated, foundation::AnimatedSpriteGroup* group) {
  if (animated != nullptr) BuildingImageUtilities::InitializeAnimatedSprite(*animated, nullptr);
  if (group != nullptr) BuildingImageUtilities::InitializeAnimatedSpriteGroup(*group, nullptr);
}

// None yields a null material without asking the collection; the SetMaterial methods pass that
// null on like any other material.
std::shared_ptr<host::Material> MaterialOf(ui::MaterialType type) {
  if (type == ui::MaterialType::None) return nullptr;
  return ui::MaterialAssetCollection::GetAsset(type);
}

}  // namespace

// ---- BuildingImageChild ------------------------------------------------------------------------

const host::Template<BuildingImageChild>& BuildingImageChild::Template() {
  // The template is made once, on the first call, and the lambda builds a part whenever the
  // template needs one. The components are added in order of dependence: the animation refers to
  // the image, the group to the animation, and the part itself to all three.
  static const host::Template<BuildingImageChild> source("BuildingImageChild", []() -> BuildingImageChild& {
    host::GameObject& object = host::GameObject::Create("BuildingImageChild");
    host::RectTransform::Ensure(object);
    auto& image = object.Add<host::Image>();
    image.raycastTarget = false;
    // Nothing should play on a part that has no definition yet; the group's list is empty for the
    // same reason, and Initialize supplies both later.
    foundation::AnimatedSpriteSettings settings;
    settings.playOnStart = false;
    auto& animated = object.Add<foundation::AnimatedSpriteImage>(settings, host::Ref<host::Image>(&image));
    auto& group = object.Add<foundation::AnimatedSpriteGroup>(host::Ref<foundation::AnimatedSpriteBase>(&animated),
                                                              std::vector<std::shared_ptr<const foundation::AnimatedSpriteDefinitionAsset>>{});
    return object.Add<BuildingImageChild>(Parts{&image, &animated, &group});
  });
  return source;
}

// Sets everything but the size, which needs the scale of the whole picture and comes from
// SetImageSize during the layout pass. A part may be initialized again without passing through the
// pool, so whatever differs between definitions is written anew here.
void BuildingImageChild::Initialize(const BuildingImageChildDefinition& definition, float parentWidth,
                                    float /*parentHeight: heights hang from the bottom edge*/) {
  SetName(gameObject(), definition);
  const std::shared_ptr<host::Sprite>& sprite = definition.Sprite();
  if (host::Image* image = _parts.image.get()) image->SetSprite(sprite);
  InitializeAnimations(_parts.animatedSpriteImage.get(), _parts.animationGroup.get(), definition);
  host::RectTransform& rect = host::RectTransform::Ensure(gameObject());
  // The pivot is the point that the anchored position places and that a mirrored scale turns
  // about, so it has to match the sprite's own.
  if (sprite != nullptr) rect.SetPivot(sprite->pivot);
  const auto dimensions = BuildingImageUtilities::GetSpriteDimensions(sprite.get(), FramesOf(definition));
  _spriteWidth = dimensions.width;
  _spriteHeight = dimensions.height;
  // Hung from the main picture's bottom-left corner at (x + W / 2, y) scaled with the picture:
  // local (0, 0) is the bottom centre of the main sprite. Placed by position rather than by moving
  // the anchors, which would resize the part for a moment and make the host tell it so.
  const host::Vector3 at = definition.LocalPosition();
  // With a main sprite 200 wide, a local position of (-30, 40) becomes (70, 40) from the left
  // bottom corner; at scale 0.5 the part is then placed at (35, 20).
  _offset = {at.x + parentWidth * 0.5f, at.y};
  if (rect.anchorMin() != host::Vector2{0, 0}) rect.SetAnchorMin({0, 0});
  if (rect.anchorMax() != host::Vector2{0, 0}) rect.SetAnchorMax({0, 0});
  // _scale is still that of the last layout here, or 1 for a new part; the next SetImageSize
  // places the part again from the same unscaled _offset.
  rect.SetAnchoredPosition(_offset * _scale);
  const host::Vector3 scale = definition.LocalScale();
  // The image is mirrored through the sign of the scale, where the world part uses its renderer's
  // flip flags. A definition scale that is already negative turns positive when flipped: -1
  // becomes 1.
  gameObject().transform().SetLocalScale(
      {definition.FlipX() ? -scale.x : scale.x, definition.FlipY() ? -scale.y : scale.y, scale.z});
}

// Called for each part by BuildingImage::SetLayoutVertical. Size and position are both computed
// from the unscaled values, so repeated layouts do not add up rounding or scale twice.
void BuildingImageChild::SetImageSize(float scale) {
  _scale = scale;
  host::RectTransform& rect = host::RectTransform::Ensure(gameObject());
  rect.SetSizeDelta({_spriteWidth * scale, _spriteHeight * scale});
  rect.SetAnchoredPosition(_offset * scale);
}

void BuildingImageChild::SetMaterial(const std::shared_ptr<host::Material>& material) {
  if (host::Image* image = _parts.image.get()) image->SetMaterial(material);
}

// Only the animations are let go. Sprite, placement, size and material stay on the part until its
// next picture overwrites them through Initialize, SetMaterial and the layout pass.
void BuildingImageChild::Deinitialize() { ResetAnimations(_parts.animatedSpriteImage.get(), _parts.animationGroup.get()); }

// ---- BuildingSpriteChild -----------------------------------------------------------------------

const host::Template<BuildingSpriteChild>& BuildingSpriteChild::Template() {
  // Built like the UI part's template, but around a sprite renderer and without a rect transform,
  // as world parts are placed by their plain transform.
  static const host::Template<BuildingSpriteChild> source("BuildingSpriteChild", []() -> BuildingSpriteChild& {
    host::GameObject& object = host::GameObject::Create("BuildingSpriteChild");
    auto& renderer = object.Add<host::SpriteRendererComponent>();
    foundation::AnimatedSpriteSettings settings;
    settings.playOnStart = false;
    auto& animated = object.Add<foundation::AnimatedSprite>(settings, host::Ref<host::SpriteRendererComponent>(&renderer));
    auto& group = object.Add<foundation::AnimatedSpriteGroup>(host::Ref<foundation::AnimatedSpriteBase>(&animated),
                                                              std::vector<std::shared_ptr<const foundation::AnimatedSpriteDefinitionAsset>>{});
    return object.Add<BuildingSpriteChild>(Parts{&renderer, &animated, &group});
  });
  return source;
}

// Expects the part to be a child of the BuildingSprite already: position and scale are local, so
// the parent's mirrored x scale carries over to the part.
void BuildingSpriteChild::Initialize(const BuildingImageChildDefinition& definition, int sortingOrder,
                                     std::string_view sortingLayerName) {
  SetName(gameObject(), definition);
  host::SpriteRendererComponent* renderer = _parts.renderer.get();
  if (renderer != nullptr) renderer->sprite = definition.Sprite();
  InitializeAnimations(_parts.animatedSprite.get(), _parts.animationGroup.get(), definition);
  if (renderer != nullptr) {
    renderer->sortingLayerID = host::SortingLayer::NameToID(sortingLayerName);
    // The part's offset is relative to the main sprite's order. With a main order of 2, an offset
    // of 3 gives 5, in front of it, and an offset of -1 gives 1, behind it.
    renderer->sortingOrder = sortingOrder + definition.SortingOrderOffset();
    renderer->flipX = definition.FlipX();
    renderer->flipY = definition.FlipY();
  }
  // Taken as it stands, unlike in the UI part, which has to add half the main picture's width
  // because it is measured from a corner.
  gameObject().transform().SetLocalPosition(definition.LocalPosition());
  gameObject().transform().SetLocalScale(definition.LocalScale());
}

void BuildingSpriteChild::SetMaterial(const std::shared_ptr<host::Material>& material) {
  if (host::SpriteRendererComponent* renderer = _parts.renderer.get()) renderer->SetSharedMaterial(material);
}

void BuildingSpriteChild::SetColor(host::Color color) {
  if (host::SpriteRendererComponent* renderer = _parts.renderer.get()) renderer->color = color;
}

void BuildingSpriteChild::Deinitialize() { ResetAnimations(_parts.animatedSprite.get(), _parts.animationGroup.get()); }

// ---- GlobalObjectPools -------------------------------------------------------------------------

BuildingImageChildObjectPool* GlobalObjectPools::ImageChildPool() {
  GlobalObjectPools* pools = Instance();
  // Callers have to check for null: the holder may be absent, and its reference to the pool may be
  // empty too.
  return pools != nullptr ? pools->_imageChildren.get() : nullptr;
}

BuildingSpriteChildObjectPool* GlobalObjectPools::SpriteChildPool() {
  GlobalObjectPools* pools = Instance();
  return pools != nullptr ? pools->_spriteChildren.get() : nullptr;
}

// Each pool sits on its own object under the holder. They are made first because the holder's
// constructor takes references to both.
GlobalObjectPools& GlobalObjectPools::Create(host::GameObject* parent) {
  host::GameObject& object = host::GameObject::Create("GlobalObjectPools", parent);
  auto& images = host::GameObject::Create("BuildingImageChildObjectPool", &object).Add<BuildingImageChildObjectPool>();
  auto& sprites = host::GameObject::Create("BuildingSpriteChildObjectPool", &object).Add<BuildingSpriteChildObjectPool>();
  return object.Add<GlobalObjectPools>(host::Ref<BuildingImageChildObjectPool>(&images),
                                       host::Ref<BuildingSpriteChildObjectPool>(&sprites));
}

void GlobalObjectPools::ResetForTesting() {
  if (GlobalObjectPools* pools = Instance()) host::DestroyNow(pools->gameObject());
}

// ---- BuildingImage -----------------------------------------------------------------------------

void BuildingImage::Initialize(const app::GridTileProperties& properties, ui::MaterialType materialType,
                               FilterFallbackBehaviour fallback, float maxWidth) {
  // A width of 0 or less becomes "none given", so the limit in the picture's own Parts applies.
  Initialize(properties, nullptr, materialType, fallback, maxWidth > 0 ? std::optional<float>(maxWidth) : std::nullopt);
}

void BuildingImage::Initialize(const app::GridTileProperties& properties, ui::MaterialType materialType,
                               FilterFallbackBehaviour fallback, std::optional<float> maxWidth) {
  // The optional is passed on unchanged, so here an explicit 0 is not the same as none: it
  // replaces the limit in Parts and leaves the picture unlimited.
  Initialize(properties, nullptr, materialType, fallback, maxWidth);
}

void BuildingImage::Initialize(const island::GridTile& tile, ui::MaterialType materialType,
                               FilterFallbackBehaviour fallback, std::optional<float> maxWidth) {
  // Passing the tile along with its record lets the definition depend on the tile itself; the
  // overloads that take a record alone pass null instead.
  Initialize(tile.Properties(), &tile, materialType, fallback, maxWidth);
}

// The overloads all end here. It can be called again on a picture already shown, with no
// Deinitialize in between. The order of the steps matters: the parts need the measured main
// sprite, the components need the preferred width, and the material has to come after the parts it
// is applied to.
void BuildingImage::Initialize(const app::GridTileProperties& properties, const island::GridTile* tile,
                               ui::MaterialType materialType, FilterFallbackBehaviour fallback,
                               std::optional<float> maxWidth) {
  // 1: the parts held so far are taken up again in their order before the pool is asked, and the
  // rest go back to it below, so a picture redrawn in a list moves no objects.
  _reusable.swap(_children);
  _children.clear();
  size_t reused = 0;
  // Runs after the swap on purpose: _children is empty by now, so this hides the components and
  // resets the sizes but does not send the held parts back to the pool.
  Deinitialize();
  // 2
  const BuildingViewTemplatePtr source = BuildingsAssetCollection::TemplateFor(properties);
  // Has to stay alive until the end of the call, since main and the pointers in _sorted refer to
  // children inside it.
  const std::shared_ptr<const BuildingImageDefinition> definition =
      source->GetBuildingImageDefinition(properties, tile, fallback);
  const BuildingImageChildDefinition& main = definition->MainImage();
  // 3
  const auto dimensions = BuildingImageUtilities::GetSpriteDimensions(main.Sprite().get(), FramesOf(main));
  _spriteWidth = dimensions.width;
  _spriteHeight = dimensions.height;
  // 4
  const float limit = maxWidth.value_or(_parts.maxWidth);
  float scale = 1;
  // With a sprite 200 wide, a limit of 100 gives scale 0.5. A limit of 300 leaves it at 1 unless
  // allowUpscale is set, which gives 1.5. A limit of 0 or less, or a sprite without width, also
  // leaves 1, and the width check keeps the division from zero.
  if (limit > 0 && _spriteWidth > 0 && (_parts.allowUpscale || limit < _spriteWidth)) scale = limit / _spriteWidth;
  // These are what a surrounding layout group reads, and what a layout root gives itself. A sprite
  // of 200 × 100 limited to 100 prefers 100 × 50.
  _preferredWidth = scale * _spriteWidth;
  _preferredHeight = scale * _spriteHeight;
  // 5
  const host::Transform* parent = gameObject().transform().parent();
  // Looks at the direct parent alone. Under a layout group the group decides the size; without one
  // the picture has to set its own in SetLayoutHorizontal and SetLayoutVertical.
  _isLayoutRoot = parent == nullptr || parent->gameObject().Get<host::ILayoutGroup>() == nullptr;
  // 6
  if (host::Image* image = _parts.mainImage.get()) image->SetSprite(main.Sprite());
  InitializeAnimations(_parts.mainAnimatedSpriteImage.get(), _parts.mainAnimationGroup.get(), main);
  // 7: the parts shown in previews, by offset; equal offsets keep the template's order.
  _sorted.clear();
  for (const BuildingImageChildDefinition& child : definition->ChildImages()) {
    if (child.ShowInPreview()) _sorted.push_back(&child);
  }
  // An insertion sort: stable, and unlike std::stable_sort it needs no buffer, so redrawing
  // pictures in a scrolling list allocates nothing.
  for (size_t i = 1; i < _sorted.size(); ++i) {
    const BuildingImageChildDefinition* moving = _sorted[i];
    size_t j = i;
    // The comparison is strict, so an equal offset stops the shifting and the earlier child stays
    // in front in the list: offsets 2, 0, 2, -1 end as -1, 0, 2, 2 with the first 2 still before
    // the second.
    for (; j > 0 && _sorted[j - 1]->SortingOrderOffset() > moving->SortingOrderOffset(); --j) _sorted[j] = _sorted[j - 1];
    _sorted[j] = moving;
  }
  BuildingImageChildObjectPool* pool = GlobalObjectPools::ImageChildPool();
  // Reported once per call and only if there are parts to show; the main sprite and the layout
  // still go ahead.
  if (pool == nullptr && !_sorted.empty()) {
    host::EngineLog::Error(std::string(kImagePrefix) + "No GlobalObjectPools in the scene: the parts of '" +
                           properties.BaseKey() + "' are left out");
  }
  host::RectTransform* childParent = _parts.childImageParent.get();
  for (const BuildingImageChildDefinition* child : _sorted) {
#ifndef NDEBUG
    // A development aid, once per part; release builds stay quiet.
    host::EngineLog::Log((main.Sprite() != nullptr ? main.Sprite()->name : std::string()) +
                         " = Sorted Child Images : " + std::to_string(_sorted.size()));
#endif
    // Checked before a part is taken, so a tray uses up neither a held part nor a pooled one.
    if (IsTray(*child) || pool == nullptr) continue;
    // A held reference may have gone empty because its object was destroyed, so the loop skips
    // ahead to the next live one. With 3 live parts held and 5 needed, 3 are reused and 2 popped;
    // with 2 needed, the third is left over for the pool.
    BuildingImageChild* part = nullptr;
    while (part == nullptr && reused < _reusable.size()) part = _reusable[reused++].get();
    if (part == nullptr) part = &pool->Pop(childParent != nullptr ? &childParent->gameObject() : &gameObject());
    part->Initialize(*child, _spriteWidth, _spriteHeight);
    _children.emplace_back(part);
  }
  if (reused < _reusable.size()) {
    // The first entries are in _children again, so they are cut off before the push; otherwise the
    // pool could hand a part in use to another picture.
    _reusable.erase(_reusable.begin(), _reusable.begin() + static_cast<std::ptrdiff_t>(reused));
    if (pool != nullptr) pool->PushAll(_reusable);
  }
  // Clearing keeps the vector's storage, and the swap at the top of the next call puts it to use
  // again, so the two vectors trade buffers.
  _reusable.clear();
  // 8
  for (const auto& component : _parts.components) {
    if (BuildingImageComponent* c = component.get()) c->Show(properties, _preferredWidth);
  }
  // 9
  SetMaterial(materialType);
  // 10
  _initialized = true;
  // The layout methods do nothing while _initialized is false, so the flag is set before the
  // rebuild is asked for.
  SetDirty();
}

// May be called repeatedly, or before any Initialize. The main image keeps its sprite, but with
// the flag and sizes reset the layout methods leave the picture as it is until the next
// Initialize.
void BuildingImage::Deinitialize() {
  if (!_children.empty()) {
    if (BuildingImageChildObjectPool* pool = GlobalObjectPools::ImageChildPool()) pool->PushAll(_children);
    _children.clear();
  }
  for (const auto& component : _parts.components) {
    if (BuildingImageComponent* c = component.get()) c->Hide();
  }
  _initialized = false;
  _isLayoutRoot = false;
  _spriteWidth = _spriteHeight = 0;
  _preferredWidth = _preferredHeight = 0;
}

// The parts hang below this picture's object, so they are given back here for other pictures to
// use. The components are not told to hide, unlike in Deinitialize.
void BuildingImage::OnDestroy() {
  if (BuildingImageChildObjectPool* pool = GlobalObjectPools::ImageChildPool()) pool->PushAll(_children);
  _children.clear();
  _reusable.clear();
}

// Looks the material up once and shares it between the main image, the parts held now and the
// components. Initialize calls it after collecting its parts, so reused and newly popped ones end
// up alike.
void BuildingImage::SetMaterial(ui::MaterialType materialType) {
  const std::shared_ptr<host::Material> material = MaterialOf(materialType);
  if (host::Image* image = _parts.mainImage.get()) image->SetMaterial(material);
  for (const auto& child : _children) {
    if (BuildingImageChild* c = child.get()) c->SetMaterial(material);
  }
  for (const auto& component : _parts.components) {
    if (BuildingImageComponent* c = component.get()) c->SetMaterial(material);
  }
}

void BuildingImage::SetDirty() {
  // A change made while inactive is not lost: OnEnable calls SetDirty again.
  if (!isActiveAndEnabled()) return;
  host::LayoutQueue::MarkLayoutForRebuild(Rect());
}

void BuildingImage::SetLayoutHorizontal() {
  if (_initialized && _isLayoutRoot) {
    Rect().SetSizeWithCurrentAnchors(host::RectTransform::Axis::Horizontal, _preferredWidth);
  }
}

// Sizes the main image and the parts for both axes at once, because the scale depends on width and
// height together; the width must therefore be settled by the horizontal step before this runs.
void BuildingImage::SetLayoutVertical() {
  if (!_initialized) return;
  host::RectTransform& rect = Rect();
  if (_isLayoutRoot) rect.SetSizeWithCurrentAnchors(host::RectTransform::Axis::Vertical, _preferredHeight);
  // Guards the divisions below. Written as a negated comparison, it turns away NaN as well as zero
  // and negative sizes.
  if (!(_spriteWidth > 0) || !(_spriteHeight > 0)) return;
  // Read after the height was set above, so a layout root fits its sprite to the new height and
  // not to the previous one.
  const host::Rect own = rect.rect();
  // Fits inside the rectangle, keeping the sprite's aspect; the parts scale with it.
  const float scale = std::min(own.width / _spriteWidth, own.height / _spriteHeight);
  // A sprite of 200 × 100 in a rectangle of 100 × 100 gets min(0.5, 1) = 0.5: the root becomes 100
  // × 50, and each part is sized and placed at 0.5 too.
  if (host::RectTransform* root = _parts.mainImageRoot.get()) {
    root->SetSizeWithCurrentAnchors(host::RectTransform::Axis::Horizontal, scale * _spriteWidth);
    root->SetSizeWithCurrentAnchors(host::RectTransform::Axis::Vertical, scale * _spriteHeight);
  }
  for (const auto& child : _children) {
    if (BuildingImageChild* c = child.get()) c->SetImageSize(scale);
  }
}

BuildingImage& BuildingImage::Build(host::GameObject& parent, host::Vector2 size) { return Build(parent, size, Parts{}); }

// Of the settings passed in, the width limit, allowUpscale and the components are kept; the
// references to the image, root, animations and child parent are overwritten with the objects made
// here.
BuildingImage& BuildingImage::Build(host::GameObject& parent, host::Vector2 size, Parts settings) {
  host::GameObject& object = host::GameObject::Create("BuildingImage", &parent);
  host::RectTransform::Ensure(object).SetSizeDelta(size);
  // The main picture fills a root at the bottom centre; the parts hang from the picture's rect.
  host::GameObject& rootObject = host::GameObject::Create("MainImageRoot", &object);
  host::RectTransform& root = host::RectTransform::Ensure(rootObject);
  // Both anchors share one point, so the root does not stretch with the picture and takes its size
  // from SetLayoutVertical.
  root.SetAnchorMin({0.5f, 0.5f});
  root.SetAnchorMax({0.5f, 0.5f});
  host::GameObject& mainObject = host::GameObject::Create("MainImage", &rootObject);
  host::RectTransform& mainRect = host::RectTransform::Ensure(mainObject);
  // Stretched over the root with no margin, so resizing the root is enough to resize the main
  // image.
  mainRect.SetAnchorMin({0, 0});
  mainRect.SetAnchorMax({1, 1});
  mainRect.SetSizeDelta({0, 0});
  auto& image = mainObject.Add<host::Image>();
  image.raycastTarget = false;
  foundation::AnimatedSpriteSettings animation;
  animation.playOnStart = false;
  auto& animated = mainObject.Add<foundation::AnimatedSpriteImage>(animation, host::Ref<host::Image>(&image));
  auto& group = mainObject.Add<foundation::AnimatedSpriteGroup>(host::Ref<foundation::AnimatedSpriteBase>(&animated),
                                                                std::vector<std::shared_ptr<const foundation::AnimatedSpriteDefinitionAsset>>{});
  host::GameObject& childObject = host::GameObject::Create("ChildImages", &mainObject);
  host::RectTransform& children = host::RectTransform::Ensure(childObject);
  // Covers the main image exactly, which makes the corner that the parts are anchored to the
  // corner of the main picture.
  children.SetAnchorMin({0, 0});
  children.SetAnchorMax({1, 1});
  children.SetSizeDelta({0, 0});
  settings.mainImage = &image;
  settings.mainImageRoot = &root;
  settings.mainAnimatedSpriteImage = &animated;
  settings.mainAnimationGroup = &group;
  settings.childImageParent = &children;
  // Added last, since the constructor takes the finished references.
  return object.Add<BuildingImage>(std::move(settings));
}

// ---- BuildingSprite ----------------------------------------------------------------------------

BuildingSprite& BuildingSprite::Build(host::GameObject& parent) {
  host::GameObject& object = host::GameObject::Create("BuildingSprite", &parent);
  auto& renderer = object.Add<host::SpriteRendererComponent>();
  foundation::AnimatedSpriteSettings settings;
  settings.playOnStart = false;
  auto& animated = object.Add<foundation::AnimatedSprite>(settings, host::Ref<host::SpriteRendererComponent>(&renderer));
  auto& group = object.Add<foundation::AnimatedSpriteGroup>(host::Ref<foundation::AnimatedSpriteBase>(&animated),
                                                            std::vector<std::shared_ptr<const foundation::AnimatedSpriteDefinitionAsset>>{});
  return object.Add<BuildingSprite>(Parts{&renderer, &animated, &group});
}

// Differs from BuildingImage in that the caller supplies the view template and the parts go back
// to the pool and are popped afresh on each call.
void BuildingSprite::Initialize(const app::GridTileProperties& properties, const island::GridTile* tile,
                                const BuildingViewTemplate& viewTemplate, std::string_view sortingLayerName,
                                FilterFallbackBehaviour fallback) {
  // 1
  Deinitialize();
  const std::shared_ptr<const BuildingImageDefinition> definition =
      viewTemplate.GetBuildingImageDefinition(properties, tile, fallback);
  // 2: the template's main renderer is drawn at order 0 plus its offset.
  const int sortingOrder = viewTemplate.Main().sortingOrderOffset;
  // 3
  const BuildingImageChildDefinition& main = definition->MainImage();
  host::SpriteRendererComponent* renderer = _parts.renderer.get();
  if (renderer != nullptr) renderer->sprite = main.Sprite();
  InitializeAnimations(_parts.animatedSprite.get(), _parts.animationGroup.get(), main);
  if (renderer != nullptr) {
    renderer->sortingLayerID = host::SortingLayer::NameToID(sortingLayerName);
    renderer->sortingOrder = sortingOrder;
  }
  // 4
  SetFlipped(tile != nullptr && tile->IsFlipped());
  // 5
  BuildingSpriteChildObjectPool* pool = GlobalObjectPools::SpriteChildPool();
  // Neither sorted nor filtered by ShowInPreview: each part carries its own sorting order to its
  // renderer, so the sequence of the objects does not have to express it.
  for (const BuildingImageChildDefinition& child : definition->ChildImages()) {
    if (IsTray(child)) continue;
    if (pool == nullptr) {
      host::EngineLog::Error("[BuildingSprite] No GlobalObjectPools in the scene: the parts of '" +
                             properties.BaseKey() + "' are left out");
      // Leaving the loop keeps the message to one per call; a definition that has nothing but
      // trays does not reach it.
      break;
    }
    BuildingSpriteChild& part = pool->Pop(&gameObject());
    part.Initialize(child, sortingOrder, sortingLayerName);
    _children.emplace_back(&part);
  }
}

// Gives back the parts alone; the main renderer keeps its sprite until the next Initialize.
void BuildingSprite::Deinitialize() {
  if (BuildingSpriteChildObjectPool* pool = GlobalObjectPools::SpriteChildPool()) pool->PushAll(_children);
  _children.clear();
}

void BuildingSprite::SetFlipped(bool flipped) {
  host::Transform& transform = gameObject().transform();
  host::Vector3 scale = transform.localScale();
  // The absolute value is taken first, so repeating a call changes nothing: 1.5 flipped is -1.5,
  // flipped again still -1.5, and unflipped 1.5.
  scale.x = flipped ? -std::fabs(scale.x) : std::fabs(scale.x);
  transform.SetLocalScale(scale);
}

// Reaches the parts held at this moment. Initialize collects parts without setting a material, so
// call this after it, and again after each further Initialize.
void BuildingSprite::SetMaterial(const std::shared_ptr<host::Material>& material) {
  if (host::SpriteRendererComponent* renderer = _parts.renderer.get()) renderer->SetSharedMaterial(material);
  for (const auto& child : _children) {
    if (BuildingSpriteChild* c = child.get()) c->SetMaterial(material);
  }
}

// As with the material, the colour goes to the main renderer and the current parts, and is not
// remembered for parts taken later.
void BuildingSprite::SetColor(host::Color color) {
  if (host::SpriteRendererComponent* renderer = _parts.renderer.get()) renderer->color = color;
  for (const auto& child : _children) {
    if (BuildingSpriteChild* c = child.get()) c->SetColor(color);
  }
}

}  // namespace fernwake::views
