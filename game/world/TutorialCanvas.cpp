/*
 * Copies chosen interface elements onto an overlay panel, each copy over its original on screen,
 * and removes them again. Showing takes the overlay's transform on first use, brings the overlay
 * up, then instantiates and places the copies under that transform. Clearing destroys whatever
 * hangs under it, and hiding clears first.
 */
#include "game/world/TutorialCanvas.h"

#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// Gives `copy` (under `overlay`) the screen rectangle the original has.
void PlaceOver(engine::GameObject* copy, const engine::GameObject* original,
               const engine::Transform* overlay) {
    auto* rt = copy->GetComponent<engine::RectTransform>();
    auto* parentRt = overlay->gameObject()->GetComponent<engine::RectTransform>();
    if (!rt) return;
    engine::Rect target = engine::ScreenRectOf(original);
    engine::Rect area = engine::ScreenRectOf(overlay->gameObject());
    // Screen distances are divided by the overlay's own scale: one that is 1920 wide on screen
    // with a size of 960 gives 2, so an original 100 from its left edge lands at 50.
    float scale = 1;
    if (parentRt && parentRt->size().x > 0) scale = area.width / parentRt->size().x;
    if (scale <= 0) scale = 1;
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {(target.x - area.x) / scale, (target.y - area.y) / scale};
    rt->sizeDelta = {target.width / scale, target.height / scale};
    copy->transform()->SetLocalScale(engine::Vector3::one());
}

}  // namespace

std::vector<engine::GameObject*> TutorialCanvas::ShowTutorialUI(
    const std::vector<engine::GameObject*>& elements) {
    std::vector<engine::GameObject*> copies;
    if (!overlay) return copies;
    if (!overlayTransform) overlayTransform.Reset(overlay->transform());
    ShowOverlay();
    for (engine::GameObject* element : elements) {
        // Null elements and failed copies are skipped, so the result can be shorter than
        // `elements` and its indexes need not match.
        if (!element) continue;
        engine::GameObject* copy =
            engine::SceneManager::Get().Instantiate(*element, overlayTransform.Get());
        if (!copy) continue;
        copy->SetActive(true);
        PlaceOver(copy, element, overlayTransform.Get());
        copies.push_back(copy);
    }
    return copies;
}

engine::GameObject* TutorialCanvas::ShowTutorialUI(engine::GameObject* element) {
    auto copies = ShowTutorialUI(std::vector<engine::GameObject*>{element});
    return copies.empty() ? nullptr : copies.front();
}

void TutorialCanvas::ShowOverlay() {
    if (!overlay) return;
    if (!overlayTransform) overlayTransform.Reset(overlay->transform());
    // An overlay still on its way out counts as hidden and is shown again.
    if (!overlay->IsShown() || overlay->IsHiding()) overlay->Show();
}

void TutorialCanvas::ClearCanvas() {
    engine::Transform* t = overlayTransform.Get();
    // Nothing was shown yet, so there is nothing to clear.
    if (!t) return;
    // Copy first: destroying changes the list of children.
    std::vector<engine::Transform*> children = t->children();
    for (engine::Transform* child : children) {
        child->gameObject()->SetActive(false);
        engine::Destroy(child->gameObject());
    }
}

void TutorialCanvas::HideTutorialUI() {
    ClearCanvas();
    if (overlay) overlay->Hide();
}

}  // namespace game
