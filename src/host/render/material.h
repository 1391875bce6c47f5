#pragma once
// Materials as data: a shader picked by name from the shaders that exist, and named colour, texture
// and texture-offset properties. Nothing draws; a later renderer reads them.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/math/color.h"
#include "host/math/vector.h"
#include "host/render/texture.h"

namespace host {

class Shader {
 public:
  explicit Shader(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // The shader of that name, or none when no such shader exists.
  static std::shared_ptr<Shader> Find(std::string_view name);
  // Makes a shader findable (the asset store registers the shipped ones); registering a known name
  // again answers the existing shader.
  static std::shared_ptr<Shader> Register(std::string_view name);
  // Forgets every registered shader (tests start from a known set).
  static void ClearRegistry();

 private:
  std::string name_;
};

class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}
  // A material on the named shader, or none when that shader does not exist.
  static std::shared_ptr<Material> Create(std::string_view shaderName);
  // An own copy: changing its properties leaves this one unchanged.
  std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

  // The asset's name, shown in log lines.
  std::string name;
  const std::shared_ptr<Shader>& shader() const { return shader_; }

  // Whether any value (colour, texture or offset) was set under the name.
  bool HasProperty(std::string_view property) const;

  // An unset colour reads white, an unset texture none and an unset offset zero.
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color value);
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  Vector2 GetTextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vector2 offset);

  // The main colour "_Color" and the main texture "_MainTex" with its offset.
  Color color() const { return GetColor(kColor); }
  void set_color(Color value) { SetColor(kColor, value); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
  void set_mainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTex, std::move(texture)); }
  Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
  void set_mainTextureOffset(Vector2 offset) { SetTextureOffset(kMainTex, offset); }

  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kMainTex = "_MainTex";

 private:
  std::shared_ptr<Shader> shader_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, Vector2, std::less<>> offsets_;
};

}  // namespace host
