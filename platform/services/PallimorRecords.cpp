// The publisher stand-in's remote records: one JSON object of records by type name.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/data/JsonValue.h"
#include "platform/services/Pallimor.h"

namespace eng {
namespace {

using nlohmann::json;

// A function-local static is built on first use, so it is ready even for code that runs during
// static initialisation. It holds an object from the start, as FindRecord expects.
json& Records() {
  static json records = json::object();
  return records;
}

ResetHook resetHook{[] { Records() = json::object(); }};

// Drops the records of an earlier load too, so a failed load falls back to defaults and not to a
// stale set.
void ClearRecords(std::string_view why) {
  log::Error(why);
  Records() = json::object();
}

}  // namespace

namespace publisher_detail {

void RecordNotAnObject(std::string_view record, const nlohmann::json& value) {
  log::Error(
      fmt::format("Remote record {} should be an object but is {}", record, json_value::Describe(value)));
}

void RecordNotAList(std::string_view record, const nlohmann::json& value) {
  log::Error(fmt::format("Remote record {} should be a list but is {}", record, json_value::Describe(value)));
}

// This just logs. The message promises that the element is skipped, so the caller has to do the
// skipping.
void ElementNotAnObject(std::string_view record, std::size_t index, const nlohmann::json& value) {
  log::Error(fmt::format("Remote record {}[{}] should be an object but is {}; it is skipped", record, index,
                         json_value::Describe(value)));
}

}  // namespace publisher_detail

// Replaces the whole set without merging: a record absent from the new object is gone. Pointers
// handed out earlier by FindRecord no longer hold.
void Pallimor::SetRemoteRecords(nlohmann::json records) {
  if (!records.is_object()) {
    ClearRecords(fmt::format("Remote records should be an object but are {}; every record keeps its defaults",
                             json_value::Describe(records)));
    return;
  }
  Records() = std::move(records);
}

// Checks run from cheap to deep: presence, reading, NUL bytes, syntax, then the top-level type.
// Each failure clears the records and returns false.
bool Pallimor::LoadRemoteFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  // The error_code overloads report failure without throwing; a path that cannot be queried counts
  // as missing.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    ClearRecords(fmt::format("Remote records file {} is missing; every record keeps its defaults", name));
    return false;
  }
  std::ifstream in;
  // Anything but a regular file, such as a directory, leaves the stream closed, and the is_open
  // test below reports it. Binary mode keeps the NUL offset equal to the byte offset in the file.
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.is_open() || in.bad()) {
    ClearRecords(
        fmt::format("Remote records file {} could not be read; every record keeps its defaults", name));
    return false;
  }
  // The parser stops quietly at a NUL byte and would take the text before it; JSON holds none.
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
    ClearRecords(fmt::format(
        "Remote records file {} is not valid JSON (a NUL byte at offset {}); every record keeps its defaults",
        name, nul));
    return false;
  }
  json parsed;
  try {
    parsed = json::parse(text);
  } catch (const json::exception& e) {
    ClearRecords(fmt::format("Remote records file {} is not valid JSON ({}); every record keeps its defaults",
                             name, e.what()));
    return false;
  }
  // Valid JSON such as [1, 2] gets this far but has no record names to look up.
  if (!parsed.is_object()) {
    ClearRecords(
        fmt::format("Remote records file {} should hold an object but holds {}; every record keeps "
                    "its defaults",
                    name, json_value::Describe(parsed)));
    return false;
  }
  Records() = std::move(parsed);
  return true;
}

// Returns a pointer into the kept records, or null for an unknown name. It holds until the records
// are next replaced, cleared or reset. The record's own type is not checked here.
const nlohmann::json* Pallimor::FindRecord(std::string_view name) {
  const json& records = Records();
  const auto it = records.find(name);
  return it == records.end() ? nullptr : &*it;
}

}  // namespace eng
