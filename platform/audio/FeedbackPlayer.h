#pragma once
// Plays authored feedback sets: the clips, camera shake and haptic pulse of one moment (a shot,
// a hit). Content lists the sets:
//   [{"name": "Shot", "clips": ["BowRelease"], "cameraShake": 0.3, "haptic": true}]
// Headless there is no device: each clip of a set played is traced as a sound, and the set is
// kept as the last one played. A player that is disabled or on an inactive object plays nothing.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Component.h"

namespace eng {

struct FeedbackSet {
  std::string name;
  std::vector<std::string> clips;  // played at once, in order
  float cameraShake = 0;           // strength, 0 for none
  bool haptic = false;
};

class FeedbackPlayer : public Component {
 public:
  std::vector<FeedbackSet> sets;

  void Play();  // the first set; nothing when there is none
  // The first set of that name; an unknown name logs a warning naming it.
  void Play(std::string_view setName);

  const FeedbackSet* lastPlayed() const;        // nullptr before any
  int playCount() const { return playCount_; }  // sets this player has played

  // Reads the list above; an entry that is not an object, or has no name, logs an error naming
  // `where` and is left out.
  static std::vector<FeedbackSet> SetsFromJson(const nlohmann::json& json, std::string_view where);

 private:
  void PlaySet(const FeedbackSet& set);

  int last_ = -1;  // index into sets
  int playCount_ = 0;
};

}  // namespace eng
