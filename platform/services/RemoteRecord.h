#pragma once
// Remote records: plain data whose fields arrive as one JSON object, named after the record.
// A record lists its fields in a name-to-field table, so this layer decodes any record without
// knowing its type:
//
//   struct LevelMapConfig {
//     static constexpr const char* kRecordName = "LevelMapConfig";
//     std::vector<std::string> _areaNames{"..."};
//     int LevelsPerZone = 10;
//     static const eng::RecordFields<LevelMapConfig>& Fields() {
//       static const eng::RecordFields<LevelMapConfig> fields{
//           {"_areaNames", &LevelMapConfig::_areaNames}, {"LevelsPerZone", &LevelMapConfig::LevelsPerZone}};
//       return fields;
//     }
//   };
//
// Decoding rules: a field missing from the object keeps its default silently. A field of the
// wrong type logs
//   Remote record <record>: field "<name>" should be <kind> but is <json type>
// and keeps its default; the other fields are still used. Integers are JSON integers in the
// 32-bit range; floats take any JSON number; a list takes the whole array or, when any element
// is of the wrong type, keeps its default (a list is one field, never half-applied).
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

namespace remote_detail {
// Each converts `value` into `out`, or leaves `out` alone and says what is wrong in `problem`
// ("should be an integer but is string").
bool Decode(const nlohmann::json& value, bool& out, std::string& problem);
bool Decode(const nlohmann::json& value, int& out, std::string& problem);
bool Decode(const nlohmann::json& value, float& out, std::string& problem);
bool Decode(const nlohmann::json& value, std::string& out, std::string& problem);
bool Decode(const nlohmann::json& value, std::vector<int>& out, std::string& problem);
bool Decode(const nlohmann::json& value, std::vector<float>& out, std::string& problem);
bool Decode(const nlohmann::json& value, std::vector<std::string>& out, std::string& problem);

// Logs the error for one field of one record.
void FieldError(std::string_view record, std::string_view field, std::string_view problem);
}  // namespace remote_detail

template <class T>
class RecordFields {
 public:
  using Member = std::variant<bool T::*, int T::*, float T::*, std::string T::*, std::vector<int> T::*,
                              std::vector<float> T::*, std::vector<std::string> T::*>;
  struct Field {
    std::string_view name;
    Member member;
  };

  // The table keeps the names as given: string literals, which outlive it.
  RecordFields(std::initializer_list<Field> fields) : fields_(fields) {}

  // Applies the fields found in `object` (which must be a JSON object) to `record`; a field of
  // the wrong type is logged and left at its value (see above).
  void Apply(T& record, const nlohmann::json& object, std::string_view recordName) const {
    for (const Field& field : fields_) {
      const auto it = object.find(field.name);
      if (it == object.end()) continue;
      std::visit(
          [&](auto member) {
            std::string problem;
            if (!remote_detail::Decode(*it, record.*member, problem))
              remote_detail::FieldError(recordName, field.name, problem);
          },
          field.member);
    }
  }

  const std::vector<Field>& Entries() const { return fields_; }  // in the order given

 private:
  std::vector<Field> fields_;
};

}  // namespace eng
