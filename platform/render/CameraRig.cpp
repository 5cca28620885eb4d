#include "platform/render/CameraRig.h"

#include <algorithm>
#include <vector>

#include "platform/base/Reset.h"
#include "platform/base/Time.h"
#include "platform/base/Trace.h"
#include "platform/device/Screen.h"
#include "platform/render/CameraRigPhases.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Ui.h"

namespace eng {
namespace {

struct RigState {
  std::vector<Handle<VirtualCamera>> cameras;  // in registration order; dead ones dropped at Update
  Handle<VirtualCamera> active;
  CameraView lastView;
  std::uint64_t raises = 0;
  bool projecting = false;  // the widgets' world-to-screen goes through the rig
  // The blend between two cameras, on real time: 0 cuts.
  std::int64_t blendUnits = 0;
  bool blending = false;
  std::int64_t blendStart = 0;  // real time of the cut, in 1/60,000 s
  CameraView blendFrom;
  bool shownAny = false;  // a camera was shown since the reset, so there is a view to blend from
};

RigState& R() {
  static RigState r;
  return r;
}

ResetHook g_reset{[] { R() = RigState{}; }};

}  // namespace

void CameraRig::Register(VirtualCamera* camera) {
  RigState& r = R();
  r.cameras.emplace_back(camera);
  if (r.projecting) return;
  r.projecting = true;
  ui::SetWorldToScreen([](glm::vec3 world) {
    const glm::vec3 v = WorldToViewport(world);
    // Behind the camera nothing shows: far off the screen.
    if (v.z <= 0.0f) return glm::vec2(-1e6f);
    return Screen::ViewportToPixels({v.x, v.y});
  });
}

std::uint64_t CameraRig::NextRaise() { return ++R().raises; }

void CameraRig::Phases::Update() {
  RigState& r = R();
  std::erase_if(r.cameras, [](const Handle<VirtualCamera>& c) { return !c; });
  VirtualCamera* best = nullptr;
  for (const Handle<VirtualCamera>& handle : r.cameras) {
    VirtualCamera* c = handle.Get();
    if (!c->isActiveAndEnabled() || c->targetTexture) continue;  // an off-screen camera is never shown
    if (!best || c->priority() > best->priority() ||
        (c->priority() == best->priority() && c->raisedAt() > best->raisedAt()))
      best = c;
  }
  if (!best) {
    r.active.Reset();
    return;
  }
  if (!r.active.Is(best)) {
    if (r.blendUnits > 0 && r.shownAny) {
      r.blendFrom = ActiveView();
      r.blendStart = Time::realUnits();
      r.blending = true;
    }
    r.active = best;
    r.shownAny = true;
    if (trace::Enabled()) {
      auto record = trace::Begin("camera");
      record["name"] = best->name();
      trace::Write(record);
    }
  }
  r.lastView = best->View();
}

VirtualCamera* CameraRig::ActiveCamera() { return R().active.Get(); }

CameraView CameraRig::ActiveView() {
  RigState& r = R();
  VirtualCamera* c = r.active.Get();
  const CameraView to = c ? c->View() : r.lastView;
  if (!r.blending) return to;
  const std::int64_t elapsed = Time::realUnits() - r.blendStart;
  if (elapsed >= r.blendUnits || elapsed < 0) {
    r.blending = false;
    return to;
  }
  // Ease in and out: slow off the old view, slow onto the new one.
  const float t = static_cast<float>(elapsed) / static_cast<float>(r.blendUnits);
  const float k = t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
  CameraView v;
  v.position = glm::mix(r.blendFrom.position, to.position, k);
  v.rotation = glm::slerp(r.blendFrom.rotation, to.rotation, k);
  v.fieldOfView = glm::mix(r.blendFrom.fieldOfView, to.fieldOfView, k);
  return v;
}

void CameraRig::SetBlendSeconds(float seconds) {
  RigState& r = R();
  r.blendUnits =
      seconds > 0.0f ? static_cast<std::int64_t>(seconds * static_cast<float>(Time::kRealUnitsPerSecond)) : 0;
  if (r.blendUnits == 0) r.blending = false;
}

float CameraRig::blendSeconds() {
  return static_cast<float>(R().blendUnits) / static_cast<float>(Time::kRealUnitsPerSecond);
}

glm::vec3 CameraRig::WorldToViewport(const glm::vec3& world) {
  const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  return ActiveView().WorldToViewport(world, aspect);
}

}  // namespace eng
