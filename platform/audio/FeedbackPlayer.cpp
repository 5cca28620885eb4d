/*
 * Builds named feedback sets from JSON and plays one at a time at the owning object's position.
 * Both Play overloads pick an element of `sets` and hand it to PlaySet, which records the choice
 * and starts its clips. lastPlayed reads that record back as an index into the same public vector,
 * so editing `sets` afterwards can change what it returns.
 */
#include "platform/audio/FeedbackPlayer.h"

#include <fmt/format.h>

#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"
#include "platform/scene/GameObject.h"

namespace eng {

void FeedbackPlayer::Play() {
  if (!sets.empty()) PlaySet(sets.front());
}

void FeedbackPlayer::Play(std::string_view setName) {
  for (const FeedbackSet& set : sets)
    if (set.name == setName) return PlaySet(set);
  log::Warning(fmt::format("FeedbackPlayer on '{}': no feedback set '{}'",
                           gameObject() ? gameObject()->name : "", setName));
}

void FeedbackPlayer::PlaySet(const FeedbackSet& set) {
  // A refused play leaves the count and the last set as they were.
  if (!isActiveAndEnabled()) return;
  // The index comes from pointer distance, so `set` must be an element of `sets`, not a copy.
  last_ = static_cast<int>(&set - sets.data());
  ++playCount_;
  const glm::vec3 at = transform().position();
  for (const std::string& clip : set.clips) AudioSource::PlayClipAtPoint(clip, at);
}

const FeedbackSet* FeedbackPlayer::lastPlayed() const {
  // `sets` may have shrunk since the play, so the index is checked again.
  return last_ >= 0 && last_ < static_cast<int>(sets.size()) ? &sets[static_cast<std::size_t>(last_)]
                                                             : nullptr;
}

std::vector<FeedbackSet> FeedbackPlayer::SetsFromJson(const nlohmann::json& json, std::string_view where) {
  std::vector<FeedbackSet> out;
  if (!json.is_array()) {
    log::Error(fmt::format("{}: the feedback sets should be an array but are {}", where, json.type_name()));
    return out;
  }
  for (std::size_t i = 0; i < json.size(); ++i) {
    const content::Reader r(json[i], fmt::format("{}[{}]", where, i));
    if (!r.Valid()) continue;
    FeedbackSet set{r.String("name", ""), r.List<std::string>("clips"), r.Float("cameraShake", 0.0f),
                    r.Bool("haptic", false)};
    if (set.name.empty()) {
      log::Error(fmt::format("{}: a feedback set needs a \"name\"; left out", r.Where()));
      continue;
    }
    out.push_back(std::move(set));
  }
  return out;
}

}  // namespace eng
