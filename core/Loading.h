#pragma once
// The full-screen loading overlay, and the start-up sequence that picks the first scenes once the
// publisher services are ready. It lives for the whole run.
#include "core/SingletonMB.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"
#include "platform/ui/CanvasGroup.h"

class Loading : public SingletonMB<Loading> {
 public:
  float time = 1.0f;  // seconds of game time the start-up sequence waits after the first scenes
  eng::Handle<eng::ui::CanvasGroup> _group;  // content: the overlay's fade group

  void Awake() override;
  void Start() override;

  // Fades the overlay in over 0.15 s of real time; it blocks touches once fully shown.
  void Show();
  // Fades it out; it stops blocking once fully hidden.
  void Hide();

 private:
  void Fade(bool shown);
  void LoadAbTests();
  eng::Sequence LoadNext();
};
