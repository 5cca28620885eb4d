#pragma once
// The game's one random generator. Every random choice the game makes goes through the two
// Range draws below, so a seed replays a run exactly on any machine, and a test can script
// the values the next draws return.
#include <cstdint>
#include <deque>

namespace eng {

// pcg32 (64-bit LCG state, XSH-RR output), seeded as pcg32_srandom(seed, 54): the output
// sequence for a seed is fixed and must never change, or saved seeds replay differently.
class Random {
 public:
  Random();  // seeded with 1

  // Restarts the sequence of that seed; the script is kept.
  void Seed(std::uint64_t seed);

  // Uniform in [minInclusive, maxExclusive), without bias. When maxExclusive <= minInclusive it
  // returns minInclusive and draws nothing (the sequence is not advanced).
  int Range(int minInclusive, int maxExclusive);
  // Uniform in [minInclusive, maxInclusive], both ends reachable. When maxInclusive <=
  // minInclusive it returns minInclusive and draws nothing.
  float Range(float minInclusive, float maxInclusive);

  // While values are queued, each Range of that kind returns the next one instead of drawing
  // (a range that draws nothing takes none). A value outside the range asked for is clamped
  // into it ([min, max - 1] for ints, [min, max] for floats) and a warning logged. Each call
  // replaces that kind's queue.
  void ScriptInts(std::deque<int> values);
  void ScriptFloats(std::deque<float> values);
  void ClearScript();  // drops both queues

 private:
  std::uint32_t Next();

  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
  std::deque<int> scriptedInts_;
  std::deque<float> scriptedFloats_;
};

// The shared generator. On eng::ResetStatics it is seeded with 1 and its script cleared.
Random& SharedRandom();

}  // namespace eng
