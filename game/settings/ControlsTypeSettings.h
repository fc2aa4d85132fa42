#pragma once
// The car control scheme: one toggle per type among the children; the stored type is the one
// switched on.
#include <string>
#include <vector>

#include "engine/ui/Toggle.h"
#include "game/settings/SettingsBehaviour.h"

namespace game {

class ControlsTypeSettings : public SettingsBehaviour {
public:
    std::string TypeName() const override { return "ControlsTypeSettings"; }

    static constexpr int ACCELEROMETER = 0;
    static constexpr int ARROWS = 1;
    static constexpr int STEERING_WHEEL = 2;

    std::vector<engine::Ref<engine::Toggle>> toggles;

    // The stored type, read within the known types (a damaged value gives the nearest one).
    static int CurrentControlType();
    static void SetCurrentControlType(int type);

    void ApplySettings() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::pair<engine::Ref<engine::Toggle>, engine::ListenerId>> listeners_;
};

}  // namespace game
