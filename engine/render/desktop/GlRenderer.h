#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Subsystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/desktop/CanvasPainter.h"
#include "engine/render/desktop/GlProgram.h"
#include "engine/render/desktop/GlTextureCache.h"
#include "engine/render/desktop/LineStrip.h"
#include "engine/render/desktop/UiRenderer.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
class Light;
class Material;
}  // namespace engine

namespace engine::desktop {

class Window;

// What the camera sees this frame.
struct RenderView {
  glm::mat4 view{1.f};
  glm::mat4 projection{1.f};
  glm::mat4 viewProjection{1.f};
  glm::vec3 position{0.f};
  glm::vec3 forward{0.f, 0.f, 1.f};
  glm::vec3 right{1.f, 0.f, 0.f};
  glm::vec3 up{0.f, 1.f, 0.f};
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 1000.f;
};

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int particles = 0;
  bool covered = false;  // a panel over the whole screen was all that showed
};

// Our OpenGL ES 3.0 renderer: sky, lit and fogged meshes (with the sun's shadows at the high
// quality level), transparent surfaces, lines, billboard particles, then the interface and the
// overlay at full window resolution. Added to the engine as a service, so it draws at the end of every frame.
class GlRenderer : public Subsystem {
 public:
  explicit GlRenderer(Window& window);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False when a program did not build; the renderer then draws nothing.
  bool ok() const { return ok_; }

  // engine::QualitySettings, read every frame. 0: opaque surfaces without their grain
  // textures; 1: the default; 2: shadows, multisampling and the sun's highlight per pixel.
  int quality() const { return quality_; }

  void Present() override;
  // A new scene's first picture under a panel that covers the screen is drawn into a single
  // pixel first: its uploads, text and the driver's first use of its draw states fall in that
  // hidden frame rather than in the first one seen.
  void OnSceneLoaded() override { warmPending_ = true; }
  // Draws the scene and the overlay of the current frame into the window's back buffer.
  void Render();
  // What was last drawn: RGBA rows from the top.
  std::vector<uint8_t> ReadPixels(glm::ivec2& size) const;

  const RenderStats& stats() const { return stats_; }
  const RenderView& view() const { return view_; }
  CanvasPainter& painter() { return painter_; }
  GlTextureCache& textures() { return textures_; }

  // The view of the main camera (Camera::main(): its place, field of view and clip planes), or
  // a default one, for a picture of the given aspect.
  static RenderView FindView(float aspect);

 private:
  struct GpuMesh {
    std::weak_ptr<Mesh> source;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
    glm::vec3 boundsMin{0.f}, boundsMax{0.f};  // of the uploaded vertices
  };
  struct DrawItem {
    const MeshRenderer* renderer;
    glm::mat4 model;
    float distance;
  };

  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  static void Release(GpuMesh& gpu);
  void EnsureTargets(glm::ivec2 size);
  void ReleaseTargets();
  void CollectDraws(std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent);
  void DrawShadowMap(const Light& light);
  void DrawSky(const Light* light);
  bool Textured(const Material& m) const;
  void DrawMeshes(const std::vector<DrawItem>& items, const Light* light);
  void BeginBillboards(const std::vector<BillboardVertex>& vertices);
  void DrawLines();
  void DrawParticles();
  void DrawOverlay(glm::ivec2 size);
  // The interface alone, on a cleared screen (the world is hidden under it).
  void DrawInterfaceOnly(glm::ivec2 size, const std::vector<ui::UiSystem::DrawItem>& items, size_t first);
  // The world, then the interface from item `first` on.
  void DrawScene(glm::ivec2 size, const std::vector<ui::UiSystem::DrawItem>& items, size_t first);

  Window& window_;
  bool ok_ = false;
  bool warmPending_ = false;
  int quality_ = 1;
  // Lit programs by variant: +1 with shadows, +2 with the sun's highlight, +4 with a texture.
  static constexpr int kLitVariants = 8;
  GlProgram lit_[kLitVariants];
  GlProgram depth_, sky_, particles_;
  GlTextureCache textures_;
  CanvasPainter painter_;
  UiRenderer interface_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::shared_ptr<Mesh> skyDome_;
  GLuint particleVao_ = 0, particleVbo_ = 0;

  // Off-screen scene target when the picture is scaled or multisampled.
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  glm::ivec2 sceneSize_{0};
  int sceneSamples_ = 0;

  GLuint shadowFbo_ = 0, shadowMap_ = 0;
  int shadowSize_ = 2048;
  glm::mat4 shadowMatrix_{1.f};
  bool shadowsThisFrame_ = false;
  std::vector<DrawItem> shadowCasters_;

  RenderView view_;
  RenderStats stats_;
  glm::ivec2 lastSize_{0};
  int64_t frame_ = 0;
};

}  // namespace engine::desktop
