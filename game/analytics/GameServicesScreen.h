#pragma once
// The desktop's achievements and leaderboards screen: what the local game services keep,
// shown when a button asks the services to show them.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/ui/Graphic.h"

namespace game {

class GameServicesScreen : public engine::Component {
public:
    std::string TypeName() const override { return "GameServicesScreen"; }

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> listText;

    void OnEnable() override;
    void OnDisable() override;
    // "achievements", "leaderboards" or "leaderboard:<id>".
    void Show(const std::string& what);
    void Hide();

    // The lines the screen shows for a request (texts from the scene's language data).
    std::string Lines(const std::string& what) const;

private:
    std::string Text(const std::string& key, const std::string& fallback) const;
    engine::ListenerId listener_ = 0;
};

}  // namespace game
