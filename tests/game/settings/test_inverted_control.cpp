// Inverted control reaches the walking player's input when the settings window closes.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "game/vehicles/FPSInputController.h"

namespace game::test {
namespace {

TEST_F(SettingsTest, InverseControlReachesTheWalkingInputOnClose) {
    // The link the game makes between the panel and the on-foot input.
    FPSInputController::invertedSetting = [] { return GameSettings::InverseControl(); };
    auto* input = p.walker->gameObject()->AddComponent<FPSInputController>();
    GameSettings::onSettingsClosed.Add(input, &FPSInputController::OnSettingsClosed);

    p.settings->Show();
    p.inverse->toggle->SetIsOn(true);
    EXPECT_FALSE(input->Inverted);  // read again only when the window closes
    p.settings->Hide();
    EXPECT_TRUE(input->Inverted);

    Restart();
    auto* again = p.walker->gameObject()->AddComponent<FPSInputController>();
    p.walker->gameObject()->SetActive(true);  // OnEnable reads the stored choice
    EXPECT_TRUE(again->Inverted);
    GameSettings::onSettingsClosed.Clear();
    FPSInputController::invertedSetting = nullptr;
}

}  // namespace
}  // namespace game::test
