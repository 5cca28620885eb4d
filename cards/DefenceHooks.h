#pragma once
// Links from the cards (the card views, the booster screen) to the defence manager, which sits in
// a library above them. The manager fills each hook in Awake and empties it in OnDestroy if it
// still holds its own (see Holds in platform/base); an empty hook means no manager exists and the
// call is skipped. Every hook is emptied on a world reset.
#include <functional>

#include "platform/scene/GameObject.h"

class CardScriptable;

class DefenceHooks {
 public:
  DefenceHooks() = delete;

  // DefenceManager.SelectCard(card, object): applies a chosen card; `object` is the view (or the
  // screen) it was chosen on.
  static inline std::function<void(CardScriptable* card, eng::GameObject* object)> selectCard;
  // DefenceManager.ActivateCard(card): applies a card shown by the card animation.
  static inline std::function<void(CardScriptable* card)> activateCard;
  // DefenceManager.ActivateRangedCard() and ActivateMeleeCard(): field the deck's selected
  // ranged, respectively melee, soldier group.
  static inline std::function<void()> activateRangedCard;
  static inline std::function<void()> activateMeleeCard;

  // Each does nothing while its hook is empty.
  static void SelectCard(CardScriptable* card, eng::GameObject* object);
  static void ActivateCard(CardScriptable* card);
  static void ActivateRangedCard();
  static void ActivateMeleeCard();
};
