#include "game/ui/GUIGroup.h"

#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/UI.h"

namespace game {

namespace {

// Hosts delayed calls on an object of its own, so they outlive the target's deactivation.
class DelayedCallHost : public engine::Component {
public:
    std::string TypeName() const override { return "DelayedCallHost"; }

    static DelayedCallHost* Get() {
        static engine::Ref<DelayedCallHost> host;
        if (!host || !host->isActiveAndEnabled()) {
            engine::GameObject* go = engine::GameObject::Create("[DelayedCalls]");
            host = go->AddComponent<DelayedCallHost>();
        }
        return host.Get();
    }

    engine::Routine Run(std::weak_ptr<engine::ObjectHandle> target, float delay,
                        std::function<void()> action) {
        co_await engine::Wait(delay);
        auto handle = target.lock();
        if (handle && handle->object) action();
    }
};

}  // namespace

void CallLater(const engine::Object* target, float delay, std::function<void()> action) {
    DelayedCallHost* host = DelayedCallHost::Get();
    host->StartRoutine(host->Run(target->Handle(), delay, std::move(action)));
}

bool GUIGroup::IsShown() const {
    return gameObject() && gameObject()->activeSelf();
}

engine::CanvasGroup* GUIGroup::Group() {
    if (!group) {
        engine::CanvasGroup* g = GetComponent<engine::CanvasGroup>();
        if (!g) g = gameObject()->AddComponent<engine::CanvasGroup>();
        group = g;
    }
    return group.Get();
}

void GUIGroup::OnEnable() {
    // The object is already active here, so Show() alone would see a shown panel and skip the
    // fade; an auto-shown panel fades in every time it is enabled.
    if (!autoShow) return;
    hiding_ = false;
    if (!fade) {
        Group()->alpha = 1;
        return;
    }
    float from = useScale ? minScale : 1.0f, to = useScale ? maxScale : 1.0f;
    StartRoutine(FadeRoutine(fadeDuration, 0, 1, from, to, nullptr));
}

void GUIGroup::Show() {
    if (IsShown() && !hiding_) return;
    float fromAlpha = 0;
    if (hiding_) {
        // Reopened while fading out: turn around from the current alpha.
        fromAlpha = Group()->alpha;
        hiding_ = false;
    }
    gameObject()->SetActive(true);
    if (fade) {
        StopAllRoutines();
        float from = useScale ? minScale : 1.0f, to = useScale ? maxScale : 1.0f;
        StartRoutine(FadeRoutine(fadeDuration, fromAlpha, 1, from, to, nullptr));
    } else {
        Group()->alpha = 1;
    }
}

void GUIGroup::Hide() {
    StopAllRoutines();
    hiding_ = false;
    if (!gameObject()->activeSelf()) return;
    if (!gameObject()->activeInHierarchy() || !fade) {
        gameObject()->SetActive(false);
        return;
    }
    float from = useScale ? maxScale : 1.0f, to = useScale ? minScale : 1.0f;
    hiding_ = true;
    StartRoutine(FadeRoutine(fadeDuration, 1, 0, from, to, [this] {
        StopAllRoutines();
        hiding_ = false;
        gameObject()->SetActive(false);
    }));
}

void GUIGroup::SetVisible(bool visible) {
    // A panel fading out is on its way to hidden: SetVisible(true) turns it around as Show()
    // does, and SetVisible(false) lets the fade finish.
    bool showing = IsShown() && !hiding_;
    if (showing != visible) visible ? Show() : Hide();
}

void GUIGroup::Show(float delay) {
    CallLater(this, delay, [this] { Show(); });
}

void GUIGroup::Hide(float delay) {
    CallLater(this, delay, [this] { Hide(); });
}

engine::Routine GUIGroup::FadeRoutine(float duration, float fromAlpha, float toAlpha,
                                      std::function<void()> end) {
    return FadeRoutine(duration, fromAlpha, toAlpha, 1, 1, std::move(end));
}

engine::Routine GUIGroup::FadeRoutine(float /*duration*/, float fromAlpha, float toAlpha,
                                      float fromScale, float toScale, std::function<void()> end) {
    engine::CanvasGroup* g = Group();
    float t = 0;
    g->alpha = fromAlpha;
    co_await engine::NextFrame();
    while (t <= fadeDuration) {
        float step = engine::Time::fixedDeltaTime();
        co_await engine::Wait(step);
        t += step;
        g->alpha = engine::Mathf::Lerp(fromAlpha, toAlpha, t / fadeDuration);
        if (useScale)
            SetScale(
                engine::Mathf::Lerp(fromScale, toScale, engine::Mathf::Clamp01(t / fadeDuration)));
    }
    // A non-positive duration skips the loop; still land on the end state.
    g->alpha = toAlpha;
    if (useScale) SetScale(toScale);
    co_await engine::NextFrame();
    if (end) end();
}

void GUIGroup::SetScale(float s) {
    transform()->SetLocalScale({s, s, s});
}

void GUIGroupKey::Update() {
    // Typing into a text field (a chat line, a name) is not a shortcut.
    if (!group || key.empty() || engine::Time::timeScale() <= 0 || engine::UI::Focused()) return;
    if (!engine::Input::GetKeyDown(key)) return;
    group->SetVisible(!(group->IsShown() && !group->IsHiding()));
}

}  // namespace game
