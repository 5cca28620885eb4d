/*
 * Reads sound recipes from JSON and checks each field, logging faults with the clip and the
 * field's path. ReadClipRecipes makes one ClipReader per clip, which reads the layers, and each
 * layer its envelope. Faults are contained at the level they touch: a bad length loses the clip, a
 * bad layer or envelope field loses that layer, and an unknown field or a bad clip gain loses
 * nothing else. Only recipes with a length above 0 come out.
 */
#include "platform/audio/ClipRecipe.h"

#include <array>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "platform/base/Log.h"

namespace eng {
namespace {

using nlohmann::json;

constexpr std::array<std::pair<std::string_view, Wave>, 5> kWaves{{{"sine", Wave::Sine},
                                                                   {"square", Wave::Square},
                                                                   {"triangle", Wave::Triangle},
                                                                   {"saw", Wave::Saw},
                                                                   {"noise", Wave::Noise}}};

// Reports the faults of one clip, each naming the file, the clip and the field.
class ClipReader {
 public:
  ClipReader(std::string_view where, std::string_view clip) : where_(where), clip_(clip) {}

  void Fault(std::string_view field, std::string_view problem, std::string_view consequence) const {
    log::Error(fmt::format("{}: clip \"{}\": {} {}; {}", where_, clip_, field, problem, consequence));
  }

  // A number field in [low, high]; nullopt (logged) when present but not such a number, `def`
  // when missing.
  std::optional<float> Number(const json& object, const std::string& path, const char* key, float def,
                              float low, float high, std::string_view consequence) const {
    const auto it = object.find(key);
    // A missing field is no fault and yields `def` without a range check, so nullopt always means
    // that something was logged.
    if (it == object.end()) return def;
    const std::string field = path.empty() ? key : fmt::format("{}.{}", path, key);
    if (!it->is_number()) {
      Fault(field, fmt::format("should be a number but is {}", it->type_name()), consequence);
      return std::nullopt;
    }
    const double value = it->get<double>();
    // Checked as a double, before narrowing, and negated so that NaN is refused as well.
    if (!(value >= low && value <= high)) {
      Fault(field, fmt::format("should be from {} to {} but is {}", low, high, it->dump()), consequence);
      return std::nullopt;
    }
    return static_cast<float>(value);
  }

  // Fields that no rule reads.
  void Unknown(const json& object, const std::string& path, std::initializer_list<std::string_view> known,
               std::string_view consequence) const {
    // Only reports; the result of reading the object does not depend on it.
    for (const auto& [key, value] : object.items()) {
      bool listed = false;
      for (const std::string_view k : known) listed = listed || k == key;
      if (!listed)
        Fault(path.empty() ? key : fmt::format("{}.{}", path, key), "is not a recipe field", consequence);
    }
  }

  // Takes either a list of points or the four attack, decay, sustain and release fields. On
  // failure `out` may be partly filled, which does no harm because Layer then drops the whole
  // layer.
  bool Envelope(const json& value, const std::string& path, ClipEnvelope& out) const {
    constexpr std::string_view kDrop = "layer left out";
    if (!value.is_object()) {
      Fault(path, fmt::format("should be an object but is {}", value.type_name()), kDrop);
      return false;
    }
    bool ok = true;
    // Points take precedence: an "attack" beside them is not read and is reported as an unknown
    // field.
    if (const auto points = value.find("points"); points != value.end()) {
      if (!points->is_array() || points->empty()) {
        Fault(path + ".points", "should be a list of [seconds, level] pairs", kDrop);
        return false;
      }
      // The time of the previous point, which the next may not go behind: [[0, 0], [0.5, 1],
      // [0.25, 0]] is refused at points[2].
      float last = 0.0f;
      for (std::size_t i = 0; i < points->size(); ++i) {
        const json& p = (*points)[i];
        const std::string field = fmt::format("{}.points[{}]", path, i);
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
          Fault(field, fmt::format("should be [seconds, level] but is {}", p.dump()), kDrop);
          return false;
        }
        const double t = p[0].get<double>(), level = p[1].get<double>();
        if (!(t >= last && t <= kMaxClipLength) || !(level >= 0.0 && level <= 1.0)) {
          Fault(field,
                fmt::format("should have a time from {} to {} and a level from 0 to 1 but is {}", last,
                            kMaxClipLength, p.dump()),
                kDrop);
          return false;
        }
        last = static_cast<float>(t);
        out.points.emplace_back(static_cast<float>(t), static_cast<float>(level));
      }
      Unknown(value, path, {"points"}, "ignored");
      return true;
    }
    // Gathers failures in `ok` instead of returning at the first, so one load reports every bad
    // field of the envelope. `def` is passed by value, which lets the calls below hand in the same
    // field as both default and target.
    const auto read = [&](const char* key, float def, float high, float& field) {
      const auto v = Number(value, path, key, def, 0.0f, high, kDrop);
      ok = ok && v.has_value();
      field = v.value_or(def);
    };
    read("attack", out.attack, kMaxClipLength, out.attack);
    read("decay", out.decay, kMaxClipLength, out.decay);
    read("sustain", out.sustain, 1.0f, out.sustain);
    read("release", out.release, kMaxClipLength, out.release);
    Unknown(value, path, {"attack", "decay", "sustain", "release"}, "ignored");
    return ok;
  }

  std::optional<ClipLayer> Layer(const json& value, std::size_t index, float clipLength) const {
    constexpr std::string_view kDrop = "layer left out";
    const std::string path = fmt::format("layers[{}]", index);
    if (!value.is_object()) {
      Fault(path, fmt::format("should be an object but is {}", value.type_name()), kDrop);
      return std::nullopt;
    }
    ClipLayer layer;
    // The default seed follows the layer's place in the list, 1 for the first and 3 for the third,
    // so layers that give none still differ.
    layer.seed = static_cast<std::uint32_t>(index) + 1u;
    bool ok = true;
    if (const auto wave = value.find("wave"); wave == value.end()) {
      Fault(path + ".wave", "is missing", kDrop);
      ok = false;
    } else {
      // get<std::string> throws on a value that is not a string, hence the test first; such a
      // value then matches no wave and is reported below.
      const std::string name = wave->is_string() ? wave->get<std::string>() : wave->dump();
      bool known = false;
      for (const auto& [text, kind] : kWaves)
        if (wave->is_string() && text == name) {
          layer.wave = kind;
          known = true;
        }
      if (!known) {
        Fault(path + ".wave",
              fmt::format("should be one of sine, square, triangle, saw, noise but is {}", wave->dump()),
              kDrop);
        ok = false;
      }
    }
    // The field's own initial value is the default, so a missing key leaves what ClipLayer starts
    // with.
    const auto read = [&](const char* key, float low, float high, float& field) {
      const auto v = Number(value, path, key, field, low, high, kDrop);
      ok = ok && v.has_value();
      field = v.value_or(field);
    };
    read("frequency", 1.0f, kMaxFrequency, layer.frequency);
    read("sweepTo", 0.0f, kMaxFrequency, layer.sweepTo);
    read("duty", 0.01f, 0.99f, layer.duty);
    read("lowpass", 0.0f, kMaxFrequency, layer.lowpass);
    read("highpass", 0.0f, kMaxFrequency, layer.highpass);
    // The start is bounded by this clip's length, so 0.6 in a 0.5 s clip drops the layer; the
    // layer's length is bounded only by the general maximum.
    read("start", 0.0f, clipLength, layer.start);
    read("length", 0.0f, kMaxClipLength, layer.length);
    read("gain", 0.0f, 1.0f, layer.gain);
    // The seed passes through a float to share `read`. Whole numbers up to 65535 are exact in a
    // float, and a fraction is cut off: 7.9 becomes 7.
    float seed = static_cast<float>(layer.seed);
    read("seed", 0.0f, 65535.0f, seed);
    layer.seed = static_cast<std::uint32_t>(seed);
    // Envelope stands before `&& ok` so that it still runs, and logs its faults, when an earlier
    // field has failed.
    if (const auto envelope = value.find("envelope"); envelope != value.end())
      ok = Envelope(*envelope, path + ".envelope", layer.envelope) && ok;
    Unknown(value, path,
            {"wave", "frequency", "sweepTo", "duty", "lowpass", "highpass", "start", "length", "gain", "seed",
             "envelope"},
            "ignored");
    if (!ok) return std::nullopt;
    return layer;
  }

 private:
  // Both are views, so the file name and the clip name must outlive the reader; ReadClipRecipes
  // makes a new one for each entry.
  std::string_view where_;
  std::string_view clip_;
};

}  // namespace

std::vector<ClipRecipe> ReadClipRecipes(const json& json, std::string_view where) {
  std::vector<ClipRecipe> out;
  if (!json.is_object()) {
    log::Error(fmt::format("{}: the clip recipes should be an object but are {}", where, json.type_name()));
    return out;
  }
  // nlohmann::json keeps object keys sorted, so the recipes come out in order of name, not in file
  // order.
  for (const auto& [name, value] : json.items()) {
    const ClipReader r(where, name);
    if (!value.is_object()) {
      r.Fault("the recipe", fmt::format("should be an object but is {}", value.type_name()), "left out");
      continue;
    }
    ClipRecipe recipe;
    recipe.name = name;
    const auto length = value.find("length");
    // Tested apart from Number, which would quietly return its default for a missing field; the
    // message further down also needs a valid `length` to print.
    if (length == value.end()) {
      r.Fault("length", "is missing", "left out");
      continue;
    }
    const auto seconds = r.Number(value, "", "length", 0.0f, 0.0f, kMaxClipLength, "left out");
    if (!seconds) continue;
    // Number's range includes 0, so 0 is refused here, as is a tiny value such as 1e-50 that turns
    // into 0 when narrowed to float.
    if (*seconds <= 0.0f) {
      r.Fault("length", fmt::format("should be above 0 but is {}", length->dump()), "left out");
      continue;
    }
    recipe.length = *seconds;
    // A bad gain is logged but does not cost the clip, unlike a bad length.
    recipe.gain = r.Number(value, "", "gain", 1.0f, 0.0f, 1.0f, "1 used").value_or(1.0f);
    // Layers are optional, and a faulty list still leaves a recipe in the result, so the clip's
    // length remains known.
    if (const auto layers = value.find("layers"); layers != value.end()) {
      if (!layers->is_array()) {
        r.Fault("layers", fmt::format("should be a list but is {}", layers->type_name()),
                "the clip is silent");
      } else {
        // `i` is the place in the file, so dropping one layer shifts neither the paths in messages
        // nor the default seeds of those after it.
        for (std::size_t i = 0; i < layers->size(); ++i)
          if (auto layer = r.Layer((*layers)[i], i, recipe.length))
            recipe.layers.push_back(std::move(*layer));
      }
    }
    r.Unknown(value, "", {"length", "gain", "layers"}, "ignored");
    out.push_back(std::move(recipe));
  }
  return out;
}

}  // namespace eng
