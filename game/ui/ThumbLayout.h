#pragma once
// Keeps the world buttons apart: each button wants the screen spot over its thumb, but two
// doors of a car project close together and a door near the screen's edge lands on the HUD's
// pedals or minimap. A button whose spot is taken moves to the nearest free spot inside the
// screen, so no press meant for one control reaches another.
#include <vector>

#include "engine/ui/RectTransform.h"

namespace game {

// True when the two rectangles share more than an edge.
bool RectsOverlap(const engine::Rect& a, const engine::Rect& b);

// Moves each of `wanted` (in order) off the `blocked` rectangles and off the ones placed before
// it, by the least distance found on a grid of half the button's smaller side, keeping it inside
// `screen` with `gap` pixels between neighbours. A rectangle with no free spot near enough keeps
// its wanted place. Rectangles outside the screen entirely (thumbs out of view) are left alone.
std::vector<engine::Rect> PlaceApart(const std::vector<engine::Rect>& wanted,
                                     const std::vector<engine::Rect>& blocked,
                                     const engine::Rect& screen, float gap = 4.0f);

}  // namespace game
