#include <memory>

#include "EngineFixture.h"
#include "platform/scene/Pool.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// Counts the frames of a sequence that stops when its object is deactivated.
class Fuse : public Component {
 public:
  int fired = 0;
  void Light() { StartCoroutine(Burn(), true); }

 private:
  Sequence Burn() {
    co_await WaitFrames{2};
    ++fired;
  }
};

class Pooling : public EngineTest {
 protected:
  Pool pool{Template{"Arrow", [](GameObject& root) { root.AddComponent<Fuse>(); }}};
};

}  // namespace

TEST_F(Pooling, ALifeHandleSeesItsCloneReturnedAndReissued) {
  pool.Prewarm(1);
  GameObject* arrow = pool.Get();
  LifeHandle<GameObject> mine(arrow);
  LifeHandle<Fuse> fuse(arrow->GetComponent<Fuse>());
  Handle<GameObject> plain(arrow);
  fuse->Light();
  EXPECT_TRUE(mine);
  Frames(1);

  Pool::Release(arrow);
  EXPECT_FALSE(mine);
  EXPECT_FALSE(fuse);
  EXPECT_EQ(pool.Get(), arrow);  // the same clone, in its next life
  EXPECT_FALSE(mine);
  EXPECT_FALSE(fuse);
  EXPECT_TRUE(plain);  // a plain handle cannot tell the lives apart
  EXPECT_TRUE(LifeHandle<GameObject>(arrow));

  Frames(3);  // the sequence lit in the first life never fires in the second
  EXPECT_EQ(arrow->GetComponent<Fuse>()->fired, 0);
  arrow->GetComponent<Fuse>()->Light();
  Frames(2);
  EXPECT_EQ(arrow->GetComponent<Fuse>()->fired, 1);
}

TEST_F(Pooling, FreeListFollowsEveryActivationChangeAndDestroy) {
  pool.Prewarm(3);
  EXPECT_EQ(pool.FreeCount(), 3);
  GameObject* a = pool.Get();
  GameObject* b = pool.Get();
  EXPECT_NE(a, b);
  EXPECT_EQ(pool.FreeCount(), 1);
  b->SetActive(false);  // returned without Release
  EXPECT_EQ(pool.FreeCount(), 2);
  EXPECT_EQ(pool.Get(), b);  // the last returned comes out first

  GameObject* c = pool.Get();
  EXPECT_EQ(pool.FreeCount(), 0);
  c->SetActive(false);
  Destroy(c);  // destroyed while free: never handed out again
  Destroy(a);  // destroyed while out
  EXPECT_EQ(pool.Size(), 1);
  EXPECT_EQ(pool.FreeCount(), 0);
  Frames(1);
  GameObject* d = pool.Get();  // grows
  EXPECT_NE(d, c);
  EXPECT_TRUE(d->activeSelf());
  EXPECT_EQ(pool.Size(), 2);
}

TEST_F(Pooling, ClonesOutliveTheirPoolAndAPoolOutlivesItsClones) {
  auto shortLived = std::make_unique<Pool>(Template{"Rock", nullptr});
  GameObject* rock = shortLived->Get();
  shortLived.reset();
  rock->SetActive(false);  // no pool to tell
  Destroy(rock);
  Frames(1);

  pool.Prewarm(2);
  Engine::Reset();  // every clone freed while the pool lives on
  EXPECT_EQ(pool.Size(), 0);
  EXPECT_TRUE(pool.Get()->Alive());
}
