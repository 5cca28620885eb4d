#include "platform/window/Letterbox.h"

#include <gtest/gtest.h>

namespace eng::window {
namespace {

TEST(Letterbox, KeepsThePhoneShapeCentredInAnyWindow) {
  struct Case {
    int w, h;
    Letterbox expected;
  };
  const Case cases[] = {
      {540, 1170, {0, 0, 540, 1170}},     // exactly the shape
      {1000, 1170, {230, 0, 540, 1170}},  // wide: bands left and right
      {540, 1500, {0, 165, 540, 1170}},   // tall: bands above and below
      {1921, 1080, {711, 0, 498, 1080}},  // odd sizes round the picture to whole pixels
      {0, -5, {0, 0, 1, 1}},              // a collapsed window still has a pixel
  };
  for (const Case& c : cases) EXPECT_EQ(Letterbox::Fit(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(Letterbox, MapsPixelsToViewportFractionsAndBack) {
  const Letterbox box = Letterbox::Fit(1000, 1170);
  EXPECT_EQ(box.ToViewport({230.0f, 0.0f}), glm::vec2(0.0f, 0.0f));
  EXPECT_EQ(box.ToViewport({500.0f, 585.0f}), glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(box.FromViewport({0.25f, 0.75f}), glm::vec2(365.0f, 877.5f));
  EXPECT_TRUE(box.Contains({230.0f, 10.0f}));
  EXPECT_FALSE(box.Contains({229.0f, 10.0f}));  // in the band
  EXPECT_FALSE(box.Contains({770.0f, 10.0f}));  // the right edge belongs to the band
  EXPECT_LT(box.ToViewport({100.0f, 10.0f}).x, 0.0f);
}

}  // namespace
}  // namespace eng::window
