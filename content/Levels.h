#pragma once
// The level objects of the start-up scene.

namespace content {

// One kept root, "LevelPatternGenerator", with the enemy stats, the level balance and the level
// pattern generator, their fields read from assets/levels/.
void BuildLevels();

}  // namespace content
