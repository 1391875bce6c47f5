/*
 * Keeps a process-wide table of shaders by name and the property maps of each material. Shader's
 * static methods take the table's mutex, while a material's own maps have no lock.
 * Material::Create goes through Shader::Find, so a shader must be registered before a material can
 * be made on it.
 */
#include "host/render/material.h"

#include <mutex>

namespace host {
namespace {

// The mutex guards the map. std::less<> lets a string_view be looked up without building a
// std::string.
struct ShaderRegistry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
};

ShaderRegistry& Registry() {
  static ShaderRegistry registry;
  return registry;
}

// Answers a copy, so callers hold no reference into the map.
template <typename Map, typename T>
T Lookup(const Map& map, std::string_view key, T fallback) {
  auto it = map.find(key);
  return it == map.end() ? fallback : it->second;
}

// Builds a std::string key only for a new name; setting a known property again reuses its node.
template <typename Map, typename T>
void Store(Map& map, std::string_view key, T value) {
  auto it = map.find(key);
  if (it == map.end())
    map.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  auto& r = Registry();
  std::lock_guard lock(r.mutex);
  auto it = r.shaders.find(name);
  return it == r.shaders.end() ? nullptr : it->second;
}

// Search and insertion happen under one lock, so two threads registering the same name get the
// same shader. Calling Find from here would lock the non-recursive mutex twice.
std::shared_ptr<Shader> Shader::Register(std::string_view name) {
  auto& r = Registry();
  std::lock_guard lock(r.mutex);
  auto it = r.shaders.find(name);
  if (it != r.shaders.end()) return it->second;
  auto shader = std::make_shared<Shader>(std::string(name));
  r.shaders.emplace(std::string(name), shader);
  return shader;
}

// Drops only the table's references: materials holding a shader keep it. Registering the name
// later makes a new object, distinct from theirs.
void Shader::ClearRegistry() {
  auto& r = Registry();
  std::lock_guard lock(r.mutex);
  r.shaders.clear();
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
  auto shader = Shader::Find(shaderName);
  if (!shader) return nullptr;
  return std::make_shared<Material>(std::move(shader));
}

// Tests for the key, not the value: a texture set to null still counts as set.
bool Material::HasProperty(std::string_view property) const {
  return colors_.contains(property) || textures_.contains(property) || offsets_.contains(property);
}

Color Material::GetColor(std::string_view property) const { return Lookup(colors_, property, Color{}); }
void Material::SetColor(std::string_view property, Color value) { Store(colors_, property, value); }

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  return Lookup(textures_, property, std::shared_ptr<Texture>());
}
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  Store(textures_, property, std::move(texture));
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
  return Lookup(offsets_, property, Vector2{});
}
void Material::SetTextureOffset(std::string_view property, Vector2 offset) { Store(offsets_, property, offset); }

}  // namespace host
