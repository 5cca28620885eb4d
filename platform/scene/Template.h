#pragma once
// Content templates: named builders that make an object tree with its components and field
// values. Instantiating one builds the whole tree first and only then runs its creation hooks.
#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/GameObject.h"

namespace eng {

struct Template {
  std::string name;                             // the clone's name
  std::function<void(GameObject& root)> build;  // adds components, fields and children to root
};

class Templates {
 public:
  static void Register(Template t);                    // replaces one of the same name
  static const Template* Find(std::string_view name);  // nullptr when unknown; valid until Clear
  static void Clear();
};

// A clone of the template, named after it; a root of the active scene or a child of parent. A
// builder that throws is logged ("Building template "Tower" failed: ...") and everything it made
// is destroyed before any hook ran: the clone returned then reads as destroyed.
GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
// By name; logs an error and returns nullptr when no template has that name.
GameObject* Instantiate(std::string_view templateName, GameObject* parent = nullptr);
// The same, placed at a world position and rotation.
GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent = nullptr);

}  // namespace eng
