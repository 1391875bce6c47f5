#pragma once
// A UI graphic that shows a texture as it is (a camera's render target, a downloaded picture):
// the part of it in uvRect, in 0..1 of the texture, stretched over the rectangle and tinted by the
// colour. Without a texture it draws a plain quad of its colour.

#include <memory>

#include "host/math/rect.h"
#include "host/render/texture.h"
#include "host/ui/graphic.h"

namespace host {

class RawImage final : public Graphic {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture);
  const Rect& uvRect() const { return uvRect_; }
  void SetUvRect(Rect uvRect);

  std::shared_ptr<Texture> mainTexture() const override { return texture_; }

 protected:
  void OnPopulateMesh(VertexBuffer& vertices) override;

 private:
  std::shared_ptr<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace host
