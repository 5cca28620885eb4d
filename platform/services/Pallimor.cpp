#include "platform/services/Pallimor.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/base/Trace.h"
#include "platform/data/JsonValue.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Sequence.h"
#include "platform/scene/World.h"

namespace eng {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

struct Subscription {
  ObjectRef owner;
  bool hasOwner = false;
  const void* key = nullptr;
  std::function<void()> handler;
  bool removed = false;
};

// One interstitial on screen; `done` guards its completion.
struct Interstitial {
  std::string placement;
  std::function<void()> onComplete;
  bool done = false;
};

struct State {
  Handle<PublisherServices> service;
  bool initFinished = false;
  bool raising = false;
  // Each entry lives on its own, so a handler running from it survives the list changing.
  std::vector<std::unique_ptr<Subscription>> subscriptions;
  json records = json::object();
  std::vector<ordered_json> calls;
  int interstitialFrames = 0;
};

State& S() {
  static State s;
  return s;
}

ResetHook resetHook{[] { S() = State{}; }};

ordered_json Properties(const EventProperties& properties) {
  ordered_json out = ordered_json::object();
  for (const auto& [key, value] : properties) out[key] = value;
  return out;
}

void AddIfAny(ordered_json& args, const char* name, const EventProperties& properties) {
  if (!properties.empty()) args[name] = Properties(properties);
}

bool OwnerAlive(const Subscription& s) { return !s.hasOwner || s.owner.Alive(); }

void RecordCall(std::string_view op, ordered_json args) {
  ordered_json call = ordered_json::object();
  call["op"] = op;
  call["args"] = args;
  S().calls.push_back(std::move(call));
  if (!trace::Enabled()) return;
  auto r = trace::Begin("publisher");
  r["op"] = op;
  r["args"] = std::move(args);
  trace::Write(r);
}

void ClearRecords(std::string_view why) {
  log::Error(why);
  S().records = json::object();
}

}  // namespace

// ---- start-up ----------------------------------------------------------------------------------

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

// ---- remote records ----------------------------------------------------------------------------

namespace publisher_detail {

void TraceQuery(std::string_view op, nlohmann::ordered_json args) {
  if (!trace::Enabled()) return;
  auto r = trace::Begin("publisher");
  r["op"] = op;
  r["args"] = std::move(args);
  trace::Write(r);
}

void RecordNotAnObject(std::string_view record, const nlohmann::json& value) {
  log::Error(
      fmt::format("Remote record {} should be an object but is {}", record, json_value::Describe(value)));
}

void RecordNotAList(std::string_view record, const nlohmann::json& value) {
  log::Error(fmt::format("Remote record {} should be a list but is {}", record, json_value::Describe(value)));
}

void ElementNotAnObject(std::string_view record, std::size_t index, const nlohmann::json& value) {
  log::Error(fmt::format("Remote record {}[{}] should be an object but is {}; it is skipped", record, index,
                         json_value::Describe(value)));
}

}  // namespace publisher_detail

void Pallimor::SetRemoteRecords(nlohmann::json records) {
  if (!records.is_object()) {
    ClearRecords(fmt::format("Remote records should be an object but are {}; every record keeps its defaults",
                             json_value::Describe(records)));
    return;
  }
  S().records = std::move(records);
}

bool Pallimor::LoadRemoteFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    ClearRecords(fmt::format("Remote records file {} is missing; every record keeps its defaults", name));
    return false;
  }
  std::ifstream in;
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.is_open() || in.bad()) {
    ClearRecords(
        fmt::format("Remote records file {} could not be read; every record keeps its defaults", name));
    return false;
  }
  // The parser stops quietly at a NUL byte and would take the text before it; JSON holds none.
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
    ClearRecords(fmt::format(
        "Remote records file {} is not valid JSON (a NUL byte at offset {}); every record keeps its defaults",
        name, nul));
    return false;
  }
  json parsed;
  try {
    parsed = json::parse(text);
  } catch (const json::exception& e) {
    ClearRecords(fmt::format("Remote records file {} is not valid JSON ({}); every record keeps its defaults",
                             name, e.what()));
    return false;
  }
  if (!parsed.is_object()) {
    ClearRecords(
        fmt::format("Remote records file {} should hold an object but holds {}; every record keeps "
                    "its defaults",
                    name, json_value::Describe(parsed)));
    return false;
  }
  S().records = std::move(parsed);
  return true;
}

const nlohmann::json* Pallimor::FindRecord(std::string_view name) {
  const json& records = S().records;
  const auto it = records.find(name);
  return it == records.end() ? nullptr : &*it;
}

// ---- analytics ---------------------------------------------------------------------------------

void Pallimor::OnGameStarted(std::string_view levelNumber, const EventProperties& eventProperties,
                             const EventProperties& eventContextProperties) {
  ordered_json args = ordered_json::object();
  args["levelNumber"] = levelNumber;
  AddIfAny(args, "eventProperties", eventProperties);
  AddIfAny(args, "eventContextProperties", eventContextProperties);
  Record("OnGameStarted", std::move(args));
}

void Pallimor::OnGameFinished(bool levelComplete, int score, std::string_view levelNumber,
                              const EventProperties& eventProperties,
                              const EventProperties& eventContextProperties) {
  ordered_json args = ordered_json::object();
  args["levelComplete"] = levelComplete;
  args["score"] = score;
  args["levelNumber"] = levelNumber;
  AddIfAny(args, "eventProperties", eventProperties);
  AddIfAny(args, "eventContextProperties", eventContextProperties);
  Record("OnGameFinished", std::move(args));
}

void Pallimor::TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties,
                                std::string_view type,
                                const std::vector<AnalyticsProvider>& analyticsProviders,
                                const EventProperties& eventContextProperties) {
  ordered_json args = ordered_json::object();
  args["eventName"] = eventName;
  AddIfAny(args, "eventProperties", eventProperties);
  args["type"] = type;
  ordered_json providers = ordered_json::array();
  for (AnalyticsProvider p : analyticsProviders) providers.push_back(static_cast<int>(p));
  args["analyticsProviders"] = std::move(providers);
  AddIfAny(args, "eventContextProperties", eventContextProperties);
  Record("TrackCustomEvent", std::move(args));
}

// ---- ads and consent ---------------------------------------------------------------------------

namespace {

void Complete(Interstitial& ad) {
  if (ad.done) return;
  ad.done = true;
  ordered_json args = ordered_json::object();
  args["placement"] = ad.placement;
  RecordCall("InterstitialComplete", std::move(args));
  // Moved out first: the handler may show the next interstitial.
  std::function<void()> onComplete = std::move(ad.onComplete);
  if (onComplete) onComplete();
}

// Free-running, so the completion comes whether or not the services object is installed; a
// world reset cancels it with every other sequence.
Sequence CompleteAfter(int frames, std::shared_ptr<Interstitial> ad) {
  co_await WaitFrames{frames};
  Complete(*ad);
}

}  // namespace

void Pallimor::SetInterstitialFrames(int frames) { S().interstitialFrames = frames < 0 ? 0 : frames; }

int Pallimor::InterstitialFrames() { return S().interstitialFrames; }

void Pallimor::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                std::string_view interstitialType) {
  ordered_json args = ordered_json::object();
  args["ignoreConditions"] = ignoreConditions;
  args["interstitialType"] = interstitialType;
  Record("ShowInterstitial", std::move(args));
  auto ad = std::make_shared<Interstitial>();
  ad->placement = std::string(interstitialType);
  ad->onComplete = std::move(onComplete);
  const int frames = S().interstitialFrames;
  if (frames == 0) {
    Complete(*ad);
  } else {
    Sequences::StartFree(CompleteAfter(frames, std::move(ad)));
  }
}

void Pallimor::ShowGDPRSettings(std::function<void()> onComplete) {
  Record("ShowGDPRSettings", ordered_json::object());
  if (onComplete) onComplete();
}

const std::vector<nlohmann::ordered_json>& Pallimor::Calls() { return S().calls; }

void Pallimor::Record(std::string_view op, nlohmann::ordered_json args) { RecordCall(op, std::move(args)); }

}  // namespace eng
