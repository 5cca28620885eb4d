// Counts heap allocations while the frame runs: tweens alone, then a battle-like frame. The replaced operator
// new counts only while a test turns counting on; everywhere else in this program it is plain malloc and
// free. The libraries that call malloc themselves are counted through their own allocator hooks: Recast's,
// Detour's and SQLite's.
#include <DetourAlloc.h>
#include <RecastAlloc.h>
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "EngineFixture.h"
#include "platform/base/TimePhases.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}

void Count() {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}

void* NavAllocate(std::size_t size) {
  Count();
  return std::malloc(size);
}
void* DetourAllocate(std::size_t size, dtAllocHint) { return NavAllocate(size); }
void* RecastAllocate(std::size_t size, rcAllocHint) { return NavAllocate(size); }
void NavFree(void* p) { std::free(p); }

// SQLite's own allocator, wrapped: every allocation and growth counts.
sqlite3_mem_methods g_sqliteDefault;
void* SqliteMalloc(int size) {
  Count();
  return g_sqliteDefault.xMalloc(size);
}
void* SqliteRealloc(void* p, int size) {
  Count();
  return g_sqliteDefault.xRealloc(p, size);
}

// Installed before main, so before SQLite initialises itself on the first store opened.
struct CountingHooks {
  CountingHooks() {
    dtAllocSetCustom(DetourAllocate, NavFree);
    rcAllocSetCustom(RecastAllocate, NavFree);
    sqlite3_config(SQLITE_CONFIG_GETMALLOC, &g_sqliteDefault);
    static sqlite3_mem_methods wrapped = g_sqliteDefault;
    wrapped.xMalloc = SqliteMalloc;
    wrapped.xRealloc = SqliteRealloc;
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &wrapped) != SQLITE_OK) std::abort();
  }
} g_countingHooks;

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace eng;

namespace {

// The tween phase alone, so other services' frames are not counted.
void TweenFrames(int n) {
  for (int i = 0; i < n; ++i) {
    Time::Phases::BeginFrame(Time::kHeadlessRealUnitsPerFrame);
    Tweens::Update();
  }
}

using TweenAllocTest = EngineTest;

}  // namespace

TEST_F(TweenAllocTest, RunningTweensAllocateNothingPerFrame) {
  // 1,000 tweens of every kind; the short ones end, loop or fire callbacks inside the counted frames.
  std::vector<glm::vec4> colours(1000, glm::vec4(1.0f));
  const std::array<glm::vec3, 3> points = {glm::vec3(1, 0, 0), glm::vec3(1, 1, 0), glm::vec3(0, 2, 1)};
  int events = 0;
  for (int i = 0; i < 1000; ++i) {
    GameObject* go = CreateGameObject("tweened");
    Transform& tr = go->transform();
    const auto f = static_cast<float>(i);
    switch (i % 10) {
      case 0:
        Tweens::Move(tr, glm::vec3(f, 1.0f, 0.0f), 100.0f);
        break;
      case 1:
        Tweens::LocalRotate(tr, {0.0f, f, 0.0f}, 0.05f).SetLoops(-1, LoopType::Yoyo);
        break;
      case 2:
        Tweens::RotateQuaternion(tr, glm::angleAxis(f, glm::vec3(0, 1, 0)), 100.0f);
        break;
      case 3:
        Tweens::ScaleY(tr, 2.0f, 100.0f).SetRelative();
        break;
      case 4:
        Tweens::PunchPosition(tr, {0.0f, 1.0f, 0.0f}, 100.0f);
        break;
      case 5:
        Tweens::ShakeRotation(tr, 100.0f, 10.0f);
        break;
      case 6:
        Tweens::Path(tr, points, 100.0f, {PathType::CatmullRom, 10, true});
        break;
      case 7:
        Tweens::To<glm::vec4>(
            go, [&colours, i] { return colours[static_cast<std::size_t>(i)]; },
            [&colours, i](glm::vec4 c) { colours[static_cast<std::size_t>(i)] = c; }, glm::vec4(0.0f), 100.0f)
            .OnUpdate([&events] { ++events; });
        break;
      case 8:
        Tweens::Sequence(go)
            .Append(Tweens::MoveX(tr, 3.0f, 0.02f))
            .Append(Tweens::Scale(tr, 2.0f, 0.02f))
            .InsertCallback(0.01f, [&events] { ++events; })
            .SetLoops(-1);
        break;
      case 9:
        Tweens::MoveZ(tr, 1.0f, 0.05f).OnComplete([&events] { ++events; });
        Tweens::DelayedCall(0.05f, [&events] { ++events; });
        break;
    }
  }
  TweenFrames(2);  // every tween has started
  const int running = Tweens::ActiveCount();
  allocations = 0;
  counting = true;
  TweenFrames(5);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_EQ(Tweens::ActiveCount(), running - 200);  // the short ones ended and were compacted away
  EXPECT_GT(events, 0);
}

namespace {

// An idle component that also runs a looping timed sequence, like most of the battle's units, and now and
// then starts short sequences that wait on a condition: a member one and a lambda one.
class Marcher : public Component {
 public:
  int steps = 0;
  int watched = 0;
  void Start() override { StartCoroutine(March()); }
  void Update() override {
    transform().Translate({0.0f, 0.0f, 0.001f});
    if (++frames_ % 4 == 0) {
      StartCoroutine(Watch(steps + 1));
      StartCoroutine([this, from = steps]() -> Sequence {
        co_await WaitUntil{[this, from] { return steps > from; }};
        ++watched;
      });
    }
  }

 private:
  int frames_ = 0;
  Sequence March() {
    for (;;) {
      co_await WaitFrames{1};
      ++steps;
      co_await WaitGameSeconds{0.05f};
    }
  }
  Sequence Watch(int until) {
    co_await WaitUntil{[this, until] { return steps >= until; }};
    ++watched;
  }
};

}  // namespace

using FrameAllocTest = EngineTest;

TEST_F(FrameAllocTest, ABattleLikeFrameAllocatesNothingInItsSteadyState) {
  GameObject* ground = CreateGameObject("ground");
  ground->AddComponent<NavMeshSource>()->size = {60.0f, 1.0f, 120.0f};
  // A trigger field over where the units start, so contacts stay, exit and enter while counting.
  GameObject* field = CreateGameObject("field");
  field->transform().localPosition = {0.0f, 0.0f, 40.0f};
  auto* trigger = field->AddComponent<BoxCollider>();
  trigger->isTrigger = true;
  trigger->size = {30.0f, 4.0f, 24.0f};
  std::vector<Marcher*> marchers;
  for (int i = 0; i < 100; ++i) {
    GameObject* unit = CreateGameObject("unit");
    unit->transform().localPosition = {static_cast<float>(i % 10) * 2.0f - 9.0f, 0.0f,
                                       40.0f + static_cast<float>(i / 10)};
    unit->AddComponent<SphereCollider>()->radius = 0.5f;
    unit->AddComponent<Rigidbody>()->isKinematic = true;
    marchers.push_back(unit->AddComponent<Marcher>());
    if (i % 2 == 0) {
      unit->AddComponent<NavMeshAgent>();
    } else {
      Tweens::Move(unit->transform(), {0.0f, 0.0f, -50.0f}, 100.0f);
    }
  }
  Frames(2);
  for (NavMeshAgent* agent : FindObjectsOfType<NavMeshAgent>()) agent->SetDestination({0.0f, 0.0f, -50.0f});
  Frames(120);  // paths planned, contacts made, every buffer at its working size

  allocations = 0;
  counting = true;
  Frames(60);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(marchers.front()->steps, 20);
  EXPECT_GT(marchers.front()->watched, 20);
  EXPECT_GT(Physics::TouchingPairCount(), 0);
}
