/*
 * Checks the small motion behaviours, such as pops, fades, loops, shakes, spinners and billboards,
 * by running a known number of frames and reading transforms, alphas and the count of live tweens.
 * Most tests put a behaviour on an inactive object, set its fields, then activate it, since
 * activation is what starts those with PlayOnEnable. Setting the time scale to 0 tells real-time
 * motion, which goes on, from game-time motion, which stops.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/EngineFixture.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/render/CameraRig.h"
#include "platform/render/RawImage.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/ArrowPointerEntry.h"
#include "screens/AxisRotate.h"
#include "screens/CloudMovingLoop.h"
#include "screens/DoPunchRotation.h"
#include "screens/DoShake.h"
#include "screens/EntryScaleOutback.h"
#include "screens/EntryScaleTransform.h"
#include "screens/FadeIn.h"
#include "screens/LookAtCamera.h"
#include "screens/RenderParticlesEffect.h"
#include "screens/Rotate.h"
#include "screens/UIScaleFeedback.h"
#include "screens/UIScaleWave.h"
#include "screens/lockRotation.h"

using eng::GameObject;

namespace {

constexpr int kFramesPerSecond = 60;  // a headless frame is 1/60 s of real time

class MotionTest : public EngineTest {
 protected:
  // An inactive object with the behaviour on it, so its fields are set before it wakes, as the
  // content sets them before activating.
  template <class T>
  T* Inactive(const char* name = "Widget") {
    GameObject* go = eng::CreateGameObject(name);
    go->SetActive(false);
    return go->AddComponent<T>();
  }
};

// One axis is enough for evenly scaled pops; the arrow and the cloud start at 1 x 1.5 x 1 and are
// compared as whole vectors.
float ScaleX(const eng::Component* c) { return c->transform().localScale.x; }

TEST_F(MotionTest, EntryPopWaitsItsDelayOvershootsAndLandsOnOneOnRealTime) {
  auto* pop = Inactive<EntryScaleOutback>();
  pop->PlayOnEnable = true;
  pop->Delay = 0.3f;
  // Real time: a pop on the pause overlay plays while the game is stopped.
  eng::Time::SetTimeScale(0.0f);
  pop->gameObject()->SetActive(true);
  EXPECT_EQ(ScaleX(pop), 0.0f);

  // 18 frames are exactly the 0.3 s delay, so the scale must still be 0 here.
  Frames(18);  // 0.3 s
  EXPECT_EQ(ScaleX(pop), 0.0f);
  float highest = 0.0f;
  // Frames 18 to 42 are the pop's own 0.4 s. The peak is collected frame by frame because the
  // overshoot has gone again by the end.
  for (int f = 18; f < 42; ++f) {
    Frames(1);
    highest = std::max(highest, ScaleX(pop));
  }
  EXPECT_GT(highest, 1.05f);     // out-back overshoots on the way
  EXPECT_EQ(ScaleX(pop), 1.0f);  // and lands exactly at 0.7 s
}

TEST_F(MotionTest, ReactivatingAnElementRestartsItsPopFromZero) {
  auto* pop = Inactive<EntryScaleOutback>();
  pop->PlayOnEnable = true;
  pop->gameObject()->SetActive(true);
  // The delay left unset is 0.1 s, so frame 15 is 9 frames into the 24 of the pop.
  Frames(15);  // mid-pop
  ASSERT_GT(ScaleX(pop), 0.0f);
  pop->gameObject()->SetActive(false);
  pop->gameObject()->SetActive(true);
  EXPECT_EQ(ScaleX(pop), 0.0f);
  // Had the first pop survived, it would be 21 frames along by now and would have written a scale
  // above 0.
  Frames(6);  // the fresh delay of 0.1 s: the old pop no longer writes
  EXPECT_EQ(ScaleX(pop), 0.0f);
  // 6 frames of delay and 24 of pop make the 30 that a complete replay takes.
  Frames(24);
  EXPECT_EQ(ScaleX(pop), 1.0f);
}

// Each entry behaviour: the state it starts from at activation, and where it is once Delay +
// Duration have passed.
TEST_F(MotionTest, EntryBehavioursStartFromTheirStartStateAndEndAtRest) {
  auto* transformPop = Inactive<EntryScaleTransform>("Prop");
  transformPop->PlayOnEnable = true;
  auto* feedback = Inactive<UIScaleFeedback>("Button");
  feedback->PlayOnEnable = true;
  auto* fade = Inactive<FadeIn>("Panel");
  auto* group = fade->gameObject()->AddComponent<eng::ui::CanvasGroup>();
  fade->PlayOnEnable = true;
  auto* arrow = Inactive<ArrowPointerEntry>("Arrow");
  arrow->PlayOnEnable = true;
  arrow->StartPosition = {0.0f, 3.0f, 0.0f};
  for (eng::Component* c : std::initializer_list<eng::Component*>{transformPop, feedback, fade, arrow})
    c->gameObject()->SetActive(true);

  EXPECT_EQ(ScaleX(transformPop), 0.0f);
  // This one works the other way round from the pops: it starts too large and shrinks to 1.
  EXPECT_EQ(ScaleX(feedback), 1.2f);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(arrow->transform().localScale, glm::vec3(1.0f, 1.5f, 1.0f));
  EXPECT_EQ(arrow->transform().localPosition, glm::vec3(0.0f, 3.0f, 0.0f));

  Frames(32);  // 0.5 s, and the arrow's callback frame
  EXPECT_EQ(ScaleX(transformPop), 1.0f);
  EXPECT_EQ(ScaleX(feedback), 1.0f);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(arrow->transform().localScale, glm::vec3(1.0f));
  EXPECT_EQ(arrow->transform().localPosition, glm::vec3(0.0f));
}

TEST_F(MotionTest, AFadeWithoutAGroupWarnsOnceAndDoesNothing) {
  eng::log::Capture log;
  auto* fade = Inactive<FadeIn>("Panel");
  fade->PlayOnEnable = true;
  fade->gameObject()->SetActive(true);
  // Activation has already tried to fade and warned; this second try must stay silent, so the
  // count remains one.
  fade->Fade();
  EXPECT_EQ(log.Count(eng::log::Level::Warning), 1);
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "FadeIn on \"Panel\" has no CanvasGroup"));
}

// A replay must not leave the previous drift running: an endless loop left behind would stack
// one more loop on the position with every reactivation.
TEST_F(MotionTest, CloudLoopRestartsFromItsStartAndAReplayLeavesNoLoopBehind) {
  auto* cloud = Inactive<CloudMovingLoop>("Cloud");
  cloud->PlayOnEnable = true;
  cloud->Delay = 0.0f;
  cloud->MoveDuration = 1.0f;
  cloud->StartPosition = {-10.0f, 20.0f, 0.0f};
  cloud->EndPosition = {10.0f, 20.0f, 0.0f};
  cloud->gameObject()->SetActive(true);
  EXPECT_EQ(cloud->transform().localScale, glm::vec3(1.0f, 1.5f, 1.0f));

  Frames(2 + 30);  // the callback's frame, then half a pass
  const glm::vec3 halfway = cloud->transform().localPosition;
  EXPECT_GT(halfway.x, -10.0f);
  EXPECT_LT(halfway.x, 10.0f);
  // MoveDuration is 1 s, so 60 frames bring the loop round to the same point of its path.
  Frames(kFramesPerSecond);  // one pass later: the same place, not the way back
  EXPECT_EQ(cloud->transform().localPosition, halfway);

  // This is the baseline with a single loop alive. Each replay below runs 5 frames, past the 2 the
  // loop needs to get going, so three loops left behind would raise the count by three.
  const int running = eng::Tweens::ActiveCount();
  for (int i = 0; i < 3; ++i) {
    cloud->gameObject()->SetActive(false);
    cloud->gameObject()->SetActive(true);
    Frames(5);
  }
  EXPECT_EQ(eng::Tweens::ActiveCount(), running);
}

TEST_F(MotionTest, APunchRepeatsEveryDelayPlusDurationAndAZeroLengthOneOnceAFrame) {
  const struct {
    float delay, duration;
    int frames;
    int punches;
  } cases[] = {
      // Punches start in frames 0, 30, 60 and 90.
      {0.1f, 0.4f, 91, 4},
      {0.1f, 0.4f, 89, 3},
      // No length: one repeat a frame, never a recursion within one.
      {0.0f, 0.0f, 10, 11},
  };
  for (const auto& c : cases) {
    // The badge of the previous case would otherwise keep punching and add to the tween count.
    eng::Engine::Reset();
    auto* punch = Inactive<DoPunchRotation>("Badge");
    punch->PlayOnEnable = true;
    punch->Delay = c.delay;
    punch->Duration = c.duration;
    punch->Strength = {0.0f, 0.0f, 20.0f};
    punch->gameObject()->SetActive(true);
    Frames(c.frames);
    EXPECT_EQ(punch->punches(), c.punches) << c.delay << " + " << c.duration << " after " << c.frames;
    // However many punches have run, only one tween is alive, so repeats do not pile up.
    EXPECT_EQ(eng::Tweens::ActiveCount(), 1);
  }
}

TEST_F(MotionTest, AShakeCutShortByAReplayGoesBackToItsPlace) {
  auto* shake = Inactive<DoShake>("Icon");
  shake->Delay = 0.0f;
  shake->Strength = {5.0f, 5.0f, 0.0f};
  shake->transform().localPosition = {1.0f, 2.0f, 0.0f};
  shake->gameObject()->SetActive(true);
  bool moved = false;
  // Each replay comes 6 frames after the last, while the icon may be off its place. If a replay
  // took that offset as its new home, the icon would drift a little further each time.
  for (int i = 0; i < 4; ++i) {
    shake->Shake();
    Frames(6);
    moved = moved || shake->transform().localPosition != glm::vec3(1.0f, 2.0f, 0.0f);
  }
  EXPECT_TRUE(moved);
  // Time for the last shake to run out, after which the position must match exactly.
  Frames(30);
  EXPECT_EQ(shake->transform().localPosition, glm::vec3(1.0f, 2.0f, 0.0f));
}

TEST_F(MotionTest, SpinnersTurnOnGameTime) {
  GameObject* coin = eng::CreateGameObject("Coin");
  coin->transform().SetEulerAngles({0.0f, 10.0f, 0.0f});
  coin->AddComponent<Rotate>();
  GameObject* gear = eng::CreateGameObject("Gear");
  auto* axis = gear->AddComponent<AxisRotate>();
  axis->speed = 2.0f;
  // The angles are a rate in degrees a second, multiplied by speed: 22.5 x 2 is 45 a second.
  axis->eulerAngles = {0.0f, 0.0f, 22.5f};

  Frames(kFramesPerSecond / 2);
  EXPECT_NEAR(coin->transform().eulerAngles().y, 10.0f + 50.0f, 0.05f);  // 100 degrees a second
  EXPECT_NEAR(gear->transform().eulerAngles().z, 22.5f, 0.05f);          // 22.5 x 2 x 0.5 s

  eng::Time::SetTimeScale(0.0f);
  Frames(10);
  EXPECT_NEAR(coin->transform().eulerAngles().y, 60.0f, 0.05f);
  EXPECT_NEAR(gear->transform().eulerAngles().z, 22.5f, 0.05f);
}

TEST_F(MotionTest, ABreathingLabelSwellsBetweenPointSevenAndOnePointThree) {
  GameObject* label = eng::CreateGameObject("Label");
  label->AddComponent<UIScaleWave>();
  eng::Time::SetTimeScale(0.0f);  // real time: it breathes on the pause overlay too
  float low = 1.0f;
  float high = 1.0f;
  for (int f = 0; f < 7 * kFramesPerSecond; ++f) {  // more than one period of 2 pi s
    Frames(1);
    const float s = label->transform().localScale.x;
    // The scale follows the clock itself and not the time since the label woke, so labels with
    // this behaviour swell together.
    EXPECT_NEAR(s, 1.0f + 0.3f * std::sin(eng::Time::unscaledTime()), 1e-5f);
    low = std::min(low, s);
    high = std::max(high, s);
  }
  // Frames are 1/60 s apart, so some sample lies within 1/120 s of each extreme and misses it by
  // about 0.00001, far inside the tolerance.
  EXPECT_NEAR(low, 0.7f, 1e-3f);
  EXPECT_NEAR(high, 1.3f, 1e-3f);
}

TEST_F(MotionTest, ALockedYawStaysWhilePitchAndRollFollowTheParent) {
  GameObject* parent = eng::CreateGameObject("Parent");
  parent->transform().SetEulerAngles({0.0f, 20.0f, 0.0f});
  GameObject* child = eng::CreateGameObject("Label", parent);
  child->AddComponent<lockRotation>()->lockY = true;
  Frames(1);  // it starts: yaw 20 is its own

  // All three angles change at once, so the check shows that yaw alone is held: 20 stays although
  // the parent turns to 80.
  parent->transform().SetEulerAngles({30.0f, 80.0f, 10.0f});
  Frames(1);
  const glm::vec3 e = child->transform().eulerAngles();
  EXPECT_NEAR(e.x, 30.0f, 0.01f);
  EXPECT_NEAR(e.y, 20.0f, 0.01f);
  EXPECT_NEAR(e.z, 10.0f, 0.01f);
}

TEST_F(MotionTest, ABillboardFacesTheCameraOnScreenAndFollowsIt) {
  auto* camera = eng::CreateGameObject("MapCamera")->AddComponent<eng::VirtualCamera>();
  camera->transform().localPosition = {0.0f, 10.0f, -20.0f};
  GameObject* label = eng::CreateGameObject("SlotLabel");
  label->transform().localPosition = {4.0f, 1.0f, 6.0f};
  label->AddComponent<LookAtCamera>();
  // Its front faces the camera: the camera looks along the label's forward axis.
  const auto expectFacing = [&] {
    const glm::vec3 away = glm::normalize(label->transform().position() - camera->transform().position());
    const glm::vec3 forward = label->transform().forward();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(forward[i], away[i], 1e-4f) << "axis " << i;
  };
  Frames(2);
  expectFacing();
  // Moving the camera after the label has turned shows that it keeps turning and does not aim only
  // once.
  camera->transform().localPosition = {-15.0f, 4.0f, 0.0f};
  Frames(1);
  expectFacing();
}

TEST_F(MotionTest, AParticleCameraRendersIntoTheImagesTextureAndIsNeverShown) {
  auto* screenCamera = eng::CreateGameObject("MainCamera")->AddComponent<eng::VirtualCamera>();
  screenCamera->SetPriority(0);
  GameObject* fx = eng::CreateGameObject("ChestFx");
  fx->SetActive(false);
  auto* camera = fx->AddComponent<eng::VirtualCamera>();
  // On priority alone this camera would beat the screen's 0; having a target texture is what keeps
  // it off the screen.
  camera->SetPriority(50);
  auto* image = eng::CreateGameObject("FxImage")->AddComponent<eng::RawImage>();
  auto* effect = fx->AddComponent<RenderParticlesEffect>();
  effect->imageResolution = {512, 384};
  effect->targetImage = image;
  fx->SetActive(true);

  ASSERT_TRUE(effect->renderTexture);
  EXPECT_EQ(effect->renderTexture->resolution, glm::ivec2(512, 384));
  EXPECT_EQ(effect->renderTexture->depthBits, 32);
  EXPECT_EQ(camera->targetTexture, effect->renderTexture);
  EXPECT_EQ(image->texture, effect->renderTexture);
  Frames(1);
  EXPECT_EQ(eng::CameraRig::ActiveCamera(), screenCamera);

  eng::log::Capture log;
  GameObject* bare = eng::CreateGameObject("Bare");
  bare->SetActive(false);
  // A width of 0 makes the whole size unusable, even with a valid height, and there is no camera
  // either. Both are reported, and a 256 x 256 texture is still made.
  bare->AddComponent<RenderParticlesEffect>()->imageResolution = {0, 64};
  bare->SetActive(true);
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "\"Bare\": imageResolution 0 x 64"));
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "\"Bare\" has no camera"));
  EXPECT_EQ(bare->GetComponent<RenderParticlesEffect>()->renderTexture->resolution, glm::ivec2(256, 256));
}

}  // namespace
