#pragma once
// The map's picture, drawn from the scene itself when the map first needs it: every static
// mesh between the map's two calibration corners is painted from above in its own colour,
// lowest first (so buildings sit on pavements, pavements on streets), water in water blue and
// buildings a little darker so blocks read at a glance. Moving things (cars, the player) are
// left out: they get icons instead.
#include <string>

#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/ui/Sprite.h"

namespace game {

struct MapPicture {
    // A picture of `width` × `height` pixels whose bottom-left pixel is the world's `bottomLeft`
    // corner (x, z) and whose top-right pixel is `topRight`'s.
    static engine::Sprite Draw(engine::Vector3 bottomLeft, engine::Vector3 topRight, int width,
                               int height);
    // Draws the picture and stores it under `name` unless a live map (`owner`, the asking map's
    // object, or another that drew it first) already did: a scene loaded again gets a fresh
    // picture. False when there is nothing to draw (corners that span no area).
    // The map's own icons, drawn once: "map_player" (an arrow pointing up, turned with the
    // player's heading) and "map_car" (a rounded car seen from above); white, for the images to
    // tint.
    static void EnsureIcons();
    static bool EnsureStored(const std::string& name, engine::Vector3 bottomLeft,
                             engine::Vector3 topRight, const engine::Object* owner);
};

}  // namespace game
