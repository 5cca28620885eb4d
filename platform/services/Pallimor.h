#pragma once
// The publisher services layer, as a local service: start-up notification, remote records,
// analytics calls and interstitials. Every call the game makes is traced as
//   {"k":"publisher","op":<call>,"args":{<parameter>: <value>, ...}}
// with the arguments by their parameter names, in order; a property map is left out when empty.
// The reports and ads (not the record look-ups, readiness checks and subscriptions) are also
// kept in Calls().
//
// Start-up: Install() keeps one PublisherServices object across scene loads. Its first Update
// (frame 1 when installed by the start-up scene, after every start hook of that scene) raises
// init-finished, once; a handler subscribed after that runs at once, inside the subscribe call.
//
// Remote records: one JSON object whose members are records keyed by their type names
// ({"UpgradebaleCardsConfig": {"IsEnabled": true}}). GetItemOrDefault<T> gives a fresh T with the
// fields found under T::kRecordName applied through T::Fields() (see platform/RemoteRecord.h).
//
// Interstitials: the completion is called exactly once, driver::InterstitialFrames() frames after the
// call (0, the default: inside the call; otherwise in the sequence phase of that frame), and
// traced as "InterstitialComplete" right before it runs, whether or not there is a handler.
//
// Engine::Reset clears the subscribers, the init-finished state, the records, the calls, the
// pending interstitials and the frame count of interstitials.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/services/RemoteRecord.h"

namespace eng {

namespace driver {
inline void SetInterstitialFrames(int frames);
inline int InterstitialFrames();
}  // namespace driver

// Analytics properties: text values under text keys, in the caller's order.
using EventProperties = std::vector<std::pair<std::string, std::string>>;

// Where an analytics event goes; the values are the publisher's own.
enum class AnalyticsProvider : int { Publisher = 0, AnalyticsService = 1 };

// Raises init-finished in its first Update, then goes idle.
class PublisherServices final : public Component {
 public:
  void Update() override;  // raises init-finished (once ever) and disables itself
};

namespace publisher_detail {
// Log the error for a record (or an element of a list record) of the wrong JSON type.
void RecordNotAnObject(std::string_view record, const nlohmann::json& value);
void RecordNotAList(std::string_view record, const nlohmann::json& value);
void ElementNotAnObject(std::string_view record, std::size_t index, const nlohmann::json& value);
// Traces a call that asks the layer something (records, readiness, subscriptions); unlike the
// reports and ads, it is not kept in Calls().
void TraceQuery(std::string_view op, nlohmann::ordered_json args);
}  // namespace publisher_detail

class Pallimor {
 public:
  Pallimor() = delete;

  // ---- start-up ------------------------------------------------------------------------------

  // Creates the kept PublisherServices object unless one lives already.
  static void Install();
  static bool IsInitFinished();  // init-finished has been raised (false again after a reset)

  // A handler identified by (owner, key), like an event hub's callable: it runs only while its
  // owner lives (a null owner always counts as alive). A handler may unsubscribe itself, or any
  // other, from inside the raise; one removed before its turn does not run. All subscriptions
  // are spent by the raise.
  static void SubscribeOnInitFinishedEvent(const Object* owner, std::function<void()> handler,
                                           const void* key);
  static void UnSubscribeOnInitFinishedEvent(const Object* owner, const void* key);

  // ---- remote records ------------------------------------------------------------------------

  // Replaces every record. Anything but a JSON object logs an error and leaves no records.
  static void SetRemoteRecords(nlohmann::json records);
  // Reads the records from a JSON file. A missing file, one that is not JSON or one that does
  // not hold an object logs an error naming the file and leaves no records; false then.
  static bool LoadRemoteFile(const std::filesystem::path& path);
  // The JSON stored under a record name, or nullptr.
  static const nlohmann::json* FindRecord(std::string_view name);

  // A fresh T with the fields found under T::kRecordName; T's defaults when the record is missing,
  // and also (logged) when it is not an object. Traced.
  template <class T>
  static T GetItemOrDefault() {
    publisher_detail::TraceQuery("GetItemOrDefault", {{"type", T::kRecordName}});
    T item{};
    const nlohmann::json* object = FindRecord(T::kRecordName);
    if (object == nullptr) return item;
    if (!object->is_object()) {
      publisher_detail::RecordNotAnObject(T::kRecordName, *object);
      return item;
    }
    T::Fields().Apply(item, *object, T::kRecordName);
    return item;
  }

  // The array under T's name, element by element; an element that is not an object is logged
  // and skipped, a value that is not an array is logged and gives an empty list.
  template <class T>
  static std::vector<T> GetItemsOrDefaults() {
    publisher_detail::TraceQuery("GetItemsOrDefaults", {{"type", T::kRecordName}});
    std::vector<T> items;
    const nlohmann::json* list = FindRecord(T::kRecordName);
    if (list == nullptr) return items;
    if (!list->is_array()) {
      publisher_detail::RecordNotAList(T::kRecordName, *list);
      return items;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
      const nlohmann::json& element = (*list)[i];
      if (!element.is_object()) {
        publisher_detail::ElementNotAnObject(T::kRecordName, i, element);
        continue;
      }
      T item{};
      T::Fields().Apply(item, element, std::string(T::kRecordName) + "[" + std::to_string(i) + "]");
      items.push_back(std::move(item));
    }
    return items;
  }

  // ---- analytics -----------------------------------------------------------------------------
  // Each is recorded and traced with its arguments (see the top of this file) and nothing else.

  static void OnGameStarted(std::string_view levelNumber, const EventProperties& eventProperties = {},
                            const EventProperties& eventContextProperties = {});
  static void OnGameFinished(bool levelComplete, int score, std::string_view levelNumber,
                             const EventProperties& eventProperties = {},
                             const EventProperties& eventContextProperties = {});
  static void TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties,
                               std::string_view type,
                               const std::vector<AnalyticsProvider>& analyticsProviders,
                               const EventProperties& eventContextProperties = {});

  // ---- ads and consent -----------------------------------------------------------------------

  // Records the call, then calls onComplete (it may be empty) exactly once, after
  // InterstitialFrames() frames; the stand-in keeps the callable until then.
  static void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                               std::string_view interstitialType);
  // The consent screen closes at once: onComplete runs inside the call.
  static void ShowGDPRSettings(const std::function<void()>& onComplete);

  // Every call so far, as {"op": ..., "args": {...}}, in order.
  static const std::vector<nlohmann::ordered_json>& Calls();

 private:
  friend class PublisherServices;
  friend class AnalyticsService;
  friend void driver::SetInterstitialFrames(int);
  friend int driver::InterstitialFrames();

  // Frames an interstitial lasts; a negative count counts as 0. Set through
  // platform/engine/Driver.h.
  static void SetInterstitialFrames(int frames);
  static int InterstitialFrames();

  static void RaiseInitFinished();
  static void Record(std::string_view op, nlohmann::ordered_json args);
};

}  // namespace eng
