/*
 * Prints a save problem to the terminal at once and, in builds with the scripts, subscribes to
 * scene loading to show it on screen too. When the next scene loads, the handler builds a canvas
 * with a red band and the message, and a timer component on the root object takes the notice away.
 */
#include "apps/citydrive/SaveProblemNotice.h"

#include <iostream>
#include <memory>

#include "engine/scene/SceneManager.h"

#ifdef CD_HAVE_SCRIPTS
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#endif

namespace app {
namespace {

#ifdef CD_HAVE_SCRIPTS
// Removes the notice after a while of real time (a paused game still counts).
class NoticeTimer : public engine::Component {
public:
    std::string TypeName() const override { return "SaveProblemNoticeTimer"; }
    void Update() override {
        left_ -= engine::Time::unscaledDeltaTime();
        if (left_ <= 0) engine::Destroy(gameObject());
    }

private:
    float left_ = SaveProblemNotice::kShownSeconds;
};

void ShowOnScreen(const std::string& problem) {
    engine::GameObject* root = engine::GameObject::Create(SaveProblemNotice::kObjectName);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 1000;  // over every panel of the scene
    root->AddComponent<NoticeTimer>();

    engine::GameObject* band = engine::GameObject::Create("Band");
    band->transform()->SetParent(root->transform(), false);
    auto* bandRect = band->AddComponent<engine::RectTransform>();
    // Both anchors lie on the top edge, so the band spans the full width with nothing added, and
    // the pivot at its top makes its 90 units hang downwards.
    bandRect->anchorMin = {0.0f, 1.0f};
    bandRect->anchorMax = {1.0f, 1.0f};
    bandRect->pivot = {0.5f, 1.0f};
    bandRect->sizeDelta = {0.0f, 90.0f};
    band->AddComponent<engine::Image>()->color = engine::Color{0.45f, 0.05f, 0.05f, 0.9f};

    engine::GameObject* label = engine::GameObject::Create("Message");
    label->transform()->SetParent(band->transform(), false);
    auto* labelRect = label->AddComponent<engine::RectTransform>();
    labelRect->anchorMin = {0.0f, 0.0f};
    labelRect->anchorMax = {1.0f, 1.0f};
    // The label stretches with the band but is 40 units narrower and 10 lower, which leaves the
    // text 80 units of height.
    labelRect->sizeDelta = {-40.0f, -10.0f};
    auto* text = label->AddComponent<engine::Text>();
    text->text = "Save problem: " + problem;
    text->fontSize = 26;
    text->alignment = engine::TextAnchor::MiddleCenter;
}
#endif

}  // namespace

// Must run before the scene that is to carry the notice loads. Each call subscribes its own
// handler, so two problems reported before a load give two notices.
void SaveProblemNotice::Report(const std::string& problem) {
    if (problem.empty()) return;
    std::cerr << "citydrive: save: " << problem << std::endl;
#ifdef CD_HAVE_SCRIPTS
    // Shown over the first scene that loads, once.
    auto pending = std::make_shared<bool>(true);
    engine::SceneManager::Get().sceneLoaded.Subscribe(
        nullptr, [pending, problem](engine::Scene*, engine::LoadSceneMode) {
            // The handler stays subscribed, so this flag is what keeps later scene loads from
            // showing the notice again.
            if (!*pending) return;
            *pending = false;
            ShowOnScreen(problem);
        });
#endif
}

}  // namespace app
