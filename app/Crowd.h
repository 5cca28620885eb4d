#pragma once
// The window's load test (--crowd N): once the first battle's own first wave is out, its units
// are replaced by N sword men in 40 columns across the field, all walking to the castle; the
// turret's arrows do no damage and the castle cannot fall, so the count holds while the frame
// time is measured.
namespace app {

class Crowd {
 public:
  explicit Crowd(int count) : count_(count) {}
  // After each frame: releases the crowd when the battle is ready for it.
  void AfterFrame();
  // True once the crowd has walked for a warm-up (every path planned, all on the move).
  bool measuring() const { return released_ && framesSince_ >= kWarmUpFrames; }
  int alive() const;

 private:
  static constexpr int kWarmUpFrames = 400;
  int count_;
  bool released_ = false;
  int framesSince_ = 0;
};

}  // namespace app
