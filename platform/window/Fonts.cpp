#include "platform/window/Fonts.h"

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/base/Log.h"

namespace eng::window {
namespace {

constexpr const char* kWidgetFontName = "Widgets";

// Every CJK character of the game's texts (the wave alert, the map's area names, the loading
// bar). A new text with other characters adds them here, so the atlas stays small instead of
// holding all of CJK.
constexpr const char* kGameCjk = "敌人来了草地加载中";

const char* FirstExisting(std::initializer_list<const char*> paths) {
  std::error_code error;
  for (const char* path : paths)
    if (std::filesystem::is_regular_file(path, error)) return path;
  return nullptr;
}

const ImWchar* LatinRanges() {
  static const ImWchar ranges[] = {
      0x0020, 0x00FF,  // Basic Latin and Latin-1
      0x0100, 0x017F,  // Latin Extended-A
      0x2010, 0x205E,  // punctuation: dashes, quotes, bullets, ellipsis
      0x20AC, 0x20AC,  // euro sign
      0x2190, 0x2199,  // arrows
      0x2212, 0x2212,  // minus sign
      0,
  };
  return ranges;
}

const ImWchar* CjkRanges() {
  static ImVector<ImWchar> ranges;
  if (ranges.empty()) {
    ImFontGlyphRangesBuilder builder;
    builder.AddText(kGameCjk);
    static const ImWchar punctuation[] = {0x3000, 0x303F, 0xFF01, 0xFF5E, 0};  // CJK and full-width
    builder.AddRanges(punctuation);
    builder.BuildRanges(&ranges);
  }
  return ranges.Data;
}

// One face: DejaVu (or ImGui's own font) with the CJK face merged in when present.
void AddFace(ImFontAtlas& atlas, const char* latin, const char* cjk, float pixels, const char* name) {
  ImFontConfig config;
  std::strncpy(config.Name, name, sizeof(config.Name) - 1);
  config.OversampleH = pixels >= 32.0f ? 1 : 2;
  config.OversampleV = 1;
  if (!latin || !atlas.AddFontFromFileTTF(latin, pixels, &config, LatinRanges())) {
    config.SizePixels = pixels;
    atlas.AddFontDefault(&config);
  }
  if (cjk) {
    ImFontConfig merge;
    merge.MergeMode = true;
    merge.OversampleH = 1;
    merge.OversampleV = 1;
    merge.FontNo = 0;  // Micro Hei in its collection
    atlas.AddFontFromFileTTF(cjk, pixels, &merge, CjkRanges());
  }
}

}  // namespace

const char* GameCjkCharacters() { return kGameCjk; }

bool LoadFonts() {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  atlas.Clear();
  const char* regular =
      FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                     "/usr/share/fonts/dejavu/DejaVuSans.ttf"});
  const char* bold = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                                    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"});
  const char* cjk = FirstExisting(
      {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc"});
  if (!regular || !bold)
    log::Warning(
        "The DejaVu Sans fonts are missing (install fonts-dejavu-core): texts use the built-in font");
  if (!cjk)
    log::Warning(
        "The WenQuanYi Micro Hei font is missing (install fonts-wqy-microhei): CJK texts are not drawn");
  AddFace(atlas, regular, cjk, kOverlayFontPixels, "Overlay");  // the first font is ImGui's default
  AddFace(atlas, bold ? bold : regular, cjk, kWidgetFontPixels, kWidgetFontName);
  return regular && bold && cjk;
}

ImFont* WidgetFont() {
  if (!ImGui::GetCurrentContext()) return nullptr;
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  for (ImFont* font : atlas.Fonts)
    if (font->ConfigData && std::strcmp(font->ConfigData->Name, kWidgetFontName) == 0) return font;
  return atlas.Fonts.empty() ? nullptr : atlas.Fonts[0];
}

}  // namespace eng::window
