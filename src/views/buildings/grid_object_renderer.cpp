/*
 * Applies look and playback settings to the sprite parts of a view. The group's setters wrap their
 * argument in a lambda for ForEach, which calls the same setter on the parts that still exist, so
 * a value set on the group passes through each part's own rules, such as its order offset. A
 * setter that finds its component absent does nothing.
 */
#include "views/buildings/grid_object_renderer.h"

#include "host/core/layers.h"

namespace fernwake::views {

// An animated sprite takes precedence: the list goes to it as given, even null, and the renderer's
// sprite is not written here.
void GridObjectRenderer::SetSprites(const foundation::SharedSpriteList& sprites) {
  if (foundation::AnimatedSprite* animated = _parts.animatedSprite.get()) {
    animated->ReplaceSprites(sprites);
    return;
  }
  if (host::SpriteRendererComponent* renderer = _parts.renderer.get()) {
    // A null list counts as empty, so front() is never called without an element.
    renderer->sprite = sprites != nullptr && !sprites->empty() ? sprites->front() : nullptr;
  }
}

void GridObjectRenderer::SetSortingOrder(int sortingOrder) {
  if (host::SpriteRendererComponent* renderer = _parts.renderer.get()) {
    // The offset is added to the argument, not to the current order, so repeated calls don't
    // accumulate: order 10 with offset 2 gives 12 each time.
    renderer->sortingOrder = sortingOrder + _parts.sortingOrderOffset;
  }
}

void GridObjectRenderer::SetSortingLayer(std::string_view name) {
  if (host::SpriteRendererComponent* renderer = _parts.renderer.get()) {
    renderer->sortingLayerID = host::SortingLayer::NameToID(name);
  }
}

void GridObjectRenderer::SetColor(host::Color color) {
  if (host::SpriteRendererComponent* renderer = _parts.renderer.get()) renderer->color = color;
}

void GridObjectRenderer::SetMaterial(const std::shared_ptr<host::Material>& material) {
  host::SpriteRendererComponent* renderer = _parts.renderer.get();
  if (renderer == nullptr || renderer->sharedMaterial() == material) return;
  renderer->SetSharedMaterial(material);
}

void GridObjectRenderer::SetHidden(bool hidden) {
  if (host::SpriteRendererComponent* renderer = _parts.renderer.get()) renderer->enabled = !hidden;
}

void GridObjectRenderer::SetPaused(bool paused) {
  foundation::AnimatedSprite* animated = _parts.animatedSprite.get();
  if (animated == nullptr) return;
  if (paused) {
    animated->Stop();
  } else if (animated->Sprites() != nullptr && !animated->Sprites()->empty()) {
    animated->Play();
  }
}

void GridObjectRendererGroup::SetSortingOrder(int sortingOrder) {
  ForEach([sortingOrder](GridObjectRenderer& r) { r.SetSortingOrder(sortingOrder); });
}

void GridObjectRendererGroup::SetSortingLayer(std::string_view name) {
  ForEach([name](GridObjectRenderer& r) { r.SetSortingLayer(name); });
}

void GridObjectRendererGroup::SetColor(host::Color color) {
  ForEach([color](GridObjectRenderer& r) { r.SetColor(color); });
}

void GridObjectRendererGroup::SetMaterial(std::shared_ptr<host::Material> material) {
  // Capturing by reference is enough, since ForEach finishes before the parameter goes away.
  ForEach([&material](GridObjectRenderer& r) { r.SetMaterial(material); });
}

void GridObjectRendererGroup::SetHidden(bool hidden) {
  ForEach([hidden](GridObjectRenderer& r) { r.SetHidden(hidden); });
}

void GridObjectRendererGroup::SetPaused(bool paused) {
  ForEach([paused](GridObjectRenderer& r) { r.SetPaused(paused); });
}

// Children never stand in for a missing main part; the result is then null.
host::SpriteRendererComponent* GridObjectRendererGroup::SpriteRenderer() const {
  GridObjectRenderer* main = _mainRenderer.get();
  return main != nullptr ? main->Renderer() : nullptr;
}

}  // namespace fernwake::views
