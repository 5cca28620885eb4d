/*
 * Checks how the level balance controller picks a health divisor, a difficulty multiplier and a
 * replacement level for a level number. Its lists start as built-in ones, and can be replaced by
 * remote config when the publisher service starts, or by a balance file applied to the controller.
 * In each case entries with an unusable divisor are dropped and logged. The remote step also sorts
 * the cut-offs, and the lookup depends on that order because it takes the first match.
 */
#include "LevelsFixture.h"
#include "core/DataManager.h"
#include "platform/services/Pallimor.h"

namespace {

class BalanceTest : public LevelsTest {
 protected:
  // The remote records go in before the service is installed, and the controller exists before the
  // frame in which the start-up finishes, so it is there to receive the config. With no argument
  // the remote config is empty and the built-in lists stay, but sorted.
  LevelBalanceController* Controller(const nlohmann::json& remote = nlohmann::json::object()) {
    eng::Pallimor::SetRemoteRecords(remote);
    eng::Pallimor::Install();
    auto* controller = eng::CreateGameObject("Balance")->AddComponent<LevelBalanceController>();
    Frames(1);  // the publisher's start-up finishes in the first frame
    return controller;
  }
  // GetModifier takes no level; it reads the player's current one, so this changes the saved level
  // as a side effect.
  static float ModifierAt(const LevelBalanceController& controller, int level) {
    DataManager::SetCurrentLevel(level);
    return controller.GetModifier();
  }
};

TEST_F(BalanceTest, TheDivisorFollowsTheFirstCutOffAboveTheCurrentLevel) {
  auto* before = eng::CreateGameObject("Unsorted")->AddComponent<LevelBalanceController>();
  // In the unsorted list the first cut-off above 9 belongs to the 0.25 entry. Once sorted, the
  // same level gives 2.0.
  EXPECT_FLOAT_EQ(ModifierAt(*before, 9), 0.25f);  // the list as shipped, before the remote step sorts it
  eng::Destroy(before->gameObject());

  LevelBalanceController* controller = Controller();
  // A cut-off is exclusive: level 9 still gets 2.0, while level 10 already moves on to 1.5. Levels
  // beyond the last cut-off keep the last divisor, 0.25.
  const std::pair<int, float> cases[] = {{-1, 2.0f}, {9, 2.0f},   {10, 1.5f},  {29, 1.2f},  {30, 0.85f},
                                         {59, 0.5f}, {84, 0.25f}, {85, 0.25f}, {200, 0.25f}};
  for (const auto& [level, divisor] : cases)
    EXPECT_FLOAT_EQ(ModifierAt(*controller, level), divisor) << level;
}

TEST_F(BalanceTest, ARemoteListReplacesTheBuiltInOneWithoutItsUnusableDivisors) {
  eng::log::Capture log;
  // Divisors of 0 and -1 cannot be used, so only the entry with cut-off 5 and divisor 3 is left of
  // the three.
  LevelBalanceController* controller = Controller({{"LevelBalanceConfig",
                                                    {{{"LevelCutOff", 50}, {"Division", 0}},
                                                     {{"LevelCutOff", 5}, {"Division", 3}},
                                                     {{"LevelCutOff", 60}, {"Division", -1}}}}});
  ASSERT_EQ(controller->_balanceConfigs.size(), 1u);
  EXPECT_FLOAT_EQ(ModifierAt(*controller, 0), 3.0f);
  EXPECT_FLOAT_EQ(ModifierAt(*controller, 500), 3.0f);  // past the last cut-off: the last entry
  // Two bad entries in each of two runs make 4 warnings.
  EXPECT_EQ(log.Count(eng::log::Level::Warning), 4);    // the balance step runs twice
  EXPECT_TRUE(
      log.Contains(eng::log::Level::Warning, "LevelBalanceConfig[0]: Division 0.000000 is not above 0"));
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "LevelBalanceConfig[2]"));

  // Nothing usable left: the built-in list stands, sorted.
  eng::Engine::Reset();
  controller = Controller({{"LevelBalanceConfig", {{{"LevelCutOff", 50}, {"Division", 0}}}}});
  // Dropping the only remote entry would leave an empty list, so the 6 built-in entries are kept
  // instead.
  EXPECT_EQ(controller->_balanceConfigs.size(), 6u);
  EXPECT_FLOAT_EQ(ModifierAt(*controller, 9), 2.0f);
}

TEST_F(BalanceTest, NerfEntriesMultiplyHealthAndReplaceTablesByLevelNumber) {
  eng::log::Capture log;
  // The entries are out of order and level 30 appears twice. The first of the pair must win in
  // both respects, giving 0.5 and level 7 rather than 0.9 and no replacement.
  LevelBalanceController* controller = Controller(
      {{"LevelNerfConfig",
        {{{"Level", 13}, {"DifficultyMultiplier", 0.7}},
         {{"Level", 12}, {"Replace", true}, {"ReplacementLevel", 4}, {"DifficultyMultiplier", 0}},
         {{"Level", 20}, {"DifficultyMultiplier", -2}},
         {{"Level", 30}, {"Replace", true}, {"ReplacementLevel", 7}, {"DifficultyMultiplier", 0.5}},
         {{"Level", 30}, {"Replace", false}, {"DifficultyMultiplier", 0.9}}}}});
  struct Case {
    int level;
    float multiplier;
    bool replaced;
    int replacement;
  };
  const Case cases[] = {
      {12, 1.0f, true, 4},    // a multiplier of 0 changes nothing
      {13, 0.7f, false, 13},  // no replacement: the level itself
      {20, 1.0f, false, 20},  // a negative multiplier counts as none
      {30, 0.5f, true, 7},    // duplicates: the first (after a stable sort) counts
      {99, 1.0f, false, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_FLOAT_EQ(controller->ModifyDifficulty(c.level), c.multiplier);
    // Starts at a value that no case expects, which shows that ShouldReplace writes the level even
    // when it returns false.
    int replacement = -5;
    EXPECT_EQ(controller->ShouldReplace(c.level, replacement), c.replaced);
    EXPECT_EQ(replacement, c.replacement);
  }
  // The index is the entry's place in the list as sent, before any sorting.
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "LevelNerfConfig[2]: DifficultyMultiplier"));
}

TEST_F(BalanceTest, ABalanceFileGivesTunedDefaultsWithoutItsUnusableEntries) {
  eng::log::Capture log;
  const levels::BalanceContent content = levels::ReadBalance(Json(R"({
    "LevelBalanceConfig": [{"LevelCutOff": 20, "Division": 1.5}, {"LevelCutOff": 40, "Division": 0}],
    "LevelNerfConfig": [{"Level": 3, "Replace": true, "ReplacementLevel": 1}]
  })"),
                                                             "balance.json");
  ASSERT_EQ(content.BalanceConfigs.size(), 1u);
  // A bad entry in the file is logged as an error, whereas the same fault in remote config is only
  // a warning.
  EXPECT_TRUE(log.Contains(eng::log::Level::Error, "balance.json: LevelBalanceConfig[1]: Division 0"));
  LevelBalanceController* controller = Controller();
  // Applied after the start-up frame, so the remote step has already run and the file's lists are
  // the ones in force.
  levels::Apply(content, *controller);
  // Level 100 lies past the only remaining cut-off, 20, so the last entry's 1.5 applies.
  EXPECT_FLOAT_EQ(ModifierAt(*controller, 100), 1.5f);
  int replacement = 0;
  EXPECT_TRUE(controller->ShouldReplace(3, replacement));
  EXPECT_EQ(replacement, 1);
}

}  // namespace
