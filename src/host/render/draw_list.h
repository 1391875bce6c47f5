#pragma once
// The draw list of one frame: every visible sprite renderer and UI graphic as triangles in screen
// pixels, in the order they are drawn, cut into batches that one draw call each can draw. It is
// built on the CPU from the scene as it stands after the canvas update; the GL renderer
// (host/render/frame_renderer.h) only consumes it, and tests and benchmarks can read it without a
// GL context.
//
// Order: the enabled cameras without a target texture by rising depth (a camera's stack of overlay cameras right after it),
// each drawing the sprite, mesh and particle renderers (by sorting layer,
// sorting order, then farther first, then scene order) and then the canvases that draw through it
// (screen-with-camera canvases with that camera and world-space canvases, by sorting order); last
// the overlay canvases (and screen-with-camera canvases without a camera) over everything, by
// sorting order. Inside a canvas its graphics draw in their draw order. A world-space canvas
// without a camera draws through the camera of lowest depth.
//
// Each graphic's built mesh is drawn with its main texture (white without one), its vertex colours
// faded by its canvas groups' alpha, cut by its rect masks (a scissor box) and by its camera's
// viewport. A particle renderer draws its system's live particles as squares of their size and
// colour, turned by their rotation, with its material's texture (trails have no geometry here and
// draw nothing). A mesh renderer draws its MeshFilter's triangles in white with its material's
// texture, its property block's values taking the place of the material's. Consecutive items with the same texture, shader and scissor share one batch;
// nothing is moved to make batches: two items of one texture with another drawn between them stay
// two batches (stand-in art shares sheets so that consecutive items share a texture).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/math/color.h"
#include "host/math/rect.h"
#include "host/math/vector.h"
#include "host/render/texture.h"

namespace host {

class Camera;
class Canvas;
class GameObject;
class Material;
class MeshRenderer;

// How a batch's pixels are shaded, from its material's shader name.
enum class ShaderKind : int {
  Default = 0,        // texture × colour ("UI/Default", "UI/Clip", "Sprites/Default", unknown names)
  Greyscale = 1,      // the texture's luminance, alpha × colour alpha ("UI/Greyscale", "UI/ClipGreyscale", "Sprites/Greyscale")
  GreyscaleTint = 2,  // the luminance × the material's "_Color" × colour ("Sprites/GreyscaleTint")
  AddColor = 3,       // texture + colour + the material's "_AddColor", the texture's alpha ("Sprites/AddColor")
  TintLighten = 4,    // the texture screened with the colour: brighter, never darker ("Sprites/TintLighten")
  Additive = 5,       // texture × colour added onto what is below ("Mobile/Particles/Additive")
  // The island's grid ("Island/GridOverlay"): texture coordinate × (param.x, param.y) is a grid
  // point; each cell draws the texel of its cell in `texture`, with the texel of `texture2` laid
  // over it within a pixel of the cell's edge. Both are read texel by texel.
  GridOverlay = 6,
};
ShaderKind ShaderKindFor(const std::string& shaderName);

struct DrawVertex {
  float x = 0, y = 0;  // screen pixels from the bottom-left corner
  float u = 0, v = 0;
  Color32 color{255, 255, 255, 255};
};

// A box in whole screen pixels from the bottom-left corner.
struct PixelBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelBox&) const = default;
  bool empty() const { return width <= 0 || height <= 0; }
};

struct DrawBatch {
  std::shared_ptr<Texture> texture;  // never null: white or the missing-texture checker
  std::shared_ptr<Texture> texture2;  // the second texture of GridOverlay; none otherwise
  ShaderKind shader = ShaderKind::Default;
  Color param;  // "_Color" for GreyscaleTint, "_AddColor" for AddColor, the grid size for GridOverlay
  PixelBox scissor;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  int items = 0;  // the renderers and graphics drawn by it
};

struct DrawList {
  int screenWidth = 0, screenHeight = 0;
  std::vector<DrawVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawBatch> batches;
  int items = 0;            // renderers and graphics drawn
  int textureChanges = 0;   // batches whose texture differs from the batch before

  void Clear();
};

class DrawListBuilder {
 public:
  DrawListBuilder();
  ~DrawListBuilder();
  DrawListBuilder(DrawListBuilder&&) noexcept;
  DrawListBuilder& operator=(DrawListBuilder&&) noexcept;

  // Builds the list for the whole scene, for a screen of the host's size.
  void BuildFrame(DrawList& out);
  // Builds the list of one camera alone, as it would draw in the frame (its renderers and the
  // canvases that draw through it), without its stacked cameras and the overlay canvases.
  void BuildCamera(const Camera& camera, DrawList& out);
  // The drawn cameras with a created target texture, by rising depth: what a frame draws into
  // textures before it draws the screen.
  std::vector<const Camera*> TargetCameras();
  // Builds the list of one canvas alone (over a cleared list), for tests and benchmarks.
  void BuildCanvas(const Canvas& canvas, DrawList& out);

  // The texture drawn where a texture is missing: Texture::missingTexture, the magenta checker.
  static const std::shared_ptr<Texture>& MissingTexture();

 private:
  struct ScreenMapping;  // a camera's world to screen mapping, read once a build
  struct Scratch;        // what one build leaves for the next, so that a steady frame allocates nothing
  struct Walked;         // a camera or renderer that a walk of the scene found
  void Build(DrawList& out, const Camera* only);
  void Walk(std::vector<Walked>& out);
  void Gather();
  void AddCanvas(const Canvas& canvas, const Camera* camera, DrawList& out);
  void AddCameraRenderers(const Camera& camera, DrawList& out);
  void AddMesh(const MeshRenderer& renderer, const ScreenMapping& camera, Vector3 originOnScreen, PixelBox view,
               DrawList& out);
  std::tuple<ShaderKind, Color> ShaderOfCached(const Material* material);

  std::unique_ptr<Scratch> kept_;
  const Material* lastMaterial_ = nullptr;
  std::tuple<ShaderKind, Color> lastShader_;
  std::vector<DrawVertex> scratch_;
  const GameObject* cachedParent_ = nullptr;
  float parentAlpha_ = 1;
  std::optional<Rect> parentClip_;
};

}  // namespace host
