/*
 * Checks the path from mesh and texture data to the batches a frame is drawn from. The first two
 * tests work on plain objects: normals and bounds computed from vertices, and pixel edits that
 * count as uploads when applied. The last one builds a small scene with two cameras and a grid
 * mesh, lets the draw list builder collect it, and reads the resulting batch. Screen size, cameras
 * and the property block must be in place before the list is built.
 */
#include "host/render/mesh.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/render/camera.h"
#include "host/render/draw_list.h"
#include "host/render/material.h"
#include "host/render/texture.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

TEST(MeshTest, NormalsFaceOutOfTheTrianglesAndBadIndicesAreSkipped) {
  Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // The first two triangles make a square; the third uses index 7, past the four vertices, and
  // must not affect the result.
  mesh.triangles = {0, 1, 2, 2, 3, 0, 0, 7, 1};
  mesh.RecalculateNormals();
  ASSERT_EQ(mesh.normals.size(), 4u);
  // For the first triangle the edges (1,0,0) and (1,1,0) have the cross product (0,0,1), so this
  // winding gives normals along +z.
  for (const Vector3& n : mesh.normals) EXPECT_EQ(n, (Vector3{0, 0, 1}));
  EXPECT_EQ(mesh.bounds().center, (Vector3{0.5f, 0.5f, 0}));
  EXPECT_EQ(mesh.bounds().size(), (Vector3{1, 1, 0}));
}

TEST(MeshTest, TexturesAreUploadedOnlyWhenApplied) {
  HeadlessHost fx;
  Texture texture(2, 2);
  texture.SetPixels(std::vector<Color32>(4));
  const uint64_t revision = texture.revision();
  texture.SetPixel(1, 0, Color32{255, 0, 0, 255});
  texture.SetPixel(5, 5, Color32{255, 0, 0, 255});  // outside: ignored
  EXPECT_EQ(texture.GetPixel(1, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(texture.revision(), revision);  // the renderer sees nothing yet
  fx.Step();
  texture.Apply(false);
  // Nothing changed since the previous call, yet a second Apply still counts as an upload.
  texture.Apply(false);
  EXPECT_EQ(texture.uploadCount(), 2);
  EXPECT_EQ(Texture::UploadsThisFrame(), 2);
  EXPECT_GT(texture.revision(), revision);
  fx.Step();
  EXPECT_EQ(Texture::UploadsThisFrame(), 0);
}

// A 100 × 100 screen: the base camera and a second one of lower depth stacked over it.
TEST(MeshTest, MeshRenderersDrawInTheirLayerAndStackedCamerasAfterTheirBase) {
  HeadlessHost fx;
  Screen::Facts().width = 100;
  Screen::Facts().height = 100;
  auto& base = GameObject::Create("IslandCamera").Add<Camera>();
  base.depth = 0;
  auto& ui = GameObject::Create("UICamera").Add<Camera>();
  ui.depth = -5;  // by depth alone it would draw first
  base.cameraStack.emplace_back(&ui);
  for (Camera* c : {&base, &ui}) {
    c->orthographicSize = 50;
    c->gameObject().transform().SetPosition({0, 0, -10});
  }

  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->triangles = {0, 1, 2, 2, 3, 0};
  auto& ground = GameObject::Create("Ground");
  ground.Add<MeshFilter>().mesh = mesh;
  auto& renderer = ground.Add<MeshRenderer>();
  renderer.sortingLayerID = -1;
  renderer.SetSharedMaterial(std::make_shared<Material>(std::make_shared<Shader>("Island/GridOverlay")));
  auto cells = std::make_shared<Texture>(2, 2);
  auto lines = std::make_shared<Texture>(2, 2);
  MaterialPropertyBlock block;
  block.SetTexture("_CellColorsTex", cells);
  block.SetTexture("_LineColorsTex", lines);
  block.SetFloat("_GridU", 2);
  block.SetFloat("_GridV", 2);
  // The material holds no grid values of its own; the textures and sizes expected in the batch
  // come from this block.
  renderer.SetPropertyBlock(block);

  DrawList list;
  DrawListBuilder().BuildFrame(list);
  // Once through each camera: the base camera's first.
  ASSERT_EQ(list.batches.size(), 1u);
  // Each camera contributes the mesh's 6 indices. Shader, textures and parameters match, so both
  // draws share one batch of 2 items and 12 indices.
  EXPECT_EQ(list.items, 2);
  const DrawBatch& batch = list.batches[0];
  EXPECT_EQ(batch.shader, ShaderKind::GridOverlay);
  EXPECT_EQ(batch.texture, cells);
  EXPECT_EQ(batch.texture2, lines);
  EXPECT_EQ(batch.param, (Color{2, 2, 0, 0}));
  EXPECT_EQ(batch.indexCount, 12u);
  // The mesh's (10, 10) corner through a camera 100 world units high on 100 pixels.
  EXPECT_FLOAT_EQ(list.vertices[2].x, 60);
  EXPECT_FLOAT_EQ(list.vertices[2].y, 60);

  // A stacked camera that is off draws nothing; the base still draws.
  ui.SetEnabled(false);
  DrawListBuilder().BuildFrame(list);
  EXPECT_EQ(list.items, 1);
}

}  // namespace
}  // namespace host
