/*
 * OnCreate makes the material copy and OnFrame moves its offset; without a template the copy stays
 * null and OnFrame does nothing.
 */
#include "ui/tweening/scrolling_image.h"

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"

namespace fernwake::ui::tweening {

void ScrollingImage::OnCreate() {
  if (!_material) {
    host::EngineLog::Error("[ScrollingImage] '" + gameObject().name + "': no material to scroll");
    return;
  }
  _materialInstance = _material->Copy();
  if (host::Image* image = _image.get()) image->SetMaterial(_materialInstance);
}

void ScrollingImage::OnFrame() {
  if (!_materialInstance) return;
  // At 0.5 units per second a 0.02 second frame adds 0.01.
  _offset += _scrollOffset * host::Host::Get().clocks().deltaTime;
  _materialInstance->SetTextureOffset(host::Material::kMainTex, _offset);
}

}  // namespace fernwake::ui::tweening
