/*
 * Shows or hides a screen by switching its whole object's active state.
 */
#include "core/BaseScreen.h"

#include "platform/scene/GameObject.h"

void BaseScreen::Hide() { gameObject()->SetActive(false); }

void BaseScreen::Show() { gameObject()->SetActive(true); }
