#include "app/TesterOverlay.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "app/StandIns.h"
#include "platform/base/Contain.h"
#include "platform/base/Trace.h"
#include "platform/debug/Editor.h"

namespace app {
namespace {

// The groups in the order their first entry or button was registered; "" (no group) among them.
std::vector<std::string_view> Groups(const std::vector<const eng::editor::Entry*>& entries,
                                     const std::vector<const eng::editor::Button*>& buttons) {
  // The views borrow the registry's own text, so they serve only while the entries and buttons
  // stay registered. Groups A, B, A come out as A, B.
  std::vector<std::string_view> groups;
  auto add = [&groups](std::string_view g) {
    if (std::find(groups.begin(), groups.end(), g) == groups.end()) groups.push_back(g);
  };
  for (const auto* e : entries) add(e->group);
  for (const auto* b : buttons) add(b->group);
  return groups;
}

// Gives the name used in traces and messages: group "Coins" and name "Add" make "Coins/Add";
// without a group it is just "Add".
std::string PathOf(const std::string& group, const std::string& name) {
  return group.empty() ? name : std::string(group).append("/").append(name);
}

struct StandInButton {
  StandIn step;
  const char* label;
};
constexpr StandInButton kStandIns[] = {
    {StandIn::LaunchFromMap, "Play from the map"},
};

}  // namespace

void TesterOverlay::Draw() {
  if (visible) {
    ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Applies only when ImGui has no remembered size for the window. A 1280 by 720 display gives
    // 360 by 432: the width meets its cap, the height is 60% of 720.
    ImGui::SetNextWindowSize(ImVec2(std::min(360.0f, display.x * 0.9f), std::min(440.0f, display.y * 0.6f)),
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.88f);
    if (ImGui::Begin("Tester (F1)", &visible)) {
      ImGui::TextDisabled("Screens not built yet");
      for (const StandInButton& b : kStandIns) {
        const char* call = StandInCall(b.step);
        const bool offered = StandInOffered(b.step);
        ImGui::BeginDisabled(!offered);
        if (ImGui::Button(b.label, ImVec2(-1, 0))) {
          const StandIn step = b.step;
          pending_ = [step] { TakeStandIn(step, "overlay"); };
          pendingWhat_ = b.label;
        }
        ImGui::EndDisabled();
        // A disabled button reports no hover without this flag. The tooltip can show on a greyed
        // button, since a call may exist while the step is not offered.
        if (call && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
          ImGui::SetTooltip("calls %s", call);
      }

      const std::vector<const eng::editor::Entry*> entries = eng::editor::Entries();
      const std::vector<const eng::editor::Button*> buttons = eng::editor::Buttons();
      for (const std::string_view group : Groups(entries, buttons)) {
        // The group scopes the widget IDs, so headers with equal titles stay distinct. Both ends
        // are passed because a string_view need not end in a null.
        ImGui::PushID(group.data(), group.data() + group.size());
        const std::string title = group.empty() ? std::string("Editor") : std::string(group);
        if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
          for (const eng::editor::Entry* e : entries) {
            if (e->group != group) continue;
            ImGui::PushID(e);
            const int current = e->get ? e->get() : 0;
            int value = current;
            // An entry without a setter is shown as plain text; one without a getter shows 0.
            if (!e->set) {
              ImGui::Text("%s: %d", e->name.c_str(), value);
            } else if (ImGui::InputInt(e->name.c_str(), &value, 1, 100,
                                       ImGuiInputTextFlags_EnterReturnsTrue) &&
                       value != current) {
              // The entry's own functions, copied: the registry may change before the action runs.
              pending_ = [path = PathOf(e->group, e->name), set = e->set, get = e->get, value] {
                set(value);
                // Traced after the set, so the record holds what the getter returns, which may
                // differ from the number typed. A setter that throws leaves no record.
                if (eng::trace::Enabled()) {
                  auto r = eng::trace::Begin("entry");
                  r["name"] = path;
                  r["value"] = get ? get() : 0;
                  eng::trace::Write(r);
                }
              };
              pendingWhat_ = std::string("The editor entry ").append(PathOf(e->group, e->name));
            }
            ImGui::PopID();
          }
          bool first = true;
          for (const eng::editor::Button* b : buttons) {
            if (b->group != group) continue;
            // Buttons side by side while they fit the window's width.
            const ImGuiStyle& style = ImGui::GetStyle();
            const float width = ImGui::CalcTextSize(b->label.c_str()).x + 2.0f * style.FramePadding.x;
            // Both sides are screen coordinates. With the last button ending at 260, spacing 8 and
            // a limit of 364, a button 90 wide ends at 358 and stays on the line; one 100 wide
            // would reach 368 and wraps.
            if (!first && ImGui::GetItemRectMax().x + style.ItemSpacing.x + width <
                              ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x)
              ImGui::SameLine();
            first = false;
            ImGui::PushID(b);
            if (ImGui::Button(b->label.c_str())) {
              pending_ = [path = PathOf(b->group, b->label), action = b->action] {
                // Traced before the action, so the press is on record even when the action throws.
                if (eng::trace::Enabled()) {
                  auto r = eng::trace::Begin("button");
                  r["label"] = path;
                  eng::trace::Write(r);
                }
                if (action) action();
              };
              pendingWhat_ = std::string("The editor button ").append(PathOf(b->group, b->label));
            }
            ImGui::PopID();
          }
        }
        ImGui::PopID();
      }
    }
    ImGui::End();
  }
  if (!pending_) return;
  const std::function<void()> action = std::move(pending_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly. Doing this
  // before the call keeps a throwing action from running again next frame.
  pending_ = nullptr;
  eng::Contain([this] { return pendingWhat_; }, action);
}

}  // namespace app
