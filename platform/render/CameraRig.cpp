#include "platform/render/CameraRig.h"

#include <algorithm>
#include <vector>

#include "platform/base/Reset.h"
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
    if (!c->isActiveAndEnabled()) continue;
    if (!best || c->priority() > best->priority() ||
        (c->priority() == best->priority() && c->raisedAt() > best->raisedAt()))
      best = c;
  }
  if (!best) {
    r.active.Reset();
    return;
  }
  if (!r.active.Is(best)) {
    r.active = best;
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
  if (VirtualCamera* c = R().active.Get()) return c->View();
  return R().lastView;
}

glm::vec3 CameraRig::WorldToViewport(const glm::vec3& world) {
  const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  return ActiveView().WorldToViewport(world, aspect);
}

}  // namespace eng
