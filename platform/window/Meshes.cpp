/*
 * Builds triangle lists for the primitive shapes around the origin. BuildMesh passes flat faces to
 * Quad and round sides to Lathe, which turns a profile around the y axis, while Cap closes the
 * open ends. All of them end in Triangle, which gives three corners one shared normal, so a caller
 * names a point inside the shape and need not care which way its corners run.
 */
#include "platform/window/Meshes.h"

#include <cmath>

namespace eng::window {
namespace {

constexpr int kSegments = 12;  // around the round shapes: few enough to read as facets
constexpr float kTau = 6.28318530718f;

// Adds a triangle with its face normal turned to point away from `inside`.
void Triangle(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
  glm::vec3 n = glm::cross(b - a, c - a);
  const float length = glm::length(n);
  // A sliver without area has no usable normal, so it is dropped before the division.
  if (length < 1e-8f) return;
  n /= length;
  // Turns the normal but leaves the corners in their order. Winding therefore does not tell front
  // from back, and the meshes have to be drawn without face culling.
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) n = -n;
  out.push_back({a, n});
  out.push_back({b, n});
  out.push_back({c, n});
}

void Quad(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
          glm::vec3 inside) {
  Triangle(out, a, b, c, inside);
  Triangle(out, a, c, d, inside);
}

// i may equal kSegments: the angle is then a full turn, which closes the ring.
glm::vec3 Ring(int i, float radius, float y) {
  const float angle = kTau * static_cast<float>(i) / static_cast<float>(kSegments);
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// A surface of revolution through (radius, y) profile points from bottom to top.
void Lathe(std::vector<MeshVertex>& out, const std::vector<glm::vec2>& profile) {
  // Written as p + 1 so that an empty profile adds nothing instead of wrapping the unsigned size.
  for (std::size_t p = 0; p + 1 < profile.size(); ++p) {
    const glm::vec2 lo = profile[p];
    const glm::vec2 hi = profile[p + 1];
    // The band's own centre on the axis: each facet's normal points away from it.
    const glm::vec3 inside(0.0f, (lo.y + hi.y) / 2.0f, 0.0f);
    for (int i = 0; i < kSegments; ++i) {
      const glm::vec3 a = Ring(i, lo.x, lo.y);
      const glm::vec3 b = Ring(i + 1, lo.x, lo.y);
      const glm::vec3 c = Ring(i + 1, hi.x, hi.y);
      const glm::vec3 d = Ring(i, hi.x, hi.y);
      // At a pole two of the four corners coincide, so one triangle fills the facet. The tolerance
      // covers a cosine that comes out tiny instead of 0.
      if (lo.x < 1e-6f) {
        Triangle(out, a, c, d, inside);
      } else if (hi.x < 1e-6f) {
        Triangle(out, a, b, c, inside);
      } else {
        Quad(out, a, b, c, d, inside);
      }
    }
  }
}

// insideY picks the side the disc faces: with 0, a cap at y = 0.5 faces up and one at -0.5 faces
// down.
void Cap(std::vector<MeshVertex>& out, float radius, float y, float insideY) {
  for (int i = 0; i < kSegments; ++i)
    Triangle(out, {0.0f, y, 0.0f}, Ring(i, radius, y), Ring(i + 1, radius, y), {0.0f, insideY, 0.0f});
}

}  // namespace

std::vector<MeshVertex> BuildMesh(PrimitiveShape shape) {
  std::vector<MeshVertex> out;
  const glm::vec3 centre(0.0f);
  switch (shape) {
    case PrimitiveShape::Box: {
      const float h = 0.5f;
      const glm::vec3 v[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                              {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
      Quad(out, v[0], v[1], v[2], v[3], centre);
      Quad(out, v[5], v[4], v[7], v[6], centre);
      Quad(out, v[4], v[0], v[3], v[7], centre);
      Quad(out, v[1], v[5], v[6], v[2], centre);
      Quad(out, v[3], v[2], v[6], v[7], centre);
      Quad(out, v[4], v[5], v[1], v[0], centre);
      break;
    }
    case PrimitiveShape::Plane:
      // A plane has no inside, so a point one unit below it makes the normal +y.
      Quad(out, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f},
           {0.0f, -1.0f, 0.0f});
      break;
    case PrimitiveShape::Cylinder:
      Lathe(out, {{0.5f, -0.5f}, {0.5f, 0.5f}});
      Cap(out, 0.5f, 0.5f, 0.0f);
      Cap(out, 0.5f, -0.5f, 0.0f);
      break;
    case PrimitiveShape::Cone:
      Lathe(out, {{0.5f, -0.5f}, {0.0f, 0.5f}});
      Cap(out, 0.5f, -0.5f, 0.0f);
      break;
    case PrimitiveShape::Sphere:
    case PrimitiveShape::Capsule: {
      // A sphere of 6 bands; the capsule keeps a straight middle half and squashed caps.
      const bool capsule = shape == PrimitiveShape::Capsule;
      const int bands = 6;
      std::vector<glm::vec2> profile;
      for (int b = 0; b <= bands; ++b) {
        const float a = -kTau / 4.0f + kTau / 2.0f * static_cast<float>(b) / static_cast<float>(bands);
        float y = 0.5f * std::sin(a);
        // Halves the sphere's heights and moves each half out by 0.25: at b = 1, -0.433 becomes
        // -0.217 - 0.25 = -0.467, and the poles stay at -0.5 and 0.5.
        if (capsule) y = y * 0.5f + (b > bands / 2 ? 0.25f : (b < bands / 2 ? -0.25f : 0.0f));
        profile.emplace_back(0.5f * std::cos(a), y);
        // The equator becomes two points of radius 0.5, at -0.25 and 0.25; the band between them
        // is the straight side.
        if (capsule && b == bands / 2) {
          profile.back().y = -0.25f;
          profile.emplace_back(0.5f, 0.25f);
        }
      }
      Lathe(out, profile);
      break;
    }
  }
  return out;
}

}  // namespace eng::window
