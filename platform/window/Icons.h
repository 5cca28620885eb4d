#pragma once
// Sprites without image files: every sprite name the game uses maps to a simple icon drawn with
// Dear ImGui shapes in the image's rectangle and colour, so the window needs no picture assets.
#include <string_view>

#include <imgui.h>

namespace eng::window {

enum class Icon {
  Panel,     // a plain rounded panel: no sprite, or one with no icon
  Backdrop,  // a plain panel with square corners (full-screen backdrops)
  Coin,
  Heart,
  Sword,
  Shield,
  Chest,
  Card,
  Arrow,       // a straight arrow pointing right
  TurnAround,  // a panel with a turning arrow at each end
  Aim,         // cross-hairs
  Ring,        // a round gauge: a faint track and an arc of the colour
  Button,      // a raised panel
  Banner,      // a ribbon with tails
  Star,        // a five-pointed star: badges
  Marker,      // a round marker with a light rim: progress and boss markers on a bar
};

// The icon for a sprite name, matched by the words in it, case ignored ("Card_Melee_Knights" is a
// card, "Icon_Coin" a coin); "" is a plain panel. A name with no icon is a plain panel too, and
// logs one warning the first time that name is drawn (until the engine's next reset).
Icon IconFor(std::string_view sprite);

// Draws an icon filling the rectangle (window pixels, y down) in that colour. `rounding` is the
// corner radius of the panel-like icons, pixels. `fill` (0..1) is the arc of a Ring, clockwise
// from the top; the other icons ignore it.
void DrawIcon(ImDrawList& list, Icon icon, ImVec2 min, ImVec2 max, ImU32 colour, float rounding,
              float fill = 1.0f);

// A colour scaled towards black (factor < 1) or white (factor > 1), alpha kept.
ImU32 Shade(ImU32 colour, float factor);

}  // namespace eng::window
