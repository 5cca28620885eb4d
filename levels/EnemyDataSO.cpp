/*
 * Matches a cell's text to an enemy definition, ignoring case and surrounding white space, so "
 * Archer " finds the kind named "Archer". The returned pointer refers into EnemyDefinitions and
 * holds only while that vector is unchanged.
 */
#include "levels/EnemyDataSO.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/base/Log.h"

namespace {
std::string Lower(std::string_view text) {
  std::string out(text);
  // Taking unsigned char matters: std::tolower is undefined for negative char values.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view Trim(std::string_view text) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}
}  // namespace

const EnemyDefinition* EnemyDataSO::FindEnemyDefinition(std::string_view cellName) const {
  // Must stay a named local, since the trimmed view below points into it.
  const std::string lowered = Lower(cellName);
  const std::string_view wanted = Trim(lowered);
  for (const EnemyDefinition& definition : EnemyDefinitions)
    if (Lower(EnemyTypeName(definition.EnemyType)) == wanted) return &definition;
  return nullptr;
}

const EnemyDefinition* EnemyDataSO::GetEnemyDefinition(std::string_view cellName) const {
  const EnemyDefinition* found = FindEnemyDefinition(cellName);
  if (!found) eng::log::Error("Couldnt find enemy definition matching " + std::string(cellName));
  return found;
}
