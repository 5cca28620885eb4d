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

// The characters beyond Latin that the game's texts use, UTF-8; each must be in the atlas.
const char* GameCjkCharacters();

}  // namespace eng::window
