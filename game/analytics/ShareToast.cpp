/*
 * Polls NativeShare::lastText each frame and shows a note when the path changes, then counts the
 * note down. OnEnable records the current path, so only later shares are announced.
 */
#include "game/analytics/ShareToast.h"

#include "engine/runtime/Format.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"
#include "game/analytics/NativeShare.h"
#include "game/ui/TextLookup.h"

namespace game {

void ShareToast::Awake() {
    if (!text) text.Reset(GetComponent<engine::Text>());
}

void ShareToast::OnEnable() {
    // A share from before this scene is old news.
    seen_ = NativeShare::lastText.string();
    left_ = 0;
    Show(false);
}

void ShareToast::LateUpdate() {
    const std::string latest = NativeShare::lastText.string();
    if (latest != seen_) {
        seen_ = latest;
        if (!latest.empty() && text) {
            const std::string format =
                TextLookup::Find(TextLookup::FindManager(), "share_saved").value_or("Saved to {0}");
            text->SetText(engine::Format(format, NativeShare::ShareFolder().string()));
            // A new share during the note restarts the full time.
            left_ = seconds;
            Show(true);
        }
    }
    // Returning here while idle means the note is hidden once, on the frame the time runs out.
    if (left_ <= 0) return;
    left_ -= engine::Time::unscaledDeltaTime();
    if (left_ <= 0) Show(false);
}

void ShareToast::Show(bool shown) {
    // Disables the graphics rather than the object, so LateUpdate keeps watching.
    if (text) text->SetEnabled(shown);
    if (auto* back = GetComponent<engine::Image>()) back->SetEnabled(shown);
}

CD_REGISTER_COMPONENT(ShareToast) {
    type.Field("seconds", &ShareToast::seconds).Field("text", &ShareToast::text);
}

}  // namespace game
