#pragma once
// Position, rotation and scale of a game object, local to its parent. Rotations are
// quaternions; Euler angles (degrees) apply roll about z, then pitch about x, then yaw about y,
// and read back in [0, 360).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class GameObject;

class Transform {
 public:
  // A local position, rotation or scale. It reads as its glm value; every whole-value write (=,
  // +=, -=, *=, /=) notes the transform as written, so the physics queries see the move at once.
  // A write to one component (localPosition.x = 1) or through a glm reference is not noted: the
  // queries see it from the next fixed step.
  template <class T>
  class Field : public T {
   public:
    Field(Transform& owner, const T& value) : T(value), owner_(&owner) {}
    Field(const Field&) = delete;
    Field& operator=(const Field& other) {
      if (this != &other) *this = static_cast<const T&>(other);
      return *this;
    }
    Field& operator=(const T& value) {
      T::operator=(value);
      owner_->NoteWritten();
      return *this;
    }
    template <class U>
    Field& operator+=(const U& u) {
      T::operator+=(u);
      owner_->NoteWritten();
      return *this;
    }
    template <class U>
    Field& operator-=(const U& u) {
      T::operator-=(u);
      owner_->NoteWritten();
      return *this;
    }
    template <class U>
    Field& operator*=(const U& u) {
      T::operator*=(u);
      owner_->NoteWritten();
      return *this;
    }
    template <class U>
    Field& operator/=(const U& u) {
      T::operator/=(u);
      owner_->NoteWritten();
      return *this;
    }
    // Reads one component; writing one would not be noted, so there is no writable form.
    typename T::value_type operator[](typename T::length_type i) const { return T::operator[](i); }

   private:
    Transform* owner_;
  };

  explicit Transform(GameObject& owner) : owner_(&owner) {}
  ~Transform();

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  Field<glm::vec3> localPosition{*this, glm::vec3(0.0f)};
  Field<glm::quat> localRotation{*this, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
  Field<glm::vec3> localScale{*this, glm::vec3(1.0f)};

  // Notes the transform as written (its fields do this themselves; a new parent calls it).
  void NoteWritten() {
    if (writtenIndex_ == kNotWritten) {
      writtenIndex_ = static_cast<std::uint32_t>(Written().size());
      Written().push_back(this);
    }
  }
  // Calls f(transform) once for each transform written since the last call, then forgets them.
  // The world pose of a written transform's descendants changed too. Allocates nothing once the
  // list has grown to the number of transforms written between calls.
  template <class F>
  static void TakeWritten(F&& f) {
    std::vector<Transform*>& list = Written();
    for (std::size_t i = 0; i < list.size(); ++i) {
      list[i]->writtenIndex_ = kNotWritten;
      f(*list[i]);
    }
    list.clear();
  }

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
  static constexpr std::uint32_t kNotWritten = 0xFFFF'FFFFu;
  static std::vector<Transform*>& Written();

  GameObject* owner_;
  std::uint32_t writtenIndex_ = kNotWritten;  // in Written()
};

}  // namespace eng
