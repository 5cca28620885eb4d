/*
 * Builds the text that names a widget's type and object, which UiEvent::Invoke supplies to Contain
 * for its listeners.
 */
#include "platform/ui/UiEvent.h"

#include <typeinfo>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace eng::ui::detail {

std::string ListenerWhere(const Component& widget) {
  std::string type = TypeName(typeid(widget));
  // "eng::ui::Button" becomes "Button": the last "::" is at 7, so 9 characters go.
  if (const std::size_t colons = type.rfind("::"); colons != std::string::npos) type.erase(0, colons + 2);
  std::string text = "A listener of " + type;
  if (const GameObject* go = widget.gameObject()) text += " on \"" + go->name + "\"";
  return text;
}

}  // namespace eng::ui::detail
