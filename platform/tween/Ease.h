#pragma once
// Named eases: the shape of a tween's progress over its duration. Every named ease is computed
// by the tweeny easing functors; this file only names them and pins their ends.
#include <cstdint>
#include <string_view>

namespace eng {

enum class Ease : std::uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  Count
};

// The ease of every tween that is not given one: OutQuad, quick at first and settling gently.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1] (t outside is clamped). Every ease returns exactly 0 at t = 0
// and exactly 1 at t = 1, so a tween lands on its end value; between them Back and Elastic
// overshoot outside [0, 1]. The exponential closed forms stop 2^-10 short of their ends, which
// are pinned here.
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);  // "OutQuad"; "" for a value outside the enum

}  // namespace eng
