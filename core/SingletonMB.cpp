/*
 * Holds the type-independent half of the singleton template: the duplicate-manager warning with
 * its readable class name, and a quit flag that engine callbacks set on quit and clear on reset.
 */
#include "core/SingletonMB.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace singleton_detail {
namespace {

bool g_quitting = false;

// Registered once at start-up: the quit listeners are kept across resets.
struct QuitWatch {
  QuitWatch() {
    eng::Engine::OnQuit([] { g_quitting = true; });
    eng::OnReset([] { g_quitting = false; });
  }
} g_quitWatch;

}  // namespace

std::string ClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // If demangling fails, the raw type name is used instead.
  const std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Drop everything up to the last "::" outside template arguments.
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    // Only a "::" at depth 0 moves the start: "core::Foo<ns::Bar>" sets it to 6 and yields
    // "Foo<ns::Bar>", as the inner "::" sits at depth 1.
    if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

void WarnMoreThanOne(const std::type_info& type) {
  eng::log::Warning("There is more than one manager of this type in this scene : " + ClassName(type));
}

bool ApplicationIsQuitting() { return g_quitting; }

}  // namespace singleton_detail
