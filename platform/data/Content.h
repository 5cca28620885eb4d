#pragma once
// Content files: JSON in the assets folder, and a reader for their fields. Nothing here throws;
// every fault in a file is logged as an error naming the file and the field, and the reader
// hands back the caller's default so the game still starts.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng::content {

// The CASTLE_ASSETS environment variable when set, else the build tree's assets folder; a
// folder given to SetAssetsDir wins over both. SetAssetsDir({}) drops it again.
std::filesystem::path AssetsDir();
void SetAssetsDir(std::filesystem::path dir);  // not checked: a missing folder fails at LoadJson

// Reads and parses a file, relative to AssetsDir() unless the path is absolute. A missing or
// unreadable file, or text that is not JSON, logs an error and gives nullopt.
std::optional<nlohmann::json> LoadJson(std::string_view relativePath);
// Parses text; `fileNameForErrors` names it in the error (which carries the parser's message
// and the byte where it stopped).
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view fileNameForErrors);

// Reads fields of one JSON object. `where` names the object in errors, as "assets/waves.json"
// or "assets/waves.json: Waves[3]"; readers for nested objects extend it ("...: Waves[3].Spawn").
// A field that is missing gives the default silently; one of the wrong type logs
//   <where>: field "<key>" should be <kind> but is <json type>
// and gives the default. The reader refers into `object`, which must outlive it.
class Reader {
 public:
  // Logs an error when `object` is not an object; the reader then gives only defaults.
  Reader(const nlohmann::json& object, std::string where);
  Reader(const nlohmann::json&& object, std::string where) = delete;  // would dangle

  // False when there is no object behind the reader (missing, or of the wrong type).
  bool Valid() const { return object_ != nullptr; }
  bool Has(std::string_view key) const;                // the field is present, of any type
  const std::string& Where() const { return where_; }  // the name used in this reader's errors
  // The field's JSON, or nullptr when it (or this object) is missing.
  const nlohmann::json* Find(std::string_view key) const;

  int Int(std::string_view key, int def) const;                     // JSON integers in the 32-bit range only
  float Float(std::string_view key, float def) const;               // any JSON number
  bool Bool(std::string_view key, bool def) const;                  // JSON booleans only
  std::string String(std::string_view key, std::string def) const;  // JSON strings only

  // Int, Float, Bool or String by the type of the default.
  template <class T>
  T Get(std::string_view key, T def) const {
    if constexpr (std::is_same_v<T, int>) {
      return Int(key, def);
    } else if constexpr (std::is_same_v<T, float>) {
      return Float(key, def);
    } else if constexpr (std::is_same_v<T, bool>) {
      return Bool(key, def);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return String(key, std::move(def));
    } else {
      static_assert(sizeof(T) == 0, "Reader::Get reads int, float, bool or std::string");
    }
  }

  // A nested object. Missing gives an invalid reader silently; a non-object logs an error.
  Reader Object(std::string_view key) const;
  // An array of objects, one reader per element; an element that is not an object logs an
  // error and keeps its place as an invalid reader, so indices still match the file.
  std::vector<Reader> Objects(std::string_view key) const;
  // An array of int, float, bool or std::string; an element of the wrong type logs an error and
  // keeps its place as T{}. Missing gives an empty list silently.
  template <class T>
  std::vector<T> List(std::string_view key) const;

 private:
  Reader() = default;  // invalid, silent
  Reader(const nlohmann::json* object, std::string where);
  std::string FieldWhere(std::string_view key) const;
  template <class T>
  T Value(std::string_view key, T def) const;

  const nlohmann::json* object_ = nullptr;
  std::string where_;
  bool nested_ = false;  // child readers join keys with "." rather than ": "
};

extern template std::vector<int> Reader::List<int>(std::string_view) const;
extern template std::vector<float> Reader::List<float>(std::string_view) const;
extern template std::vector<bool> Reader::List<bool>(std::string_view) const;
extern template std::vector<std::string> Reader::List<std::string>(std::string_view) const;

}  // namespace eng::content
