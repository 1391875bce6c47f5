#include "host/render/draw_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/transform.h"
#include "host/loop/screen.h"
#include "host/render/camera.h"
#include "host/render/mesh.h"
#include "host/render/sprite_renderer.h"
#include "host/scenes/scene_manager.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

// A 100 × 100 screen under one orthographic camera at the origin, and a white 4 × 4 sprite to
// draw with.
class DrawOrderTest : public ::testing::Test {
 protected:
  DrawOrderTest() {
    Screen::Facts().width = 100;
    Screen::Facts().height = 100;
    camera = &GameObject::Create("Camera").Add<Camera>();
    camera->orthographicSize = 50;
  }

  HeadlessHost fx;
  Camera* camera = nullptr;
  const std::shared_ptr<Sprite> sprite = Sprite::Create(Texture::whiteTexture(), Rect{0, 0, 4, 4}, {0.5f, 0.5f}, 1);
};

// Renderers of one camera draw by sorting layer, order in the layer, farther first, then scene
// order, in which an object's sprite renderers come before its mesh renderers whatever order they
// were added in; inactive objects, their children and disabled renderers draw nothing. Most of the
// renderers here tie on everything but scene order, so any change to how the scene is walked or
// how the ties are broken shows in the order of the items.
TEST_F(DrawOrderTest, RenderersDrawInSortingThenDistanceThenSceneOrder) {
  camera->gameObject().transform().SetPosition({0, 0, -10});
  std::map<int, std::string> nameOfRed;  // each sprite's colour names it; a mesh draws white
  const auto addSprite = [&](GameObject& o, const std::string& name) -> SpriteRendererComponent& {
    auto& s = o.Add<SpriteRendererComponent>();
    s.sprite = sprite;
    const int red = static_cast<int>(nameOfRed.size()) * 10 + 10;
    s.color = {static_cast<float>(red) / 255.0f, 0, 0, 1};
    nameOfRed[static_cast<Color32>(s.color).r] = name;
    return s;
  };

  GameObject& a = GameObject::Create("A");
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  mesh->triangles = {0, 1, 2, 2, 3, 0};
  a.Add<MeshFilter>().mesh = mesh;
  a.Add<MeshRenderer>();
  addSprite(a, "a1");
  addSprite(a, "a2");

  GameObject& b = GameObject::Create("B");
  addSprite(b, "b-off").enabled = false;
  addSprite(b, "b");
  GameObject& turned = GameObject::Create("Turned", &b);
  turned.transform().SetLocalPosition({3, 2, 0});
  turned.transform().SetLocalRotation(Quaternion::Euler(0, 0, 30));
  turned.transform().SetLocalScale({2, 0.5f, 1});
  GameObject& child = GameObject::Create("Child", &turned);
  addSprite(child, "child");
  GameObject& hidden = GameObject::Create("Hidden", &b);
  addSprite(GameObject::Create("HiddenChild", &hidden), "hidden-child");
  hidden.SetActive(false);

  GameObject& far = GameObject::Create("Far");
  far.transform().SetPosition({0, 0, 5});
  addSprite(far, "far");
  addSprite(GameObject::Create("Top"), "top").sortingOrder = 1;
  addSprite(GameObject::Create("Under"), "under").sortingLayerID = -1;
  addSprite(GameObject::Create("Last"), "last");

  DrawList list;
  DrawListBuilder().BuildFrame(list);
  std::vector<std::string> drawn;
  for (size_t v = 0; v < list.vertices.size(); v += 4) {
    const Color32 c = list.vertices[v].color;
    drawn.push_back(c.g == 255 ? "mesh" : nameOfRed.count(c.r) ? nameOfRed[c.r] : "?");
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{"under", "far", "a1", "a2", "mesh", "b", "child", "last", "top"}));
  EXPECT_EQ(list.items, 9);
  // All of one texture and shader: one batch, each item's quad two triangles of its own corners.
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].items, 9);
  ASSERT_EQ(list.indices.size(), 9u * 6u);
  for (uint32_t item = 0; item < 9; ++item) {
    const uint32_t base = item * 4;
    const std::vector<uint32_t> quad(list.indices.begin() + item * 6, list.indices.begin() + item * 6 + 6);
    EXPECT_EQ(quad, (std::vector<uint32_t>{base, base + 1, base + 2, base + 2, base + 3, base})) << drawn[item];
  }

  // The child of the turned, scaled parent sits where its transform puts it.
  const Vector3 centre = camera->WorldToScreenPoint(child.transform().position());
  const size_t first = 6 * 4;
  const float midX = (list.vertices[first].x + list.vertices[first + 2].x) / 2;
  const float midY = (list.vertices[first].y + list.vertices[first + 2].y) / 2;
  EXPECT_NEAR(midX, centre.x, 1e-3);
  EXPECT_NEAR(midY, centre.y, 1e-3);
}


// A builder kept from frame to frame keeps its walk of the scene while the scene keeps its shape:
// after each change here it draws what a new builder draws, and each change shows in what is
// drawn.
TEST_F(DrawOrderTest, AKeptBuilderFollowsEveryChangeToTheScene) {
  constexpr int kHiddenLayer = 8;
  camera->cullingMask = LayerMask::Everything().Without(kHiddenLayer);
  std::map<int, std::string> nameOfRed;
  const auto addSprite = [&](GameObject& o, const std::string& name) -> SpriteRendererComponent& {
    auto& s = o.Add<SpriteRendererComponent>();
    s.sprite = sprite;
    s.color = {static_cast<float>(nameOfRed.size() * 10 + 10) / 255.0f, 0, 0, 1};
    nameOfRed[static_cast<Color32>(s.color).r] = name;
    return s;
  };
  const auto drawn = [&](DrawListBuilder& builder) {
    DrawList list;
    builder.BuildFrame(list);
    std::vector<std::string> names;
    for (size_t v = 0; v < list.vertices.size(); v += 4) names.push_back(nameOfRed[list.vertices[v].color.r]);
    return names;
  };
  GameObject& p = GameObject::Create("P");
  GameObject& c1 = GameObject::Create("C1", &p);
  GameObject& c2 = GameObject::Create("C2", &p);
  GameObject& c3 = GameObject::Create("C3", &p);
  GameObject& q = GameObject::Create("Q");
  GameObject& r = GameObject::Create("R");
  addSprite(c1, "c1");
  addSprite(c2, "c2");
  addSprite(c3, "c3");
  auto& qSprite = addSprite(q, "q");
  auto& rSprite = addSprite(r, "r");
  SceneManager::Register("Other", [&] { addSprite(GameObject::Create("X"), "x"); }, LoadProfile{0});

  DrawListBuilder kept;
  EXPECT_EQ(drawn(kept), (std::vector<std::string>{"c1", "c2", "c3", "q", "r"}));
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"a parent hidden", [&] { p.SetActive(false); }},
      {"shown again", [&] { p.SetActive(true); }},
      {"a child moved to another parent", [&] { c1.SetParent(&q); }},
      {"a child moved among its siblings", [&] { c3.SetSiblingIndex(0); }},
      {"children moved to the front", [&] { p.MoveChildrenToFront({&c2}); }},
      {"a root moved among the roots", [&] { r.SetSiblingIndex(0); }},
      {"a renderer added", [&] { addSprite(c2, "c2-second"); }},
      {"a renderer destroyed now", [&] { DestroyNow(qSprite); }},
      {"an object destroyed at the frame's end", [&] { Destroy(c3); fx.Step(); }},
      {"an object put on a layer the camera does not draw", [&] { r.SetLayer(kHiddenLayer); }},
      {"an object made", [&] { addSprite(GameObject::Create("S"), "s"); }},
      {"a root kept across scenes", [&] { KeepAcrossScenes(p); }},
      {"a scene opened", [&] { SceneManager::LoadAsync("Other", LoadSceneMode::Additive); fx.Step(); }},
      {"an object put back on a drawn layer", [&] { r.SetLayer(0); }},
      {"a renderer disabled", [&] { rSprite.enabled = false; }},
      {"a sprite taken away", [&] { c1.Get<SpriteRendererComponent>()->sprite = nullptr; }},
  };
  for (const auto& [name, change] : changes) {
    const std::vector<std::string> before = drawn(kept);
    change();
    const std::vector<std::string> after = drawn(kept);
    DrawListBuilder fresh;
    EXPECT_EQ(after, drawn(fresh)) << name;
    EXPECT_NE(after, before) << name << " changed nothing drawn";
  }
}


// The drawing order's comparison over the whole range of its values: negative and positive sorting
// layers and orders, distances of both signs and far apart, and the two zeros, which tie.
TEST_F(DrawOrderTest, SortingLayerOrderAndDistanceCompareAsNumbers) {
  SpriteRendererComponent* renderers[3];
  for (int i = 0; i < 3; ++i) {
    renderers[i] = &GameObject::Create(std::string(1, static_cast<char>('A' + i))).Add<SpriteRendererComponent>();
    renderers[i]->sprite = sprite;
    renderers[i]->color = {static_cast<float>(i + 1) / 255.0f, 0, 0, 1};
  }
  struct Placed {
    int layer, order;
    float z;  // the camera is at 0: the distance
  };
  struct Case {
    const char* what;
    Placed a, b, c;
    std::string drawn;
  };
  const Case cases[] = {
      {"the two zeros tie", {0, 0, 0.0f}, {0, 0, -0.0f}, {0, 0, 0.0f}, "ABC"},
      {"farther first across zero", {0, 0, -5}, {0, 0, 3}, {0, 0, -1}, "BCA"},
      {"far apart", {0, 0, 1e30f}, {0, 0, -1e30f}, {0, 0, 2}, "ACB"},
      {"orders of both signs", {0, -3, 0}, {0, 2, 0}, {0, 0, 0}, "ACB"},
      {"layers of both signs", {2, -9, 0}, {-2, 5, 0}, {0, -7, 0}, "BCA"},
      {"the order before the distance", {0, 1, 9}, {0, 0, 1}, {0, 0, 2}, "CBA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Placed placed[3] = {c.a, c.b, c.c};
    for (int i = 0; i < 3; ++i) {
      renderers[i]->sortingLayerID = placed[i].layer;
      renderers[i]->sortingOrder = placed[i].order;
      renderers[i]->gameObject().transform().SetPosition({0, 0, placed[i].z});
    }
    DrawList list;
    DrawListBuilder().BuildFrame(list);
    std::string drawn;
    for (size_t v = 0; v < list.vertices.size(); v += 4) drawn += static_cast<char>('A' + list.vertices[v].color.r - 1);
    EXPECT_EQ(drawn, c.drawn);
  }
}

}  // namespace
}  // namespace host
