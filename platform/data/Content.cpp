/*
 * Finds and parses JSON content files and reads typed fields from them, logging faults and falling
 * back on defaults. LoadJson resolves the path, reads the bytes and passes them to ParseJson. A
 * Reader over the result looks a field up with Find and converts it with Convert. Object and
 * Objects give child readers that point into the same JSON tree, so the tree must outlive them
 * too. A reader with no object answers as if every field were missing, so nested reads need no
 * checks in between.
 */
#include "platform/data/Content.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/data/JsonValue.h"

namespace eng::content {
namespace {

using nlohmann::json;

std::filesystem::path& AssetsOverride() {
  static std::filesystem::path dir;
  return dir;
}

using json_value::Describe;

// Converts a JSON value, or says what is wrong with it ("should be ... but is ...").
template <class T>
std::optional<T> Convert(const json& value, std::string& problem);
// Value and List can serve a type only if Convert is specialised for it. They look at the problem
// text only when the result is empty.
template <>
std::optional<int> Convert<int>(const json& value, std::string& problem) {
  return json_value::ToInt(value, problem);
}
template <>
std::optional<float> Convert<float>(const json& value, std::string& problem) {
  return json_value::ToFloat(value, problem);
}
template <>
std::optional<bool> Convert<bool>(const json& value, std::string& problem) {
  return json_value::ToBool(value, problem);
}
template <>
std::optional<std::string> Convert<std::string>(const json& value, std::string& problem) {
  return json_value::ToString(value, problem);
}

void FieldError(std::string_view where, std::string_view key, std::string_view problem) {
  log::Error(fmt::format("{}: field \"{}\" {}", where, key, problem));
}

}  // namespace

std::filesystem::path AssetsDir() {
  if (!AssetsOverride().empty()) return AssetsOverride();
  // An empty variable counts as unset. It is read again on each call that has no override, so a
  // change applies from the next load.
  if (const char* env = std::getenv("CASTLE_ASSETS"); env != nullptr && *env != '\0') return env;
  return CASTLE_ASSETS_DIR;
}

void SetAssetsDir(std::filesystem::path dir) { AssetsOverride() = std::move(dir); }

std::optional<json> ParseJson(std::string_view text, std::string_view fileNameForErrors) {
  try {
    // parse_error is caught before its base std::exception because only it carries the byte
    // position.
    return json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    log::Error(fmt::format("Content file {} is not valid JSON (at byte {}): {}", fileNameForErrors, e.byte,
                           e.what()));
  } catch (const std::exception& e) {
    log::Error(fmt::format("Content file {} could not be parsed: {}", fileNameForErrors, e.what()));
  }
  return std::nullopt;
}

std::optional<json> LoadJson(std::string_view relativePath) {
  const std::filesystem::path given{relativePath};
  const std::filesystem::path path = given.is_absolute() ? given : AssetsDir() / given;
  const std::string name = path.string();
  // The error_code overloads report trouble through their result instead of throwing; a path that
  // cannot be examined is treated as missing.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    log::Error(fmt::format("Content file {} is missing", name));
    return std::nullopt;
  }
  std::ifstream in;
  // A folder is not opened, so the is_open check below reports it as unreadable. Binary mode keeps
  // the bytes as they are, so the position in a parse error matches the file.
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  // A stream that was not opened reads as empty text, so the check can come afterwards. A file
  // that is really empty passes that check and fails in ParseJson.
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.is_open() || in.bad()) {
    log::Error(fmt::format("Content file {} could not be read", name));
    return std::nullopt;
  }
  return ParseJson(text, name);
}

Reader::Reader(const json& object, std::string where) : where_(std::move(where)) {
  if (object.is_object()) {
    object_ = &object;
  } else {
    log::Error(fmt::format("{} should be an object but is {}", where_, Describe(object)));
  }
}

// Makes child readers. The object may be null; nothing is logged here because Object and Objects
// have already reported a wrong type.
Reader::Reader(const json* object, std::string where)
    : object_(object), where_(std::move(where)), nested_(true) {}

const json* Reader::Find(std::string_view key) const {
  // object_ is either null or a JSON object, since the type is checked before a reader gets its
  // pointer. The lookup below relies on that.
  if (object_ == nullptr) return nullptr;
  const auto it = object_->find(key);
  return it == object_->end() ? nullptr : &*it;
}

bool Reader::Has(std::string_view key) const { return Find(key) != nullptr; }

// The first step down is joined with a colon and later ones with a dot: "w.json" with key "A"
// gives "w.json: A", and its child with key "B" gives "w.json: A.B".
std::string Reader::FieldWhere(std::string_view key) const {
  return fmt::format("{}{}{}", where_, nested_ ? "." : ": ", key);
}

template <class T>
T Reader::Value(std::string_view key, T def) const {
  const json* field = Find(key);
  if (field == nullptr) return def;
  std::string problem;
  // The problem text is logged only when a field is present but does not convert; a missing field
  // has already returned.
  if (std::optional<T> value = Convert<T>(*field, problem)) return std::move(*value);
  FieldError(where_, key, problem);
  return def;
}

int Reader::Int(std::string_view key, int def) const { return Value<int>(key, def); }
float Reader::Float(std::string_view key, float def) const { return Value<float>(key, def); }
bool Reader::Bool(std::string_view key, bool def) const { return Value<bool>(key, def); }
std::string Reader::String(std::string_view key, std::string def) const {
  return Value<std::string>(key, std::move(def));
}

Reader Reader::Object(std::string_view key) const {
  const json* field = Find(key);
  if (field != nullptr && !field->is_object()) {
    FieldError(where_, key, fmt::format("should be an object but is {}", Describe(*field)));
    // From here a wrong type is handled like a missing field: the child is invalid but still
    // carries its full path.
    field = nullptr;
  }
  return Reader(field, FieldWhere(key));
}

std::vector<Reader> Reader::Objects(std::string_view key) const {
  std::vector<Reader> readers;
  const json* field = Find(key);
  if (field == nullptr) return readers;
  if (!field->is_array()) {
    FieldError(where_, key, fmt::format("should be an array but is {}", Describe(*field)));
    return readers;
  }
  const std::string where = FieldWhere(key);
  readers.reserve(field->size());
  for (std::size_t i = 0; i < field->size(); ++i) {
    const json& element = (*field)[i];
    std::string elementWhere = fmt::format("{}[{}]", where, i);
    if (!element.is_object()) {
      // Logged directly and not through FieldError, because elementWhere already holds the whole
      // path, index included.
      log::Error(fmt::format("{} should be an object but is {}", elementWhere, Describe(element)));
      // The reader is built here and moved in; emplace_back could not call the private
      // constructor.
      readers.push_back(Reader(nullptr, std::move(elementWhere)));
    } else {
      readers.push_back(Reader(&element, std::move(elementWhere)));
    }
  }
  return readers;
}

template <class T>
std::vector<T> Reader::List(std::string_view key) const {
  std::vector<T> values;
  const json* field = Find(key);
  if (field == nullptr) return values;
  if (!field->is_array()) {
    FieldError(where_, key, fmt::format("should be an array but is {}", Describe(*field)));
    return values;
  }
  values.reserve(field->size());
  for (std::size_t i = 0; i < field->size(); ++i) {
    std::string problem;
    if (std::optional<T> value = Convert<T>((*field)[i], problem)) {
      values.push_back(std::move(*value));
    } else {
      // The index goes into the field name, so the third element of "Costs" is reported as
      // "Costs[2]".
      FieldError(where_, fmt::format("{}[{}]", key, i), problem);
      values.push_back(T{});
    }
  }
  return values;
}

// The body of List is in this source file only, so each element type has to be instantiated here,
// with a matching extern line in the header. Another type would fail to link.
template std::vector<int> Reader::List<int>(std::string_view) const;
template std::vector<float> Reader::List<float>(std::string_view) const;
template std::vector<bool> Reader::List<bool>(std::string_view) const;
template std::vector<std::string> Reader::List<std::string>(std::string_view) const;

}  // namespace eng::content
