// The soldier templates as the defence cards and the deck's soldier cards use them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/CardSoldierGroup.h"
#include "battle/Soldier.h"
#include "battle/SoldierArrow.h"
#include "battle/SoldierUpgradation.h"
#include "cards/CardContent.h"
#include "cards/DeckCardSoldierConfig.h"
#include "content/Scenes.h"
#include "content/SoldierTemplates.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/SkinnedRenderer.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

namespace {

// The tests instantiate templates by name, so the content is registered anew before each of them,
// on an engine that has just been reset.
class SoldierContent : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    content::RegisterAll();
  }
  void TearDown() override { eng::Engine::Reset(); }
};

// What every soldier needs to fight and die: the tag, a trigger, an animator whose clip indices
// exist, a dead material; an archer a launch point naming an arrow template; a hero its walker.
void ExpectFightReady(const Soldier& soldier, const std::string& where) {
  SCOPED_TRACE(where);
  const eng::GameObject* go = soldier.gameObject();
  EXPECT_EQ(go->tag, "Soldier");
  const auto* reach = go->GetComponent<eng::SphereCollider>();
  // A failed ASSERT leaves only this helper, not the test that called it: the caller goes on with
  // its own checks and the next soldier.
  ASSERT_NE(reach, nullptr);
  EXPECT_TRUE(reach->isTrigger);
  EXPECT_FALSE(soldier.DeadMaterial.empty());
  EXPECT_GT(soldier.Health, 0.0f);
  EXPECT_GT(soldier.Damage, 0.0f);
  // A soldier is animated in one of two ways. With a baked player each index must lie within its
  // clips, so 3 clips allow 0 to 2; without one it needs an animator and a skinned renderer on
  // itself or below.
  if (const eng::BakedClipPlayer* baked = soldier.BakedAnimator.Get()) {
    for (int clip : {soldier.IdleAnimation, soldier.AttackAnimation, soldier.DeadAnimation}) {
      EXPECT_GE(clip, 0);
      EXPECT_LT(clip, baked->ClipCount());
    }
  } else {
    EXPECT_TRUE(soldier.anim);
    EXPECT_NE(go->GetComponentInChildren<eng::SkinnedRenderer>(), nullptr);
  }
  if (soldier.SoldierTypes == SoldierType::Archer) {
    ASSERT_TRUE(soldier.ArrowTemplate);
    // The arrow is looked up by name, so a name with no registered template behind it fails here.
    // The clone is not destroyed in this function and stays until the engine is reset.
    const eng::Template* arrow = eng::Templates::Find(soldier.ArrowTemplate->name);
    ASSERT_NE(arrow, nullptr);
    eng::GameObject* clone = eng::Instantiate(*arrow);
    EXPECT_NE(clone->GetComponent<SoldierArrow>(), nullptr);
  }
  if (soldier.IsHero) {
    EXPECT_TRUE(soldier.agent);
    EXPECT_TRUE(soldier.rb);
  }
}

}  // namespace

TEST_F(SoldierContent, EveryPostFieldsSoldiersWithAnUpgradeStepForEachCard) {
  for (const content::SoldierPostInfo& post : content::kSoldierPosts) {
    SCOPED_TRACE(std::string(post.templateName));
    eng::GameObject* root = eng::Instantiate(post.templateName);
    ASSERT_NE(root, nullptr);
    const auto soldiers = root->GetComponentsInChildren<Soldier>();
    // Without this an empty post would pass, since the loop below would check nothing.
    ASSERT_FALSE(soldiers.empty());
    for (const Soldier* soldier : soldiers) {
      ExpectFightReady(*soldier, soldier->gameObject()->name);
      const auto* upgrade = soldier->gameObject()->GetComponent<SoldierUpgradation>();
      ASSERT_NE(upgrade, nullptr);
      EXPECT_EQ(upgrade->PrefsName, post.prefsName);
      // The upgrade must point at the soldier on its own object, not at a neighbour in the same
      // post.
      EXPECT_EQ(upgrade->_soldier.Get(), soldier);
      // The three lists run in parallel, with one entry for each upgrade step, so they must all
      // have the same length.
      EXPECT_EQ(upgrade->Levels.size(), static_cast<size_t>(content::kSoldierPostSteps));
      EXPECT_EQ(upgrade->LocalScale.size(), upgrade->Levels.size());
      EXPECT_EQ(upgrade->MaterialsLevelVise.size(), upgrade->Levels.size());
    }
  }
  // Exactly one walking hero, in the hero's post.
  eng::GameObject* heroPost = eng::Instantiate(content::kHeroPost);
  const auto heroes = heroPost->GetComponentsInChildren<Soldier>();
  // Counts all soldiers of the post, not just heroes, so a second one of whatever kind fails. It
  // also guards the index below.
  ASSERT_EQ(heroes.size(), 1u);
  EXPECT_TRUE(heroes[0]->IsHero);
}

TEST_F(SoldierContent, EverySoldierCardNamesAGroupBigEnoughForItsAmountAtAnyLevel) {
  DeckGlobalConfig deck = cards::LoadCards();
  deck.Load();
  // Counts the cards that were really checked. Other kinds of card are skipped by the cast, and
  // the test must not pass because it skipped them all.
  int soldierCards = 0;
  for (const auto& card : deck._configs) {
    const auto* config = dynamic_cast<const DeckCardSoldierConfig*>(card.get());
    if (!config) continue;
    ++soldierCards;
    SCOPED_TRACE(config->ID);
    eng::GameObject* root = eng::Instantiate(config->Template);
    ASSERT_NE(root, nullptr);
    auto* group = root->GetComponent<CardSoldierGroup>();
    ASSERT_NE(group, nullptr);
    for (const auto& soldier : group->_AllSoldiers) {
      ASSERT_TRUE(soldier);
      ExpectFightReady(*soldier, "group soldier");
      EXPECT_FALSE(soldier->IsHero);  // a group holds its ground
    }
    int most = 0;
    // With 10 levels and a legendary start level of 4 this gives 15, and the loop tries 0 to 15.
    // Each whole level is tried because a curve may peak before its end. The cast cuts off
    // fractions, so an amount of 3.9 needs 3 soldiers.
    const int levels = static_cast<int>(deck.Levels.size()) + deck.StartLevel(Rarity::Legendary) + 1;
    for (int level = 0; level <= levels; ++level)
      most = std::max(most, static_cast<int>(config->AmountCurve.Evaluate(static_cast<float>(level))));
    EXPECT_GE(static_cast<int>(group->_AllSoldiers.size()), most);
    // Comes after the size check, and the number shown at level 0 is cut off in the same way.
    group->Initialize(*config, 0);
    EXPECT_EQ(group->ShownCount(), static_cast<int>(config->AmountCurve.Evaluate(0.0f)));
  }
  EXPECT_GT(soldierCards, 0);
}
