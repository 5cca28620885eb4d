#pragma once
// The defence cards of a battle, built into "GamePlay": the root DefenceManager with its own
// canvas (the dim, the label, the three card slots), the card view template and the obstacle
// templates its cards place.
namespace content {

// The path of the first offered card view, for taps by path (views are Card0, Card1, ...).
inline constexpr const char* kFirstDefenceCardPath = "DefenceManager/Card0";

// The card view template and the obstacles the default cards place.
void RegisterDefenceTemplates();
void BuildDefence();

}  // namespace content
