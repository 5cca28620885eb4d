#pragma once
// Draws the world's rendering data in 3-D into the letterbox: every enabled Renderer of an
// active object as its primitive shape (a SkinnedRenderer as its stand-in shape), Lambert-lit by
// the directional and point lights plus the ambient light, in its colour times its material's,
// fogged by RenderSettings; line renderers as thin bars; particle systems as a small cloud of
// sparks while they have particles; all seen through the camera rig's active view.
//
// Instancing: one draw call per shape, with each instance's matrix and colour in a buffer that
// is reused from frame to frame, so the cost grows with the kinds of shape, not with the units.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"
#include "platform/window/Letterbox.h"

namespace eng::window {

class SceneRenderer {
 public:
  // Needs the window's GL context current. Null, with `error` set, when a shader fails.
  static std::unique_ptr<SceneRenderer> Create(std::string& error);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws the scene into `box` of a drawable `drawableHeight` pixels high (the viewport's y runs
  // up in GL). Leaves the viewport on the whole drawable for the widgets after it.
  void Draw(const Letterbox& box, int drawableWidth, int drawableHeight);

  // The colour a material multiplies (the built-in ones, then eng::Materials); an unknown name is
  // white, with one warning naming it.
  glm::vec4 MaterialColour(const std::string& name);

  // Instances drawn in the last Draw, all shapes together (for the frame-time figures).
  int lastInstances() const { return lastInstances_; }
  int lastDrawCalls() const { return lastDrawCalls_; }

 private:
  SceneRenderer() = default;
  struct Instance {
    glm::mat4 model;
    glm::vec4 colour;
  };
  static constexpr int kShapes = 6;
  void Add(PrimitiveShape shape, const glm::mat4& model, const glm::vec4& colour);
  void Gather();
  // Where each small shape stood at the last drawing, by its renderer's creation serial, for the
  // streaks behind fast ones (an arrow in flight). Open addressing in fixed tables: no
  // allocation per frame; a shape that finds no room draws no streak.
  struct Trail {
    std::uint64_t serial = 0;  // 0: empty
    glm::vec3 position{0.0f};
  };
  static constexpr std::size_t kTrailSlots = 8192;  // a power of two
  const Trail* FindTrail(std::uint64_t serial) const;
  void KeepTrail(std::uint64_t serial, glm::vec3 position);
  std::vector<Trail> trails_;      // this drawing's
  std::vector<Trail> lastTrails_;  // the last drawing's
  float lastTime_ = -1.0f;         // game time of the last drawing
  float lastStep_ = 0.0f;          // game seconds between the last two drawings

  unsigned program_ = 0;
  std::array<unsigned, kShapes> vao_{};
  std::array<unsigned, kShapes> vbo_{};
  std::array<int, kShapes> vertexCount_{};
  unsigned instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;  // instances the GL buffer holds
  std::array<std::vector<Instance>, kShapes> batches_;
  // Named materials beyond the built-in ones, learnt as they appear (each warned about once).
  std::vector<std::pair<std::string, glm::vec4>> otherMaterials_;
  int lastInstances_ = 0;
  int lastDrawCalls_ = 0;
  // Uniform locations.
  int uViewProj_ = -1, uAmbient_ = -1, uDirCount_ = -1, uDirDir_ = -1, uDirColour_ = -1;
  int uPointCount_ = -1, uPointPos_ = -1, uPointColour_ = -1, uPointRange_ = -1;
  int uCamera_ = -1, uFogMode_ = -1, uFog_ = -1, uFogColour_ = -1;
};

}  // namespace eng::window
