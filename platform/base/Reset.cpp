#include "platform/base/Reset.h"

#include <vector>

namespace eng {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void OnReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetStatics() {
  // A reset may register another (a lazily made static); index so that is safe.
  for (std::size_t i = 0; i < Resets().size(); ++i) Resets()[i]();
}

}  // namespace eng
