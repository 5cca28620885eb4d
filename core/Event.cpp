/*
 * Builds the text that says where a failed event handler belongs, from the event's name and its
 * owner.
 */
#include "core/Event.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace event_detail {

std::string HandlerSite(const char* hub, const char* name, const eng::Object* owner) {
  std::string text =
      hub && name ? std::string(hub) + "." + name + " handler" : std::string("An event handler");
  // A null owner, passed when it is gone or never existed, fails both casts and leaves the text
  // without an owner.
  if (const auto* component = dynamic_cast<const eng::Component*>(owner))
    return eng::HookSite(text, *component);
  if (const auto* object = dynamic_cast<const eng::GameObject*>(owner))
    text += " on \"" + object->name + "\"";
  return text;
}

}  // namespace event_detail
