// The publisher stand-in's interstitials and consent screen.
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Reset.h"
#include "platform/scene/Sequence.h"
#include "platform/services/Pallimor.h"
#include "platform/services/PallimorInternal.h"

namespace eng {
namespace {

using nlohmann::ordered_json;
using publisher_internal::RecordCall;

// One interstitial on screen; `done` guards its completion.
struct Interstitial {
  std::string placement;
  std::function<void()> onComplete;
  bool done = false;
};

int& Frames() {
  static int frames = 0;
  return frames;
}

ResetHook resetHook{[] { Frames() = 0; }};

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

void Pallimor::SetInterstitialFrames(int frames) { Frames() = frames < 0 ? 0 : frames; }

int Pallimor::InterstitialFrames() { return Frames(); }

void Pallimor::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                std::string_view interstitialType) {
  ordered_json args = ordered_json::object();
  args["ignoreConditions"] = ignoreConditions;
  args["interstitialType"] = interstitialType;
  RecordCall("ShowInterstitial", std::move(args));
  auto ad = std::make_shared<Interstitial>();
  ad->placement = std::string(interstitialType);
  ad->onComplete = std::move(onComplete);
  const int frames = Frames();
  if (frames == 0) {
    Complete(*ad);
  } else {
    Sequences::StartFree(CompleteAfter(frames, std::move(ad)));
  }
}

void Pallimor::ShowGDPRSettings(const std::function<void()>& onComplete) {
  RecordCall("ShowGDPRSettings", ordered_json::object());
  if (onComplete) onComplete();
}

}  // namespace eng
