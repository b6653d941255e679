/*
 * Draws a frame of the scene, its interface and the overlay with OpenGL ES. Render fixes the
 * frame's size, quality level and view, then either runs DrawScene or, when a panel covers the
 * screen, draws the interface alone. DrawScene sorts the visible meshes into lists, fills the
 * shadow map, and paints from opaque to blended before the interface goes on top. The passes share
 * view_, quality_, shadowsThisFrame_ and shadowCasters_, so these must be set before the pass that
 * reads them. Meshes reach the GPU through Upload, which caches them by address and version.
 */
#include "engine/render/desktop/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/platform/desktop/Window.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/desktop/GlShaders.h"
#include "engine/render/desktop/LineStrip.h"
#include "engine/ui/LineRenderer.h"

namespace engine::desktop {

namespace {

// The six clip planes, read from the rows of a view-projection matrix. A point is inside when -w
// <= x, y, z <= w, so the left plane, x + w >= 0, is row 3 plus row 0. This holds for a clip depth
// of -1 to 1, which is what FindView's projection gives.
struct Frustum {
  std::array<glm::vec4, 6> planes;
  explicit Frustum(const glm::mat4& m) {
    // glm stores columns, so after the transpose t[i] is row i.
    const glm::mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Unit normals make the plane test a distance in world units, which Sees can compare with a
    // radius.
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  }
  // Rejects a sphere only when it lies wholly outside one plane: 3 units out with radius 2 is
  // rejected, with radius 4 kept. A sphere near a corner of the frustum may pass without being
  // visible, which costs a draw but loses nothing.
  bool Sees(glm::vec3 centre, float radius) const {
    for (const glm::vec4& p : planes) {
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
  }
};

// Writes into the vertex array and reads from the array buffer bound at the time, so both must be
// bound first. The numbers 0 to 3 are attribute locations that the vertex shaders have to agree
// with.
void SetVertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
}

// The first active light found is the sun; others are not used. Null means no sun, and the passes
// then send a light colour of zero.
const Light* FindSun() {
  for (Light* light : Object::FindObjectsOfType<Light>()) {
    if (light->isActiveAndEnabled()) return light;
  }
  return nullptr;
}

}  // namespace

// Needs a current GL context. Building stops at the first shader that fails, through the short
// circuit on ok_, and Render then returns without drawing. The particle buffers are made either
// way, so the destructor has the same work to do in both cases.
GlRenderer::GlRenderer(Window& window)
    : window_(window), painter_(textures_), interface_(painter_), skyDome_(Mesh::Sphere(1.f, 48, 40)) {
  ok_ = true;
  for (int variant = 0; variant < kLitVariants; ++variant) {
    // The variant number is three switches in bits: 5 is binary 101, so shadows on, specular off,
    // textured on. DrawMeshes builds its index with the same weights 1, 2 and 4. The version
    // directive has to open the shader source, so it comes before the shared text.
    const std::string defines = fmt::format("#version 300 es\n#define SHADOWS {}\n#define SPECULAR {}\n#define TEXTURED {}\n",
                                            variant & 1, (variant >> 1) & 1, (variant >> 2) & 1);
    const std::string vertex = defines + shaders::kLitVertex;
    const std::string fragment = defines + shaders::kLitFragment;
    ok_ = ok_ && lit_[variant].Build(fmt::format("lit {}", variant), vertex.c_str(), fragment.c_str());
  }
  ok_ = ok_ && depth_.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment) &&
        sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment) &&
        particles_.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment) && painter_.Init();
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  // The vertex array remembers the layout and the buffer it reads from; BeginBillboards later
  // replaces only the buffer's contents.
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex),
                        reinterpret_cast<void*>(offsetof(BillboardVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex), reinterpret_cast<void*>(offsetof(BillboardVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex),
                        reinterpret_cast<void*>(offsetof(BillboardVertex, color)));
  glBindVertexArray(0);
  if (!ok_) Log::Error("Renderer: a shader did not build; nothing will be drawn");
}

// Deletes GL objects, so the context must outlive the renderer.
GlRenderer::~GlRenderer() {
  for (auto& [key, m] : meshes_) Release(m);
  ReleaseTargets();
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowMap_) glDeleteTextures(1, &shadowMap_);
  glDeleteBuffers(1, &particleVbo_);
  glDeleteVertexArrays(1, &particleVao_);
}

// Works out the camera for the frame. With no main camera it looks from (0, 6, -14) towards the
// origin. The axes are kept beside the matrices because billboards, the shadow map and the
// interface in the world use them.
RenderView GlRenderer::FindView(float aspect) {
  RenderView v;
  glm::vec3 position(0.f, 6.f, -14.f);
  glm::quat rotation = math::LookRotation(-position);
  // The camera rig has put the main camera where the live virtual camera is, before this.
  if (const Camera* camera = Camera::main()) {
    position = camera->transform().position();
    rotation = camera->transform().rotation();
    v.fieldOfView = std::clamp(camera->fieldOfView, 1.f, 179.f);
    v.nearClip = std::max(camera->nearClipPlane, 1e-3f);
    // Keeps the depth range from collapsing, which would divide by zero in the projection: near
    // 0.3 with far 0.2 gives far 0.6.
    v.farClip = std::max(camera->farClipPlane, v.nearClip * 2.f);
  }
  v.position = position;
  v.forward = rotation * glm::vec3(0.f, 0.f, 1.f);
  v.up = rotation * glm::vec3(0.f, 1.f, 0.f);
  v.right = rotation * glm::vec3(1.f, 0.f, 0.f);
  v.view = glm::lookAtLH(position, position + v.forward, v.up);
  // Left-handed with +z forward, matching v.forward, and a clip depth of -1 to 1 as GL expects by
  // default.
  v.projection = glm::perspectiveLH_NO(glm::radians(v.fieldOfView), std::max(aspect, 1e-3f), v.nearClip, v.farClip);
  v.viewProjection = v.projection * v.view;
  return v;
}

// A vertex array of zero means nothing is uploaded. Clearing the names makes a second call do
// nothing and tells Upload to create new objects.
void GlRenderer::Release(GpuMesh& gpu) {
  if (!gpu.vao) return;
  glDeleteBuffers(1, &gpu.vbo);
  glDeleteBuffers(1, &gpu.ibo);
  glDeleteVertexArrays(1, &gpu.vao);
  gpu.vao = gpu.vbo = gpu.ibo = 0;
}

// Returns the GPU copy of a mesh, sending the data only when the mesh is new or its version has
// changed. Editing a mesh without a version change therefore leaves the old copy on screen.
GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
  GpuMesh& gpu = meshes_[mesh.get()];
  // The key is a bare address, and a new mesh may get the address of a freed one. The weak pointer
  // tells them apart; without it, the new mesh could be drawn with the old one's buffers. A fresh
  // entry also lands here, with nothing to release.
  if (gpu.source.expired() || gpu.source.lock() != mesh) {
    Release(gpu);
    gpu = GpuMesh{mesh};
  }
  if (gpu.vao && gpu.version == mesh->version()) return &gpu;
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    SetVertexLayout();
    // The index buffer binding belongs to the vertex array, so the branch for an existing mesh
    // gets it back by binding the array. The vertex buffer binding does not, which is why that
    // branch binds it by hand.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  } else {
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  }
  // Indices past the end would read outside the buffer: such a mesh draws nothing.
  const bool valid = std::all_of(mesh->indices.begin(), mesh->indices.end(),
                                 [&](uint32_t i) { return i < mesh->vertices.size(); });
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
               mesh->vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
  glBindVertexArray(0);
  // Rounds down to whole triangles: 8 indices draw 6. A mesh with bad indices gets zero, and as
  // its version is still recorded below, the warning is logged once per version and not each
  // frame.
  gpu.count = valid ? static_cast<GLsizei>(mesh->indices.size() / 3 * 3) : 0;
  if (!valid) Log::Warning("Renderer: mesh with {} vertices has indices past its end", mesh->vertices.size());
  gpu.version = mesh->version();
  gpu.boundsMin = mesh->boundsMin();
  gpu.boundsMax = mesh->boundsMax();
  return &gpu;
}

void GlRenderer::ReleaseTargets() {
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
  sceneSize_ = glm::ivec2(0);
}

// Makes the off-screen target, or keeps it while size and sample count stay the same. The count is
// 4 at the high level, or less if the driver allows fewer. An incomplete target is logged but its
// size is still recorded, so it is not rebuilt, and logged again, each frame.
void GlRenderer::EnsureTargets(glm::ivec2 size) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const int samples = quality_ == 2 ? std::min(4, static_cast<int>(maxSamples)) : 0;
  if (sceneFbo_ && sceneSize_ == size && sceneSamples_ == samples) return;
  ReleaseTargets();
  glGenFramebuffers(1, &sceneFbo_);
  glGenRenderbuffers(1, &sceneColor_);
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Renderer: scene target {}x{} ({} samples) is incomplete", size.x, size.y, samples);
  }
  sceneSize_ = size;
  sceneSamples_ = samples;
}

// Fills the two draw lists and, when shadows are on, appends to shadowCasters_. DrawScene has to
// set shadowsThisFrame_ and clear the casters first.
void GlRenderer::CollectDraws(std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent) {
  const Frustum frustum(view_.viewProjection);
  for (MeshRenderer* r : Object::FindObjectsOfType<MeshRenderer>()) {
    if (!r->visible() || r->mesh->indices.empty()) continue;
    const glm::mat4 model = r->transform().localToWorldMatrix();
    // The bounds are kept with the upload: scanning every vertex of every mesh each frame showed
    // in the profile.
    const GpuMesh* gpu = Upload(r->mesh);
    const glm::vec3 lo = gpu->boundsMin, hi = gpu->boundsMax;
    const glm::vec3 centre = glm::vec3(model * glm::vec4(0.5f * (lo + hi), 1.f));
    // The longest column is the largest axis scale, so the sphere still encloses a mesh that is
    // stretched unevenly. A 2 x 2 x 2 box has a half diagonal of about 1.73; scaled by (1, 3, 1)
    // it gets a radius of about 5.2.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    // The wave height is added because the mesh's own bounds know nothing of the waves set on the
    // material.
    const float radius = 0.5f * glm::length(hi - lo) * scale + r->material->waveHeight;
    const DrawItem item{r, model, glm::length(centre - view_.position)};
    // Comes before the frustum test, since an object out of view can still throw its shadow into
    // it.
    if (r->castShadows && !r->material->transparent && shadowsThisFrame_) shadowCasters_.push_back(item);
    if (!frustum.Sees(centre, radius)) continue;
    (r->material->transparent ? transparent : opaque).push_back(item);
  }
  // Near first so that the depth test spares hidden pixels the lighting.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  // Far first, because blending mixes each surface with what is already behind it. The distance is
  // taken to the centre of the bounds, so the order holds per mesh and not per triangle.
  std::sort(transparent.begin(), transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

// Draws the casters' depth as seen from the sun and leaves in shadowMatrix_ the transform from
// world to shadow map. It changes the framebuffer and viewport, so DrawScene runs it before
// binding its own target.
void GlRenderer::DrawShadowMap(const Light& light) {
  if (!shadowFbo_) {
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a sample returns the result of the depth test and not the depth, and
    // linear filtering may blend neighbouring results into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // The framebuffer has depth only, so colour output and reading are switched off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  const glm::vec3 direction = glm::normalize(light.transform().forward());
  // A light within about 8 degrees of vertical would be nearly parallel to the y axis, and lookAt
  // cannot build a side vector from two parallel directions; z takes over as up.
  const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
  // Placed at the origin, so it only rotates. Light space then stays put while the camera moves,
  // which the snapping to texels below depends on.
  const glm::mat4 lightView = glm::lookAtLH(glm::vec3(0.f), direction, up);
  const float half = std::max(light.shadowDistance, 1.f);
  // Centre the map ahead of the camera and snap it to whole texels so that edges do not crawl.
  glm::vec3 centre = glm::vec3(lightView * glm::vec4(view_.position + view_.forward * half * 0.5f, 1.f));
  // World size of one texel. With half at 32 and a map of 1024, it is 64 / 1024 = 0.0625, and a
  // centre at x = 5.03 snaps to 5.0.
  const float texel = 2.f * half / static_cast<float>(shadowSize_);
  centre.x = std::floor(centre.x / texel) * texel;
  centre.y = std::floor(centre.y / texel) * texel;
  // The box reaches 200 units either way from the centre along the light. A caster further towards
  // the sun than that is clipped and leaves no shadow.
  const glm::mat4 projection =
      glm::orthoLH_NO(centre.x - half, centre.x + half, centre.y - half, centre.y + half, centre.z - 200.f, centre.z + 200.f);
  const glm::mat4 lightViewProjection = projection * lightView;
  // Takes clip coordinates from -1..1 to the 0..1 of texture coordinates and stored depth. The
  // scale applies first: -1 becomes -0.5, then 0.
  const glm::mat4 bias = glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.f), glm::vec3(0.5f));
  shadowMatrix_ = bias * lightViewProjection;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  depth_.Use();
  depth_.Set("uViewProjection", lightViewProjection);
  for (const DrawItem& item : shadowCasters_) {
    GpuMesh* gpu = Upload(item.renderer->mesh);
    depth_.Set("uModel", item.model);
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
}

// Paints the gradient and the sun's glow on a sphere around the camera. With no sun, the direction
// is straight up and the colour zero.
void GlRenderer::DrawSky(const Light* light) {
  const RenderSettings& s = RenderSettings::Current();
  // Drawn at the far plane after the opaque surfaces, so only the open sky is filled.
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal matters here: a cleared pixel holds the farthest depth, and a sky at that same
  // depth would fail a strict test.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  // The camera is inside the dome and sees the back of its triangles.
  glDisable(GL_CULL_FACE);
  sky_.Use();
  sky_.Set("uViewProjection", view_.viewProjection);
  sky_.Set("uCameraPosition", view_.position);
  // Halfway between the clip planes, so the dome is well clear of both.
  sky_.Set("uRadius", 0.5f * (view_.nearClip + view_.farClip));
  sky_.Set("uSkyTop", s.skyTop);
  sky_.Set("uSkyHorizon", s.skyHorizon);
  sky_.Set("uSkyBottom", s.skyBottom);
  // The light's forward points away from the sun, so it is turned round to point at it.
  sky_.Set("uSunDirection", light ? -glm::normalize(light->transform().forward()) : glm::vec3(0.f, 1.f, 0.f));
  sky_.Set("uSunColor", light ? light->color * light->intensity : glm::vec3(0.f));
  GpuMesh* dome = Upload(skyDome_);
  glBindVertexArray(dome->vao);
  glDrawElements(GL_TRIANGLES, dome->count, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

bool GlRenderer::Textured(const Material& m) const {
  // The grain of opaque surfaces is the first thing the low level gives up: a texel per pixel
  // is much of what a software rasteriser pays for. Transparent ones need their texture's alpha.
  return m.mainTexture && (quality_ > 0 || m.transparent);
}

// Draws one list in the order given. Blend and depth state come from the first item's material, so
// a list must be all opaque or all transparent, as CollectDraws makes them.
void GlRenderer::DrawMeshes(const std::vector<DrawItem>& items, const Light* light) {
  if (items.empty()) return;
  const RenderSettings& s = RenderSettings::Current();
  const bool transparent = items.front().renderer->material->transparent;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Transparent surfaces are tested against depth but do not write it, so one does not cut out
  // another drawn after it.
  glDepthMask(transparent ? GL_FALSE : GL_TRUE);
  if (transparent) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Clockwise triangles count as the front; GL's own default is counter-clockwise.
  glFrontFace(GL_CW);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowsThisFrame_ ? shadowMap_ : 0);
  // Back to unit 0, because the loop binds each material's texture to whichever unit is active.
  glActiveTexture(GL_TEXTURE0);

  GlProgram* current = nullptr;
  for (const DrawItem& item : items) {
    const Material& m = *item.renderer->material;
    GpuMesh* gpu = Upload(item.renderer->mesh);
    if (!gpu->count) continue;
    // Below the high level the highlight is worked out per vertex, in every variant.
    GlProgram& lit = lit_[(shadowsThisFrame_ ? 1 : 0) + (quality_ == 2 && m.specular > 0.f && !m.unlit ? 2 : 0) +
                          (Textured(m) ? 4 : 0)];
    // Uniform values belong to a program, so those shared by the whole frame are sent again at
    // each switch. The lists are sorted by distance and not by variant, so a program may come up
    // more than once.
    if (&lit != current) {
      current = &lit;
      lit.Use();
      lit.Set("uViewProjection", view_.viewProjection);
      lit.Set("uCameraPosition", view_.position);
      lit.Set("uLightDirection", light ? glm::normalize(light->transform().forward()) : glm::vec3(0.f, -1.f, 0.f));
      lit.Set("uLightColor", light ? light->color * light->intensity : glm::vec3(0.f));
      lit.Set("uAmbientSky", s.ambientSky * s.ambientIntensity);
      lit.Set("uAmbientGround", s.ambientGround * s.ambientIntensity);
      lit.Set("uFogColor", s.fogColor);
      // Fog that is switched off is sent as a range of zero for both ends.
      lit.Set("uFogRange", s.fog ? glm::vec2(s.fogStart, s.fogEnd) : glm::vec2(0.f));
      lit.Set("uTime", Time::time());
      lit.Set("uTexture", 0);
      lit.Set("uShadowMap", 1);
      lit.Set("uShadowMatrix", shadowMatrix_);
      lit.Set("uShadowTexel", 1.f / static_cast<float>(shadowSize_));
    }
    lit.Set("uModel", item.model);
    // Keeps normals at right angles to a surface under uneven scale: stretching x by 2 halves the
    // x part of the normal. The shader has to bring the length back to 1 if it needs it.
    lit.Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(item.model)));
    lit.Set("uColor", m.color);
    lit.Set("uUvTransform", glm::vec4(m.mainTextureScale, m.OffsetAt(Time::time())));
    lit.Set("uWave", glm::vec3(m.waveHeight, m.waveLength, m.waveSpeed));
    lit.Set("uSpecular", m.specular);
    lit.Set("uShininess", std::max(m.shininess, 1.f));
    lit.Set("uUnlit", m.unlit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m.mainTexture));
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += gpu->count / 3;
  }
  glBindVertexArray(0);
  // Restores depth writes after a transparent list, since glClear obeys the mask too.
  glDepthMask(GL_TRUE);
}

// The setup shared by DrawLines and DrawParticles. It leaves the program, vertex array and texture
// unit 0 ready; the caller still picks the blend function, uAdditive, uSoftDot and a texture,
// draws, then unbinds the array and turns depth writes back on.
void GlRenderer::BeginBillboards(const std::vector<BillboardVertex>& vertices) {
  const RenderSettings& s = RenderSettings::Current();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  particles_.Use();
  particles_.Set("uViewProjection", view_.viewProjection);
  particles_.Set("uCameraPosition", view_.position);
  particles_.Set("uFogRange", s.fog ? glm::vec2(s.fogStart, s.fogEnd) : glm::vec2(0.f));
  particles_.Set("uFogColor", s.fogColor);
  particles_.Set("uTexture", 0);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // Gives the buffer new storage on each call, so the driver need not wait for draws still using
  // the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BillboardVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
}

// Joins all active lines into one vertex list and one draw call. Lines are not sorted by distance
// among themselves. A line with fewer than two points has no segment and is skipped.
void GlRenderer::DrawLines() {
  std::vector<BillboardVertex> vertices;
  for (ui::LineRenderer* line : Object::FindObjectsOfType<ui::LineRenderer>()) {
    if (!line->isActiveAndEnabled() || line->positionCount() < 2) continue;
    const std::vector<BillboardVertex> strip = LineStrip(*line, view_.position);
    vertices.insert(vertices.end(), strip.begin(), strip.end());
  }
  if (vertices.empty()) return;
  BeginBillboards(vertices);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  particles_.Set("uAdditive", 0);
  particles_.Set("uSoftDot", 0);
  glBindTexture(GL_TEXTURE_2D, textures_.white());
  // Drawn as separate triangles, so LineStrip has to deliver three vertices for each.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++stats_.drawCalls;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

// Puts the particles of every active system into one buffer, then draws each system as a range of
// it with its own texture and blending. Systems go far to near by the position of their
// transforms, so two that overlap do not interleave their particles.
void GlRenderer::DrawParticles() {
  struct Batch {
    const ParticleSystem* system;
    float distance;
    GLint first = 0;
    GLsizei count = 0;
  };
  std::vector<Batch> batches;
  for (ParticleSystem* p : Object::FindObjectsOfType<ParticleSystem>()) {
    if (p->isActiveAndEnabled() && p->particleCount() > 0) {
      batches.push_back({p, glm::length(p->transform().position() - view_.position)});
    }
  }
  if (batches.empty()) return;
  std::sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.distance > b.distance; });

  std::vector<BillboardVertex> vertices;
  std::vector<const Particle*> order;
  for (Batch& batch : batches) {
    batch.first = static_cast<GLint>(vertices.size());
    order.clear();
    for (const Particle& p : batch.system->particles()) order.push_back(&p);
    // Adding light gives the same sum in any order, so only blended systems pay for a sort.
    if (!batch.system->additive) {
      std::sort(order.begin(), order.end(), [&](const Particle* a, const Particle* b) {
        return glm::dot(a->position - view_.position, view_.forward) > glm::dot(b->position - view_.position, view_.forward);
      });
    }
    for (const Particle* p : order) {
      const float half = 0.5f * batch.system->SizeOf(*p);
      const float angle = p->rotation * math::kDeg2Rad;
      // The camera's axes turned by the particle's rotation, so the square faces the view. At 90
      // degrees, right becomes the camera's up, and up becomes its left.
      const glm::vec3 right = (std::cos(angle) * view_.right + std::sin(angle) * view_.up) * half;
      const glm::vec3 up = (-std::sin(angle) * view_.right + std::cos(angle) * view_.up) * half;
      const glm::vec4 color = batch.system->ColorOf(*p);
      const BillboardVertex a{p->position - right - up, {0.f, 0.f}, color};
      const BillboardVertex b{p->position + right - up, {1.f, 0.f}, color};
      const BillboardVertex c{p->position + right + up, {1.f, 1.f}, color};
      const BillboardVertex d{p->position - right + up, {0.f, 1.f}, color};
      // Two triangles sharing the diagonal from a to c. Ten particles take 60 vertices, so the
      // next system's range starts at 60.
      vertices.insert(vertices.end(), {a, b, c, a, c, d});
    }
    batch.count = static_cast<GLsizei>(vertices.size()) - batch.first;
    stats_.particles += batch.system->particleCount();
  }

  BeginBillboards(vertices);
  for (const Batch& batch : batches) {
    const bool additive = batch.system->additive;
    // Additive leaves the colour behind at full strength and adds to it; otherwise the particle
    // covers it in proportion to its alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    particles_.Set("uAdditive", additive ? 1 : 0);
    particles_.Set("uSoftDot", batch.system->texture ? 0 : 1);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(batch.system->texture));
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

// Draws the overlay's commands in list order, so later ones lie on top. The screen size is passed
// on before the early return, which keeps it current on frames with no commands.
void GlRenderer::DrawOverlay(glm::ivec2 size) {
  Overlay* overlay = Engine::Current().FindService<Overlay>();
  if (!overlay) return;
  overlay->SetScreenSize(static_cast<float>(size.x), static_cast<float>(size.y));
  if (overlay->commands().empty()) return;
  painter_.Begin(size);
  for (const Overlay::Command& c : overlay->commands()) {
    const glm::vec2 min(c.rect.x, c.rect.y);
    const glm::vec2 max = min + glm::vec2(c.rect.width, c.rect.height);
    switch (c.kind) {
      case Overlay::Command::Kind::Rect: painter_.Rect(min, max, c.color); break;
      case Overlay::Command::Kind::Texture: painter_.Picture(min, max, c.texture, c.color); break;
      case Overlay::Command::Kind::Text: {
        TextStyle style;
        style.pixelSize = c.fontSize;
        style.color = c.color;
        style.align = c.align == Overlay::Align::Right    ? TextAlign::Right
                      : c.align == Overlay::Align::Center ? TextAlign::Center
                                                          : TextAlign::Left;
        painter_.Text(c.text, min, max, style);
        break;
      }
    }
  }
  painter_.End();
}

void GlRenderer::Present() { Render(); }

void GlRenderer::Render() {
  const glm::ivec2 size = window_.drawableSize();
  // A window with no area, as when minimised, also has to stop here because the aspect ratio below
  // divides by the height.
  if (!ok_ || size.x <= 0 || size.y <= 0) return;
  stats_ = {};
  // Kept for ReadPixels, which reports the size of the last frame drawn.
  lastSize_ = size;
  quality_ = QualitySettings::GetQualityLevel();
  view_ = FindView(static_cast<float>(size.x) / static_cast<float>(size.y));
  // A panel over the whole screen (a loading panel) hides the world and the interface under it.
  const std::vector<ui::UiSystem::DrawItem> screenItems = UiRenderer::ScreenItems();
  const std::optional<size_t> cover = UiRenderer::Cover(screenItems, size);
  // Taken and cleared on each frame that gets this far, covered or not; an uncovered frame draws
  // the scene in full anyway.
  const bool warm = std::exchange(warmPending_, false);
  if (!cover) {
    DrawScene(size, screenItems, 0);
    return;
  }
  // Runs the whole scene pass under the covering panel, so meshes and the textures in view are
  // uploaded before the panel goes away. The scissor limits the filling to one pixel, which keeps
  // the pass cheap.
  if (warm) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    DrawScene(size, screenItems, 0);
    glDisable(GL_SCISSOR_TEST);
    // Drops the counts from the warming pass, so the statistics describe only what is shown.
    stats_ = {};
  }
  stats_.covered = true;
  DrawInterfaceOnly(size, screenItems, *cover);
}

// Draws the world, then the interface items from index first onward, then the overlay.
void GlRenderer::DrawScene(glm::ivec2 size, const std::vector<ui::UiSystem::DrawItem>& screenItems, size_t first) {
  const Light* light = FindSun();
  // Has to be decided before CollectDraws, which gathers casters only when it is true.
  shadowsThisFrame_ = quality_ == 2 && light && light->shadows;

  std::vector<DrawItem> opaque, transparent;
  shadowCasters_.clear();
  CollectDraws(opaque, transparent);
  if (shadowsThisFrame_) DrawShadowMap(*light);

  // A smaller target scaled up saved fewer pixels than the software rasteriser's scaling copy
  // cost, so only the multisampled level draws off screen.
  const bool offscreen = quality_ == 2;
  if (offscreen) {
    EnsureTargets(size);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, size.x, size.y);
  // glClear skips depth while the mask is off, and a pass of the last frame may have left it so.
  glDepthMask(GL_TRUE);
  // Clearing colour too lets a tiled software rasteriser skip loading the old picture.
  const glm::vec3 fog = RenderSettings::Current().fogColor;
  glClearColor(fog.r, fog.g, fog.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Opaque surfaces lay down the depth that the rest is tested against. The sky follows, so that
  // transparent surfaces, lines and particles have it behind them to blend with.
  DrawMeshes(opaque, light);
  DrawSky(light);
  DrawMeshes(transparent, light);
  // A matrix with right, up and forward as columns is the camera's rotation, which the quaternion
  // carries to the interface.
  interface_.DrawWorld(view_.viewProjection, glm::quat_cast(glm::mat3(view_.right, view_.up, view_.forward)), view_.position);
  DrawLines();
  DrawParticles();

  if (offscreen) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Resolves the samples; same size, so no filtering.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, size.x, size.y);
  // Comes after the resolve, so the interface and overlay are drawn into the window itself.
  interface_.Draw(size, screenItems, first);
  DrawOverlay(size);

  // Every 600 scene frames, about 10 seconds at 60 a second, GPU copies whose mesh is gone are
  // deleted; until then they keep their memory. Frames that draw only the interface do not count.
  if (++frame_ % 600 == 0) {
    textures_.Collect();
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.source.expired()) {
        Release(it->second);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

// Skips the world and the interface items before first, the index of the covering panel. The clear
// is black, which shows wherever the items drawn leave the screen open.
void GlRenderer::DrawInterfaceOnly(glm::ivec2 size, const std::vector<ui::UiSystem::DrawItem>& items, size_t first) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  interface_.Draw(size, items, first);
  DrawOverlay(size);
}

// Returns the last frame from the window's framebuffer, in the layout Screenshot::WritePng takes.
// Call it before the buffers are swapped, since a swap may leave the contents undefined. A size of
// zero gives an empty result without a GL call.
std::vector<uint8_t> GlRenderer::ReadPixels(glm::ivec2& size) const {
  size = lastSize_;
  std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
  if (pixels.empty()) return pixels;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows go up from the bottom; pictures are stored top row first.
  const size_t row = static_cast<size_t>(size.x) * 4;
  std::vector<uint8_t> flipped(pixels.size());
  // With a height of 3, row 0 goes to row 2, row 1 stays, and row 2 goes to row 0.
  for (int y = 0; y < size.y; ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(size.y - 1 - y)));
  }
  // Makes the picture opaque, whatever alpha the framebuffer held.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  return flipped;
}

}  // namespace engine::desktop
