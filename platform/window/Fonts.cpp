#include "platform/window/Fonts.h"

#include <bitset>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <imgui_internal.h>

#include "platform/base/Log.h"

namespace eng::window {
namespace {

constexpr const char* kWidgetFontName = "Widgets";

// Every CJK character of the game's texts known when this was written (the wave alert, the
// map's area names, the loading bar): baked from the start, so the first frames draw them. Others are baked
// when first drawn (NoteMissingGlyphs), so the atlas stays small instead of holding all of CJK.
constexpr const char* kGameCjk = "敌人来了草地加载中";

constexpr int kCodepoints = 0x10000;  // ImWchar is 16 bits: the basic plane only

const char* FirstExisting(std::initializer_list<const char*> paths) {
  std::error_code error;
  for (const char* path : paths)
    if (std::filesystem::is_regular_file(path, error)) return path;
  return nullptr;
}

const ImWchar kLatinBase[] = {
    0x0020, 0x00FF,  // Basic Latin and Latin-1
    0x0100, 0x017F,  // Latin Extended-A
    0x2010, 0x205E,  // punctuation: dashes, quotes, bullets, ellipsis
    0x20AC, 0x20AC,  // euro sign
    0x2190, 0x2199,  // arrows
    0x2212, 0x2212,  // minus sign
    0,
};
const ImWchar kCjkPunctuation[] = {0x3000, 0x303F, 0xFF01, 0xFF5E, 0};  // CJK and full-width

// The atlas's faces and what was baked into them beyond their base ranges. Kept for the atlas's
// life: its configs point into the ranges until it is cleared.
struct Atlas {
  const char* regular = nullptr;
  const char* bold = nullptr;
  const char* cjk = nullptr;
  ImFontGlyphRangesBuilder added;  // characters drawn once and baked since
  std::bitset<kCodepoints> asked;  // noted once: baked, waiting, or in neither face
  std::vector<ImWchar> waiting;    // noted since the last bake
  ImVector<ImWchar> latinRanges;
  ImVector<ImWchar> cjkRanges;
};

Atlas& State() {
  static Atlas atlas;
  return atlas;
}

// The base ranges with the added characters. Both faces get them: DejaVu draws what it has, in
// front, and Micro Hei what it alone has (ImGui skips a character a face lacks, and a merged face
// never overwrites a glyph already there).
void BuildRanges(const ImWchar* base, const char* text, const ImFontGlyphRangesBuilder& added,
                 ImVector<ImWchar>& out) {
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(base);
  if (text) builder.AddText(text);
  for (int i = 0; i < builder.UsedChars.Size && i < added.UsedChars.Size; ++i)
    builder.UsedChars[i] |= added.UsedChars[i];
  out.clear();
  builder.BuildRanges(&out);
}

// One face: DejaVu (or ImGui's own font) with the CJK face merged in when present.
void AddFace(ImFontAtlas& atlas, const char* latin, const char* cjk, float pixels, const char* name) {
  Atlas& state = State();
  ImFontConfig config;
  std::strncpy(config.Name, name, sizeof(config.Name) - 1);
  config.OversampleH = pixels >= 32.0f ? 1 : 2;
  config.OversampleV = 1;
  if (!latin || !atlas.AddFontFromFileTTF(latin, pixels, &config, state.latinRanges.Data)) {
    config.SizePixels = pixels;
    atlas.AddFontDefault(&config);
  }
  if (cjk) {
    ImFontConfig merge;
    merge.MergeMode = true;
    merge.OversampleH = 1;
    merge.OversampleV = 1;
    merge.FontNo = 0;  // Micro Hei in its collection
    atlas.AddFontFromFileTTF(cjk, pixels, &merge, state.cjkRanges.Data);
  }
}

// Clears the atlas and adds both faces with the current ranges; the same faces, sizes and merge
// order every time.
void AddFaces() {
  Atlas& state = State();
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  atlas.Clear();  // first: the old configs point into the ranges rebuilt next
  BuildRanges(kLatinBase, nullptr, state.added, state.latinRanges);
  BuildRanges(kCjkPunctuation, kGameCjk, state.added, state.cjkRanges);
  AddFace(atlas, state.regular, state.cjk, kOverlayFontPixels,
          "Overlay");  // the first font is ImGui's default
  AddFace(atlas, state.bold ? state.bold : state.regular, state.cjk, kWidgetFontPixels, kWidgetFontName);
}

}  // namespace

const char* GameCjkCharacters() { return kGameCjk; }

bool LoadFonts() {
  Atlas& state = State();
  state.regular =
      FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                     "/usr/share/fonts/dejavu/DejaVuSans.ttf"});
  state.bold = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                              "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                              "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"});
  state.cjk = FirstExisting(
      {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc"});
  if (!state.regular || !state.bold)
    log::Warning(
        "The DejaVu Sans fonts are missing (install fonts-dejavu-core): texts use the built-in font");
  if (!state.cjk)
    log::Warning(
        "The WenQuanYi Micro Hei font is missing (install fonts-wqy-microhei): CJK texts are not drawn");
  // A new atlas starts from the base ranges.
  state.added.Clear();
  state.asked.reset();
  state.waiting.clear();
  AddFaces();
  return state.regular && state.bold && state.cjk;
}

void NoteMissingGlyphs(const ImFont& font, const char* begin, const char* end) {
  Atlas& state = State();
  while (begin < end) {
    unsigned int c = 0;
    const int length = ImTextCharFromUtf8(&c, begin, end);
    begin += length > 0 ? length : 1;
    if (c < 0x20 || c >= kCodepoints || font.FindGlyphNoFallback(static_cast<ImWchar>(c))) continue;
    if (state.asked.test(c)) continue;
    state.asked.set(c);
    state.waiting.push_back(static_cast<ImWchar>(c));
  }
}

bool BakeMissingGlyphs() {
  Atlas& state = State();
  if (state.waiting.empty() || !ImGui::GetCurrentContext()) return false;
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  if (atlas.Locked) return false;  // inside a frame: the next call bakes them
  for (const ImWchar c : state.waiting) state.added.AddChar(c);
  AddFaces();
  atlas.Build();
  const ImFont* font = WidgetFont();
  int found = 0;
  for (const ImWchar c : state.waiting) found += font && font->FindGlyphNoFallback(c) ? 1 : 0;
  const auto noted = static_cast<int>(state.waiting.size());
  std::string line = std::string("Fonts: baked ").append(std::to_string(found)).append(" new character");
  if (found != 1) line.append("s");
  if (found < noted)
    line.append("; ").append(std::to_string(noted - found)).append(" in neither face, left out");
  log::Info(line);
  state.waiting.clear();
  return true;
}

ImFont* WidgetFont() {
  if (!ImGui::GetCurrentContext()) return nullptr;
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  for (ImFont* font : atlas.Fonts)
    if (font->ConfigData && std::strcmp(font->ConfigData->Name, kWidgetFontName) == 0) return font;
  return atlas.Fonts.empty() ? nullptr : atlas.Fonts[0];
}

}  // namespace eng::window
