/*
 * Keeps one clip index and one running time, from which the normalized time and the playing state
 * are worked out on request. Update only adds to the time; it neither wraps a looping clip nor
 * stops a finished one.
 */
#include "platform/animation/BakedClipPlayer.h"

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/data/Content.h"
#include "platform/scene/GameObject.h"

namespace eng {

void BakedClipPlayer::SetClips(std::vector<BakedClip> clips) {
  clips_ = std::move(clips);
  // Lengths are forced above 0 here because NormalizedTime divides by them.
  for (BakedClip& clip : clips_)
    if (!(clip.length > 0.0f)) clip.length = 1.0f;
  // An index that still fits the new list is kept together with its time, so the new clip in that
  // place carries on from there; otherwise clip 0 starts afresh.
  if (current_ >= ClipCount()) current_ = -1;
  if (current_ < 0 && !clips_.empty()) Play(0, true);
}

void BakedClipPlayer::Play(int index, bool restart) {
  if (index < 0 || index >= ClipCount()) {
    log::Warning(fmt::format("BakedClipPlayer on '{}': no clip {} to play (it has {})",
                             gameObject() ? gameObject()->name : "", index, ClipCount()));
    return;
  }
  // A finished clip fails IsPlaying, so asking for it again starts it over even without `restart`.
  if (index == current_ && !restart && IsPlaying()) return;
  current_ = index;
  time_ = 0.0;
}

float BakedClipPlayer::ClipLength(int index) const {
  if (index < 0 || index >= ClipCount()) {
    log::Warning(fmt::format("BakedClipPlayer on '{}': no clip {} (it has {})",
                             gameObject() ? gameObject()->name : "", index, ClipCount()));
    return 0.0f;
  }
  return clips_[static_cast<std::size_t>(index)].length;
}

float BakedClipPlayer::NormalizedTime() const {
  if (current_ < 0) return 0.0f;
  const BakedClip& clip = clips_[static_cast<std::size_t>(current_)];
  const double passes = time_ / clip.length;
  // A looping 1 s clip at 2.5 s gives 2.5; a 1.6 s clip that does not loop gives 1 from its end
  // onwards.
  return static_cast<float>(clip.loop || passes < 1.0 ? passes : 1.0);
}

bool BakedClipPlayer::IsPlaying() const {
  if (current_ < 0) return false;
  const BakedClip& clip = clips_[static_cast<std::size_t>(current_)];
  return clip.loop || time_ < clip.length;
}

void BakedClipPlayer::Update() {
  if (current_ < 0) return;
  const float step = Time::deltaTime() * speed;
  if (step > 0.0f) time_ += step;
}

std::vector<BakedClip> BakedClipPlayer::ClipsFromJson(const nlohmann::json& json, std::string_view where) {
  std::vector<BakedClip> clips;
  if (!json.is_array()) {
    log::Error(fmt::format("{}: the clips should be an array but are {}", where, json.type_name()));
    return clips;
  }
  for (std::size_t i = 0; i < json.size(); ++i) {
    const content::Reader r(json[i], fmt::format("{}[{}]", where, i));
    // No entry is skipped: in a list of "Walk", a stray number and "Die", "Die" keeps index 2.
    BakedClip clip{r.String("name", ""), r.Float("length", 1.0f), r.Bool("loop", false)};
    if (!(clip.length > 0.0f)) {
      log::Error(
          fmt::format("{}: field \"length\" should be above 0 but is {}; 1 used", r.Where(), clip.length));
      clip.length = 1.0f;
    }
    clips.push_back(std::move(clip));
  }
  return clips;
}

}  // namespace eng
