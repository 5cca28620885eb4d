#pragma once
// The battle's short sound effects, played by name. It sits on the flow controller's object
// (GameManager::am) and makes one audio source per entry when it is created; the player's sound
// switch (DataManager::Sounds) silences every Play, while Pause works whatever the switch says.
// A name without an entry logs a warning (once per name and manager) and does nothing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

// One entry of the content list.
struct Sounds {
  std::string Name;  // what callers play
  float Volume = 1;  // 0..1
  float Pintch = 1;  // playback speed
  bool Loop = false;
  std::string clip;                      // the clip's name in the clip table
  eng::Handle<eng::AudioSource> Source;  // made at creation
};

class AudioManager : public eng::Component {
 public:
  std::vector<Sounds> sounds;  // content; the first entry of a name is the one played

  void Awake() override;

  // From the start, a sound already playing restarts.
  void Play(std::string_view Name);
  // Starts it unless it is already playing; the flag is not read.
  void Play(std::string_view Name, bool IsPlaying);
  void Pause(std::string_view Name);

 private:
  Sounds* Find(std::string_view name);  // nullptr (warned) when no entry has the name
  std::vector<std::string> warned_;
};
