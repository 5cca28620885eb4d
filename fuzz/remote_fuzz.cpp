// The remote records file on any bytes, read as the driver reads it (--remote), then decoded
// into every record the game fetches at start-up and the analytics service's values. A file
// the layer cannot use leaves every record at its defaults; nothing throws or crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/RemoteConfigLoader.h"
#include "platform/base/Log.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Pallimor.h"
#include "progression/IncrementalConfig.h"

namespace {

std::filesystem::path g_file;  // the input, written where the layer reads it

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::log::SetConsoleEnabled(false);
  g_file =
      std::filesystem::temp_directory_path() / ("castle-fuzz-remote-" + std::to_string(getpid()) + ".json");
  return 0;
}

// libFuzzer ends the process by exit(), which runs this.
struct RemoveFile {
  ~RemoveFile() {
    std::error_code ec;
    if (!g_file.empty()) std::filesystem::remove(g_file, ec);
  }
} g_remove;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(g_file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const bool loaded = eng::Pallimor::LoadRemoteFile(g_file);
  // JSON holds no NUL byte, so a file with one is never taken.
  if (loaded && std::memchr(data, 0, size) != nullptr) __builtin_trap();
  RemoteConfigLoader::GetReleaseConfig();
  // The upgrade shop's record, fetched by the last start-up step.
  (void)eng::Pallimor::GetItemOrDefault<IncrementalConfig>();
  eng::AnalyticsService::IsCheatCode();
  eng::AnalyticsService::GetRemoteConfigsValueAsString("IsCheatCode", "0");
  return 0;
}
