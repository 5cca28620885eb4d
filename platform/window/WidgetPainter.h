#pragma once
// Draws the widget trees over the scene with Dear ImGui draw lists, in the hit test's order
// (eng::ui::WalkWidgets), so what is drawn in front is what a click reaches.
//
// What each widget looks like:
// - Image: its sprite's icon (Icons.h; no sprite: a rounded panel) in its colour, alpha times
//   the groups' alpha. A fill draws part of it: horizontal from the left, vertical from the
//   bottom, radial clockwise from the top (a ring sprite as an arc, others as a pie of the
//   rectangle); nothing at fill 0.
// - Masks: a Normal image is a plain image and clips nothing (the HUD's icons overhang their
//   panels). A Hole image draws as usual (a clear colour makes it invisible) and cuts its
//   rectangle out of every Inverted image under the same root canvas, before or after it; an
//   Inverted image draws its rectangle minus those holes (the darkening layer of a highlight).
// - Text: DejaVu Sans with the CJK face merged, at fontSize canvas units, wrapped at its
//   rectangle's width, placed by its alignment, with a soft shadow so it reads over the scene.
//   A character the atlas lacks draws as '?' and is noted, to be baked before the next frame
//   (Fonts.h: BakeMissingGlyphs).
// - Controls draw through their graphics; a control that is not interactable dims its own
//   graphics and its targetGraphic. A toggle adds a check box at its left edge (ticked while on);
//   a slider with no graphic of its own adds a dark track, and one with no filled image below it
//   adds a fill by its value along its direction.
#include <imgui.h>

#include "platform/window/Letterbox.h"

namespace eng::window {

// Every enabled canvas's tree, in window pixels through the letterbox (the canvas maps onto the
// picture, 1080 units wide), clipped to the picture. Needs an ImGui context with a built font
// atlas for the texts (see Fonts.h).
void PaintWidgets(ImDrawList& list, const Letterbox& box);

}  // namespace eng::window
