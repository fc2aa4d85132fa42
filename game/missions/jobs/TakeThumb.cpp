#include "game/missions/jobs/TakeThumb.h"

#include <cmath>

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Sprite.h"
#include "game/ui/TextLookup.h"

namespace game {

void TakeThumb::EnsureJewelSprite() {
    if (engine::Sprites::Find(JEWEL_SPRITE)) return;
    // A cut gem (a diamond, its crown lighter than its pavilion) in the upper third of a light
    // face, leaving the middle for the label.
    constexpr int n = 64;
    const engine::Color face(0.93f, 0.93f, 0.93f, 1), crown(0.45f, 0.95f, 0.9f, 1),
        pavilion(0.1f, 0.6f, 0.65f, 1), outline(0.05f, 0.2f, 0.25f, 1);
    engine::Sprite icon(n, n, face);
    const float cx = 32, cy = 48, w = 14, h = 11;  // rows count up from the bottom
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = std::fabs(x + 0.5f - cx) / w, dy = (y + 0.5f - cy) / h;
            const float d = dx + std::fabs(dy);
            if (d > 1.15f) continue;
            icon.SetPixel(x, y, d > 1.0f ? outline : dy > 0 ? crown : pavilion);
        }
    engine::Sprites::Set(JEWEL_SPRITE, std::move(icon));
}

void TakeThumb::Awake() {
    InteractiveButtonThumb::Awake();
    if (buttonSprite == JEWEL_SPRITE) EnsureJewelSprite();
}

void TakeThumb::OnThumbCreated(engine::GameObject* createdThumb) {
    InteractiveButtonThumb::OnThumbCreated(createdThumb);
    if (engine::Text* text = label.Get())
        text->SetText(TextLookup::Find(TextLookup::FindManager(), labelKey)
                          .value_or(labelKey == "thumb_load" ? "Load" : "Take"));
}

CD_REGISTER_COMPONENT(TakeThumb) {
    type.Base<InteractiveButtonThumb>().Field("labelKey", &TakeThumb::labelKey);
}

}  // namespace game
