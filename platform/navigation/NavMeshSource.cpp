#include "platform/navigation/NavMeshSource.h"

#include <array>

#include "platform/navigation/Navigation.h"
#include "platform/scene/GameObject.h"

namespace eng {
namespace {

// A quad's corners in cycle order, as indices into the shape's corner list.
using Quad = std::array<int, 4>;

void AppendQuad(const std::vector<glm::vec3>& corners, const Quad& q, const glm::vec3& outward,
                std::vector<float>& verts, std::vector<int>& tris) {
  const int base = static_cast<int>(verts.size() / 3);
  for (int i : q) {
    const glm::vec3& p = corners[static_cast<std::size_t>(i)];
    verts.insert(verts.end(), {p.x, p.y, p.z});
  }
  const glm::vec3& a = corners[static_cast<std::size_t>(q[0])];
  const glm::vec3& b = corners[static_cast<std::size_t>(q[1])];
  const glm::vec3& c = corners[static_cast<std::size_t>(q[2])];
  // A mirrored transform flips the cycle; keep the normal pointing outward regardless.
  const bool flip = glm::dot(glm::cross(b - a, c - a), outward) < 0.0f;
  if (flip)
    tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  else
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

std::vector<glm::vec3> NavMeshSource::WorldCorners() const {
  const glm::mat4 m = gameObject()->transform().localToWorldMatrix();
  const glm::vec3 h = size * 0.5f;
  std::vector<glm::vec3> out;
  auto put = [&](float x, float y, float z) {
    out.emplace_back(m * glm::vec4(center + glm::vec3(x, y, z), 1.0f));
  };
  if (shape == NavMeshShape::Plane) {
    put(-h.x, 0, -h.z);
    put(h.x, 0, -h.z);
    put(h.x, 0, h.z);
    put(-h.x, 0, h.z);
  } else {
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    for (int i = 0; i < 8; ++i) put(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
  }
  return out;
}

void NavMeshSource::AppendTriangles(std::vector<float>& verts, std::vector<int>& tris) const {
  const std::vector<glm::vec3> corners = WorldCorners();
  if (shape == NavMeshShape::Plane) {
    // Both sides of a plane are its top: whichever way it is turned, its normal points up.
    AppendQuad(corners, {0, 1, 2, 3}, glm::vec3(0, 1, 0), verts, tris);
    return;
  }
  glm::vec3 middle(0.0f);
  for (const glm::vec3& c : corners) middle += c;
  middle /= 8.0f;
  static constexpr std::array<Quad, 6> kFaces = {{
      {0, 2, 6, 4},  // -x
      {1, 3, 7, 5},  // +x
      {0, 1, 5, 4},  // -y
      {2, 3, 7, 6},  // +y
      {0, 1, 3, 2},  // -z
      {4, 5, 7, 6},  // +z
  }};
  for (const Quad& q : kFaces) {
    glm::vec3 faceMiddle(0.0f);
    for (int i : q) faceMiddle += corners[static_cast<std::size_t>(i)];
    AppendQuad(corners, q, faceMiddle * 0.25f - middle, verts, tris);
  }
}

void NavMeshSource::OnEnable() { Navigation::AddSource(this); }
void NavMeshSource::OnDisable() { Navigation::RemoveSource(this); }

}  // namespace eng
