// The rules of the progression content: what its reader reports, experience thresholds that can
// be reached, and shop lines whose index can walk every price onto a value.
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ContentCheck.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"
#include "progression/ProgressionContent.h"

namespace contentcheck {
namespace {

// Serves as the path below the assets directory and as the start of the messages written here.
constexpr const char* kFile = "progression/progression.json";

template <class T>
void CheckLine(std::vector<std::string>& problems, const char* name, const std::vector<int>& prices,
               const std::vector<T>& values) {
  // Ends at the line's name, so the messages can add Price or Value to form the field's full name,
  // such as UpgradeShop.CastleHealthPrice.
  const std::string where = fmt::format("{}: UpgradeShop.{}", kFile, name);
  if (prices.empty()) problems.push_back(fmt::format("{}Price: no prices; nothing can be bought", where));
  // The index runs to the last price, so each price needs a value at its position.
  if (values.size() < prices.size())
    problems.push_back(fmt::format("{}Value: {} values for {} prices; the line would stop on its last value",
                                   where, values.size(), prices.size()));
  // Equal neighbours are allowed, a drop is not: with prices 50 and 40, index 1 is reported
  // because 40 is below 50.
  for (std::size_t i = 0; i < prices.size(); ++i) {
    if (prices[i] <= 0)
      problems.push_back(fmt::format("{}Price[{}]: {} is not a positive price", where, i, prices[i]));
    if (i > 0 && prices[i] < prices[i - 1])
      problems.push_back(fmt::format("{}Price[{}]: {} is cheaper than the step before", where, i, prices[i]));
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Written as a negated comparison so that a NaN, which is not greater than zero, is reported
    // as well when T is a floating-point type.
    if (!(values[i] > T{0})) problems.push_back(fmt::format("{}Value[{}]: not a positive value", where, i));
  }
}

}  // namespace

std::vector<std::string> CheckProgression(const std::filesystem::path& assets) {
  std::vector<std::string> problems;
  // Must exist before the load, because the reader reports its problems through the log. Lines
  // above or below Info in kind, such as warnings, become problems; Info lines are dropped.
  const eng::log::Capture log;
  const auto content = progression::LoadProgression((assets / kFile).string());
  for (const eng::log::Entry& line : log.Entries())
    if (line.level != eng::log::Level::Info) problems.push_back(line.text);

  const auto& xp = content.XP._xpForNextLevel;
  if (xp.empty())
    problems.push_back(fmt::format("{}: XPGlobalConfig._xpForNextLevel: no castle levels", kFile));
  // A threshold is tested on its own; unlike the prices, the list is not required to rise.
  for (std::size_t i = 0; i < xp.size(); ++i)
    if (xp[i] <= 0)
      problems.push_back(fmt::format("{}: XPGlobalConfig._xpForNextLevel[{}]: {} is not a positive threshold",
                                     kFile, i, xp[i]));
  const auto& shop = content.Shop;
  CheckLine(problems, "CastleHealth", shop.CastleHealthPrice, shop.CastleHealthValue);
  CheckLine(problems, "WeaponDamage", shop.WeaponDamagePrice, shop.WeaponDamageValue);
  CheckLine(problems, "WeaponFirerate", shop.WeaponFireratePrice, shop.WeaponFirerateValue);
  return problems;
}

}  // namespace contentcheck
