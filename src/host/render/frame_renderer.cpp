/*
 * Draws a DrawList with OpenGL ES into an offscreen framebuffer and copies the pixels back to
 * memory, so no window or surface is needed. The context is set up on the first call of Available
 * and kept. RenderCurrentFrame and RenderCamera have builder_ fill the shared list_, then Render
 * runs Submit, which uploads and draws, and ReadBack, which fetches the result. ReadBack needs a
 * successful Submit before it, tracked by submitted_. GL objects live in Gl, and its context must
 * be current on the calling thread before they are touched.
 */
#include "host/render/frame_renderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "host/core/log.h"
#include "host/loop/screen.h"
#include "host/render/camera.h"
#include "host/render/render_texture.h"
#include "host/render/image_codec.h"

namespace host {

namespace {

// Maps screen pixels from the bottom-left corner to clip space: with a 1920 wide uScreen, x = 0
// gives -1, x = 480 gives 0.25 * 2 - 1 = -0.5 and x = 1920 gives 1. Depth is constant, so what
// lies on top is decided by the order of the draws alone.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The modes follow ShaderKind.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform sampler2D uTexture2;
uniform int uMode;
uniform vec4 uParam;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
  if (uMode == 6) {
    // The grid overlay: the cell's texel, with its line texel laid over it near the cell's edge
    // (within one screen pixel inside the cell, so an edge is one pixel wide, two where both cells
    // have a line).
    vec2 g = vUv * uParam.xy;
    ivec2 size = ivec2(uParam.xy);
    ivec2 cell = clamp(ivec2(floor(g)), ivec2(0), max(size - 1, ivec2(0)));
    vec2 f = g - vec2(cell);
    // Grid units per screen pixel across each axis's cell edges.
    vec2 perPixel = vec2(length(vec2(dFdx(g.x), dFdy(g.x))), length(vec2(dFdx(g.y), dFdy(g.y))));
    vec2 edge = min(f, 1.0 - f) / max(perPixel, vec2(1e-6));
    vec4 c = texelFetch(uTexture, cell, 0);
    if (min(edge.x, edge.y) < 1.0) {
      vec4 line = texelFetch(uTexture2, cell, 0);
      c = vec4(line.rgb * line.a + c.rgb * (1.0 - line.a), line.a + c.a * (1.0 - line.a));
      c.rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    }
    oColor = c * vColor;
    return;
  }
  vec4 t = texture(uTexture, vUv);
  float l = dot(t.rgb, vec3(0.299, 0.587, 0.114));
  if (uMode == 1) {
    oColor = vec4(vec3(l), t.a * vColor.a);
  } else if (uMode == 2) {
    oColor = vec4(vec3(l) * uParam.rgb * vColor.rgb, t.a * vColor.a);
  } else if (uMode == 3) {
    oColor = vec4(min(t.rgb + vColor.rgb + uParam.rgb, vec3(1.0)), t.a);
  } else if (uMode == 4) {
    oColor = vec4(vec3(1.0) - (vec3(1.0) - t.rgb) * (vec3(1.0) - vColor.rgb), t.a * vColor.a);
  } else {
    oColor = t * vColor;
  }
}
)";

// EGL codes are usually listed in hexadecimal, so 12290 becomes "0x3002" (EGL_BAD_ACCESS). Eight
// hex digits, the prefix and the final zero take 11 bytes, so the buffer holds any 32-bit code.
std::string EglErrorText(EGLint code) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(code));
  return buffer;
}

// Returns 0 on failure, which is never the name of a shader, with the compiler's log in error, cut
// to 1023 characters. On success error is untouched and the caller owns the shader. The context
// must be current.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("a shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// Owns the EGL display and context and each GL object made in it. The initial values mean "not
// made yet", so the destructor can undo a start that stopped at any step.
struct FrameRenderer::Gl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint program = 0;
  GLint uScreen = -1, uMode = -1, uParam = -1, uTexture = -1, uTexture2 = -1;
  GLuint vao = 0, vbo = 0, ibo = 0;
  // One framebuffer and colour buffer serve every target size in turn; width and height tell the
  // size they have now, or 0 x 0 when there is no usable one.
  GLuint framebuffer = 0, colorBuffer = 0;
  int width = 0, height = 0;
  // What the GPU holds of one texture. The weak pointer lets the owners free the texture while its
  // GL name is still kept here, to be deleted later by ForgetDeadTextures.
  struct Uploaded {
    std::weak_ptr<Texture> texture;
    GLuint name = 0;
    uint64_t revision = 0;
  };
  // Keyed by address, which may be reused once a texture is freed, so an entry counts only if its
  // weak pointer still leads to the same texture.
  std::unordered_map<const Texture*, Uploaded> textures;

  // The GL objects can be deleted only while their context is current, so it is made current
  // first, released after the deletions and then destroyed. The display is terminated last, as the
  // context belongs to it.
  ~Gl() {
    if (display == EGL_NO_DISPLAY) return;
    if (context != EGL_NO_CONTEXT) {
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
      for (auto& [key, t] : textures) glDeleteTextures(1, &t.name);
      if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
      if (colorBuffer != 0) glDeleteRenderbuffers(1, &colorBuffer);
      if (vbo != 0) glDeleteBuffers(1, &vbo);
      if (ibo != 0) glDeleteBuffers(1, &ibo);
      if (vao != 0) glDeleteVertexArrays(1, &vao);
      if (program != 0) glDeleteProgram(program);
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display, context);
    }
    eglTerminate(display);
  }

  bool MakeCurrent() const { return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE; }

  // Uploads a texture on first use and again after its pixels changed; answers its GL name.
  GLuint TextureFor(const std::shared_ptr<Texture>& texture, int& uploads) {
    // Creates an empty entry on first sight. Its weak pointer locks to null, which differs from
    // the given texture, so a first use and a reused address take the same path below.
    Uploaded& u = textures[texture.get()];
    if (u.texture.lock() != texture) {  // a new texture (or a new one at a freed one's address)
      if (u.name != 0) glDeleteTextures(1, &u.name);
      u = Uploaded{texture, 0, 0};
    }
    if (u.name == 0) glGenTextures(1, &u.name);
    // Binds to whichever texture unit is active, so the caller chooses the unit before the call.
    // The name stays bound afterwards, also when nothing is uploaded.
    glBindTexture(GL_TEXTURE_2D, u.name);
    // Wrap and filter are set along with the pixels, so they are taken as they stand at the time
    // of an upload.
    if (u.revision != texture->revision()) {
      const GLint wrap = texture->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      const GLint filter = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
      // The minifying filter must be set: GL's default one expects mipmaps, and with level 0 alone
      // the texture would be incomplete and sample as black.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // Texture rows count from the bottom, as GL's do.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texture->drawnPixels().data());
      // Remembered so that later batches and frames with the same revision only bind the texture
      // and skip the upload.
      u.revision = texture->revision();
      ++uploads;
    }
    return u.name;
  }

  // Textures whose owners are gone are deleted.
  void ForgetDeadTextures() {
    // Deletes GL names, so the context must be current; Submit calls it after MakeCurrent. The
    // iterator moves on through erase's result, since erasing invalidates the old one.
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.texture.expired()) {
        glDeleteTextures(1, &it->second.name);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Returns early when the size is unchanged, without binding anything, so callers bind the
  // framebuffer themselves. Otherwise the same two names get new storage and the old picture is
  // lost.
  bool EnsureFramebuffer(int w, int h, std::string& error) {
    if (framebuffer != 0 && width == w && height == h) return true;
    if (framebuffer == 0) glGenFramebuffers(1, &framebuffer);
    if (colorBuffer == 0) glGenRenderbuffers(1, &colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      error = "the offscreen framebuffer of " + std::to_string(w) + " x " + std::to_string(h) + " is not complete";
      // Forgetting the size makes the next call try again, even for the size that was in use
      // before.
      width = height = 0;
      return false;
    }
    width = w;
    height = h;
    return true;
  }
};

FrameRenderer& FrameRenderer::Get() {
  // Kept for the life of the process: the driver's own clean-up runs at exit.
  static FrameRenderer* renderer = new FrameRenderer();
  return *renderer;
}

FrameRenderer::FrameRenderer() = default;
FrameRenderer::~FrameRenderer() = default;

// Tries to start once and remembers the outcome, so a machine without suitable EGL gets a single
// warning and later calls just return false. Resetting gl_ frees what a half-finished start had
// made and is what marks the renderer as unavailable.
bool FrameRenderer::Available() {
  if (!tried_) {
    tried_ = true;
    if (!Start()) {
      gl_.reset();
      EngineLog::Warning("[Render] No frames can be drawn: " + failure_ + ". The host stays headless.");
    } else {
      EngineLog::Log("[Render] Drawing offscreen with " + description_);
    }
  }
  return gl_ != nullptr;
}

// Each failing step sets failure_ and returns false, leaving the clean-up to Available, which
// drops gl_. Must not call Available itself, as tried_ is already set by then.
bool FrameRenderer::Start() {
  gl_ = std::make_unique<Gl>();
  Gl& g = *gl_;
  // Asked without a display, this lists the client extensions. The answer is null where EGL has no
  // such query, so it is checked before strstr reads it.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (clientExtensions == nullptr || std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless") == nullptr) {
    failure_ = "EGL has no surfaceless platform (Mesa's EGL is needed)";
    return false;
  }
  // An extension function is not sure to be exported by the library, so its address is looked up
  // at run time.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    failure_ = "EGL cannot open a platform display";
    return false;
  }
  g.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (g.display == EGL_NO_DISPLAY || eglInitialize(g.display, &major, &minor) != EGL_TRUE) {
    failure_ = "EGL does not start on the surfaceless platform (error " + EglErrorText(eglGetError()) + ")";
    // The error text is taken first; then the display is cleared so that the destructor does not
    // terminate one that never started.
    g.display = EGL_NO_DISPLAY;
    return false;
  }
  if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
    failure_ = "EGL offers no OpenGL ES";
    return false;
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // The result is judged by configs, which stays 0 if the call fails or nothing matches.
  eglChooseConfig(g.display, configAttributes, &config, 1, &configs);
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  // Without a config the context is made configless: it only draws into framebuffer objects anyway.
  g.context = eglCreateContext(g.display, configs > 0 ? config : nullptr, EGL_NO_CONTEXT, contextAttributes);
  if (g.context == EGL_NO_CONTEXT) {
    failure_ = "no OpenGL ES 3.0 context can be made (error " + EglErrorText(eglGetError()) + ")";
    return false;
  }
  if (!g.MakeCurrent()) {
    // EGL_BAD_ACCESS here mostly means another API's context (a window's GLX one) is current on
    // this thread.
    failure_ = "the OpenGL ES context cannot be made current without a surface (error " + EglErrorText(eglGetError()) +
               ")";
    return false;
  }
  const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // glGetString can answer null, from which a std::string must not be built; "?" stands in for it.
  description_ = std::string(rendererName ? rendererName : "?") + " | " + (version ? version : "?");

  std::string error;
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  // The fragment shader is compiled only after the vertex shader succeeded, so error holds the
  // first failure. If only the second fails, the first still has to be deleted here, as Gl does
  // not hold it.
  const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
  if (vs == 0 || fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    failure_ = error;
    return false;
  }
  g.program = glCreateProgram();
  glAttachShader(g.program, vs);
  glAttachShader(g.program, fs);
  glLinkProgram(g.program);
  // Attached shaders are only marked for deletion and go away with the program, so this holds for
  // a failed link too.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(g.program, GL_LINK_STATUS, &linked);
  if (linked == 0) {
    failure_ = "the shaders do not link";
    return false;
  }
  g.uScreen = glGetUniformLocation(g.program, "uScreen");
  g.uMode = glGetUniformLocation(g.program, "uMode");
  g.uParam = glGetUniformLocation(g.program, "uParam");
  g.uTexture = glGetUniformLocation(g.program, "uTexture");
  g.uTexture2 = glGetUniformLocation(g.program, "uTexture2");
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  // The vertex array records the attribute layout, the vertex buffer each attribute reads and the
  // index buffer binding. Submit therefore only has to bind it to get all of this back.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<void*>(offsetof(DrawVertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<void*>(offsetof(DrawVertex, u)));
  // The colour's four bytes are normalized, so the shader sees 0 to 1: a byte of 51 arrives as 0.2
  // and 255 as 1. The layout relies on Color32 being four bytes in red, green, blue, alpha order.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DrawVertex),
                        reinterpret_cast<void*>(offsetof(DrawVertex, color)));
  glBindVertexArray(0);
  if (glGetError() != GL_NO_ERROR) {
    failure_ = "OpenGL ES reports an error while setting up";
    return false;
  }
  return true;
}

// All cameras and the screen reuse list_ and the one framebuffer, so each target's pixels are read
// back and handed over before the next list is built. A target that fails to draw keeps what it
// had and does not stop the screen's frame.
bool FrameRenderer::RenderCurrentFrame(int width, int height, RenderedFrame& out) {
  if (!Available()) return false;
  // What cameras draw into textures first, so that the screen shows this frame's pictures of them.
  for (const Camera* camera : builder_.TargetCameras()) {
    const std::shared_ptr<RenderTexture> target = TargetTextureOf(*camera);
    if (!target || target->width() <= 0 || target->height() <= 0) continue;
    builder_.BuildCamera(*camera, list_);
    if (Render(list_, target->width(), target->height(), targetFrame_)) {
      target->Receive(targetFrame_.width, targetFrame_.height, targetFrame_.rgba);
    }
  }
  builder_.BuildFrame(list_);
  return Render(list_, width, height, out);
}

// Draws this camera alone, without first refreshing the textures that other cameras draw into.
bool FrameRenderer::RenderCamera(const Camera& camera, int width, int height, RenderedFrame& out) {
  if (!Available()) return false;
  builder_.BuildCamera(camera, list_);
  return Render(list_, width, height, out);
}

// If Submit fails, ReadBack is not reached and out stays as it was.
bool FrameRenderer::Render(const DrawList& list, int width, int height, RenderedFrame& out) {
  return Submit(list, width, height) && ReadBack(out);
}

bool FrameRenderer::Submit(const DrawList& list, int width, int height) {
  // Cleared before any check, so after a failed call ReadBack refuses instead of returning an
  // older frame.
  submitted_ = false;
  if (!Available()) return false;
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    EngineLog::Error("[Render] A frame of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels cannot be drawn");
    return false;
  }
  Gl& g = *gl_;
  // Done for each frame, since other code on this thread may have made another context current in
  // between.
  if (!g.MakeCurrent()) {
    EngineLog::Error("[Render] The OpenGL ES context cannot be made current (error " + EglErrorText(eglGetError()) +
                     ")");
    return false;
  }
  std::string error;
  if (!g.EnsureFramebuffer(width, height, error)) {
    EngineLog::Error("[Render] " + error);
    return false;
  }
  // Reset only after the checks above, so a call refused there leaves the previous frame's
  // figures.
  stats_ = FrameStats{};
  stats_.batches = static_cast<int>(list.batches.size());
  stats_.items = list.items;
  g.ForgetDeadTextures();

  glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
  glViewport(0, 0, width, height);
  // Clearing obeys the scissor box, so the test must be off for the whole target to be cleared.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glUseProgram(g.program);
  // The list's coordinates are in its own screen size, which may differ from the target's; the
  // picture is then stretched to fit. A list without a size is taken to be in target pixels.
  const float screenW = static_cast<float>(list.screenWidth > 0 ? list.screenWidth : width);
  const float screenH = static_cast<float>(list.screenHeight > 0 ? list.screenHeight : height);
  glUniform2f(g.uScreen, screenW, screenH);
  glUniform1i(g.uTexture, 0);
  glUniform1i(g.uTexture2, 1);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  // The whole list is uploaded once and each batch draws a range of it. The array buffer is bound
  // by hand because the vertex array does not record that binding.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(DrawVertex)),
               list.vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
               list.indices.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glEnable(GL_SCISSOR_TEST);
  const float sx = static_cast<float>(width) / screenW, sy = static_cast<float>(height) / screenH;
  const Texture* lastTexture = nullptr;
  for (const DrawBatch& b : list.batches) {
    if (b.indexCount == 0) continue;
    // Unit 0 is made active again, because the main texture's upload and binding below go to the
    // active unit.
    if (b.texture2) {
      glActiveTexture(GL_TEXTURE1);
      g.TextureFor(b.texture2, stats_.textureUploads);
      glActiveTexture(GL_TEXTURE0);
    }
    // Counts runs of one texture, the first included: textures A, A, B count as 2. Batches without
    // indices were skipped above and do not break a run.
    if (b.texture.get() != lastTexture) ++stats_.textureChanges;
    lastTexture = b.texture.get();
    glBindTexture(GL_TEXTURE_2D, g.TextureFor(b.texture, stats_.textureUploads));
    if (b.shader == ShaderKind::Additive) {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);  // colour added, alpha kept
    } else {
      // Alpha is accumulated rather than scaled by itself: over the opaque clear colour, a source
      // alpha of 0.5 gives 0.5 + 1 * 0.5 = 1, so the frame stays opaque.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // The shader compares this number with literals, so ShaderKind's values and the shader's
    // branches must change together. Default and Additive share the last branch and differ only in
    // the blending set above.
    glUniform1i(g.uMode, static_cast<int>(b.shader));
    glUniform4f(g.uParam, b.param.r, b.param.g, b.param.b, b.param.a);
    // The edges are scaled and rounded, not the width, so boxes that touch still touch afterwards.
    // At half size, x = 101 with width 50 runs from 50.5 to 75.5, rounded to 51 and 76, and a
    // neighbour starting at 151 also begins at 76.
    const int x0 = static_cast<int>(std::lround(static_cast<float>(b.scissor.x) * sx));
    const int y0 = static_cast<int>(std::lround(static_cast<float>(b.scissor.y) * sy));
    const int x1 = static_cast<int>(std::lround(static_cast<float>(b.scissor.x + b.scissor.width) * sx));
    const int y1 = static_cast<int>(std::lround(static_cast<float>(b.scissor.y + b.scissor.height) * sy));
    // GL rejects a negative size, so an inverted box becomes an empty one that draws nothing.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    // With an index buffer bound, the last argument is an offset in bytes: a firstIndex of 6
    // starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  // The draws start now; reading the frame back waits for them.
  glFlush();
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    EngineLog::Error("[Render] OpenGL ES reported error " + std::to_string(e) + " while drawing a frame");
    return false;
  }
  submitted_ = true;
  return true;
}

// Reads the last submitted frame at the size Submit gave the framebuffer. It does not clear
// submitted_, so the same frame can be read more than once.
bool FrameRenderer::ReadBack(RenderedFrame& out) {
  if (!submitted_ || gl_ == nullptr) {
    EngineLog::Error("[Render] No frame was drawn to read back");
    return false;
  }
  Gl& g = *gl_;
  if (!g.MakeCurrent()) {
    EngineLog::Error("[Render] The OpenGL ES context cannot be made current (error " + EglErrorText(eglGetError()) +
                     ")");
    return false;
  }
  const int width = g.width, height = g.height;
  glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  readBuffer_.resize(out.rgba.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readBuffer_.data());
  const size_t row = static_cast<size_t>(width) * 4;
  // GL returns the bottom row first, while out has the top row first, so the rows are copied in
  // reverse. With a height of 3, row 0 of out comes from row 2 of the buffer.
  for (int y = 0; y < height; ++y)
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * row, readBuffer_.data() + static_cast<size_t>(height - 1 - y) * row, row);
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    EngineLog::Error("[Render] OpenGL ES reported error " + std::to_string(e) + " while reading a frame back");
    return false;
  }
  return true;
}

// Draws a new frame at the host's screen size instead of saving an earlier one. Returns false if
// drawing or writing fails; a write failure is logged here with its path.
bool WriteScreenshot(const std::string& path) {
  RenderedFrame frame;
  if (!FrameRenderer::Get().RenderCurrentFrame(Screen::width(), Screen::height(), frame)) return false;
  std::string error;
  if (!WritePngFile(path, frame.width, frame.height, frame.rgba, error)) {
    EngineLog::Error("[Render] The screenshot " + path + " was not written: " + error);
    return false;
  }
  return true;
}

}  // namespace host
