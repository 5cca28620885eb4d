/*
 * Checks the table of named material colours: a name finds its latest definition, and
 * Engine::Reset empties the table, so the opening reset lets the first lookup find nothing.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Materials.h"

namespace {

TEST(MaterialsTest, ADefinitionIsFoundByNameReplacedByTheNextAndForgottenOnReset) {
  eng::Engine::Reset();
  EXPECT_EQ(eng::Materials::Find("Gold"), nullptr);
  eng::Materials::Define("Gold", {1.0f, 0.8f, 0.2f, 1.0f});
  eng::Materials::Define("Grass", {0.2f, 0.7f, 0.2f, 1.0f});
  // Redefining replaces Gold's colour and leaves Grass alone.
  eng::Materials::Define("Gold", {0.9f, 0.7f, 0.1f, 1.0f});
  ASSERT_NE(eng::Materials::Find("Gold"), nullptr);
  EXPECT_EQ(*eng::Materials::Find("Gold"), glm::vec4(0.9f, 0.7f, 0.1f, 1.0f));
  EXPECT_EQ(*eng::Materials::Find("Grass"), glm::vec4(0.2f, 0.7f, 0.2f, 1.0f));
  EXPECT_EQ(eng::Materials::Find("gold"), nullptr);  // names are exact
  eng::Engine::Reset();
  EXPECT_EQ(eng::Materials::Find("Gold"), nullptr);
}

}  // namespace
