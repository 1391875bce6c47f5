#include "host/render/draw_list.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>
#include <typeinfo>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/core/transform.h"
#include "host/fx/particle_system.h"
#include "host/loop/screen.h"
#include "host/render/camera.h"
#include "host/render/render_texture.h"
#include "host/render/mesh.h"
#include "host/render/sprite_renderer.h"
#include "host/loop/host.h"
#include "host/scenes/scene_manager.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_group.h"
#include "host/ui/graphic.h"
#include "host/ui/image.h"
#include "host/ui/rect_mask.h"

namespace host {

ShaderKind ShaderKindFor(const std::string& name) {
  if (name == "UI/Greyscale" || name == "UI/ClipGreyscale" || name == "Sprites/Greyscale") return ShaderKind::Greyscale;
  if (name == "Sprites/GreyscaleTint") return ShaderKind::GreyscaleTint;
  if (name == "Sprites/AddColor") return ShaderKind::AddColor;
  if (name == "Sprites/TintLighten") return ShaderKind::TintLighten;
  if (name == "Mobile/Particles/Additive") return ShaderKind::Additive;
  if (name == "Island/GridOverlay") return ShaderKind::GridOverlay;
  return ShaderKind::Default;
}

void DrawList::Clear() {
  vertices.clear();
  indices.clear();
  batches.clear();
  items = 0;
  textureChanges = 0;
}

namespace {

// Where screen pixels are: the overlay's world is the screen, a camera maps its world onto it.
// Both are affine in x and y, so a graphic's whole mesh goes through one 2D matrix.
struct Affine {
  float ox = 0, oy = 0, xx = 1, xy = 0, yx = 0, yy = 1, zx = 0, zy = 0;
  DrawVertex Apply(const Vector3& p) const {
    DrawVertex v;
    v.x = ox + xx * p.x + yx * p.y + zx * p.z;
    v.y = oy + xy * p.x + yy * p.y + zy * p.z;
    return v;
  }
};

Vector3 ToScreen(const Camera* camera, Vector3 world) {
  return camera != nullptr ? camera->WorldToScreenPoint(world) : world;
}

Affine LocalToScreen(const Transform& t, const Camera* camera) {
  const Vector3 o = ToScreen(camera, t.TransformPoint({0, 0, 0}));
  const Vector3 x = ToScreen(camera, t.TransformPoint({1, 0, 0}));
  const Vector3 y = ToScreen(camera, t.TransformPoint({0, 1, 0}));
  const Vector3 z = ToScreen(camera, t.TransformPoint({0, 0, 1}));
  return {o.x, o.y, x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, z.x - o.x, z.y - o.y};
}

// Most objects are not turned: rotating by the identity gives the vector itself, bit for bit. The
// identity's own bits answer first (one compare of each half instead of four of floats); a zero of
// either sign is still the identity.
bool IsIdentity(const Quaternion& q) {
  static_assert(sizeof(Quaternion) == 16);
  uint64_t halves[2];
  std::memcpy(halves, &q, sizeof halves);
  if (halves[0] == 0 && halves[1] == uint64_t{std::bit_cast<uint32_t>(1.0f)} << 32) return true;
  return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1;
}

// A point of an object's local space in the world as Transform::TransformPoint computes it,
// operation for operation (so positions, distances and the drawing order they decide stay exactly
// those of the transform), walking the objects' parents directly and skipping rotations by the
// identity, which change nothing.
Vector3 WorldPoint(const GameObject& object, Vector3 local) {
  Vector3 p = local;
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    const Transform& t = o->transform();
    const Quaternion r = t.localRotation();
    const Vector3 scaled = Vector3::Scale(t.localScale(), p);
    p = t.localPosition() + (IsIdentity(r) ? scaled : r * scaled);
  }
  return p;
}

// WorldPoint of the unit x and y points and the world position of one object (as
// Transform::position computes it) in one walk up its parents: the same operations on each.
void WorldAxesAndPosition(const GameObject& object, Vector3& x, Vector3& y, Vector3& position) {
  const Transform& own = object.transform();
  const Quaternion r0 = own.localRotation();
  const Vector3 s0 = own.localScale();
  const Vector3 sx = Vector3::Scale(s0, {1, 0, 0}), sy = Vector3::Scale(s0, {0, 1, 0});
  position = own.localPosition();
  x = position + (IsIdentity(r0) ? sx : r0 * sx);
  y = position + (IsIdentity(r0) ? sy : r0 * sy);
  for (const GameObject* o = object.Parent(); o != nullptr; o = o->Parent()) {
    const Transform& t = o->transform();
    const Quaternion r = t.localRotation();
    const Vector3 s = t.localScale(), p = t.localPosition();
    const Vector3 a = Vector3::Scale(s, x), b = Vector3::Scale(s, y), c = Vector3::Scale(s, position);
    if (IsIdentity(r)) {
      x = p + a;
      y = p + b;
      position = p + c;
    } else {
      x = p + r * a;
      y = p + r * b;
      position = p + r * c;
    }
  }
}

// Transform::position the same way.
Vector3 WorldPosition(const GameObject& object) {
  const GameObject* parent = object.Parent();
  return parent != nullptr ? WorldPoint(*parent, object.transform().localPosition()) : object.transform().localPosition();
}

PixelBox ScreenBox(int width, int height) { return {0, 0, width, height}; }

PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A box of pixels covering whatever a pixel centre inside the rectangle would light.
PixelBox Pixels(float x0, float y0, float x1, float y1) {
  const int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
  const int ix1 = static_cast<int>(std::lround(x1)), iy1 = static_cast<int>(std::lround(y1));
  return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

PixelBox CameraBox(const Camera& camera) {
  const Rect r = camera.pixelRect();
  return Pixels(r.xMin(), r.yMin(), r.xMax(), r.yMax());
}

// A world rectangle (a mask's) as screen pixels through the camera.
PixelBox WorldRectBox(const Rect& r, const Camera* camera) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int corner = 0; corner < 4; ++corner) {
    const Vector3 p = ToScreen(camera, {(corner & 1) ? r.xMax() : r.xMin(), (corner & 2) ? r.yMax() : r.yMin(), 0});
    x0 = corner == 0 ? p.x : std::min(x0, p.x);
    y0 = corner == 0 ? p.y : std::min(y0, p.y);
    x1 = corner == 0 ? p.x : std::max(x1, p.x);
    y1 = corner == 0 ? p.y : std::max(y1, p.y);
  }
  return Pixels(x0, y0, x1, y1);
}

// A texture that cannot be drawn (none where one is needed, or no pixels) gives the checker, logged
// once per texture.
std::shared_ptr<Texture> Drawable(std::shared_ptr<Texture> texture, bool needed, const char* kind, const GameObject& owner) {
  static std::set<std::string> logged;
  if (texture && texture->width() > 0 && texture->height() > 0 &&
      texture->drawnPixels().size() == static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()))
    return texture;
  if (!texture && !needed) return Texture::whiteTexture();
  const std::string what = std::string("The ") + kind + " \"" + owner.name + "\"";
  const std::string name = texture ? "the texture \"" + texture->name + "\"" : "no texture";
  if (logged.insert(name + "|" + what).second) {
    EngineLog::Warning("[Render] " + what + " has " + name + " to draw" + (texture ? " without pixels" : "") +
                       "; it draws as a magenta checker");
  }
  return DrawListBuilder::MissingTexture();
}

// The batch the next item joins: the last one when it draws the same way, else a new one.
DrawBatch& BatchFor(DrawList& out, const std::shared_ptr<Texture>& texture, ShaderKind shader, Color param,
                    PixelBox scissor, const std::shared_ptr<Texture>& texture2) {
  DrawBatch* batch = out.batches.empty() ? nullptr : &out.batches.back();
  if (batch == nullptr || batch->texture != texture || batch->texture2 != texture2 || batch->shader != shader ||
      !(batch->param == param) || !(batch->scissor == scissor)) {
    if (batch == nullptr || batch->texture != texture) ++out.textureChanges;
    out.batches.push_back(
        {texture, texture2, shader, param, scissor, static_cast<uint32_t>(out.indices.size()), 0, 0});
    batch = &out.batches.back();
  }
  return *batch;
}

void Append(DrawList& out, const std::shared_ptr<Texture>& texture, ShaderKind shader, Color param, PixelBox scissor,
            const std::vector<DrawVertex>& verts, const std::vector<int>& indices,
            const std::shared_ptr<Texture>& texture2 = nullptr) {
  if (verts.empty() || indices.empty() || scissor.empty()) return;
  DrawBatch& batch = BatchFor(out, texture, shader, param, scissor, texture2);
  const auto base = static_cast<uint32_t>(out.vertices.size());
  out.vertices.insert(out.vertices.end(), verts.begin(), verts.end());
  for (int i : indices) out.indices.push_back(base + static_cast<uint32_t>(i));
  batch.indexCount += static_cast<uint32_t>(indices.size());
  ++batch.items;
  ++out.items;
}

// Append of one quad (corners in order round it, two triangles 0-1-2 and 2-3-0), written straight
// into the list: a frame draws thousands of sprites.
void AppendQuad(DrawList& out, const std::shared_ptr<Texture>& texture, ShaderKind shader, Color param,
                PixelBox scissor, const DrawVertex (&corners)[4]) {
  if (scissor.empty()) return;
  DrawBatch& batch = BatchFor(out, texture, shader, param, scissor, nullptr);
  const auto base = static_cast<uint32_t>(out.vertices.size());
  out.vertices.insert(out.vertices.end(), std::begin(corners), std::end(corners));
  out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
  batch.indexCount += 6;
  ++batch.items;
  ++out.items;
}

std::tuple<ShaderKind, Color> ShaderOf(const Material* material) {
  if (material == nullptr || !material->shader()) return {ShaderKind::Default, Color{0, 0, 0, 0}};
  const ShaderKind kind = ShaderKindFor(material->shader()->name());
  if (kind == ShaderKind::GreyscaleTint) return {kind, material->GetColor("_Color")};
  if (kind == ShaderKind::AddColor)
    return {kind, material->HasProperty("_AddColor") ? material->GetColor("_AddColor") : Color{0, 0, 0, 0}};
  return {kind, Color{0, 0, 0, 0}};
}

bool IsDrawn(const Behaviour& b) { return b.isActiveAndEnabled() && !b.IsDestroyed(); }

// Room for `size` elements, growing at least twice over as push_back would: a list that grows a
// little each frame is not moved each frame.
template <class T>
void ReserveFor(std::vector<T>& v, size_t size) {
  if (size > v.capacity()) v.reserve(std::max(size, 2 * v.capacity()));
}

}  // namespace

// What Camera::WorldToScreenPoint computes, with the camera's placement read once: Apply(world)
// answers exactly what WorldToScreenPoint(world) does (the same operations in the same order), so
// the renderers' distances, and with them their drawing order, are those of the camera.
struct DrawListBuilder::ScreenMapping {
  Quaternion inverseRotation;
  Vector3 position;
  Rect pixels;
  float halfWidth = 0, halfHeight = 0;
  bool turned = false;  // a rotation by the identity changes nothing, bit for bit

  explicit ScreenMapping(const Camera& camera) {
    const Transform& t = camera.gameObject().transform();
    inverseRotation = t.rotation().Inverse();
    turned = !IsIdentity(inverseRotation);
    position = t.position();
    pixels = camera.pixelRect();
    halfHeight = camera.orthographicSize;
    halfWidth = camera.orthographicSize * camera.aspect();
  }
  Vector3 Apply(Vector3 world) const {
    const Vector3 view = turned ? inverseRotation * (world - position) : world - position;
    const float nx = halfWidth != 0.0f ? view.x / halfWidth : 0.0f;
    const float ny = halfHeight != 0.0f ? view.y / halfHeight : 0.0f;
    return {pixels.x + (nx + 1.0f) * 0.5f * pixels.width, pixels.y + (ny + 1.0f) * 0.5f * pixels.height, view.z};
  }
  // An object's local space on the screen, as LocalToScreen maps it (the images of its origin, at
  // `origin` on the screen, and of its unit axes). A flat shape (a sprite: z is 0 throughout) needs
  // no z axis.
  Affine LocalToScreen(const GameObject& object, Vector3 origin) const {
    const Vector3 x = Apply(WorldPoint(object, {1, 0, 0}));
    const Vector3 y = Apply(WorldPoint(object, {0, 1, 0}));
    const Vector3 z = Apply(WorldPoint(object, {0, 0, 1}));
    return {origin.x, origin.y, x.x - origin.x, x.y - origin.y, y.x - origin.x, y.y - origin.y, z.x - origin.x, z.y - origin.y};
  }
  // The same for a flat shape (a sprite: z is 0 throughout, so it needs no z axis), with the
  // object's position on the screen, from one walk up its parents.
  Affine FlatLocalToScreen(const GameObject& object, Vector3& originOnScreen) const {
    Vector3 wx, wy, wp;
    WorldAxesAndPosition(object, wx, wy, wp);
    const Vector3 o = originOnScreen = Apply(wp);
    const Vector3 x = Apply(wx), y = Apply(wy);
    return {o.x, o.y, x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, 0, 0};
  }
};

namespace {

// What the scene walk looks for in a component.
enum class Role : uint8_t { None, Sprite, Mesh, Particles, Camera };

// The role of each component type, found by a cast the first time a type is met: the walk meets
// every component of the scene each frame, and a failed cast costs far more than this table's look-up.
// Open addressing, so that the game scene's hundreds of component types each keep their slot (a
// table of one slot per hash cast again on every collision, thousands of times a frame).
class Roles {
 public:
  Role Of(const Component& c) {
    const std::type_info* type = &typeid(c);
    size_t i = static_cast<size_t>((reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> kShift);
    for (size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) & (kSlots - 1)) {
      Slot& slot = slots_[i];
      if (slot.type == type) return slot.role;
      if (slot.type == nullptr) {
        slot = {type, Cast(c)};
        return slot.role;
      }
    }
    return Cast(c);  // more types than room: cast each time
  }

 private:
  static Role Cast(const Component& c) {
    if (dynamic_cast<const Camera*>(&c) != nullptr) return Role::Camera;
    if (dynamic_cast<const SpriteRendererComponent*>(&c) != nullptr) return Role::Sprite;
    if (dynamic_cast<const MeshRenderer*>(&c) != nullptr) return Role::Mesh;
    if (dynamic_cast<const ParticleSystemRenderer*>(&c) != nullptr) return Role::Particles;
    return Role::None;
  }
  static constexpr size_t kSlots = 1024;
  static constexpr int kShift = 64 - 10;
  struct Slot {
    const std::type_info* type = nullptr;
    Role role = Role::None;
  };
  Slot slots_[kSlots];
};

}  // namespace

struct DrawListBuilder::Walked {
  const Component* component;
  const GameObject* object;  // the component's
  const Component* source;   // a mesh renderer's MeshFilter, a particle renderer's ParticleSystem
  int layer;                 // the object's
  Role role;
  bool operator==(const Walked&) const = default;
};

struct DrawListBuilder::Scratch {
  // A renderer that draws something, in scene order.
  struct Found {
    const Renderer* renderer;
    const GameObject* object;         // the renderer's
    const ParticleSystem* particles;  // for a particle renderer
    int layer;
    Role role;
  };
  // A renderer seen by a camera, in scene order; `screen` is where its position is on the screen
  // (z: its distance), `m` a sprite's local space on the screen (worked out here, while the walk's
  // objects are still in the cache).
  struct Item {
    Vector3 screen;
    Affine m;
    const Renderer* renderer;
    const GameObject* object;
    const ParticleSystem* particles;
    const Material* material;  // the first
    // A sprite renderer's, read with the rest so that drawing in sorted order reads no renderer.
    const Sprite* sprite;
    Color32 color;
    bool flipX, flipY;
    Role role;
  };
  // What the drawing order compares, apart from the items so that the sort moves little: sorting
  // layer, order in the layer, farther first, then scene order, packed into two words that compare
  // as unsigned numbers in that order. Items are made in scene order, so an item's index stands for
  // its place in the scene (and, unique, makes the sort stable).
  struct Key {
    uint64_t high;  // the sorting layer, then the order in the layer
    uint64_t low;   // the distance, farther first, then the item
    static Key Of(int sortingLayer, int sortingOrder, float distance, uint32_t item) {
      const auto ordered = [](int v) { return static_cast<uint64_t>(static_cast<uint32_t>(v) ^ 0x80000000u); };
      // A float's bits as an unsigned number that rises with it; -0 takes +0's bits, as the two are equal.
      const uint32_t bits = std::bit_cast<uint32_t>(distance == 0.0f ? 0.0f : distance);
      const uint32_t rising = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
      return {ordered(sortingLayer) << 32 | ordered(sortingOrder), static_cast<uint64_t>(~rising) << 32 | item};
    }
    uint32_t item() const { return static_cast<uint32_t>(low); }
    bool operator<(const Key& b) const { return high != b.high ? high < b.high : low < b.low; }
  };
  std::vector<Key> keys;
  Roles roles;
  std::vector<const Camera*> cameras;
  std::vector<Found> renderers;
  // The last walk of the scene (see Gather), the tree's shape it saw and the scenes it walked.
  std::vector<Walked> walked;
  uint64_t walkedShape = 0;
  std::vector<Scene> walkedScenes;
  std::vector<Scene> scenes;
  std::vector<std::vector<GameObject*>> roots;  // each walked scene's
  std::vector<Item> items;
  std::vector<int> indices;
};

DrawListBuilder::DrawListBuilder() : kept_(std::make_unique<Scratch>()) {}
DrawListBuilder::~DrawListBuilder() = default;
DrawListBuilder::DrawListBuilder(DrawListBuilder&&) noexcept = default;
DrawListBuilder& DrawListBuilder::operator=(DrawListBuilder&&) noexcept = default;

// Material lookups for one build: a material's shader is read by name once, not once per item.
std::tuple<ShaderKind, Color> DrawListBuilder::ShaderOfCached(const Material* material) {
  if (material == nullptr) return ShaderOf(nullptr);
  if (material != lastMaterial_) {
    lastMaterial_ = material;
    lastShader_ = ShaderOf(material);
  }
  return lastShader_;
}

const std::shared_ptr<Texture>& DrawListBuilder::MissingTexture() { return Texture::missingTexture(); }

void DrawListBuilder::AddCanvas(const Canvas& canvas, const Camera* camera, DrawList& out) {
  cachedParent_ = nullptr;
  PixelBox view = ScreenBox(out.screenWidth, out.screenHeight);
  if (camera != nullptr) view = Intersect(view, CameraBox(*camera));
  for (const Graphic* g : canvas.graphics()) {
    if (g == nullptr || !IsDrawn(*g)) continue;
    const VertexBuffer& mesh = g->mesh();
    if (mesh.vertexCount() == 0 || mesh.indexCount() == 0) continue;
    const GameObject& object = g->gameObject();
    const GameObject* parent = object.Parent();
    // Siblings share what their parents' groups and masks leave: it is looked up once a parent.
    if (parent != cachedParent_) {
      cachedParent_ = parent;
      parentAlpha_ = parent != nullptr ? CanvasGroup::AlphaFor(*parent) : 1.0f;
      parentClip_ = parent != nullptr ? RectMask::ClipRectFor(*parent) : std::nullopt;
    }
    const float alpha = object.Get<CanvasGroup>() != nullptr ? g->inheritedAlpha() : parentAlpha_;
    if (alpha <= 0) continue;
    PixelBox scissor = view;
    if (const std::optional<Rect> clip = object.Get<RectMask>() != nullptr ? g->clipRect() : parentClip_) {
      if (clip->width <= 0 || clip->height <= 0) continue;
      scissor = Intersect(scissor, WorldRectBox(*clip, camera));
    }
    if (scissor.empty()) continue;
    const std::shared_ptr<Material> material = g->material();
    bool needsTexture = false;
    if (const auto* image = dynamic_cast<const Image*>(g)) needsTexture = image->sprite() != nullptr;
    const std::shared_ptr<Texture> texture = Drawable(g->mainTexture(), needsTexture, "graphic", g->gameObject());
    const Affine m = LocalToScreen(g->gameObject().transform(), camera);
    scratch_.clear();
    scratch_.reserve(mesh.vertexCount());
    for (const UiVertex& uv : mesh.vertices()) {
      DrawVertex v = m.Apply(uv.position);
      v.u = uv.uv0.x;
      v.v = uv.uv0.y;
      v.color = uv.color;
      if (alpha < 1) v.color.a = static_cast<uint8_t>(std::lround(static_cast<float>(v.color.a) * alpha));
      scratch_.push_back(v);
    }
    const auto [shader, param] = ShaderOf(material.get());
    Append(out, texture, shader, param, scissor, scratch_, mesh.indices());
  }
}

void DrawListBuilder::AddCameraRenderers(const Camera& camera, DrawList& out) {
  const PixelBox view = Intersect(ScreenBox(out.screenWidth, out.screenHeight), CameraBox(camera));
  if (view.empty()) return;
  const ScreenMapping mapping(camera);
  std::vector<Scratch::Item>& items = kept_->items;
  items.clear();
  std::vector<Scratch::Key>& keys = kept_->keys;
  keys.clear();
  ReserveFor(items, kept_->renderers.size());
  ReserveFor(keys, kept_->renderers.size());
  for (const Scratch::Found& f : kept_->renderers) {
    if (!camera.cullingMask.Contains(f.layer)) continue;
    Vector3 screen;
    Affine m;
    if (f.role == Role::Sprite) m = mapping.FlatLocalToScreen(*f.object, screen);
    else screen = mapping.Apply(WorldPosition(*f.object));
    keys.push_back(Scratch::Key::Of(f.renderer->sortingLayerID, f.renderer->sortingOrder, screen.z,
                                    static_cast<uint32_t>(items.size())));
    Scratch::Item& item = items.emplace_back(Scratch::Item{
        screen, m, f.renderer, f.object, f.particles,
        f.renderer->sharedMaterials.empty() ? nullptr : f.renderer->sharedMaterials[0].get(), nullptr, Color32{},
        false, false, f.role});
    if (f.role == Role::Sprite) {
      const auto& r = static_cast<const SpriteRendererComponent&>(*f.renderer);
      item.sprite = r.sprite.get();
      item.color = static_cast<Color32>(r.color);
      item.flipX = r.flipX;
      item.flipY = r.flipY;
    }
  }
  std::sort(keys.begin(), keys.end());
  // Room for a quad of each renderer seen (sprites are most of them).
  ReserveFor(out.vertices, out.vertices.size() + 4 * items.size());
  ReserveFor(out.indices, out.indices.size() + 6 * items.size());
  static const std::vector<int> kQuad{0, 1, 2, 2, 3, 0};
  std::vector<int>& indices = kept_->indices;
  const Texture* lastSource = nullptr;
  std::shared_ptr<Texture> lastTexture;
  // Runs of one sprite read its box and texture coordinates once.
  const Sprite* lastSprite = nullptr;
  Bounds spriteBox;
  TextureCoords spriteUv;
  for (const Scratch::Key& key : keys) {
    const Scratch::Item& item = items[key.item()];
    const Material* material = item.material;
    const auto [shader, param] = ShaderOfCached(material);
    if (item.role == Role::Mesh) {
      AddMesh(static_cast<const MeshRenderer&>(*item.renderer), mapping, item.screen, view, out);
      continue;
    }
    if (item.role == Role::Particles) {
      // Each particle a square of its size facing the camera, turned by its rotation.
      const Transform& t = item.object->transform();
      const std::shared_ptr<Texture> texture = Drawable(material != nullptr ? material->mainTexture() : nullptr, false,
                                                        "particle renderer", item.renderer->gameObject());
      const bool local = item.particles->main.simulationSpace == ParticleSystemSimulationSpace::Local;
      scratch_.clear();
      indices.clear();
      for (const Particle& p : item.particles->GetParticles()) {
        const Vector3 centre = ToScreen(&camera, local ? t.TransformPoint(p.position) : p.position);
        const Vector3 edge = ToScreen(&camera, (local ? t.TransformPoint(p.position) : p.position) + Vector3{p.GetCurrentSize() * 0.5f, 0, 0});
        const float half = std::hypot(edge.x - centre.x, edge.y - centre.y);
        const float radians = p.rotation * 3.14159265f / 180.0f;
        const float c = std::cos(radians) * half, s = std::sin(radians) * half;
        const Color32 color = static_cast<Color32>(p.GetCurrentColor());
        const auto base = static_cast<int>(scratch_.size());
        const float corners[4][4] = {{-1, -1, 0, 0}, {-1, 1, 0, 1}, {1, 1, 1, 1}, {1, -1, 1, 0}};
        for (const auto& k : corners) {
          DrawVertex v;
          v.x = centre.x + k[0] * c - k[1] * s;
          v.y = centre.y + k[0] * s + k[1] * c;
          v.u = k[2];
          v.v = k[3];
          v.color = color;
          scratch_.push_back(v);
        }
        for (int i : kQuad) indices.push_back(base + i);
      }
      Append(out, texture, shader, param, view, scratch_, indices);
      continue;
    }
    const Sprite& sprite = *item.sprite;
    if (&sprite != lastSprite) {
      lastSprite = &sprite;
      spriteBox = sprite.bounds();
      spriteUv = sprite.outerUV();
    }
    const Bounds& local = spriteBox;
    if (local.size().x <= 0 || local.size().y <= 0) continue;
    const Texture* source = sprite.texture.get();
    if (source == nullptr && material != nullptr && material->mainTexture()) source = material->mainTexture().get();
    // Runs of sprites of one sheet look their texture up once (one that cannot be drawn is looked
    // up, and logged, for each owner).
    if (source == nullptr || source != lastSource) {
      lastTexture = Drawable(source == sprite.texture.get() ? sprite.texture : material->mainTexture(), true,
                             "sprite renderer", *item.object);
      lastSource = lastTexture.get() == source ? source : nullptr;
    }
    const Affine& m = item.m;
    const TextureCoords& uv = spriteUv;
    const Vector3 lo = local.min(), hi = local.max();
    float x0 = lo.x, x1 = hi.x, y0 = lo.y, y1 = hi.y;
    // A flip mirrors the sprite about its pivot: each corner keeps its texture coordinates.
    if (item.flipX) x0 = -x0, x1 = -x1;
    if (item.flipY) y0 = -y0, y1 = -y1;
    const Color32 color = item.color;
    const float us[4] = {uv.uMin, uv.uMin, uv.uMax, uv.uMax};
    const float vs[4] = {uv.vMin, uv.vMax, uv.vMax, uv.vMin};
    const float xs[4] = {x0, x0, x1, x1};
    const float ys[4] = {y0, y1, y1, y0};
    DrawVertex corners[4];
    for (int i = 0; i < 4; ++i) {
      corners[i] = m.Apply({xs[i], ys[i], 0});
      corners[i].u = us[i];
      corners[i].v = vs[i];
      corners[i].color = color;
    }
    AppendQuad(out, lastTexture, shader, param, view, corners);
  }
}

void DrawListBuilder::AddMesh(const MeshRenderer& renderer, const ScreenMapping& camera, Vector3 originOnScreen,
                              PixelBox view, DrawList& out) {
  const Mesh& mesh = *renderer.gameObject().Get<MeshFilter>()->mesh;
  const std::shared_ptr<Material> material = renderer.sharedMaterial();
  const MaterialPropertyBlock& block = renderer.propertyBlock();
  auto [shader, param] = ShaderOf(material.get());
  std::shared_ptr<Texture> texture;
  std::shared_ptr<Texture> texture2;
  if (shader == ShaderKind::GridOverlay) {
    const auto textureOf = [&](std::string_view name) {
      if (std::shared_ptr<Texture> t = block.GetTexture(name)) return t;
      return material ? material->GetTexture(name) : nullptr;
    };
    texture = Drawable(textureOf("_CellColorsTex"), true, "mesh renderer", renderer.gameObject());
    texture2 = Drawable(textureOf("_LineColorsTex"), true, "mesh renderer", renderer.gameObject());
    param = Color{block.GetFloat("_GridU"), block.GetFloat("_GridV"), 0, 0};
  } else {
    std::shared_ptr<Texture> main = block.GetTexture(Material::kMainTex);
    if (!main && material) main = material->mainTexture();
    texture = Drawable(main, false, "mesh renderer", renderer.gameObject());
  }
  const Affine m = camera.LocalToScreen(renderer.gameObject(), originOnScreen);
  scratch_.clear();
  scratch_.reserve(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    DrawVertex v = m.Apply(mesh.vertices[i]);
    if (i < mesh.uv.size()) {
      v.u = mesh.uv[i].x;
      v.v = mesh.uv[i].y;
    }
    scratch_.push_back(v);
  }
  // Only whole triangles of vertices that exist.
  std::vector<int>& indices = kept_->indices;
  indices.clear();
  indices.reserve(mesh.triangles.size());
  const int count = static_cast<int>(mesh.vertices.size());
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    indices.insert(indices.end(), {a, b, c});
  }
  Append(out, texture, shader, param, view, scratch_, indices, texture2);
}

// A walk over the open scenes' active objects (as ForEachSceneObject walks them) finds the cameras
// and the renderers, in scene order: each object's sprite renderers and cameras, then its mesh
// renderers, then its particle renderers. What they draw changes from frame to frame; which of them
// there are changes only with the tree's shape, so the walk is kept while the shape stays (a park's
// steady frame then reads only its renderers, not every object and component of the scene).
void DrawListBuilder::Walk(std::vector<Walked>& out) {
  Scratch& k = *kept_;
  out.clear();
  constexpr size_t kRoom = 16;
  Component* components[kRoom];
  std::vector<Component*> many;
  const auto visit = [&](const GameObject& o, const auto& self) -> void {
    if (!o.activeSelf()) return;  // nor its children
    // Every component, without a cast (Component to Component); an object with more than the room
    // is read into a vector. Both are only read before the children are visited.
    const size_t count = o.GetAllInto<Component>(components, kRoom);
    Component* const* all = components;
    if (count > kRoom) {
      many = o.GetAll<Component>();
      all = many.data();
    }
    // One pass finds the cameras and the sprite renderers, which come first in the object's
    // order; meshes and particles (few objects have them) follow its sprites, in a second pass.
    bool others = false;
    // The transform comes first and is neither: the loops start after it (a transform anywhere
    // else the role table answers as neither).
    const size_t first = count > 0 && all[0] == &o.transform() ? 1 : 0;
    for (size_t i = first; i < count; ++i) {
      const Role role = k.roles.Of(*all[i]);
      if (role == Role::Sprite || role == Role::Camera) out.push_back({all[i], &o, nullptr, o.layer(), role});
      else if (role != Role::None) others = true;
    }
    if (others) {
      for (const Role kind : {Role::Mesh, Role::Particles}) {
        for (size_t i = first; i < count; ++i) {
          if (k.roles.Of(*all[i]) != kind) continue;
          const Component* source = kind == Role::Mesh ? static_cast<const Component*>(o.Get<MeshFilter>())
                                                       : static_cast<const Component*>(o.Get<ParticleSystem>());
          out.push_back({all[i], &o, source, o.layer(), kind});
        }
      }
    }
    for (const GameObject* child : o.Children()) self(*child, self);
  };
  Host::Get().RootObjects(k.walkedScenes, k.roots);
  for (const std::vector<GameObject*>& roots : k.roots) {
    for (const GameObject* root : roots) visit(*root, visit);
  }
}

void DrawListBuilder::Gather() {
  Scratch& k = *kept_;
  // The open scenes, and then the holder of what is kept across them (so never none, and the
  // first build always walks).
  k.scenes.clear();
  const int open = SceneManager::sceneCount();
  for (int i = 0; i < open; ++i) k.scenes.push_back(SceneManager::GetSceneAt(i));
  k.scenes.push_back(SceneManager::KeptAcrossScenesHolder());
  if (k.walkedShape != Host::ShapeVersion() || k.scenes != k.walkedScenes) {
    k.walkedScenes = k.scenes;
    k.walkedShape = Host::ShapeVersion();
    Walk(k.walked);
  }
#ifndef NDEBUG
  // A shape change the host does not count would leave the kept walk naming the wrong objects,
  // or freed ones: builds with checks walk again and compare.
  std::vector<Walked> fresh;
  Walk(fresh);
  if (fresh != k.walked) {
    EngineLog::Error("[DrawList] The kept walk of the scene no longer matches the scene.");
    std::abort();
  }
#endif
  k.cameras.clear();
  k.renderers.clear();
  for (const Walked& w : k.walked) {
    if (w.role == Role::Camera) {
      const auto& camera = static_cast<const Camera&>(*w.component);
      if (IsDrawn(camera)) k.cameras.push_back(&camera);
      continue;
    }
    const auto& r = static_cast<const Renderer&>(*w.component);
    if (!r.enabled || r.IsDestroyed()) continue;
    if (w.role == Role::Sprite) {
      if (static_cast<const SpriteRendererComponent&>(r).sprite) k.renderers.push_back({&r, w.object, nullptr, w.layer, w.role});
    } else if (w.role == Role::Mesh) {
      const auto* filter = static_cast<const MeshFilter*>(w.source);
      if (filter != nullptr && filter->mesh && !filter->mesh->triangles.empty())
        k.renderers.push_back({&r, w.object, nullptr, w.layer, w.role});
    } else {
      const auto* system = static_cast<const ParticleSystem*>(w.source);
      if (system != nullptr && system->particleCount() > 0) k.renderers.push_back({&r, w.object, system, w.layer, w.role});
    }
  }
}

void DrawListBuilder::BuildCanvas(const Canvas& canvas, DrawList& out) {
  out.Clear();
  out.screenWidth = Screen::width();
  out.screenHeight = Screen::height();
  AddCanvas(canvas, nullptr, out);
}

void DrawListBuilder::BuildFrame(DrawList& out) { Build(out, nullptr); }

void DrawListBuilder::BuildCamera(const Camera& camera, DrawList& out) { Build(out, &camera); }

std::vector<const Camera*> DrawListBuilder::TargetCameras() {
  Gather();
  std::vector<const Camera*> targeted;
  for (const Camera* c : kept_->cameras)
    if (const auto target = TargetTextureOf(*c); target != nullptr && target->IsCreated()) targeted.push_back(c);
  std::stable_sort(targeted.begin(), targeted.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return targeted;
}

void DrawListBuilder::Build(DrawList& out, const Camera* only) {
  out.Clear();
  out.screenWidth = Screen::width();
  out.screenHeight = Screen::height();

  lastMaterial_ = nullptr;
  std::vector<const Camera*>& cameras = kept_->cameras;
  Gather();
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // A camera that draws into a texture has no place on the screen.
  if (only == nullptr) std::erase_if(cameras, [](const Camera* c) { return TargetTextureOf(*c) != nullptr; });

  // Each canvas with what it draws through and its place: sorting order, then its root's place
  // among the canvases, then nested canvases after the canvas above them.
  struct Entry {
    const Canvas* canvas;
    const Camera* camera;
    int sortingOrder;
    size_t rootIndex;
    int nesting;
    size_t index;
  };
  const std::vector<Canvas*>& all = Canvas::EnabledCanvases();
  std::vector<Entry> entries;
  for (size_t i = 0; i < all.size(); ++i) {
    Canvas* c = all[i];
    if (c == nullptr || !IsDrawn(*c) || c->graphics().empty()) continue;
    Canvas& root = c->rootCanvas();
    const Camera* camera = nullptr;
    if (root.renderMode() != RenderMode::ScreenSpaceOverlay) {
      camera = root.worldCamera.get();
      if (camera != nullptr && !IsDrawn(*camera)) continue;
      if (camera == nullptr && root.renderMode() == RenderMode::WorldSpace) {
        if (cameras.empty()) continue;
        camera = cameras.front();
      }
    }
    int nesting = 0;
    for (const Canvas* p = c->parentCanvas(); p != nullptr; p = p->parentCanvas()) ++nesting;
    const size_t rootIndex = static_cast<size_t>(std::find(all.begin(), all.end(), &root) - all.begin());
    entries.push_back({c, camera, c->sortingOrder(), rootIndex, nesting, i});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.sortingOrder, a.rootIndex, a.nesting, a.index) < std::tie(b.sortingOrder, b.rootIndex, b.nesting, b.index);
  });

  // Overlay cameras follow their base camera instead of taking their own place by depth.
  std::vector<const Camera*> stacked;
  for (const Camera* c : cameras)
    for (const Ref<Camera>& overlay : c->cameraStack)
      if (overlay && overlay.get() != c && IsDrawn(*overlay)) stacked.push_back(overlay.get());
  const auto drawCamera = [&](const Camera* camera) {
    AddCameraRenderers(*camera, out);
    for (const Entry& e : entries)
      if (e.camera == camera) AddCanvas(*e.canvas, camera, out);
  };
  if (only != nullptr) {
    // One camera on its own: what it sees, without its overlays or the overlay canvases.
    drawCamera(only);
    return;
  }
  for (const Camera* camera : cameras) {
    if (std::find(stacked.begin(), stacked.end(), camera) != stacked.end()) continue;
    drawCamera(camera);
    for (const Ref<Camera>& overlay : camera->cameraStack)
      if (overlay && overlay.get() != camera && IsDrawn(*overlay)) drawCamera(overlay.get());
  }
  for (const Entry& e : entries)
    if (e.camera == nullptr) AddCanvas(*e.canvas, nullptr, out);
}

}  // namespace host
