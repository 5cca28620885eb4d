#include "platform/window/WidgetPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include <imgui_internal.h>

#include "platform/device/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiWalk.h"
#include "platform/window/Fonts.h"
#include "platform/window/Icons.h"

namespace eng::window {
namespace {

using ui::GroupState;
using ui::Image;

constexpr float kPi = 3.14159265f;
constexpr float kCornerUnits = 18.0f;  // the largest corner radius of a panel, canvas units
constexpr float kDimColour = 0.55f;    // a control that is not interactable: colour and alpha
constexpr float kDimAlpha = 0.7f;

// Window pixels (y down) of a canvas rectangle (y up).
struct Mapping {
  float left = 0.0f;
  float bottom = 0.0f;
  float sx = 1.0f;
  float sy = 1.0f;

  ImRect Of(const ui::Rect& r) const {
    return {ImVec2(left + r.x * sx, bottom - r.yMax() * sy), ImVec2(left + r.xMax() * sx, bottom - r.y * sy)};
  }
};

ImU32 ToU32(glm::vec4 c, float alpha) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

bool Visible(ImU32 colour) { return (colour >> IM_COL32_A_SHIFT & 0xFF) != 0; }

ImU32 Dim(ImU32 colour) {
  const ImU32 shaded = Shade(colour, kDimColour);
  const auto alpha = static_cast<ImU32>(static_cast<float>(colour >> IM_COL32_A_SHIFT & 0xFF) * kDimAlpha);
  return (shaded & ~IM_COL32_A_MASK) | alpha << IM_COL32_A_SHIFT;
}

// Calls f on each live component of the object that is a T, without building a list (the
// painter runs every frame).
template <class T, class F>
void Each(const GameObject& go, F&& f) {
  for (const auto& c : go.components())
    if (c->Alive())
      if (auto* t = dynamic_cast<const T*>(c.get())) f(*t);
}

template <class T, class P>
bool Any(const GameObject& go, P&& p) {
  bool found = false;
  Each<T>(go, [&](const T& t) { found = found || p(t); });
  return found;
}

// Drawn dimmed: the graphic belongs to a control that takes no press now (its own object's
// graphics, or the control's targetGraphic on the object or its parent).
bool Dimmed(const ui::Graphic& g, const GameObject& go) {
  const bool own = Any<ui::Selectable>(go, [&g](const ui::Selectable& s) {
    return s.enabled() && !s.IsInteractable() && (!s.targetGraphic || s.targetGraphic.Get() == &g);
  });
  const GameObject* parent = go.parent();
  return own || (parent && Any<ui::Selectable>(*parent, [&g](const ui::Selectable& s) {
                   return s.enabled() && !s.IsInteractable() && s.targetGraphic.Get() == &g;
                 }));
}

// A pie of the rectangle, clockwise from the top centre over `fill` of a turn, as plain
// triangles from the centre (the straight edges between the corners are exact).
void Pie(ImDrawList& list, const ImRect& r, float fill, ImU32 colour) {
  const ImVec2 c = r.GetCenter();
  const float hw = r.GetWidth() * 0.5f;
  const float hh = r.GetHeight() * 0.5f;
  const float end = 2.0f * kPi * std::min(fill, 1.0f);
  auto edge = [&](float a) {
    const float dx = std::sin(a);
    const float dy = -std::cos(a);
    const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : FLT_MAX;
    const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : FLT_MAX;
    const float t = std::min(tx, ty);
    return ImVec2(c.x + dx * t, c.y + dy * t);
  };
  const float corner = std::atan2(hw, hh);
  const float corners[] = {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner};
  ImVec2 points[6];
  int n = 0;
  points[n++] = edge(0.0f);
  for (const float a : corners)
    if (a < end) points[n++] = edge(a);
  points[n++] = edge(end);
  const ImVec2 uv = list._Data->TexUvWhitePixel;
  list.PrimReserve((n - 1) * 3, n + 1);
  const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  list.PrimWriteVtx(c, uv, colour);
  for (int i = 0; i < n; ++i) list.PrimWriteVtx(points[i], uv, colour);
  for (int i = 0; i + 1 < n; ++i) {
    list.PrimWriteIdx(base);
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
  }
}

// Pieces of r outside every hole, drawn as they are found (at most four per hole cut).
void DrawOutsideHoles(ImDrawList& list, ImRect r, const std::vector<ImRect>& holes, std::size_t from,
                      ImU32 colour) {
  if (r.GetWidth() <= 0.0f || r.GetHeight() <= 0.0f) return;
  for (std::size_t i = from; i < holes.size(); ++i) {
    const ImRect& h = holes[i];
    if (h.Min.x >= r.Max.x || h.Max.x <= r.Min.x || h.Min.y >= r.Max.y || h.Max.y <= r.Min.y) continue;
    // Above, below, then left and right of the hole within the rows it spans.
    const float top = std::max(r.Min.y, h.Min.y);
    const float bottom = std::min(r.Max.y, h.Max.y);
    DrawOutsideHoles(list, {r.Min, ImVec2(r.Max.x, top)}, holes, i + 1, colour);
    DrawOutsideHoles(list, {ImVec2(r.Min.x, bottom), r.Max}, holes, i + 1, colour);
    DrawOutsideHoles(list, {ImVec2(r.Min.x, top), ImVec2(std::max(r.Min.x, h.Min.x), bottom)}, holes, i + 1,
                     colour);
    DrawOutsideHoles(list, {ImVec2(std::min(r.Max.x, h.Max.x), top), ImVec2(r.Max.x, bottom)}, holes, i + 1,
                     colour);
    return;
  }
  list.AddRectFilled(r.Min, r.Max, colour);
}

struct Hole {
  const ui::Canvas* root;
  ImRect rect;
};

// The rectangles of the Hole images, by root canvas.
class HoleFinder final : public ui::WidgetVisitor {
 public:
  HoleFinder(const Mapping& map, std::vector<Hole>& holes) : map_(map), holes_(holes) {}
  bool Enter(GameObject& go, const GroupState&, ui::Canvas& root) override {
    if (Any<Image>(go, [](const Image& i) { return i.enabled() && i.maskMode == Image::MaskMode::Hole; }))
      holes_.push_back({&root, map_.Of(ui::WorldRectOf(&go))});
    return true;
  }

 private:
  const Mapping& map_;
  std::vector<Hole>& holes_;
};

class Painter final : public ui::WidgetVisitor {
 public:
  Painter(ImDrawList& list, const Mapping& map, const std::vector<Hole>& holes, std::vector<ImRect>& scratch)
      : list_(list), map_(map), holes_(holes), canvasHoles_(scratch) {}

  bool Enter(GameObject& go, const GroupState& state, ui::Canvas& root) override {
    if (!(state.alpha > 0.0f)) return true;  // a child may ignore its parents' groups
    const ImRect r = map_.Of(ui::WorldRectOf(&go));
    if (!std::isfinite(r.Min.x) || !std::isfinite(r.Min.y) || !std::isfinite(r.Max.x) ||
        !std::isfinite(r.Max.y))
      return true;
    Each<ui::Graphic>(go, [&](const ui::Graphic& g) {
      if (!g.enabled()) return;
      ImU32 colour = ToU32(g.color, state.alpha);
      if (Dimmed(g, go)) colour = Dim(colour);
      if (!Visible(colour)) return;
      if (const auto* image = dynamic_cast<const Image*>(&g)) {
        DrawImage(*image, r, colour, root);
      } else if (const auto* text = dynamic_cast<const ui::Text*>(&g)) {
        // A label grows and shrinks with its object's scale, as its rectangle does: one scaled
        // to nothing (a card flying away) is gone, not wrapped a letter a line.
        DrawText(*text, r, colour, std::fabs(ui::detail::FrameOf(&go).scale.y));
      } else {
        list_.AddRectFilled(r.Min, r.Max, colour, Rounding(r));
      }
    });
    Each<ui::Toggle>(go, [&](const ui::Toggle& t) {
      if (t.enabled()) DrawToggle(t, r, state.alpha);
    });
    Each<ui::Slider>(go, [&](const ui::Slider& s) {
      if (s.enabled()) DrawSlider(s, go, r, state.alpha);
    });
    return true;
  }

 private:
  float Rounding(const ImRect& r) const {
    if (r.GetWidth() >= map_.sx * Screen::kCanvasWidth - 0.5f) return 0.0f;  // full-width bars and backdrops
    return std::min(0.2f * std::min(r.GetWidth(), r.GetHeight()), kCornerUnits * map_.sx);
  }

  void DrawImage(const Image& image, const ImRect& r, ImU32 colour, const ui::Canvas& root) {
    const Icon icon = IconFor(image.sprite);
    if (image.maskMode == Image::MaskMode::Inverted) {
      canvasHoles_.clear();
      for (const Hole& h : holes_)
        if (h.root == &root) canvasHoles_.push_back(h.rect);
      DrawOutsideHoles(list_, r, canvasHoles_, 0, colour);
      return;
    }
    const float fill = image.fillMethod == Image::FillMethod::None ? 1.0f : image.fillAmount();
    const float rounding = Rounding(r);
    if (icon == Icon::Ring) {  // its track shows even when empty
      DrawIcon(list_, icon, r.Min, r.Max, colour, rounding, fill);
      return;
    }
    if (!(fill > 0.0f)) return;
    if (fill >= 1.0f) {
      DrawIcon(list_, icon, r.Min, r.Max, colour, rounding, fill);
      return;
    }
    ImRect part = r;
    switch (image.fillMethod) {
      case Image::FillMethod::Horizontal:
        part.Max.x = r.Min.x + r.GetWidth() * fill;
        break;
      case Image::FillMethod::Vertical:
        part.Min.y = r.Max.y - r.GetHeight() * fill;
        break;
      case Image::FillMethod::Radial360:
        Pie(list_, r, fill, colour);
        return;
      case Image::FillMethod::None:
        break;
    }
    if (icon == Icon::Panel || icon == Icon::Backdrop) {
      // A filled bar keeps its rounded ends however short it gets.
      list_.AddRectFilled(part.Min, part.Max, colour, std::min(rounding, 0.5f * part.GetWidth()));
      return;
    }
    list_.PushClipRect(part.Min, part.Max, true);
    DrawIcon(list_, icon, r.Min, r.Max, colour, rounding, fill);
    list_.PopClipRect();
  }

  void DrawText(const ui::Text& text, const ImRect& r, ImU32 colour, float objectScale) {
    const ImFont* font = WidgetFont();
    const float size = static_cast<float>(text.fontSize) * objectScale * map_.sy;
    if (!font || text.text.empty() || !(size >= 1.0f)) return;
    const char* begin = text.text.data();
    const char* end = begin + text.text.size();
    NoteMissingGlyphs(*font, begin, end);  // drawn as '?' this frame, baked before the next
    const float scale = size / font->FontSize;
    const float wrap = std::max(r.GetWidth(), 1.0f);
    int lines = 0;
    ForEachLine(*font, scale, wrap, begin, end, [&](const char*, const char*) { ++lines; });
    const glm::vec2 frac = ui::AlignmentFraction(text.alignment);
    const float lineHeight = size;
    float y = r.Min.y + (r.GetHeight() - lineHeight * static_cast<float>(lines)) * frac.y;
    const float drop = std::max(1.0f, size * 0.06f);
    const auto shadowAlpha = static_cast<int>(static_cast<float>(colour >> IM_COL32_A_SHIFT & 0xFF) * 0.55f);
    const ImU32 shadow = IM_COL32(0, 0, 0, shadowAlpha);
    ForEachLine(*font, scale, wrap, begin, end, [&](const char* lb, const char* le) {
      const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, lb, le).x;
      const float x = r.Min.x + (r.GetWidth() - width) * frac.x;
      list_.AddText(font, size, ImVec2(x, y + drop), shadow, lb, le);
      list_.AddText(font, size, ImVec2(x, y), colour, lb, le);
      y += lineHeight;
    });
  }

  // Calls line(begin, end) for each line: paragraphs split at '\n', wrapped at word breaks, the
  // spaces around a break left out.
  template <typename Line>
  static void ForEachLine(const ImFont& font, float scale, float wrap, const char* s, const char* end,
                          Line line) {
    while (s < end) {
      const char* paragraph = std::find(s, end, '\n');
      const char* p = s;
      do {
        const char* brk = font.CalcWordWrapPositionA(scale, p, paragraph, wrap);
        if (brk == p) brk = std::min(paragraph, p + 1);  // one character wider than the line
        const char* le = brk;
        while (le > p && (le[-1] == ' ' || le[-1] == '\t' || le[-1] == '\r')) --le;
        line(p, le);
        p = brk;
        while (p < paragraph && (*p == ' ' || *p == '\t')) ++p;
      } while (p < paragraph);
      s = paragraph + 1;
      if (paragraph < end && s == end) line(end, end);  // a final empty line
    }
  }

  void DrawToggle(const ui::Toggle& toggle, const ImRect& r, float alpha) {
    const float side = std::min(r.GetHeight() * 0.5f, r.GetWidth() * 0.3f);
    if (!(side > 1.0f)) return;
    const float pad = side * 0.35f;
    const ImVec2 min{r.Min.x + pad, r.GetCenter().y - side * 0.5f};
    const ImVec2 max{min.x + side, min.y + side};
    ImU32 box = ToU32({0.1f, 0.11f, 0.16f, 0.9f}, alpha);
    ImU32 mark = ToU32({0.35f, 0.85f, 0.4f, 1.0f}, alpha);
    if (!toggle.IsInteractable()) {
      box = Dim(box);
      mark = Dim(mark);
    }
    list_.AddRectFilled(min, max, box, side * 0.2f);
    if (!toggle.isOn()) return;
    const ImVec2 points[] = {{min.x + side * 0.2f, min.y + side * 0.52f},
                             {min.x + side * 0.42f, min.y + side * 0.75f},
                             {min.x + side * 0.8f, min.y + side * 0.25f}};
    list_.AddPolyline(points, 3, mark, 0, std::max(1.5f, side * 0.14f));
  }

  void DrawSlider(const ui::Slider& slider, GameObject& go, const ImRect& r, float alpha) {
    const bool ownGraphic = Any<ui::Graphic>(go, [](const ui::Graphic& g) { return g.enabled(); });
    const float rounding = std::min(r.GetHeight(), r.GetWidth()) * 0.5f;
    if (!ownGraphic) list_.AddRectFilled(r.Min, r.Max, ToU32({0.0f, 0.0f, 0.0f, 0.5f}, alpha), rounding);
    for (const GameObject* child : go.children())
      if (child->activeSelf() && Any<Image>(*child, [](const Image& i) {
            return i.enabled() && i.fillMethod != Image::FillMethod::None;
          }))
        return;  // that image shows the value
    const float v = slider.normalizedValue();
    if (!(v > 0.0f)) return;
    ImRect part = r;
    switch (slider.direction) {
      case ui::Slider::Direction::LeftToRight:
        part.Max.x = r.Min.x + r.GetWidth() * v;
        break;
      case ui::Slider::Direction::RightToLeft:
        part.Min.x = r.Max.x - r.GetWidth() * v;
        break;
      case ui::Slider::Direction::BottomToTop:
        part.Min.y = r.Max.y - r.GetHeight() * v;
        break;
      case ui::Slider::Direction::TopToBottom:
        part.Max.y = r.Min.y + r.GetHeight() * v;
        break;
    }
    ImU32 colour = ToU32({0.95f, 0.95f, 0.95f, 0.95f}, alpha);
    if (!slider.IsInteractable() && slider.interactable) colour = Dim(colour);  // a display bar is not dimmed
    list_.AddRectFilled(part.Min, part.Max, colour,
                        std::min(rounding, 0.5f * std::min(part.GetWidth(), part.GetHeight())));
  }

  ImDrawList& list_;
  const Mapping& map_;
  const std::vector<Hole>& holes_;
  std::vector<ImRect>& canvasHoles_;
};

}  // namespace

void PaintWidgets(ImDrawList& list, const Letterbox& box) {
  // Kept between frames, so a steady frame draws without allocating.
  static std::vector<Hole> holes;
  static std::vector<ImRect> canvasHoles;
  const glm::vec2 canvas = Screen::canvasSize();
  // Draw lists are in ImGui's points; the letterbox is in drawable pixels (more of them than
  // points on a high-density display).
  ImVec2 perPixel(1.0f, 1.0f);
  if (ImGui::GetCurrentContext()) {
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    if (scale.x > 0.0f && scale.y > 0.0f) perPixel = ImVec2(1.0f / scale.x, 1.0f / scale.y);
  }
  Mapping map;
  map.left = static_cast<float>(box.x) * perPixel.x;
  map.bottom = static_cast<float>(box.y + box.height) * perPixel.y;
  map.sx = static_cast<float>(box.width) * perPixel.x / canvas.x;
  map.sy = static_cast<float>(box.height) * perPixel.y / canvas.y;

  holes.clear();
  HoleFinder finder(map, holes);
  ui::WalkWidgets(finder);

  const ImVec2 min(map.left, static_cast<float>(box.y) * perPixel.y);
  list.PushClipRect(min, ImVec2(min.x + static_cast<float>(box.width) * perPixel.x, map.bottom), true);
  Painter painter(list, map, holes, canvasHoles);
  ui::WalkWidgets(painter);
  list.PopClipRect();
}

}  // namespace eng::window
