/*
 * Keeps the tester entries and buttons in two vectors, in the order they were added, and finds
 * them by path. Listing and lookup both skip an item whose owner has died, so it stays hidden even
 * before RemoveOwnedBy erases it. The reset hook empties both vectors through Clear.
 */
#include "platform/debug/Editor.h"

#include "platform/base/Reset.h"

namespace eng::editor {
namespace {

struct Registry {
  std::vector<Entry> entries;
  std::vector<Button> buttons;
};

Registry& R() {
  static Registry r;
  return r;
}

// Slot 0 marks an item without an owner, which stays live until removed; any other follows its
// object.
bool Live(const ObjectRef& owner) { return owner.slot == 0 || owner.Alive(); }

template <class T>
bool Matches(const T& item, const std::string& key, std::string_view path) {
  if (key == path) return true;
  // The length test comes first because it keeps the index and both substr calls in range. For
  // group "Coins" and key "+1000" the path must be 5 + 1 + 5 = 11 characters long.
  return !item.group.empty() && path.size() == item.group.size() + 1 + key.size() &&
         path.substr(0, item.group.size()) == item.group && path[item.group.size()] == '/' &&
         path.substr(item.group.size() + 1) == key;
}

ResetHook g_reset{[] { Clear(); }};

}  // namespace

void AddEntry(std::string name, std::function<int()> get, std::function<void(int)> set, std::string group,
              const Object* owner) {
  R().entries.push_back({std::move(group), std::move(name), std::move(get), std::move(set),
                         owner ? owner->Ref() : ObjectRef{}});
}

void AddButton(std::string label, std::function<void()> action, std::string group, const Object* owner) {
  R().buttons.push_back(
      {std::move(group), std::move(label), std::move(action), owner ? owner->Ref() : ObjectRef{}});
}

void RemoveOwnedBy(const Object* owner) {
  const ObjectRef ref = owner->Ref();
  std::erase_if(R().entries, [&](const Entry& e) { return e.owner == ref; });
  std::erase_if(R().buttons, [&](const Button& b) { return b.owner == ref; });
}

const Entry* FindEntry(std::string_view path) {
  // Searching from the back lets a later item hide an earlier one of the same name until its owner
  // dies.
  for (auto it = R().entries.rbegin(); it != R().entries.rend(); ++it)
    if (Live(it->owner) && Matches(*it, it->name, path)) return &*it;
  return nullptr;
}

const Button* FindButton(std::string_view path) {
  for (auto it = R().buttons.rbegin(); it != R().buttons.rend(); ++it)
    if (Live(it->owner) && Matches(*it, it->label, path)) return &*it;
  return nullptr;
}

std::vector<const Entry*> Entries() {
  std::vector<const Entry*> out;
  for (const Entry& e : R().entries)
    if (Live(e.owner)) out.push_back(&e);
  return out;
}

std::vector<const Button*> Buttons() {
  std::vector<const Button*> out;
  for (const Button& b : R().buttons)
    if (Live(b.owner)) out.push_back(&b);
  return out;
}

void Clear() {
  R().entries.clear();
  R().buttons.clear();
}

}  // namespace eng::editor
