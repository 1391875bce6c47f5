#pragma once
// A UI image: a sprite drawn over the rectangle, tinted by the colour.
//
// Meshes: Simple draws the sprite's texture rectangle over the whole rectangle (one quad); Sliced
// draws the nine parts of the sprite's border (the borders keep their size in units, shrunk
// together when the rectangle is smaller than both borders; the centre is left out unless filled).
// A sliced image whose sprite has no border draws as Simple. Tiled and Filled keep their fields and
// draw as Simple until their own meshes come. Without a sprite the image is a plain quad of its
// colour.

#include <memory>

#include "host/render/sprite.h"
#include "host/ui/graphic.h"
#include "host/ui/layout_element.h"

namespace host {

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  Type type() const { return type_; }
  void SetType(Type type);
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool fill);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method);
  // Kept within 0..1.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
  // At least 0.01, so borders never grow without bound.
  void SetPixelsPerUnitMultiplier(float multiplier);

  // Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's reference.
  float pixelsPerUnit() const;
  std::shared_ptr<Texture> mainTexture() const override;
  bool hasBorder() const;

  // Preferred size: the sprite's size in units (Simple, Filled) or its borders' (Sliced, Tiled).
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

 protected:
  void OnPopulateMesh(VertexBuffer& vertices) override;

 private:
  void GenerateSimple(VertexBuffer& vb) const;
  void GenerateSliced(VertexBuffer& vb) const;

  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  bool fillCenter_ = true;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  int fillOrigin_ = 0;
  float pixelsPerUnitMultiplier_ = 1;
};

}  // namespace host
