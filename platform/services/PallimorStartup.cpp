// The publisher stand-in's start-up: the kept services object and init-finished.
#include <memory>
#include <vector>

#include "platform/base/Reset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Pallimor.h"

namespace eng {
namespace {

using nlohmann::ordered_json;

struct Subscription {
  ObjectRef owner;
  bool hasOwner = false;
  const void* key = nullptr;
  std::function<void()> handler;
  bool removed = false;
};

struct State {
  Handle<PublisherServices> service;
  bool initFinished = false;
  bool raising = false;
  // Each entry lives on its own, so a handler running from it survives the list changing.
  std::vector<std::unique_ptr<Subscription>> subscriptions;
};

State& S() {
  static State s;
  return s;
}

ResetHook resetHook{[] { S() = State{}; }};

bool OwnerAlive(const Subscription& s) { return !s.hasOwner || s.owner.Alive(); }

}  // namespace

void PublisherServices::Update() {
  Pallimor::RaiseInitFinished();
  SetEnabled(false);  // nothing more to do in later frames
}

void Pallimor::Install() {
  if (S().service) return;
  GameObject* object = CreateGameObject("PublisherServices");
  DontDestroyOnLoad(object);
  S().service = object->AddComponent<PublisherServices>();
}

bool Pallimor::IsInitFinished() { return S().initFinished; }

void Pallimor::RaiseInitFinished() {
  State& s = S();
  if (s.initFinished) return;
  // Set first: a handler that subscribes another during the raise sees init as finished and
  // runs it at once.
  s.initFinished = true;
  Record("InitFinished", ordered_json::object());
  s.raising = true;
  for (std::size_t i = 0; i < s.subscriptions.size(); ++i) {
    Subscription& sub = *s.subscriptions[i];
    if (!sub.removed && OwnerAlive(sub)) sub.handler();
  }
  s.raising = false;
  s.subscriptions.clear();
}

void Pallimor::SubscribeOnInitFinishedEvent(const Object* owner, std::function<void()> handler,
                                            const void* key) {
  publisher_detail::TraceQuery("SubscribeOnInitFinishedEvent", ordered_json::object());
  if (!handler) return;
  if (S().initFinished) {
    if (owner == nullptr || owner->Alive()) handler();
    return;
  }
  auto sub = std::make_unique<Subscription>();
  sub->owner = owner ? owner->Ref() : ObjectRef{};
  sub->hasOwner = owner != nullptr;
  sub->key = key;
  sub->handler = std::move(handler);
  S().subscriptions.push_back(std::move(sub));
}

void Pallimor::UnSubscribeOnInitFinishedEvent(const Object* owner, const void* key) {
  publisher_detail::TraceQuery("UnSubscribeOnInitFinishedEvent", ordered_json::object());
  State& s = S();
  const ObjectRef ref = owner ? owner->Ref() : ObjectRef{};
  // The last matching subscription goes, as with the event hubs.
  for (std::size_t i = s.subscriptions.size(); i-- > 0;) {
    Subscription& sub = *s.subscriptions[i];
    if (sub.removed || sub.hasOwner != (owner != nullptr) || !(sub.owner == ref) || sub.key != key) continue;
    if (s.raising) {
      sub.removed = true;  // erased with the rest when the raise ends
    } else {
      s.subscriptions.erase(s.subscriptions.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return;
  }
}

}  // namespace eng
