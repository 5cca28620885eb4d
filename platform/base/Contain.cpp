/*
 * Turns failures into error lines for the log, and type names into readable text.
 */
#include "platform/base/Contain.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/base/Log.h"

namespace eng {

void ReportFailure(std::string_view where, std::string_view what) {
  std::string text(where);
  text += " failed: ";
  text += what;
  log::Error(text);
}

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so free must release it. On failure status is
  // nonzero and the raw type.name() is returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace eng
