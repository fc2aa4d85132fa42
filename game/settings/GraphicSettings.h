#pragma once
// The graphics quality level: one toggle per level among the children.
#include <string>
#include <vector>

#include "engine/ui/Toggle.h"
#include "game/settings/SettingsBehaviour.h"

namespace game {

class GraphicSettings : public engine::Component {
public:
    std::string TypeName() const override { return "GraphicSettings"; }

    std::vector<engine::Ref<engine::Toggle>> toggles;

    // Sets the engine's quality level and tells the bus the level that took effect.
    static void SetQualitySettings(int level);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::pair<engine::Ref<engine::Toggle>, engine::ListenerId>> listeners_;
};

}  // namespace game
