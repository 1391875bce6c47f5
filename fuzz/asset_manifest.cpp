// Feeds arbitrary text to the asset store as a manifest, then plays what it built: an animator over
// each controller and a particle system with each settings. Bad entries may only be logged.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/assets/asset_store.h"
#include "host/core/log.h"
#include "host/loop/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    host::EngineLog::SetEcho(false);
    return true;
  }();
  (void)quiet;
  host::Host::Get().ResetForTesting();
  host::Shader::ClearRegistry();  // shaders are process-wide: start each input from none
  host::AssetStore store;
  store.LoadManifestText("fuzz.txtpb", std::string_view(reinterpret_cast<const char*>(data), size));

  auto& object = host::GameObject::Create("Fuzz");
  auto& animator = object.Add<host::Animator>();
  auto& particles = object.Add<host::ParticleSystem>();
  for (const auto& name : store.Names<host::AnimatorController>()) {
    auto controller = store.Find<host::AnimatorController>(name);
    animator.SetController(controller);
    for (const auto& t : controller->transitions()) animator.SetTrigger(t.trigger);
    host::Host::Get().Tick(0.5f);
  }
  for (const auto& name : store.Names<host::ParticleSettings>()) {
    auto settings = *store.Find<host::ParticleSettings>(name);
    settings.main.maxParticles = std::min(settings.main.maxParticles, 200);  // keep runs short
    particles.Apply(settings);
    particles.Play();
    host::Host::Get().Tick(0.5f);
  }
  host::Host::Get().ResetForTesting();
  return 0;
}
