/*
 * Picks a symbol for a sprite by the words in its name and paints it as filled shapes into an
 * ImGui draw list. IconFor walks a fixed rule table and remembers the names that matched nothing,
 * so each is logged once until a reset empties that memory. DrawIcon takes an icon and a rectangle
 * and places the symbols in a centred square through At, with coordinates given as fractions of
 * its side. Shade derives darker and lighter tones from the colour passed in. Later shapes cover
 * earlier ones, so the order of calls within an icon is part of the picture.
 */
#include "platform/window/Icons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"

namespace eng::window {
namespace {

// The transparent comparator lets IconFor look up a string_view without building a std::string. As
// a function-local static the set is built on first use, whatever the order in which globals are
// set up.
std::set<std::string, std::less<>>& Warned() {
  static std::set<std::string, std::less<>> names;
  return names;
}

ResetHook g_reset{[] { Warned().clear(); }};

// Whether the name holds the lower-case word, case ignored (no copy: this runs every frame).
bool HasWord(std::string_view name, std::string_view word) {
  // std::tolower is undefined for negative values other than EOF, so a byte above 127 in a UTF-8
  // name goes through unsigned char first.
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  // The word's own letters are compared as they stand, so a word with a capital in it would match
  // nothing.
  return std::search(name.begin(), name.end(), word.begin(), word.end(),
                     [&lower](char a, char b) { return lower(a) == b; }) != name.end();
}

// Words looked for in a sprite's lower-case name, the first match wins: the card and chest
// prefixes come first, so "Card_Melee_Swordsmen" is a card and not a sword.
struct Rule {
  std::string_view word;
  Icon icon;
};
// Words match anywhere in the name, so where a name can hold two of them the one to win has to
// stand higher: "Arrow_TurnAround" reaches "turnaround" before "arrow" and becomes a TurnAround.
constexpr Rule kRules[] = {
    {"badge", Icon::Star},
    {"star", Icon::Star},
    {"boss", Icon::Sword},
    {"marker", Icon::Marker},
    {"card", Icon::Card},
    {"chest", Icon::Chest},
    {"coin", Icon::Coin},
    {"heart", Icon::Heart},
    {"sword", Icon::Sword},
    {"shield", Icon::Shield},
    {"turnaround", Icon::TurnAround},
    {"arrow", Icon::Arrow},
    {"aim", Icon::Aim},
    {"ring", Icon::Ring},
    {"button", Icon::Button},
    {"banner", Icon::Banner},
    {"ribbon", Icon::Banner},
    {"backdrop", Icon::Backdrop},
    {"background", Icon::Backdrop},
    // The defence cards' pictures: soldiers and boosts by what they do, pieces as a shield.
    {"spear", Icon::Sword},
    {"hero", Icon::Sword},
    {"damage", Icon::Sword},
    {"archer", Icon::Arrow},
    {"speed", Icon::Arrow},
    {"boost", Icon::Arrow},
    {"barricade", Icon::Shield},
    {"wall", Icon::Shield},
    {"logs", Icon::Shield},
    {"springs", Icon::Shield},
    {"trap", Icon::Shield},
    {"firebox", Icon::Shield},
    {"machinegun", Icon::Shield},
};

constexpr float kPi = 3.14159265f;

// x and y are fractions of s from the centre c, y down; -0.5 to 0.5 spans the square. With c =
// (50, 50) and s = 40 the point (0.45, 0) lands at (68, 50).
ImVec2 At(ImVec2 c, float s, float x, float y) { return {c.x + s * x, c.y + s * y}; }

// The points have to form a convex outline and run clockwise on the screen, which ImGui's
// anti-aliased edge relies on.
void Poly(ImDrawList& list, std::initializer_list<ImVec2> points, ImU32 colour) {
  list.AddConvexPolyFilled(points.begin(), static_cast<int>(points.size()), colour);
}

// A right-pointing arrow in a square of side s about c; dir -1 points left.
void ArrowShape(ImDrawList& list, ImVec2 c, float s, ImU32 colour, float dir = 1.0f) {
  const float d = dir;
  // The shaft runs 0.05 past the flat side of the head, so no gap shows where they meet.
  list.AddRectFilled(At(c, s, d > 0 ? -0.45f : -0.05f, -0.07f), At(c, s, d > 0 ? 0.05f : 0.45f, 0.07f),
                     colour);
  // Plain mirroring would turn the head's points anticlockwise, so the left one lists them from
  // the bottom up.
  if (d > 0)
    Poly(list, {At(c, s, 0.0f, -0.28f), At(c, s, 0.45f, 0.0f), At(c, s, 0.0f, 0.28f)}, colour);
  else
    Poly(list, {At(c, s, 0.0f, 0.28f), At(c, s, -0.45f, 0.0f), At(c, s, 0.0f, -0.28f)}, colour);
}

// Stacks blade, tip, guard, grip and pommel on the vertical axis, from -0.46 at the tip to 0.43 +
// 0.06 = 0.49 under the pommel, so the sword stays within the square.
void SwordShape(ImDrawList& list, ImVec2 c, float s, ImU32 colour) {
  const ImU32 steel = Shade(colour, 1.25f);
  list.AddRectFilled(At(c, s, -0.06f, -0.3f), At(c, s, 0.06f, 0.16f), steel);
  Poly(list, {At(c, s, -0.06f, -0.3f), At(c, s, 0.0f, -0.46f), At(c, s, 0.06f, -0.3f)}, steel);
  list.AddRectFilled(At(c, s, -0.24f, 0.16f), At(c, s, 0.24f, 0.23f), Shade(colour, 0.7f), s * 0.03f);
  list.AddRectFilled(At(c, s, -0.04f, 0.23f), At(c, s, 0.04f, 0.4f), Shade(colour, 0.55f));
  list.AddCircleFilled(At(c, s, 0.0f, 0.43f), s * 0.06f, Shade(colour, 0.7f));
}

}  // namespace

// Up to 1 the factor multiplies each channel; above 1 its excess is the share of the way to white.
// A channel of 0.4 becomes 0.28 at 0.7 and 0.55 at 1.25, and a factor of 2 gives white.
ImU32 Shade(ImU32 colour, float factor) {
  ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
  for (float* ch : {&c.x, &c.y, &c.z})
    *ch = factor <= 1.0f ? *ch * factor : *ch + (1.0f - *ch) * (factor - 1.0f);
  return ImGui::ColorConvertFloat4ToU32(c);
}

Icon IconFor(std::string_view sprite) {
  if (sprite.empty()) return Icon::Panel;
  for (const Rule& rule : kRules)
    if (HasWord(sprite, rule.word)) return rule.icon;
  // A name already reported leaves here without a log line or a new string; the rules are still
  // scanned first on each call.
  if (Warned().find(sprite) != Warned().end()) return Icon::Panel;
  Warned().emplace(sprite);
  log::Warning(std::string("No icon for the sprite \"").append(sprite).append("\": drawn as a plain panel"));
  return Icon::Panel;
}

void DrawIcon(ImDrawList& list, Icon icon, ImVec2 min, ImVec2 max, ImU32 colour, float rounding, float fill) {
  const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
  const float w = max.x - min.x;
  const float h = max.y - min.y;
  const float s = std::min(w, h);  // the side of the square the symbol icons are drawn in
  // An empty or inverted rectangle draws nothing, which also keeps negative sizes out of the radii
  // and strokes below.
  if (w <= 0.0f || h <= 0.0f) return;
  // Each Icon value has its own case and there is no default, so a value added without one would
  // draw nothing.
  switch (icon) {
    case Icon::Panel:
      list.AddRectFilled(min, max, colour, rounding);
      return;
    case Icon::Backdrop:
      list.AddRectFilled(min, max, colour);
      return;
    case Icon::Coin:
      // Rim, face, engraved ring and centre bar, painted from the outside in. The ring's line
      // keeps at least one pixel on tiny coins.
      list.AddCircleFilled(c, s * 0.48f, Shade(colour, 0.7f));
      list.AddCircleFilled(c, s * 0.42f, colour);
      list.AddCircle(c, s * 0.31f, Shade(colour, 0.75f), 0, std::max(1.0f, s * 0.05f));
      list.AddRectFilled(At(c, s, -0.05f, -0.17f), At(c, s, 0.05f, 0.17f), Shade(colour, 0.75f), s * 0.03f);
      return;
    case Icon::Heart:
      list.AddCircleFilled(At(c, s, -0.2f, -0.12f), s * 0.25f, colour);
      list.AddCircleFilled(At(c, s, 0.2f, -0.12f), s * 0.25f, colour);
      // Joins the two lobes into the point. It starts at 0.43, just inside the lobes' outer edge
      // at 0.2 + 0.25 = 0.45.
      Poly(list, {At(c, s, -0.43f, -0.02f), At(c, s, 0.43f, -0.02f), At(c, s, 0.0f, 0.44f)}, colour);
      list.AddCircleFilled(At(c, s, -0.22f, -0.18f), s * 0.07f, Shade(colour, 1.5f));
      return;
    case Icon::Sword:
      SwordShape(list, c, s, colour);
      return;
    case Icon::Shield:
      Poly(list,
           {At(c, s, -0.4f, -0.42f), At(c, s, 0.4f, -0.42f), At(c, s, 0.4f, 0.05f), At(c, s, 0.0f, 0.46f),
            At(c, s, -0.4f, 0.05f)},
           colour);
      // A darker centre stripe. At x = 0.08 the shield's slanted edge lies at y = 0.46 - 0.41 *
      // 0.2 = 0.378, so lower corners at 0.37 stay just inside it.
      Poly(list,
           {At(c, s, -0.08f, -0.42f), At(c, s, 0.08f, -0.42f), At(c, s, 0.08f, 0.37f), At(c, s, 0.0f, 0.46f),
            At(c, s, -0.08f, 0.37f)},
           Shade(colour, 0.7f));
      return;
    case Icon::Chest:
      list.AddRectFilled(At(c, s, -0.45f, -0.3f), At(c, s, 0.45f, -0.02f), Shade(colour, 1.15f), s * 0.12f,
                         ImDrawFlags_RoundCornersTop);
      list.AddRectFilled(At(c, s, -0.45f, -0.02f), At(c, s, 0.45f, 0.36f), colour, s * 0.04f);
      // The seam covers the edge between lid and body, and the latch then covers the seam.
      list.AddRectFilled(At(c, s, -0.45f, -0.06f), At(c, s, 0.45f, 0.02f), Shade(colour, 0.6f));
      list.AddRectFilled(At(c, s, -0.07f, -0.1f), At(c, s, 0.07f, 0.1f), IM_COL32(255, 214, 64, 255),
                         s * 0.02f);
      return;
    case Icon::Card: {
      // cw and ch are half the sides of the largest 0.72 : 1 card that fits. A 200 x 100 rectangle
      // gives 36 and 50, a 72 x 100 card in its middle.
      const float cw = std::min(w, h * 0.72f) * 0.5f;
      const float ch = std::min(h, w / 0.72f) * 0.5f;
      const ImVec2 a{c.x - cw, c.y - ch}, b{c.x + cw, c.y + ch};
      const float r = cw * 0.15f;
      list.AddRectFilled(a, b, colour, r);
      list.AddRect({a.x + cw * 0.1f, a.y + cw * 0.1f}, {b.x - cw * 0.1f, b.y - cw * 0.1f},
                   Shade(colour, 1.4f), r, 0, std::max(1.0f, cw * 0.06f));
      list.AddCircleFilled(c, cw * 0.45f, Shade(colour, 0.7f));
      return;
    }
    case Icon::Arrow:
      ArrowShape(list, c, s, colour);
      return;
    case Icon::TurnAround: {
      list.AddRectFilled(min, max, colour, rounding);
      const ImU32 mark = Shade(colour, 1.6f);
      const float r = h * 0.22f;
      // A half-turn arrow at each end: an arc with a head.
      for (const float side : {-1.0f, 1.0f}) {
        const ImVec2 centre{side < 0 ? min.x + h * 0.5f : max.x - h * 0.5f, c.y};
        // Runs clockwise on the screen from 189 to 441 degrees, which leaves the circle open at
        // the lower left and ends almost straight below the centre.
        list.PathArcTo(centre, r, kPi * 1.05f, kPi * 2.0f + kPi * 0.45f);
        list.PathStroke(mark, 0, std::max(1.5f, h * 0.07f));
        // The head sits at the arc's end angle, 2.45 pi, so this angle and the one given to
        // PathArcTo have to change together.
        const ImVec2 tip{centre.x + r * std::cos(kPi * 2.45f), centre.y + r * std::sin(kPi * 2.45f)};
        list.AddTriangleFilled({tip.x - h * 0.1f, tip.y - h * 0.02f}, {tip.x + h * 0.06f, tip.y - h * 0.1f},
                               {tip.x + h * 0.02f, tip.y + h * 0.1f}, mark);
      }
      return;
    }
    case Icon::Aim: {
      const float t = std::max(1.5f, s * 0.05f);
      list.AddCircle(c, s * 0.36f, colour, 0, t);
      // The ticks run from 0.22 to 0.48, across the circle at 0.36, and leave the middle free for
      // the dot.
      for (const ImVec2 d : {ImVec2(1, 0), ImVec2(-1, 0), ImVec2(0, 1), ImVec2(0, -1)})
        list.AddLine(At(c, s, d.x * 0.22f, d.y * 0.22f), At(c, s, d.x * 0.48f, d.y * 0.48f), colour, t);
      list.AddCircleFilled(c, s * 0.05f, colour);
      return;
    }
    case Icon::Ring: {
      const float t = s * 0.14f;
      // A stroke is centred on its path, so half the thickness comes off the radius: with s = 100,
      // t is 14, r is 43 and the outer edge lies at 50.
      const float r = s * 0.5f - t * 0.5f;
      // The track is white and takes just the alpha of the colour, so both fade together: at half
      // alpha it gets 45 instead of 90.
      const float alpha = static_cast<float>((colour >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f;
      list.AddCircle(c, r, IM_COL32(255, 255, 255, static_cast<int>(90.0f * alpha)), 0, t);
      if (fill > 0.0f) {
        // Angle 0 points right and angles grow clockwise with y down, so the arc starts a quarter
        // turn back, at the top; a fill of 0.25 ends at the right.
        const float a0 = -kPi * 0.5f;
        list.PathArcTo(c, r, a0, a0 + 2.0f * kPi * std::min(fill, 1.0f));
        // A full ring is closed so that its two ends join without a seam at the top.
        list.PathStroke(colour, fill >= 1.0f ? ImDrawFlags_Closed : 0, t * 0.8f);
      }
      return;
    }
    case Icon::Button: {
      // Base and face are equally high and offset by the lip, so the base shows below the face as
      // its edge. With h = 50 the lip is 4 pixels.
      const float lip = std::max(2.0f, h * 0.08f);
      list.AddRectFilled({min.x, min.y + lip}, max, Shade(colour, 0.6f), rounding);
      list.AddRectFilled(min, {max.x, max.y - lip}, colour, rounding);
      list.AddRectFilled({min.x + rounding * 0.5f, min.y + lip * 0.6f},
                         {max.x - rounding * 0.5f, min.y + lip * 1.4f}, Shade(colour, 1.3f), lip * 0.4f);
      return;
    }
    case Icon::Star: {
      // A pentagon and a triangle on each of its sides; every piece is convex.
      ImVec2 outer[5];
      ImVec2 inner[5];
      for (int i = 0; i < 5; ++i) {
        // The points are 72 degrees apart from the top on, and an inner corner follows 36 degrees
        // after each.
        const float a = -kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / 5.0f;
        const float b = a + kPi / 5.0f;
        outer[i] = At(c, s, 0.48f * std::cos(a), 0.48f * std::sin(a));
        inner[i] = At(c, s, 0.2f * std::cos(b), 0.2f * std::sin(b));
      }
      list.AddConvexPolyFilled(inner, 5, colour);
      // (i + 4) % 5 is the inner corner before point i; for point 0 it wraps to 4 without a
      // negative index.
      for (int i = 0; i < 5; ++i) Poly(list, {inner[(i + 4) % 5], outer[i], inner[i]}, colour);
      return;
    }
    case Icon::Marker:
      list.AddCircleFilled(c, s * 0.5f, Shade(colour, 1.4f));
      list.AddCircleFilled(c, s * 0.38f, colour);
      return;
    case Icon::Banner: {
      // The tails straddle the ends and hang lower, so they reach outside the rectangle: with h =
      // 40, by 18 pixels at each side and 6 below. They go in first so that the band covers their
      // inner parts.
      const float tail = h * 0.45f;
      const ImU32 dark = Shade(colour, 0.65f);
      Poly(list,
           {{min.x - tail, min.y + h * 0.25f},
            {min.x + tail, min.y + h * 0.25f},
            {min.x + tail, max.y + h * 0.15f},
            {min.x - tail, max.y + h * 0.15f}},
           dark);
      Poly(list,
           {{max.x - tail, min.y + h * 0.25f},
            {max.x + tail, min.y + h * 0.25f},
            {max.x + tail, max.y + h * 0.15f},
            {max.x - tail, max.y + h * 0.15f}},
           dark);
      list.AddRectFilled(min, max, colour, rounding);
      return;
    }
  }
}

}  // namespace eng::window
