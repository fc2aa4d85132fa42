#pragma once
// The desktop's advertisement: a full-screen panel above every other screen while a stand-in
// network plays, with the network's name, whether it pays, the seconds left and a skip button
// (skipping a rewarded video forfeits its reward). Built by the ads manager on its own object,
// so it survives scene switches with it.
#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

class AdsManagerV2;

class AdScreen : public engine::Component {
public:
    std::string TypeName() const override { return "AdScreen"; }

    // Creates the panel under `manager`'s object.
    static AdScreen* Build(AdsManagerV2& manager);

    void Skip();
    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> panel_;
    bool logged_ = false;  // which network serves the ad on screen went to the log
    engine::Ref<engine::Text> title_;
    engine::Ref<engine::Text> countdown_;
};

}  // namespace game
