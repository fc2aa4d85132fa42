// The service screens: option lists with their marks, level lists that dim what is not yet
// bought, selectors that follow the car's damage and wheel model, and controls mirrored from
// the car without counting as a selection.
#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "engine/ui/Graphic.h"
#include "game/service/ServiceScreens.h"

namespace tuning_test {
namespace {

using game::CarServiceCategory;

// Builds a station, its option categories and a screen by hand, then checks what the screen writes
// into buttons, marks and selectors. Open does the wiring and must come after the config changes,
// because it loads the controller. A test then enters the service, makes selections and calls the
// screen's Update methods itself before reading the widgets. Presses go the other way, from a
// button's control through the screen to the station.
class ServiceScreenTest : public ServiceFixture {
protected:
    // A category with a selector button and `buttons` option buttons under its panel.
    CarServiceCategory* Category(game::ServiceStation* station, const char* name, int buttons) {
        auto* c = engine::GameObject::Create(name, station->transform())
                      ->AddComponent<CarServiceCategory>();
        // The panel is a root object, not a child of the station or the screen. The screen reaches
        // it through ui->main, and Buttons searches from the same place.
        engine::GameObject* panel = engine::GameObject::Create(std::string(name) + " Panel");
        auto* ui = panel->AddComponent<game::CarServiceCategoryUI>();
        ui->main = engine::Ref<engine::Transform>(panel->transform());
        ui->button = engine::Ref<engine::Button>(
            engine::GameObject::Create("Tab")->AddComponent<engine::Button>());
        c->ui = engine::Ref<game::CarServiceCategoryUI>(ui);
        for (int i = 0; i < buttons; ++i) {
            engine::GameObject* b = engine::GameObject::Create("Option", panel->transform());
            b->AddComponent<engine::Image>();
            b->AddComponent<engine::Button>();
            auto* sb = b->AddComponent<game::ServiceButton>();
            sb->image = engine::Ref<engine::Image>(
                engine::GameObject::Create("Icon", b->transform())->AddComponent<engine::Image>());
            // Each mark gets an object of its own, so its active flag can be switched and checked
            // separately.
            for (game::PriceMark* m : {&sb->money, &sb->free, &sb->ad})
                m->ui = engine::Ref<engine::GameObject>(
                    engine::GameObject::Create("Mark", b->transform()));
            // The price text sits on the money mark's own object, so hiding the mark hides the
            // price too.
            sb->money.text = engine::Ref<engine::Text>(sb->money.ui->AddComponent<engine::Text>());
        }
        return c;
    }
    std::vector<game::ServiceButton*> Buttons(CarServiceCategory* c) {
        // Passing true includes inactive objects, so a button hidden by the screen keeps its place
        // in the result and can still be checked.
        return c->ui->main->gameObject()->GetComponentsInChildren<game::ServiceButton>(true);
    }
    // Station and Screen must match, as service is a reference to exactly that station type. The
    // station is handed back through the reference argument, which also lets the compiler deduce
    // the type when it is not spelled out.
    template <typename Station, typename Screen>
    Screen* Open(Station*& station, float damageValue = 0) {
        // Damage is applied before the controller is initialized and loaded; the default of 0
        // leaves the car as the fixture made it.
        if (damageValue > 0) damage->ApplyImpact(damageValue, 0, 1);
        controller->Initialize();
        controller->Load();
        station = MakeStation<Station>();
        colors = Category(station, "Colors", 3);
        engines = Category(station, "Engine", 3);
        wheelColors = Category(station, "Wheel Colors", 2);
        engine::GameObject* screenObject = engine::GameObject::Create("Screen");
        // The object stays inactive while the references are filled in, so the screen does not
        // start with empty ones. It is activated only after the slider is set, and one frame then
        // lets it start.
        screenObject->SetActive(false);
        Screen* screen = screenObject->AddComponent<Screen>();
        screen->service = engine::Ref<Station>(station);
        screen->chasisColor = engine::Ref<CarServiceCategory>(colors);
        screen->engine = engine::Ref<CarServiceCategory>(engines);
        screen->wheelsColor = engine::Ref<CarServiceCategory>(wheelColors);
        screen->repair = engine::Ref<CarServiceCategory>(repairCategory);
        slider = engine::GameObject::Create("Tint", screenObject->transform())
                     ->AddComponent<engine::Slider>();
        // Counts value changes that reach listeners. Mirroring the car's state must not add to it,
        // or showing the screen would look like a choice by the player.
        slider->onValueChanged.AddListener([this](float) { ++sliderNotified; });
        screen->glassTintSlider = engine::Ref<engine::Slider>(slider);
        screenObject->SetActive(true);
        Frames(1);
        return screen;
    }
    CarServiceCategory *colors = nullptr, *engines = nullptr, *wheelColors = nullptr;
    engine::Slider* slider = nullptr;
    int sliderNotified = 0;
};

TEST_F(ServiceScreenTest, CityListMarksPricesAndSelectionWithoutDisturbingThePendingCost) {
    config.chasisColors[1].price = 500;
    config.chasisColors[0].price = 0;
    config.glassTint = true;
    game::CarService* service = nullptr;
    auto* screen = Open<game::CarService, game::CarServiceUI>(service);
    service->EnterService();
    service->SetChasisColor(1);
    // The pending cost of 500 is the value that Show and UpdateCategory must leave alone below.
    ASSERT_EQ(service->ApplyCost(), 500);
    screen->Show(controller);  // mirrors the car's state: no setter runs
    screen->UpdateCategory();
    EXPECT_EQ(sliderNotified, 0);
    EXPECT_EQ(service->ApplyCost(), 500);

    screen->UpdateColorsUI();
    auto b = Buttons(colors);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_FALSE(b[2]->gameObject()->activeSelf());  // two colours, three buttons
    EXPECT_TRUE(b[0]->free.ui->activeSelf());
    EXPECT_FALSE(b[0]->money.ui->activeSelf());
    EXPECT_TRUE(b[1]->money.ui->activeSelf());
    EXPECT_EQ(b[1]->money.text->text, "500");
    // The two highlights differ: button 1 is the pending choice and button 0 the colour still
    // saved on the car.
    EXPECT_EQ(b[1]->GetComponent<engine::Image>()->color, screen->currentButttonColor);
    EXPECT_EQ(b[0]->GetComponent<engine::Image>()->color, screen->selectedButtonColor);
    // The press goes through the handler that UpdateColorsUI attached, so it also proves the
    // button is wired to the right option. The cost falls from 500 to 0.
    b[0]->Control()->Press();  // back to the saved colour, which is free
    EXPECT_EQ(service->ApplyCost(), 0);
    EXPECT_EQ(controller->currentState().ChasisColor, 0);
}

TEST_F(ServiceScreenTest, DamagedCarLocksTuningSelectorsUntilRepaired) {
    wallet->SetMoney(1000);
    game::CarService* service = nullptr;
    auto* screen = Open<game::CarService, game::CarServiceUI>(service, 1.5f);
    // The UI can be attached only after Open, because Category needs the station as parent. A
    // category with no option buttons is made just to borrow its UI.
    repairCategory->ui =
        engine::Ref<game::CarServiceCategoryUI>(Category(service, "Repair UI", 0)->ui.Get());
    service->EnterService();
    screen->UpdateCategory();
    EXPECT_FALSE(colors->ui->button->interactable);
    EXPECT_TRUE(repairCategory->ui->button->gameObject()->activeSelf());
    service->OnCarRepairPressed();
    // The selectors are recomputed by this call, so it is repeated after the repair before they
    // are read again.
    screen->UpdateCategory();
    EXPECT_TRUE(colors->ui->button->interactable);
    EXPECT_FALSE(repairCategory->ui->button->gameObject()->activeSelf());
}

TEST_F(ServiceScreenTest, WheelColourSelectorFollowsTheWheelModelAndCopesWithNone) {
    game::MenuService* garage = nullptr;
    engine::GameObject* platform = engine::GameObject::Create("CarPlace");
    car->transform()->SetParent(platform->transform());
    auto* screen = Open<game::MenuService, game::CarServiceMenuUI>(garage);
    // Open has already run one frame without a car place; it has to be set before EnterService.
    garage->carPlace = engine::Ref<engine::Transform>(platform->transform());
    garage->EnterService();
    screen->UpdateCategory();
    EXPECT_TRUE(wheelColors->ui->button->interactable);
    garage->SetWheel(1);  // a model that cannot be coloured
    screen->UpdateCategory();
    EXPECT_FALSE(wheelColors->ui->button->interactable);

    // The second half sets the fixture up again and makes a new platform, garage and screen
    // instead of reusing the first ones.
    SetUp();
    // Cleared after SetUp and before Open, so the controller loads with the empty list.
    config.wheelConfigs.clear();  // wheels offered with no models: no crash, not colourable
    platform = engine::GameObject::Create("CarPlace");
    car->transform()->SetParent(platform->transform());
    screen = Open<game::MenuService, game::CarServiceMenuUI>(garage);
    garage->carPlace = engine::Ref<engine::Transform>(platform->transform());
    garage->EnterService();
    screen->UpdateCategory();
    EXPECT_FALSE(wheelColors->ui->button->interactable);
}

TEST_F(ServiceScreenTest, GarageLevelListDimsLevelsAboveTheUnlockedOne) {
    config.engineConfigs.resize(3);
    // Starts at 1, so level 0 keeps its default lock and price.
    for (int i = 1; i < 3; ++i) {
        config.engineConfigs[static_cast<size_t>(i)].ID = "sport_engine_" + std::to_string(i);
        config.engineConfigs[static_cast<size_t>(i)].lockType = game::LockType::MONEY;
        config.engineConfigs[static_cast<size_t>(i)].price = 100;
    }
    wallet->SetMoney(1000);
    game::MenuService* garage = nullptr;
    engine::GameObject* platform = engine::GameObject::Create("CarPlace");
    car->transform()->SetParent(platform->transform());
    auto* screen = Open<game::MenuService, game::CarServiceMenuUI>(garage);
    garage->carPlace = engine::Ref<engine::Transform>(platform->transform());
    garage->EnterService();
    screen->UpdateEngineUI();
    auto b = Buttons(engines);
    EXPECT_TRUE(b[0]->Control()->interactable);
    EXPECT_TRUE(b[1]->Control()->interactable);
    EXPECT_FALSE(b[2]->Control()->interactable);
    EXPECT_FLOAT_EQ(b[2]->image->color.a, 0.3f);
    // Level 1 can be pressed but still has to be paid for: being next in order and being bought
    // are separate conditions.
    EXPECT_TRUE(b[1]->money.ui->activeSelf());

    b[1]->Control()->Press();
    garage->ApplyChanges();
    // 1000 less 100. Applying level 1 also raises the unlocked level to 2, which is why the third
    // button opens after the next update.
    EXPECT_EQ(wallet->Money(), 900);
    screen->UpdateEngineUI();
    EXPECT_TRUE(b[2]->Control()->interactable);
    EXPECT_FLOAT_EQ(b[2]->image->color.a, 1.0f);
}

}  // namespace
}  // namespace tuning_test
