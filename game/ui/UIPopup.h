#pragma once
// The scene's single message popup (a title and a message, optionally localisation keys), shown
// for a given time through its timed popup. Missions and screens call the class-wide ShowPopup.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"
#include "game/ui/TimedPopup.h"

namespace game {

class UIPopup : public engine::Component {
public:
    std::string TypeName() const override { return "UIPopup"; }

    engine::Ref<engine::Transform> popupTransform;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> message;
    float defaultTime = 8;
    float defaultFadeTime = 0.2f;
    engine::Ref<TimedPopup> timedPopup;  // first among the children, found when enabled
    engine::Ref<engine::Component> localizationManager;  // the scene's texts, found at creation

    // The enabled popup, or null.
    static UIPopup* Instance();

    // Shows on the enabled popup; nothing when there is none.
    static void ShowPopup(const std::string& title, const std::string& message, bool localized,
                          float time, float fadeTime);
    void Show(const std::string& titleText, const std::string& messageText, bool localized,
              float time, float fadeTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string Resolve(const std::string& text, bool localized) const;
};

}  // namespace game
