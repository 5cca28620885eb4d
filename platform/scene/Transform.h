#pragma once
// Position, rotation and scale of a game object, local to its parent. Rotations are
// quaternions; Euler angles (degrees) apply roll about z, then pitch about x, then yaw about y,
// and read back in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 localToWorldMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

  // Turns forward towards the point; a look along a zero vector does nothing.
  void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }

  // Written by gameplay and tweens; navigation reads and clears it to teleport agents.
  bool positionWritten = false;

  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);

 private:
  GameObject* owner_;
};

}  // namespace eng
