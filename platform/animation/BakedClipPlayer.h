#pragma once
// A baked mesh animator: it plays one of its pre-baked clips, chosen by index, on game time.
// Clips come from content:
//   [{"name": "Walk", "length": 1.0, "loop": true}, {"name": "Die", "length": 1.6}]
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Component.h"

namespace eng {

struct BakedClip {
  std::string name;
  float length = 1;  // seconds at speed 1; above 0
  bool loop = false;
};

class BakedClipPlayer : public Component {
 public:
  float speed = 1.0f;  // multiplies game time

  // Takes the clips; when none is playing yet, clip 0 starts.
  void SetClips(std::vector<BakedClip> clips);
  const std::vector<BakedClip>& Clips() const { return clips_; }  // in content order
  int ClipCount() const { return static_cast<int>(clips_.size()); }

  // Switches to the clip from time 0. The clip already playing goes on from where it is, unless
  // `restart` or it has ended (a clip that does not loop). An index out of range logs a warning
  // and changes nothing.
  void Play(int index, bool restart = false);
  int CurrentClip() const { return current_; }  // -1 before any
  // Seconds of the clip at speed 1; an index out of range logs a warning and gives 0.
  float ClipLength(int index) const;
  // Passes of the current clip (see Animator::GetNormalizedTime); 0 before any.
  float NormalizedTime() const;
  bool IsPlaying() const;  // a clip is playing and has not ended

  void Update() override;  // advances the clip by deltaTime * speed (never backwards)

  // Reads the list above; a clip that is not an object is kept as a 1 s clip so indices still
  // match the file, and a length not above 0 reads as 1. Errors name `where`.
  static std::vector<BakedClip> ClipsFromJson(const nlohmann::json& json, std::string_view where);

 private:
  std::vector<BakedClip> clips_;
  int current_ = -1;
  double time_ = 0;  // seconds into the clip, unwrapped
};

}  // namespace eng
