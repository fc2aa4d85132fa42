#pragma once
// Toggle decorations: a remembered choice among toggles, scale and colour that follow a toggle,
// and a star rating bar.
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/ui/ColorGradient.h"

namespace game {

// Keeps the index of the chosen toggle among its children in the preference store.
class ToggleGroupSelection : public engine::Component {
public:
    std::string TypeName() const override { return "ToggleGroupSelection"; }

    std::string prefsTag;
    std::vector<engine::Ref<engine::Toggle>> toggles;

    // The stored index clamped to the toggles; -1 when there are none.
    int SelectedToggle() const;
    // Stores the index (clamped) and switches on exactly that toggle; nothing without toggles.
    void SetSelectedToggle(int index);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SwitchOnOnly(int index);
};

class ToggleScaler : public engine::Component {
public:
    std::string TypeName() const override { return "ToggleScaler"; }

    float defaultScale = 1;
    float selectedScale = 1.1f;
    float fadeSpeed = 1;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::RectTransform> rect;
    float dot = 0;

    void Awake() override;
    void LateUpdate() override;  // after the others
};

class ToggleText : public engine::Component {
public:
    std::string TypeName() const override { return "ToggleText"; }

    float fadeSpeed = 10;
    ColorGradient gradient;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Toggle> toggle;  // among the parents
    float dot = 0;

    void Awake() override;
    void Update() override;
};

class RatingBar : public engine::Component {
public:
    std::string TypeName() const override { return "RatingBar"; }

    engine::Notification<int> onRatingChanged;  // number of stars
    std::vector<engine::Ref<engine::Toggle>> toggles;
    bool changinRating = false;

    // Raises the star count (rating + 1) and switches on the toggles up to `rating`.
    void ChangeRating(int rating);
    void CleanRating() { ChangeRating(-1); }

    void OnEnable() override;
};

}  // namespace game
