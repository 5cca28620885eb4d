#pragma once
// The in-game editor registry: named integer entries (getter and setter) and labelled buttons,
// optionally grouped. Tester tools fill it; the window shows it as a tester overlay and the
// headless driver reaches it by name ("Coins" for an entry, "Coins/+1000" for a grouped button).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"

namespace eng::editor {

struct Entry {
  std::string group;
  std::string name;
  std::function<int()> get;
  std::function<void(int)> set;  // empty for a read-only entry
  ObjectRef owner;               // gone with its owner; a null owner lives for the run
};

struct Button {
  std::string group;
  std::string label;
  std::function<void()> action;
  ObjectRef owner;
};

// Adds to the registry; an owned entry or button goes when its owner is destroyed.
void AddEntry(std::string name, std::function<int()> get, std::function<void(int)> set,
              std::string group = {}, const Object* owner = nullptr);
void AddButton(std::string label, std::function<void()> action, std::string group = {},
               const Object* owner = nullptr);
void RemoveOwnedBy(const Object* owner);  // owner must not be null

// By name, or "GROUP/NAME"; the last live one registered wins; nullptr when none. The pointer
// is valid until the registry next changes.
const Entry* FindEntry(std::string_view path);
const Button* FindButton(std::string_view path);
std::vector<const Entry*> Entries();   // live ones, in registration order
std::vector<const Button*> Buttons();  // live ones, in registration order

void Clear();  // removes every entry and button

}  // namespace eng::editor
