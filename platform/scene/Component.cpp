/*
 * Turns enabled-flag changes into OnEnable or OnDisable calls through World, hands coroutines to
 * Sequences with this component as their owner, and builds the text that names a component in the
 * log.
 */
#include "platform/scene/Component.h"

#include <typeinfo>

#include "platform/base/Contain.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace eng {

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && Alive();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The new flag is already stored, so a component that cannot get hooks yet still keeps the
  // setting.
  if (!Alive() || !owner_ || !awoken_ || !owner_->activeInHierarchy()) return;
  // enableCalled_ keeps the hooks paired: OnDisable runs here only when an OnEnable is still open.
  if (enabled && !enableCalled_) World::CallEnable(this);
  if (!enabled && enableCalled_) World::CallDisable(this);
}

bool Component::MayStart(bool stopOnDeactivate) const {
  // Nothing starts on a destroyed object, nor an option-bound one on an inactive object.
  return Alive() && (!stopOnDeactivate || owner_->activeInHierarchy());
}

SequenceHandle Component::StartCoroutine(Sequence sequence, bool stopOnDeactivate) {
  if (!MayStart(stopOnDeactivate)) return {};
  return Sequences::Start(this, std::move(sequence), stopOnDeactivate);
}

void Component::StopAllCoroutines() { Sequences::StopOwnedBy(this); }

std::string HookSite(std::string_view hook, const Component& component) {
  std::string text(hook);
  text += " of ";
  // typeid reads the dynamic type through the reference, so the derived class is named.
  text += TypeName(typeid(component));
  if (const GameObject* go = component.gameObject()) {
    text += " on \"";
    text += go->name;
    text += '"';
  }
  return text;
}

}  // namespace eng
