#pragma once
// The window's fonts, in Dear ImGui's font atlas: DejaVu Sans for Latin text, with WenQuanYi
// Micro Hei merged in for the CJK texts the game shows. Two faces: the overlay's (ImGui's default,
// small) and the widgets' (large, scaled down to each text's size).
#include <imgui.h>

namespace eng::window {

constexpr float kOverlayFontPixels = 17.0f;
constexpr float kWidgetFontPixels = 56.0f;  // drawn at any size; larger only blurs less

// Fills the current ImGui context's atlas (after the context exists, before the first frame;
// the renderer builds its texture from it). Fonts are read from Debian's paths (fonts-dejavu-core,
// fonts-wqy-microhei); a missing file logs one clear warning and that face falls back to ImGui's
// built-in font. True when every file was found.
bool LoadFonts();

// The widgets' face: the one LoadFonts added, else the atlas's first font, else nullptr (no
// font at all: texts are not drawn).
ImFont* WidgetFont();

// The CJK characters baked from the start (the wave alert, the map's area names), UTF-8.
const char* GameCjkCharacters();

// Other characters are baked when first drawn. The painter notes each character of a text that
// `font` lacks (control characters aside); a character already asked for is not noted again, so
// a steady frame notes nothing and allocates nothing.
void NoteMissingGlyphs(const ImFont& font, const char* begin, const char* end);

// Between frames (never inside one: the atlas is locked then): when characters were noted, clears
// the atlas and adds the same faces again with every noted character in their ranges, builds it
// and logs one info line with the count. A character neither face has stays out and is not asked
// for again. True when the atlas was rebuilt: the renderer must make its texture again (and every
// ImFont pointer taken before is gone).
bool BakeMissingGlyphs();

}  // namespace eng::window
