/*
 * Adds motion behaviours to scene objects and fills in their settings through public fields. The
 * helpers for motions that play on activation write the fields first, set PlayOnEnable and finish
 * in PlayIfShown, which starts the motion by hand on an object that is already shown. The button
 * feedback is played by clicks instead, and the spinner, breathing, billboard and axis lock
 * helpers make no start call at all. Each helper hands back the component it has just added.
 */
#include "content/Motion.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/ArrowPointerEntry.h"
#include "screens/CloudMovingLoop.h"
#include "screens/DoPunchRotation.h"
#include "screens/DoShake.h"
#include "screens/EntryScaleOutback.h"
#include "screens/FadeIn.h"
#include "screens/LookAtCamera.h"
#include "screens/Rotate.h"
#include "screens/UIScaleFeedback.h"
#include "screens/UIScaleWave.h"
#include "screens/lockRotation.h"

namespace content {
namespace {

// Fields are set after AddComponent, so on an object that is already awake and active the
// behaviour's own activation has passed without them: play it now. Inside a build its
// activation comes later and plays it again, which restarts it from its start state.
template <class T, class Play>
T* PlayIfShown(eng::GameObject& object, T* behaviour, Play play) {
  // The play argument is a pointer to a member function of T, so each helper names the method that
  // starts its own behaviour. An object that is inactive, itself or through a parent, is left to
  // its later activation.
  if (object.activeInHierarchy()) (behaviour->*play)();
  return behaviour;
}

}  // namespace

EntryScaleOutback* AddEntryPop(eng::GameObject& widget, float delay) {
  auto* pop = widget.AddComponent<EntryScaleOutback>();
  pop->Delay = delay;
  pop->PlayOnEnable = true;
  return PlayIfShown(widget, pop, &EntryScaleOutback::Scale);
}

UIScaleFeedback* AddButtonFeedback(eng::GameObject& button) {
  auto* feedback = button.AddComponent<UIScaleFeedback>();
  feedback->Delay = 0.0f;  // a press answers at once
  // The button is looked up once, at this call, so a Button added to the object afterwards is not
  // connected.
  if (auto* control = button.GetComponent<eng::ui::Button>())
    control->onClick.AddListener([feedback] { feedback->Scale(); }, feedback);
  else
    eng::log::Warning(std::string("AddButtonFeedback: \"").append(button.name).append("\" has no Button"));
  return feedback;
}

FadeIn* AddFadeIn(eng::GameObject& widget, float delay) {
  // An object that already has a group keeps it with its settings. The group is put in place
  // before FadeIn is added, since FadeIn's activation may already run inside AddComponent.
  if (!widget.GetComponent<eng::ui::CanvasGroup>()) widget.AddComponent<eng::ui::CanvasGroup>();
  auto* fade = widget.AddComponent<FadeIn>();
  fade->Delay = delay;
  fade->PlayOnEnable = true;
  return PlayIfShown(widget, fade, &FadeIn::Fade);
}

Rotate* AddSpin(eng::GameObject& prop) { return prop.AddComponent<Rotate>(); }

UIScaleWave* AddBreathing(eng::GameObject& label) { return label.AddComponent<UIScaleWave>(); }

LookAtCamera* AddBillboard(eng::GameObject& label) { return label.AddComponent<LookAtCamera>(); }

lockRotation* AddAxisLock(eng::GameObject& object, bool lockX, bool lockY, bool lockZ) {
  auto* lock = object.AddComponent<lockRotation>();
  lock->lockX = lockX;
  lock->lockY = lockY;
  lock->lockZ = lockZ;
  return lock;
}

CloudMovingLoop* AddCloudDrift(eng::GameObject& cloud, const glm::vec3& from, const glm::vec3& to,
                               float seconds, float delay) {
  auto* drift = cloud.AddComponent<CloudMovingLoop>();
  drift->StartPosition = from;
  drift->EndPosition = to;
  drift->MoveDuration = seconds;
  drift->Delay = delay;
  drift->PlayOnEnable = true;
  // Both ends, the duration and the delay are written by now, so a drift started here uses them
  // and not the behaviour's defaults.
  return PlayIfShown(cloud, drift, &CloudMovingLoop::Arrow);
}

ArrowPointerEntry* AddArrowBounce(eng::GameObject& arrow, const glm::vec3& startOffset) {
  auto* bounce = arrow.AddComponent<ArrowPointerEntry>();
  bounce->StartPosition = startOffset;
  bounce->PlayOnEnable = true;
  return PlayIfShown(arrow, bounce, &ArrowPointerEntry::Arrow);
}

DoPunchRotation* AddWobble(eng::GameObject& object, const glm::vec3& degrees, float pause) {
  auto* wobble = object.AddComponent<DoPunchRotation>();
  wobble->Strength = degrees;
  // The still time between two wobbles goes into Delay, the field that holds the wait before the
  // start in the entry motions above.
  wobble->Delay = pause;
  wobble->PlayOnEnable = true;
  return PlayIfShown(object, wobble, &DoPunchRotation::PunchRotation);
}

DoShake* AddShake(eng::GameObject& object, const glm::vec3& strength) {
  auto* shake = object.AddComponent<DoShake>();
  shake->Strength = strength;
  shake->PlayOnEnable = true;
  return PlayIfShown(object, shake, &DoShake::Shake);
}

}  // namespace content
