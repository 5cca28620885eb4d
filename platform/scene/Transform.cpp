/*
 * World-space values are worked out on each call by recursing through the parents; none are
 * cached, so cost grows with depth and a parent's move shows at once. Setters convert world values
 * to local ones through the parent, then assign the local fields, whose operators enter the
 * transform in the shared written list.
 */
#include "platform/scene/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/GameObject.h"

namespace eng {
namespace {

// fmod keeps the sign, so -90 becomes 270. A tiny negative such as -1e-9 rounds to exactly 360
// when 360 is added, which the last check turns into 0 to keep the range half-open.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d = 0.0f;
  return d;
}

}  // namespace

// Never destroyed: transforms freed during static destruction still leave it safely.
std::vector<Transform*>& Transform::Written() {
  static auto* list = new std::vector<Transform*>();
  return *list;
}

Transform::~Transform() {
  if (writtenIndex_ == kNotWritten) return;
  std::vector<Transform*>& list = Written();
  // Removes in constant time by moving the last entry into this slot and updating its index; when
  // this is the last entry, the move changes nothing.
  list[writtenIndex_] = list.back();
  list[writtenIndex_]->writtenIndex_ = writtenIndex_;
  list.pop_back();
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(glm::mat4(1.0f), localScale);
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
  const Transform* p = parent();
  if (p) return p->TransformPoint(localPosition);
  return localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
  // Set only on this path: assigning localPosition directly notes the transform as written but
  // leaves this flag alone.
  positionWritten = true;
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  if (p) return p->rotation() * localRotation;
  return localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* p = parent();
  localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

// Multiplies the scales axis by axis and ignores rotations, so under a rotated, unevenly scaled
// parent it only approximates the matrix's scale.
glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (p) return p->lossyScale() * localScale;
  return localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  // Per-axis inverse so a zero scale maps to the origin instead of dividing by zero.
  glm::vec3 local = world;
  // The ancestors are undone first, from the root down, then this transform's translation,
  // rotation and scale. With no parent or rotation, localPosition.x 1 and scale 2, world x 5 gives
  // (5 - 1) / 2 = 2.
  if (const Transform* p = parent()) local = p->InverseTransformPoint(world);
  glm::vec3 v = glm::inverse(localRotation) * (local - localPosition);
  for (int i = 0; i < 3; ++i) v[i] = localScale[i] != 0.0f ? v[i] / localScale[i] : 0.0f;
  return v;
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
  // M = Ry * Rx * Rz; glm's matrices are indexed [column][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  float sp = -at(1, 2);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sp = std::fmax(-1.0f, std::fmin(1.0f, sp));
  float pitch = std::asin(sp);
  float yaw, roll;
  if (std::fabs(sp) < 0.99999f) {
    yaw = std::atan2(at(0, 2), at(2, 2));
    roll = std::atan2(at(1, 0), at(1, 1));
  } else {  // gimbal lock: fold roll into yaw
    // At a pitch of ±90 degrees both arguments of the usual atan2 calls approach zero, so yaw is
    // read from two other entries, which hold its sine and cosine once roll is taken as 0.
    yaw = std::atan2(-at(2, 0), at(0, 0));
    roll = 0.0f;
  }
  return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = FromEuler(degrees); }

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
  glm::vec3 dir = worldPoint - position();
  // Compares the squared length, so points closer than 1e-6 units leave the rotation unchanged.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // Looking almost straight along up leaves no usable sideways axis, so with the default up a
  // vertical look uses z instead.
  if (std::fabs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // quatLookAtLH looks down +z, our forward.
  SetRotation(glm::quatLookAtLH(dir, up));
}

}  // namespace eng
