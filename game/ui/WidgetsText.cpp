/*
 * Fills texts and pictures on their own objects, looking up the target component when it is not
 * already set. Dots advance in a routine, the clock counts in Update and writes in LateUpdate, and
 * the others set their content once when enabled or created.
 */
#include "game/ui/WidgetsText.h"

#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "game/ui/TextLookup.h"

namespace game {

void DotAnimationText::OnEnable() {
    if (!text) text = GetComponent<engine::Text>();
    StartRoutine(Animate());
}

engine::Routine DotAnimationText::Animate() {
    int n = 0;
    for (;;) {
        if (text) text->SetText(std::string(static_cast<size_t>(std::max(0, n)), '.'));
        co_await engine::Wait(updateTime);
        // With 3 dots the lengths run 0, 1, 2, 3 and back to 0; a negative setting stays at none.
        n = dots >= 0 ? (n + 1) % (dots + 1) : 0;
    }
}

void TimerText::OnEnable() {
    if (!text) text = GetComponent<engine::Text>();
    timer = 0;
}

void TimerText::Update() {
    timer += engine::Time::deltaTime();
}

void TimerText::LateUpdate() {
    if (!text) return;
    // 59.9 shows as 59 and 75.4 as 1:15, since fractions are dropped.
    int whole = static_cast<int>(timer);
    if (timer > 60)
        text->SetText(engine::Format("{0}:{1:00}", whole / 60, whole % 60));
    else
        text->SetText(engine::Format("{0}", whole));
}

void RandomImage::OnEnable() {
    if (!image) image = GetComponent<engine::Image>();
    RefreshImage();
}

void RandomImage::RefreshImage() {
    int count = static_cast<int>(images.size());
    if (count == 0) return;
    int index = 0;
    if (count >= 2) {
        // One of the others, uniformly.
        index = engine::Random::Range(0, count - 1);
        // Drawing from one fewer and stepping over the current index avoids a repeat. With four
        // images and index 1 showing, draws 0, 1, 2 become 0, 2, 3.
        if (index >= currentIndex && currentIndex >= 0 && currentIndex < count) ++index;
    }
    currentIndex = index;
    if (image) image->sprite = images[static_cast<size_t>(index)];
}

void LocalizedFormatText::OnEnable() {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    // Without a translation for formatId the bare argument is shown.
    std::optional<std::string> format = TextLookup::Find(TextLookup::FindManager(), formatId);
    // The tolerant formatter hands back the format itself when it does not fit; never throws.
    text->SetText(format ? engine::Format(*format, arg) : arg);
}

void ApplicationNameText::Awake() {
    if (auto* text = GetComponent<engine::Text>()) text->SetText(kProductName);
}

}  // namespace game
