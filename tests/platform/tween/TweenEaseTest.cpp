/*
 * Checks the easing functions against fixed values from their formulas, at both ends of the range
 * and beyond it.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using eng::Ease;

namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;  // the closed form
};

// An Out form mirrors its In form as 1 - In(1 - t), so at 0.5 OutBack is 1 + 0.0876975. The InOut
// forms meet at 0.5 in the middle, which says little about the curve; the points at 0.25 test the
// first half, as 8 * 0.25^4 = 0.03125.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.5f, 0.5f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.5f, 0.5f},
    {Ease::InOutQuart, 0.25f, 0.03125f},  // 8 t^4
    {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InExpo, 0.5f, 0.03125f},  // 2^(10 (t - 1))
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.5f, 0.5f},
    {Ease::InBack, 0.5f, -0.0876975f},  // t^2 ((s + 1) t - s), s = 1.70158
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InElastic, 0.5f, -0.015625f},  // -2^(10 (t - 1)) sin((10 t - 10.75) 2 pi / 3)
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::OutBounce, 0.5f, 0.765625f},  // 7.5625 (t - 1.5 / 2.75)^2 + 0.75
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.5f, 0.5f},
};

}  // namespace

TEST(TweenEase, MatchesTheClosedForms) {
  for (const EaseCase& c : kCases)
    EXPECT_NEAR(eng::Evaluate(c.ease, c.t), c.expected, 1e-5f) << eng::EaseName(c.ease) << " at " << c.t;
}

TEST(TweenEase, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
  // Running up to Count takes in a new ease without a change here, as long as it is added before
  // Count.
  for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_EQ(eng::Evaluate(ease, 0.0f), 0.0f) << eng::EaseName(ease);
    EXPECT_EQ(eng::Evaluate(ease, 1.0f), 1.0f) << eng::EaseName(ease);
    EXPECT_EQ(eng::Evaluate(ease, -0.5f), 0.0f) << eng::EaseName(ease);  // clamped
    EXPECT_EQ(eng::Evaluate(ease, 1.5f), 1.0f) << eng::EaseName(ease);
  }
}

// At these points the curve passes its ends by about 0.08, so Evaluate may clamp t but not the
// result.
TEST(TweenEase, BackOvershootsBeyondItsEnds) {
  EXPECT_GT(eng::Evaluate(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_LT(eng::Evaluate(Ease::InBack, 0.3f), 0.0f);
}
