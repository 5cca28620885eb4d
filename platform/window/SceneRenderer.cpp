/*
 * Draws the world's shapes, lines and particle effects with OpenGL inside the letterboxed picture.
 * Create builds one shader program and one vertex array per primitive shape, all of them reading a
 * shared instance buffer. On each Draw, Gather turns the enabled objects into model matrices and
 * colours sorted into one batch per shape, and each batch that is not empty then goes out as a
 * single instanced call. Two tables of positions, one for this drawing and one for the last, carry
 * over between drawings and feed the streaks behind fast small shapes. Create, Draw and the
 * destructor need the GL context to be current.
 */
#include "platform/window/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Materials.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/window/Meshes.h"

namespace eng::window {
namespace {

// Has to match the array size 4 written in the fragment shader, since Draw uploads this many
// entries to each light array.
constexpr int kMaxLights = 4;  // of each kind; more are left out
constexpr float kNear = 0.3f;  // world units
constexpr float kFar = 1000.0f;
// The picture behind everything when there is no fog to fade into.
constexpr glm::vec3 kSky{0.62f, 0.78f, 0.92f};
// Streaks behind fast small shapes: shapes up to this size (world units), faster than this
// (units a game second), drawn this wide, over this many times the last frame's travel.
constexpr float kStreakMaxSize = 1.5f;
constexpr float kStreakMinSpeed = 8.0f;
constexpr float kStreakWidth = 0.08f;
constexpr float kStreakLength = 3.0f;
// The dead material: a corpse keeps its shape and loses its colour.
constexpr glm::vec4 kDead{0.30f, 0.28f, 0.27f, 1.0f};

// Locations 0 and 1 advance per vertex and 2 to 6 per instance; Create sets them up by the same
// numbers. The cofactor matrix is the inverse transpose times the determinant, so a mirrored
// object would get its normals inside out, and the sign in `handed` turns them back. It also works
// for a flattened model, which has no inverse.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColour;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  // The cofactor matrix turns normals as the inverse transpose does, up to a positive factor.
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float handed = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
  vWorld = world.xyz;
  vNormal = handed * (cofactor * aNormal);
  vColour = iColour;
  gl_Position = uViewProj * world;
}
)";

// Point lights fade with the square of the distance left: at half the range a light gives 0.5 *
// 0.5 = 0.25 of its colour. uFog holds start, end and density, and f is the share of the shape's
// own colour that remains: linear fog from 10 to 50 leaves 0.5 at a distance of 30. A normal of
// zero length, from a collapsed model, reads as up instead of dividing by zero.
const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
uniform vec3 uAmbient;
uniform int uDirCount;
uniform vec3 uDirDir[4];
uniform vec3 uDirColour[4];
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColour[4];
uniform float uPointRange[4];
uniform vec3 uCamera;
uniform int uFogMode;
uniform vec3 uFog;
uniform vec3 uFogColour;
out vec4 outColour;
void main() {
  float len = length(vNormal);
  vec3 n = len > 0.0 ? vNormal / len : vec3(0.0, 1.0, 0.0);
  vec3 light = uAmbient;
  for (int i = 0; i < uDirCount; ++i) light += uDirColour[i] * max(dot(n, -uDirDir[i]), 0.0);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPos[i] - vWorld;
    float dist = max(length(d), 1e-4);
    float fall = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
    light += uPointColour[i] * max(dot(n, d / dist), 0.0) * fall * fall;
  }
  vec3 c = vColour.rgb * light;
  if (uFogMode != 0) {
    float dist = length(vWorld - uCamera);
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFog.y - dist) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    if (uFogMode == 2) f = exp(-uFog.z * dist);
    if (uFogMode == 3) f = exp(-(uFog.z * dist) * (uFog.z * dist));
    c = mix(uFogColour, c, f);
  }
  outColour = vec4(c, vColour.a);
}
)";

// GL takes an offset into the bound buffer in a pointer.
const void* BufferOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

// Returns 0 and fills `error` when compiling fails, having deleted the shader itself; on success
// the caller owns the shader. A log longer than the buffer is cut off.
unsigned Compile(GLenum type, const char* source, std::string& error) {
  const unsigned shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("the scene's shader does not compile: ").append(log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The camera's view and projection, in the engine's convention: forward +z, up +y, right +x
// (CameraView::WorldToViewport), so a drawn point lands where the widgets project it.
glm::mat4 ViewProjection(const CameraView& view, float aspect) {
  // fieldOfView is the vertical angle in degrees; the aspect narrows x alone. Forward is +z, so
  // clip w takes z with a plus sign, where the usual OpenGL matrix has a minus. Depth runs from -1
  // at kNear to 1 at kFar.
  const float tanHalf = std::tan(glm::radians(view.fieldOfView) * 0.5f);
  glm::mat4 p(0.0f);
  p[0][0] = 1.0f / (tanHalf * aspect);
  p[1][1] = 1.0f / tanHalf;
  p[2][2] = (kFar + kNear) / (kFar - kNear);
  p[2][3] = 1.0f;
  p[3][2] = -2.0f * kFar * kNear / (kFar - kNear);
  // The inverse of the camera's placement: first move the world by minus its position, then undo
  // its rotation.
  const glm::mat4 v =
      glm::mat4_cast(glm::inverse(view.rotation)) * glm::translate(glm::mat4(1.0f), -view.position);
  return p * v;
}

// A bar of `width` from a to b, for the segments of a line renderer.
glm::mat4 Bar(glm::vec3 a, glm::vec3 b, float width) {
  const glm::vec3 d = b - a;
  const float length = glm::length(d);
  // Two equal points give no direction; any unit vector will do, as the bar's length is then 0.
  const glm::vec3 z = length > 1e-6f ? d / length : glm::vec3(0, 0, 1);
  // The helper must not be parallel to the bar, or the cross product would vanish and normalize
  // would divide by zero. A nearly vertical bar therefore takes x instead of y.
  const glm::vec3 helper = std::fabs(z.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 x = glm::normalize(glm::cross(helper, z));
  const glm::vec3 y = glm::cross(z, x);
  glm::mat4 m(1.0f);
  // The unit box reaches 0.5 each way from its centre, so scaling z by the length and centring on
  // the midpoint makes the bar end exactly at a and b.
  m[0] = glm::vec4(x * width, 0.0f);
  m[1] = glm::vec4(y * width, 0.0f);
  m[2] = glm::vec4(z * length, 0.0f);
  m[3] = glm::vec4((a + b) * 0.5f, 1.0f);
  return m;
}

// A small deterministic hash in 0..1, for the sparks' directions.
float Hash(std::uint32_t n) {
  n = (n ^ 61u) ^ (n >> 16);
  n *= 9u;
  n ^= n >> 4;
  n *= 0x27d4eb2du;
  n ^= n >> 15;
  // The low 16 bits over 65535 give a value from 0 to 1, both ends included.
  return static_cast<float>(n & 0xffffu) / 65535.0f;
}

// Sparks by the effect's name: fire burns orange, a blast flashes pale yellow, the power-up
// glows cyan; anything else glitters gold.
glm::vec4 SparkColour(const std::string& name) {
  // The names are compared exactly, case included.
  if (name == "Fire") return {1.0f, 0.45f, 0.1f, 1.0f};
  if (name == "Blast") return {1.0f, 0.9f, 0.55f, 1.0f};
  if (name == "PowerEffect") return {0.35f, 0.95f, 1.0f, 1.0f};
  return {1.0f, 0.85f, 0.3f, 1.0f};
}

}  // namespace

// Returns nullptr with `error` filled when the shaders do not compile or link; what was made up to
// then is deleted on the way out.
std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
  std::unique_ptr<SceneRenderer> r(new SceneRenderer());
  const unsigned vs = Compile(GL_VERTEX_SHADER, kVertex, error);
  if (!vs) return nullptr;
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return nullptr;
  }
  r->program_ = glCreateProgram();
  glAttachShader(r->program_, vs);
  glAttachShader(r->program_, fs);
  glLinkProgram(r->program_);
  // The program keeps the attached shaders alive, so deleting them here just hands their lifetime
  // to it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(r->program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "the scene's shader does not link";
    // Dropping r runs the destructor, which deletes the program.
    return nullptr;
  }
  const unsigned p = r->program_;
  r->uViewProj_ = glGetUniformLocation(p, "uViewProj");
  r->uAmbient_ = glGetUniformLocation(p, "uAmbient");
  r->uDirCount_ = glGetUniformLocation(p, "uDirCount");
  r->uDirDir_ = glGetUniformLocation(p, "uDirDir");
  r->uDirColour_ = glGetUniformLocation(p, "uDirColour");
  r->uPointCount_ = glGetUniformLocation(p, "uPointCount");
  r->uPointPos_ = glGetUniformLocation(p, "uPointPos");
  r->uPointColour_ = glGetUniformLocation(p, "uPointColour");
  r->uPointRange_ = glGetUniformLocation(p, "uPointRange");
  r->uCamera_ = glGetUniformLocation(p, "uCamera");
  r->uFogMode_ = glGetUniformLocation(p, "uFogMode");
  r->uFog_ = glGetUniformLocation(p, "uFog");
  r->uFogColour_ = glGetUniformLocation(p, "uFogColour");

  // One buffer serves all shapes and is made before the loop, because each vertex array records it
  // by name. Draw can later give it new storage without setting the attributes up again.
  glGenBuffers(1, &r->instanceBuffer_);
  glGenVertexArrays(kShapes, r->vao_.data());
  glGenBuffers(kShapes, r->vbo_.data());
  for (int s = 0; s < kShapes; ++s) {
    // The shape's enum value is its index into the vertex arrays, the counts and the batches, so
    // the values have to run from 0 to kShapes - 1.
    const std::vector<MeshVertex> mesh = BuildMesh(static_cast<PrimitiveShape>(s));
    r->vertexCount_[static_cast<std::size_t>(s)] = static_cast<int>(mesh.size());
    glBindVertexArray(r->vao_[static_cast<std::size_t>(s)]);
    glBindBuffer(GL_ARRAY_BUFFER, r->vbo_[static_cast<std::size_t>(s)]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.size() * sizeof(MeshVertex)), mesh.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          BufferOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          BufferOffset(offsetof(MeshVertex, normal)));
    // glVertexAttribPointer records whichever buffer is bound at that moment, so this binding has
    // to come after the mesh attributes and before the instance ones.
    glBindBuffer(GL_ARRAY_BUFFER, r->instanceBuffer_);
    for (int column = 0; column < 4; ++column) {
      // A mat4 attribute takes four locations, one for each column: 2 to 5 here, each 16 bytes
      // further into the model.
      const unsigned at = static_cast<unsigned>(2 + column);
      glEnableVertexAttribArray(at);
      glVertexAttribPointer(at, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            BufferOffset(offsetof(Instance, model) + sizeof(glm::vec4) * column));
      // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
      glVertexAttribDivisor(at, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          BufferOffset(offsetof(Instance, colour)));
    glVertexAttribDivisor(6, 1);
  }
  glBindVertexArray(0);
  return r;
}

SceneRenderer::~SceneRenderer() {
  glDeleteBuffers(kShapes, vbo_.data());
  glDeleteVertexArrays(kShapes, vao_.data());
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (program_) glDeleteProgram(program_);
}

// Gives the factor that a renderer's own colour is multiplied by, so white leaves that colour as
// it is. The built-in names are tested first and win over an entry of the same name in Materials.
glm::vec4 SceneRenderer::MaterialColour(const std::string& name) {
  if (name.empty() || name == "Default") return glm::vec4(1.0f);
  if (name == "Dead") return kDead;
  if (const glm::vec4* defined = Materials::Find(name)) return *defined;
  for (const auto& [known, colour] : otherMaterials_)
    if (known == name) return colour;
  log::Warning("Unknown material " + name + ": drawn in its colour alone");
  // Remembering the unknown name is what limits the warning to one for each name; later calls find
  // it in the loop above.
  otherMaterials_.emplace_back(name, glm::vec4(1.0f));
  return glm::vec4(1.0f);
}

// The matrix and colour are copied into the batch, which stays valid until the next Gather clears
// it.
void SceneRenderer::Add(PrimitiveShape shape, const glm::mat4& model, const glm::vec4& colour) {
  batches_[static_cast<std::size_t>(shape)].push_back({model, colour});
}

// Looks in the last drawing's table by open addressing: start at the serial's low bits and step
// on, wrapping at the end. The mask does the work of a modulo, so kTrailSlots has to be a power of
// two.
const SceneRenderer::Trail* SceneRenderer::FindTrail(std::uint64_t serial) const {
  for (std::size_t i = serial & (kTrailSlots - 1), n = 0; n < kTrailSlots;
       i = (i + 1) & (kTrailSlots - 1), ++n) {
    if (lastTrails_[i].serial == serial) return &lastTrails_[i];
    // Serial 0 marks a free slot. Entries are not removed one by one, so a free slot ends the run
    // and the serial is not in the table.
    if (lastTrails_[i].serial == 0) return nullptr;
  }
  return nullptr;
}

// Writes to the current table, which FindTrail reads after the next swap. When half the slots in a
// row from the start are taken, the position is not kept, and the shape simply leaves no streak at
// the next drawing.
void SceneRenderer::KeepTrail(std::uint64_t serial, glm::vec3 position) {
  // At most half full, so a search ends soon at an empty slot.
  for (std::size_t i = serial & (kTrailSlots - 1), n = 0; n < kTrailSlots / 2;
       i = (i + 1) & (kTrailSlots - 1), ++n) {
    if (trails_[i].serial == 0) {
      trails_[i] = {serial, position};
      return;
    }
  }
}

void SceneRenderer::Gather() {
  for (auto& batch : batches_) batch.clear();  // keeps the capacity: no allocation once warm
  // Sized on the first drawing; both tables keep this size, which the masks in FindTrail and
  // KeepTrail count on.
  if (trails_.empty()) {
    trails_.resize(kTrailSlots);
    lastTrails_.resize(kTrailSlots);
  }
  // A drawing at the game time of the last one (a screenshot between frames, a pause) shows the
  // same streaks and keeps the trails.
  const float now = Time::time();
  // A negative lastTime_ means nothing has been drawn yet, so a first drawing at time 0 is not
  // taken for a repeat.
  const bool redraw = lastTime_ >= 0.0f && now == lastTime_;
  if (!redraw) {
    // The positions kept at the last drawing become the ones to compare with, and the older table
    // is emptied for this drawing. Clearing before the swap would wipe the positions the streaks
    // need.
    std::swap(trails_, lastTrails_);
    std::fill(trails_.begin(), trails_.end(), Trail{});
    // A first drawing gets a step of 0, and a clock set back gives a negative one; in both cases
    // the test on `step` below leaves the streaks out.
    lastStep_ = lastTime_ >= 0.0f ? now - lastTime_ : 0.0f;
    lastTime_ = now;
  }
  const float step = lastStep_;
  ForEachObjectOfType<Renderer>([&](Renderer& r) {
    if (!r.enabled()) return;
    const glm::mat4 model = r.transform().localToWorldMatrix();
    const glm::vec4 colour = r.color * MaterialColour(r.material());
    Add(r.shape, model, colour);
    // A small shape that moved fast since the last drawing leaves a short, fading streak where
    // it passed, so an arrow in flight can be followed by eye.
    const glm::vec3 at(model[3]);
    // The columns of the matrix are the shape's axes in world space, so the longest one is the
    // largest side of a unit shape, rotated or not.
    const float size = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                 glm::length(glm::vec3(model[2]))});
    if (size > kStreakMaxSize) return;
    // Kept before the speed test, since a shape that is slow now still needs a position to compare
    // with next time. A redraw skips this because the table already holds this moment.
    if (!redraw) KeepTrail(r.CreationSerial(), at);
    const Trail* last = step > 0.0f ? FindTrail(r.CreationSerial()) : nullptr;
    // Compares distance with speed times step instead of dividing: with a step of 0.02 s the shape
    // must have moved at least 8 * 0.02 = 0.16 units.
    if (!last || glm::length(at - last->position) < kStreakMinSpeed * step) return;
    // Reaches back past the last position: a shape that moved 0.2 units gets a streak 0.6 units
    // long, ending at the shape itself.
    const glm::vec3 from = at + (last->position - at) * kStreakLength;
    const glm::vec4 streak(glm::mix(glm::vec3(colour), glm::vec3(1.0f), 0.6f), 0.55f);
    Add(PrimitiveShape::Box, Bar(from, at, kStreakWidth), streak);
  });
  ForEachObjectOfType<LineRenderer>([this](LineRenderer& line) {
    if (!line.enabled() || line.positions.size() < 2) return;
    // Points that are not in world space are local to the line's object and move with it.
    const glm::mat4 toWorld = line.useWorldSpace ? glm::mat4(1.0f) : line.transform().localToWorldMatrix();
    // n points make n - 1 bars; the early return above has already left out lines with fewer than
    // two.
    for (std::size_t i = 0; i + 1 < line.positions.size(); ++i) {
      const glm::vec3 a(toWorld * glm::vec4(line.positions[i], 1.0f));
      const glm::vec3 b(toWorld * glm::vec4(line.positions[i + 1], 1.0f));
      Add(PrimitiveShape::Box, Bar(a, b, line.width), line.color);
    }
  });
  // Particles are a stand-in: a looping cloud of sparks thrown up and out from the effect,
  // each living startLifetime seconds of game time, so a pause freezes them.
  ForEachObjectOfType<ParticleSystem>([&](ParticleSystem& ps) {
    if (!ps.enabled() || !ps.hasParticles()) return;
    // The lower limit keeps the fmod and the division by `life` below away from zero.
    const float life = std::max(ps.startLifetime, 0.05f);
    // About as many sparks as would be alive at once: a rate of 10 and a life of 1.5 s give 15.
    // The limits keep a weak effect visible and a strong one cheap.
    const int count = std::clamp(static_cast<int>(ps.emissionRate * life), 6, 40);
    const glm::vec3 origin = ps.transform().position();
    const glm::vec4 colour = SparkColour(ps.gameObject()->name);
    const float scale = std::max(ps.transform().lossyScale().x, 0.2f);
    for (int i = 0; i < count; ++i) {
      const auto n = static_cast<std::uint32_t>(i);
      // Age runs from 0 to 1 and starts over, each spark shifted by its share of the life so that
      // they do not all start together: with a life of 2 s and 10 sparks, spark 5 is 1 s ahead, at
      // age 0.5 when spark 0 is at 0.
      const float age =
          std::fmod(now + life * static_cast<float>(i) / static_cast<float>(count), life) / life;
      // Three hash inputs for each spark, 3n + 1 to 3n + 3, fix its direction by index alone. It
      // therefore flies the same way on each loop, and nothing has to be stored between drawings.
      const float angle = Hash(n * 3u + 1u) * 6.2831853f;
      const float spread = 0.6f + Hash(n * 3u + 2u) * 1.4f;
      const glm::vec3 direction(std::cos(angle) * spread, 1.2f + Hash(n * 3u + 3u), std::sin(angle) * spread);
      const glm::vec3 at = origin + direction * (age * 1.5f * scale);
      // Shrinks from 0.4 at birth to 0.05 at the end of its life, times the effect's scale.
      const float size = (0.35f * (1.0f - age) + 0.05f) * scale;
      glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
      m = glm::scale(m, glm::vec3(size));
      Add(PrimitiveShape::Box, m, colour);
    }
  });
}

// Renders one picture into `box`, given in window pixels with y down. The framebuffer to draw into
// has to be bound already.
void SceneRenderer::Draw(const Letterbox& box, int drawableWidth, int drawableHeight) {
  Gather();
  // GL counts rows from the bottom: in a drawable 1000 high, a box at y = 100 with height 700
  // starts at 1000 - 100 - 700 = 200.
  const int glY = drawableHeight - box.y - box.height;
  glViewport(box.x, glY, box.width, box.height);
  // glClear ignores the viewport but obeys the scissor, so without it the clear would also paint
  // the bands around the picture.
  glEnable(GL_SCISSOR_TEST);
  glScissor(box.x, glY, box.width, box.height);
  // With fog on, the background takes the fog's colour, so distant shapes fade into it instead of
  // standing out against the sky.
  const glm::vec3 sky = RenderSettings::fog ? glm::vec3(RenderSettings::fogColor) : kSky;
  glClearColor(sky.r, sky.g, sky.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);  // planes are seen from both sides
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  const CameraView view = CameraRig::ActiveView();
  const float aspect = static_cast<float>(box.width) / static_cast<float>(box.height);
  const glm::mat4 viewProj = ViewProjection(view, aspect);

  // Lights: the scene's, or, where it has none, a sun from above and behind the battle camera
  // with a weak fill from the other side, so shapes never go flat.
  std::array<glm::vec3, kMaxLights> dirDir{};
  std::array<glm::vec3, kMaxLights> dirColour{};
  std::array<glm::vec3, kMaxLights> pointPos{};
  std::array<glm::vec3, kMaxLights> pointColour{};
  std::array<float, kMaxLights> pointRange{};
  int dirs = 0;
  int points = 0;
  ForEachObjectOfType<Light>([&](Light& l) {
    if (!l.enabled()) return;
    const glm::vec3 colour = glm::vec3(l.color) * l.intensity;
    // A light beyond the fourth of its kind fails both tests and is skipped, as is a light of
    // another type.
    if (l.type == LightType::Directional && dirs < kMaxLights) {
      dirDir[static_cast<std::size_t>(dirs)] = glm::normalize(l.transform().forward());
      dirColour[static_cast<std::size_t>(dirs++)] = colour;
    } else if (l.type == LightType::Point && points < kMaxLights) {
      pointPos[static_cast<std::size_t>(points)] = l.transform().position();
      // The shader divides by the range, so it must not be zero.
      pointRange[static_cast<std::size_t>(points)] = std::max(l.range, 1e-3f);
      pointColour[static_cast<std::size_t>(points++)] = colour;
    }
  });
  // Lights of another type do not count here, so a scene with nothing else still gets the two
  // built-in lights.
  if (dirs == 0 && points == 0) {
    dirDir[0] = glm::normalize(glm::vec3(0.3f, -0.75f, -0.6f));
    dirColour[0] = glm::vec3(0.95f, 0.92f, 0.85f);
    dirDir[1] = glm::normalize(glm::vec3(-0.5f, -0.3f, 0.6f));
    dirColour[1] = glm::vec3(0.40f, 0.42f, 0.48f);
    dirs = 2;
  }

  glUseProgram(program_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  const glm::vec3 ambient(RenderSettings::ambientLight);
  glUniform3fv(uAmbient_, 1, glm::value_ptr(ambient));
  glUniform1i(uDirCount_, dirs);
  // The whole arrays go up each time; entries past the count stay zero and the shader's loops stop
  // before them.
  glUniform3fv(uDirDir_, kMaxLights, glm::value_ptr(dirDir[0]));
  glUniform3fv(uDirColour_, kMaxLights, glm::value_ptr(dirColour[0]));
  glUniform1i(uPointCount_, points);
  glUniform3fv(uPointPos_, kMaxLights, glm::value_ptr(pointPos[0]));
  glUniform3fv(uPointColour_, kMaxLights, glm::value_ptr(pointColour[0]));
  glUniform1fv(uPointRange_, kMaxLights, pointRange.data());
  glUniform3fv(uCamera_, 1, glm::value_ptr(view.position));
  int fogMode = 0;
  if (RenderSettings::fog) {
    // These numbers are the ones the fragment shader tests; a mode that is neither linear nor
    // exponential becomes 3, the squared exponential.
    fogMode = RenderSettings::fogMode == FogMode::Linear        ? 1
              : RenderSettings::fogMode == FogMode::Exponential ? 2
                                                                : 3;
  }
  glUniform1i(uFogMode_, fogMode);
  glUniform3f(uFog_, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
              RenderSettings::fogDensity);
  const glm::vec3 fogColour(RenderSettings::fogColor);
  glUniform3fv(uFogColour_, 1, glm::value_ptr(fogColour));

  lastInstances_ = 0;
  lastDrawCalls_ = 0;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (int s = 0; s < kShapes; ++s) {
    const std::vector<Instance>& batch = batches_[static_cast<std::size_t>(s)];
    if (batch.empty()) continue;
    if (batch.size() > instanceCapacity_) {
      // At least doubles, so a slowly growing scene seldom needs new storage: from 100, a batch of
      // 130 gives 200 and one of 500 gives 500.
      instanceCapacity_ = std::max(batch.size(), instanceCapacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                   GL_STREAM_DRAW);
    }
    // Each batch overwrites the start of the same buffer. GL runs commands in order, so a draw
    // already issued still sees its own data; the upload has to stay right before its draw.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(batch.size() * sizeof(Instance)),
                    batch.data());
    glBindVertexArray(vao_[static_cast<std::size_t>(s)]);
    glDrawArraysInstanced(GL_TRIANGLES, 0, vertexCount_[static_cast<std::size_t>(s)],
                          static_cast<GLsizei>(batch.size()));
    lastInstances_ += static_cast<int>(batch.size());
    ++lastDrawCalls_;
  }
  // Unbinds the vertex array and program, turns the depth and scissor tests off and gives the
  // viewport the whole drawable again, so that later drawing is not cut to the picture. Blending
  // stays on.
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawableWidth, drawableHeight);
}

}  // namespace eng::window
