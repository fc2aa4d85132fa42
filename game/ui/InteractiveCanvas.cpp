/*
 * Keeps a list that pairs thumbs with their buttons and, late in the frame, moves the buttons over
 * their thumbs while spreading them clear of each other and of the HUD. ShowInteractive and
 * DestroyInteractive grow and shrink that list, and LateUpdate projects, spreads and places what
 * is in it. A separate path handles visibility: routines change one shared alpha and push it to
 * the thumbs that do not ignore it. A visibility change stops the running routines before it
 * starts its own fade, so the two never compete for the alpha.
 */
#include "game/ui/InteractiveCanvas.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UI.h"
#include "game/core/GlobalEvents.h"
#include "game/ui/InteractiveThumb.h"
#include "game/ui/ThumbLayout.h"
#include "game/ui/WidgetsPointer.h"

namespace game {

void InteractiveCanvas::Awake() {
    canvas = GetComponent<engine::Canvas>();
}

namespace {
// Canvases in the order they were enabled, so the front one has been enabled longest. The pointers
// are raw and not owned: OnEnable and OnDisable must stay paired, or a destroyed canvas would be
// left in the list.
std::vector<InteractiveCanvas*>& EnabledCanvases() {
    static std::vector<InteractiveCanvas*> canvases;
    return canvases;
}
}  // namespace

InteractiveCanvas* InteractiveCanvas::FirstEnabled() {
    return EnabledCanvases().empty() ? nullptr : EnabledCanvases().front();
}

void InteractiveCanvas::OnEnable() {
    EnabledCanvases().push_back(this);
    GlobalEvents::onInteractiveUIVisible.Add(this, &InteractiveCanvas::SetInteractiveUIVisible);
}

void InteractiveCanvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
    GlobalEvents::onInteractiveUIVisible.Remove(this, &InteractiveCanvas::SetInteractiveUIVisible);
    // Disabling stops a running highlight; it must not stay marked as running.
    highlighted = false;
}

InteractiveCanvas::Entry* InteractiveCanvas::Find(const InteractiveThumb* thumb) {
    for (auto& e : objects_)
        if (e.thumb == thumb) return &e;
    return nullptr;
}

bool InteractiveCanvas::IsThumbShown(const InteractiveThumb* thumb) const {
    return std::any_of(objects_.begin(), objects_.end(),
                       [&](const Entry& e) { return e.thumb == thumb; });
}

engine::GameObject* InteractiveCanvas::ShowInteractive(InteractiveThumb* thumb,
                                                       const engine::TemplateRef& thumbTemplate) {
    if (!thumb) return nullptr;
    // One button per thumb: a repeated request returns the existing button and ignores the
    // template passed with it.
    if (Entry* shown = Find(thumb)) return shown->object.Get();
    const engine::TemplateRef& source =
        thumbTemplate.empty() ? defaultThumbTemplate : thumbTemplate;
    if (source.empty()) {
        engine::Log::Warning("InteractiveCanvas: no button template for thumb '" + thumb->name() +
                             "'");
        return nullptr;
    }
    std::string error;
    engine::Transform* parent = container ? container.Get() : transform();
    engine::GameObject* created = engine::SceneManager::Get().Instantiate(source, parent, &error);
    if (!created) {
        engine::Log::Warning("InteractiveCanvas: cannot create the button of thumb '" +
                             thumb->name() + "': " + error);
        return nullptr;
    }
    // Named after its thumb, so scripts and tests can tell the buttons apart.
    created->SetName(thumb->name() + " Button");
    // LateUpdate places buttons through their RectTransform and skips entries without one, so a
    // template that lacks it gets one here.
    auto* rect = created->GetComponent<engine::RectTransform>();
    if (!rect) rect = created->AddComponent<engine::RectTransform>();
    objects_.push_back({thumb, rect, created});
    return created;
}

bool InteractiveCanvas::DestroyInteractive(InteractiveThumb* thumb) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const Entry& e) { return e.thumb == thumb; });
    if (it == objects_.end()) return false;
    // The button may already be gone, for example destroyed along with its parent. The entry is
    // still removed and the call still returns true.
    if (it->object) engine::Destroy(it->object.Get());
    objects_.erase(it);
    return true;
}

// Keeps the cached camera while it is enabled and active, and searches the scene only when it is
// not. A new choice updates cameraTransform as well, because LateUpdate takes the position and
// forward direction from there.
engine::Camera* InteractiveCanvas::ActiveCamera() {
    engine::Camera* cam = activeCamera.Get();
    if (!cam || !cam->enabled() || !cam->gameObject()->activeInHierarchy()) {
        cam = nullptr;
        for (engine::Camera* c : engine::FindObjectsOfType<engine::Camera>())
            if (c->enabled()) {
                cam = c;
                break;
            }
        activeCamera = cam;
        cameraTransform = cam ? cam->transform() : nullptr;
    }
    return cam;
}

void InteractiveCanvas::LateUpdate() {
    if (objects_.empty()) return;
    engine::Camera* cam = ActiveCamera();
    if (!cam) return;
    const engine::Vector3 cameraPosition = cameraTransform->position();
    const engine::Vector3 cameraForward = cameraTransform->forward();
    const engine::Vector2 screen = engine::UI::ScreenSize();
    const engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    // Screen pixels per canvas unit. Placement is worked out in pixels, so sizes are multiplied by
    // this on the way in and positions divided by it on the way out.
    const float scaleFactor = root ? root->scaleFactor() : 1.0f;
    // Where each button wants to be (centred over its thumb), in screen pixels.
    std::vector<Entry*> placedEntries;
    std::vector<engine::Rect> wanted;
    for (auto& e : objects_) {
        if (!e.thumb || !e.thumb->selfTransform || !e.rect) continue;
        const engine::Vector3 world = e.thumb->selfTransform->position();
        position = cam->WorldToScreenPoint(world);
        // For a point behind the camera the division by a negative depth mirrors it, which could
        // put it in the middle of the screen. Its y is moved to twice the screen height instead,
        // above the top edge.
        if (engine::Vector3::Dot(cameraForward, world - cameraPosition) < 0)
            position.y = screen.y * 2;
        const engine::Vector2 size = e.rect->sizeDelta * scaleFactor;
        // The projected point is where the pivot goes, and the rectangle needs its lower left
        // corner: a button 100 pixels wide with pivot 0.5 at x 400 starts at 350.
        wanted.push_back({position.x - size.x * e.rect->pivot.x,
                          position.y - size.y * e.rect->pivot.y, size.x, size.y});
        // Skipped entries leave gaps in objects_, so placedEntries records which entry each wanted
        // rectangle belongs to. Both must be pushed together.
        placedEntries.push_back(&e);
    }
    // Results are read back by index, so there must be one rectangle for each wanted one, in the
    // same order.
    const std::vector<engine::Rect> placed =
        PlaceApart(wanted, HudControlRects(), {0, 0, screen.x, screen.y});
    for (size_t i = 0; i < placedEntries.size(); ++i) {
        Entry& e = *placedEntries[i];
        const engine::Rect& r = placed[i];
        // Anchored at the container's bottom-left corner, in canvas units.
        engine::Transform* parent = e.rect->transform()->parent();
        const engine::Rect parentRect =
            parent ? engine::ScreenRectOf(parent->gameObject()) : engine::Rect{};
        e.rect->anchorMin = e.rect->anchorMax = {0, 0};
        // Goes back from corner to pivot, then to the parent's corner and canvas units. With the
        // parent at x 0 and a scale factor of 2, the corner at 350 gives (350 + 50 - 0) / 2 = 200.
        e.rect->anchoredPosition = {
            (r.x + r.width * e.rect->pivot.x - parentRect.x) / scaleFactor,
            (r.y + r.height * e.rect->pivot.y - parentRect.y) / scaleFactor};
    }
}

std::vector<engine::Rect> InteractiveCanvas::HudControlRects() const {
    // Every control of the other screens a player can press or hold, except the surfaces that
    // cover the whole screen to turn the view (a world button is meant to lie on those).
    std::vector<engine::Rect> rects;
    const engine::Canvas* own = canvas ? canvas->rootCanvas() : nullptr;
    for (engine::Selectable* s : engine::UI::ControlsOnCanvases()) {
        if (!s->isActiveAndEnabled() || dynamic_cast<DragArea*>(s)) continue;
        const engine::GameObject* go = s->gameObject();
        const engine::Canvas* c = go->GetComponentInParent<engine::Canvas>();
        c = c ? c->rootCanvas() : nullptr;
        // Controls on this canvas's own root are left out: the thumb buttons would otherwise count
        // as obstacles to themselves.
        if (!c || c == own || !c->isActiveAndEnabled()) continue;
        // A control faded out completely by its groups takes up no room, even though it is still
        // active.
        if (engine::GroupStateOf(go).alpha <= 0) continue;
        const engine::Rect r = engine::VisibleRectOf(go);
        if (r.width > 0 && r.height > 0) rects.push_back(r);
    }
    return rects;
}

void InteractiveCanvas::SetInteractiveUIVisible(bool visible) {
    StopAllRoutines();
    // A highlight stopped here would otherwise stay marked as running, and every later
    // highlight request would be ignored for the rest of the scene.
    highlighted = false;
    // Starts from the current alpha, so interrupting a fade halfway causes no jump.
    StartRoutine(Fade(interactiveUIAlpha, visible ? MAX_ALPHA : MIN_ALPHA, FADE_TIME));
}

void InteractiveCanvas::HighlightInteractiveElements() {
    // A request during a running highlight is dropped and does not extend it. With the constants
    // used here a run lasts about 8 seconds: 0.5 fading in, 7 held and 0.5 fading out.
    if (highlighted) return;
    StartRoutine(Highlight(FADE_TIME, HIGHLIGHT_TIME));
}

void InteractiveCanvas::ApplyAlphaToThumbs() {
    auto shown = objects_;  // a thumb's SetAlpha must not invalidate the walk
    for (auto& e : shown)
        if (e.thumb && !e.thumb->ignoreCanvasAlpha) e.thumb->SetAlpha(interactiveUIAlpha);
}

engine::Routine InteractiveCanvas::Fade(float from, float to, float fadeTime) {
    float timer = 0;
    while (timer <= fadeTime) {
        interactiveUIAlpha = engine::Mathf::Lerp(from, to, fadeTime > 0 ? timer / fadeTime : 1.0f);
        ApplyAlphaToThumbs();
        co_await engine::Wait(engine::Time::deltaTime());
        timer += engine::Time::deltaTime();
    }
}

// Runs up from MIN_ALPHA and back down to it, whatever the alpha was before. Each stage is
// awaited, so the hold begins after the fade in has ended, and the flag is cleared only after the
// fade out.
engine::Routine InteractiveCanvas::Highlight(float fadeTime, float holdTime) {
    highlighted = true;
    co_await engine::NextFrame();
    co_await Fade(MIN_ALPHA, MAX_ALPHA, fadeTime);
    co_await engine::Wait(holdTime);
    co_await Fade(MAX_ALPHA, MIN_ALPHA, fadeTime);
    highlighted = false;
    co_await engine::NextFrame();
}

}  // namespace game
