#include "platform/scene/Object.h"

#include <vector>

namespace eng {
namespace {

struct Slot {
  std::uint32_t gen = 1;
  bool live = false;
};

// Slot 0 is never handed out, so a default ObjectRef is always absent.
struct SlotTable {
  std::vector<Slot> slots{Slot{}};
  std::vector<std::uint32_t> free;
};

// Never destroyed: objects still alive at exit are freed by other statics' destructors, in an
// order no one controls, and each one reads the table as it goes.
SlotTable& Table() {
  static SlotTable* table = new SlotTable;
  return *table;
}

}  // namespace

bool ObjectRef::Alive() const {
  if (slot == 0) return false;
  const Slot& s = Table().slots[slot];
  return s.live && s.gen == gen;
}

Object::Object() {
  SlotTable& t = Table();
  std::uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[slot].live = true;
  ref_ = ObjectRef{slot, t.slots[slot].gen};
}

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = t.slots[ref_.slot];
  s.live = false;
  ++s.gen;  // handles to this slot stay absent after reuse
  t.free.push_back(ref_.slot);
}

void Object::MarkDead() { Table().slots[ref_.slot].live = false; }

}  // namespace eng
