// The garage's car choice: the stored car (or the first one when it left the catalogue), the
// buttons for a locked and an available car, and the lock countdown's text.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/runtime/GameObject.h"
#include "game/core/GameState.h"
#include "game/monetization/MainMenu.h"
#include "game/vehicles/CarState.h"

namespace ads_test {
namespace {

using game::MainMenuUI;

// The day form starts only above 86400 s: exactly one day is still "24:00:00", and one second more
// is "1 days 0:00:01". Thirty hours split into one day and six hours. Fractions are cut, not
// rounded, so 61.9 s reads as one minute and one second.
TEST(MainMenuText, LockCountdownShowsDaysAboveOneDay) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{30 * 3600.0, "1 days 6:00:00"}, {86399, "23:59:59"}, {86400, "24:00:00"},
                 {86401, "1 days 0:00:01"},       {61.9, "0:01:01"},   {0, "0:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(MainMenuUI::LockTimeText(c.seconds), c.text) << c.seconds;
}

class GarageTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        auto catalogue = std::make_unique<game::CarSettings>();
        for (const char* id : {"first", "locked", "open"}) {
            game::CarState car;
            car.id = id;
            // The text is built from the id, so the engine label on the screen tells which car is
            // being displayed.
            car.engineType = std::string(id) + " engine";
            car.enginePower = 100;
            car.maxSpeed = 200;
            catalogue->cars.push_back(car);
        }
        // Car 1 is the only locked one: it costs money but also opens by itself after 30 hours,
        // which is where the countdown text comes from.
        catalogue->cars[1].lockType = game::LockType::MONEY;
        catalogue->cars[1].unlockByTime = true;
        catalogue->cars[1].lockHours = 30;
        game::CarSettings::SetInstance(std::move(catalogue));
    }
    void TearDown() override {
        // The catalogue is a process-wide instance, so it is dropped here to keep these three cars
        // out of later tests.
        game::CarSettings::SetInstance(nullptr);
        AdsFixture::TearDown();
    }
    engine::GameObject* Panel(engine::GameObject* parent, const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
        // Without a fade a group switches its active flag at once, and the tests read that flag
        // straight after SelectCar with no frame in between.
        go->AddComponent<game::GUIGroup>()->fade = false;
        return go;
    }
    // The stored default car has to be set before this call, because the menu picks its starting
    // car during the frames run at the end.
    void Build() {
        place = engine::GameObject::Create("Car Place");
        engine::GameObject* screen = engine::GameObject::Create("Menu");
        // The screen stays inactive until its menu, groups and texts are assigned, so its enabling
        // code never sees them half wired.
        screen->SetActive(false);
        engine::GameObject* manager = engine::GameObject::Create("Garage Cars");
        menu = manager->AddComponent<game::MenuCarManager>();
        menu->carPlace = engine::Ref<engine::Transform>(place->transform());
        ui = screen->AddComponent<MainMenuUI>();
        ui->menu = engine::Ref<game::MenuCarManager>(menu);
        menu->ui = engine::Ref<MainMenuUI>(ui);
        auto group = [&](const char* name) {
            return engine::Ref<game::GUIGroup>(Panel(screen, name)->GetComponent<game::GUIGroup>());
        };
        ui->selectCarButton = group("Select");
        ui->buyCarLabel = group("Buy");
        ui->tuningButton = group("Tuning");
        ui->startButton = group("Start");
        auto text = [&](const char* name) {
            return engine::Ref<engine::Text>(engine::GameObject::Create(name, screen->transform())
                                                 ->AddComponent<engine::Text>());
        };
        ui->lockTimerText = text("Lock");
        ui->engineTypeText = text("Engine");
        screen->SetActive(true);
        Run(0.1);
    }
    bool Shown(const engine::Ref<game::GUIGroup>& g) const { return g->gameObject()->activeSelf(); }

    engine::GameObject* place = nullptr;
    game::MenuCarManager* menu = nullptr;
    MainMenuUI* ui = nullptr;
};

TEST_F(GarageTest, StoredCarThatLeftTheCatalogueFallsBackToTheFirst) {
    game::GameState::SetDefaultCar("scrapped");
    Build();
    EXPECT_EQ(game::GameState::DefaultCar(), "first");
    EXPECT_EQ(menu->PlayerCar(), 0);
    // One child per catalogue car stands under the car place; the child index is the catalogue
    // index.
    EXPECT_EQ(place->transform()->childCount(), 3);
    EXPECT_TRUE(Shown(ui->startButton));
    EXPECT_FALSE(Shown(ui->selectCarButton));
    EXPECT_EQ(ui->engineTypeText->text, "first engine");
}

TEST_F(GarageTest, LockedCarShowsItsCountdownAndMarkedCarBecomesTheDefault) {
    game::GameState::SetDefaultCar("open");
    Build();
    EXPECT_EQ(menu->SelectedCar(), 2);
    menu->SelectCar(1);
    EXPECT_TRUE(Shown(ui->buyCarLabel));
    EXPECT_FALSE(Shown(ui->startButton));
    EXPECT_FALSE(Shown(ui->tuningButton));
    // The clock is fixed, so the full 30 hours are still left.
    EXPECT_EQ(ui->lockTimerText->text, "1 days 6:00:00");
    EXPECT_TRUE(place->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(place->transform()->GetChild(2)->gameObject()->activeSelf());

    // Selecting a car only displays it. The default is still "open", so car 0 gets the select
    // button, and its lock text is empty because it has no lock.
    menu->SelectCar(0);
    EXPECT_TRUE(Shown(ui->selectCarButton));
    EXPECT_EQ(ui->lockTimerText->text, "");
    // Marking stores the displayed car as the default, and the buttons swap at once: start
    // replaces select.
    menu->MarkCarAsDefault();
    EXPECT_EQ(game::GameState::DefaultCar(), "first");
    EXPECT_TRUE(Shown(ui->startButton));
    EXPECT_FALSE(Shown(ui->selectCarButton));
}

}  // namespace
}  // namespace ads_test
