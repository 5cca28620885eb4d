#include "platform/scene/Pool.h"

#include "platform/scene/World.h"

namespace eng {

void Pool::Prewarm(int count) {
  for (int i = Size(); i < count; ++i) {
    GameObject* clone = Instantiate(template_, parent_.Get());
    clone->SetActive(false);
    clones_.push_back(clone);
  }
}

GameObject* Pool::Get() {
  std::erase_if(clones_, [](const Handle<GameObject>& h) { return !h; });  // destroyed with their scene
  for (const Handle<GameObject>& h : clones_)
    if (!h->activeSelf()) {
      h->SetActive(true);
      return h.Get();
    }
  GameObject* clone = Instantiate(template_, parent_.Get());
  clones_.push_back(clone);
  return clone;
}

int Pool::Size() const {
  int n = 0;
  for (const auto& h : clones_) n += h ? 1 : 0;
  return n;
}

int Pool::FreeCount() const {
  int n = 0;
  for (const auto& h : clones_) n += h && !h->activeSelf() ? 1 : 0;
  return n;
}

}  // namespace eng
