// Car data that cannot make a drivable car is refused where it is read, with the file and the
// field in the message: handling (mass, gears, final drive, negative figures), the catalogue
// (ids, negative prices and speeds) and lamp kinds. A car without an id is never stored as the
// player's car.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "VehiclesFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameState.h"
#include "game/core/HashedPrefsTag.h"
#include "game/core/PrefsKeys.h"
#include "game/service/TuningController.h"
#include "game/service/TuningState.h"
#include "game/vehicles/CarManager.h"

namespace game::test {
namespace {

using RefusedContent = VehiclesTest;

// Writes each bad component into a template file of its own under a temporary data root and
// instantiates it. The result must be null, and the error must hold three things: the file's path,
// the dotted path of the field and the reason.
TEST_F(RefusedContent, CarTemplatesWithImpossibleValuesAreLoadErrorsNamingFileAndField) {
    // The component is the JSON object placed in the template's component list. The field and the
    // message are looked up as substrings, so the rest of the error's wording is free to change.
    struct Case {
        const char* name;
        nlohmann::json component;
        const char* field;
        const char* message;
    } cases[] = {
        {"no mass",
         {{"type", "VehicleController"}, {"fields", {{"handling", {{"mass", 0}}}}}},
         "handling.mass",
         "a car needs a mass above 0"},
        {"negative mass",
         {{"type", "VehicleController"}, {"fields", {{"handling", {{"mass", -900}}}}}},
         "handling.mass",
         "a car needs a mass above 0"},
        {"no gears",
         {{"type", "VehicleController"},
          {"fields", {{"handling", {{"gears", nlohmann::json::array()}}}}}},
         "handling.gears",
         "a car needs at least one forward gear"},
        {"final drive 0",
         {{"type", "VehicleController"}, {"fields", {{"handling", {{"finalDrive", 0}}}}}},
         "handling.finalDrive",
         "the final drive must be above 0"},
        {"negative top speed",
         {{"type", "VehicleController"}, {"fields", {{"handling", {{"topSpeed", -20}}}}}},
         "handling.topSpeed",
         "must not be below 0"},
        {"negative brake",
         {{"type", "VehicleController"}, {"fields", {{"handling", {{"brakeTorque", -1}}}}}},
         "handling.brakeTorque",
         "must not be below 0"},
        {"unknown light type by name",
         {{"type", "CarLightGeneric"}, {"fields", {{"lightType", "FogLight"}}}},
         "lightType",
         "'FogLight' is not a value of CarLightType"},
        {"unknown light type by number",
         {{"type", "CarLightGeneric"}, {"fields", {{"lightType", 9}}}},
         "lightType",
         "9 is not a value of CarLightType"},
    };
    // The process id in the directory name keeps test processes running at the same time from
    // writing into, or deleting, each other's files.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("cd-refused-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "templates" / "cars");
    engine::SceneManager::Get().SetDataRoot(root);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh name, from cars/bad1 to cars/bad8, so none can be answered with a
        // template already read under the same name.
        const std::string name = "cars/bad" + std::to_string(++n);
        // The stream is a temporary that is destroyed at the end of this statement. That flushes
        // and closes the file before Instantiate reads it; a named stream still open here could
        // leave it incomplete.
        std::ofstream(root / "templates" / (name + ".json"))
            << nlohmann::json{{"name", "Bad"}, {"components", {c.component}}}.dump();
        std::string error;
        // These checks are EXPECT and not ASSERT, so a failing case neither ends the loop nor
        // skips the removal of the directory after it.
        EXPECT_EQ(
            engine::SceneManager::Get().Instantiate(engine::TemplateRef{name}, nullptr, &error),
            nullptr);
        EXPECT_NE(error.find("templates/" + name + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::filesystem::remove_all(root);
}

// Feeds catalogue text straight to the parser, without any file on disk. Each case must return
// false with an error naming the path that was passed in, the exact entry and the reason.
TEST_F(RefusedContent, CataloguesWithoutIdsOrWithNegativeFiguresAreRefusedNamingTheField) {
    // The cars string holds only the array; the loop wraps it in the outer object. Indexes in the
    // field are zero-based, so cars[2].id is the third car, the one that repeats the id of
    // cars[0].
    struct Case {
        const char* name;
        const char* cars;
        const char* field;
        const char* message;
    } cases[] = {
        {"a car without an id", R"([{"name": "Nameless"}])", "cars[0].id", "every car needs an id"},
        {"an empty id", R"([{"id": ""}])", "cars[0].id", "every car needs an id"},
        {"a duplicate id", R"([{"id": "a"}, {"id": "b"}, {"id": "a"}])", "cars[2].id",
         "'a' is already the id of cars[0]"},
        {"a negative price", R"([{"id": "a", "cost": -5}])", "cars[0].cost",
         "must not be negative"},
        {"a negative speed", R"([{"id": "a"}, {"id": "b", "maxSpeed": -180}])", "cars[1].maxSpeed",
         "must not be negative"},
        {"a negative delivery time", R"([{"id": "a", "deliverMinutes": -1}])",
         "cars[0].deliverMinutes", "must not be negative"},
        {"a negative tuning price",
         R"([{"id": "a", "tuning": {"engineConfigs": [{"price": 10}, {"price": -10}]}}])",
         "cars[0].tuning.engineConfigs[1].price", "must not be negative"},
        {"a negative tuned top speed",
         R"([{"id": "a", "tuning": {"engineConfigs": [{"maxSpeed": -5}]}}])",
         "cars[0].tuning.engineConfigs[0].maxSpeed", "must not be negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings and error are new for each case, so a message or a car left by an earlier one
        // cannot satisfy the checks.
        CarSettings settings;
        std::string error;
        EXPECT_FALSE(CarSettings::Parse(
            "assets/Cars.json", std::string(R"({"cars": )") + c.cars + "}", settings, error));
        EXPECT_NE(error.find("assets/Cars.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // In the negative speed case the first car is valid and only the second is bad. Even so
        // the list must stay empty, because a refused catalogue keeps none of its cars.
        EXPECT_TRUE(settings.cars.empty()) << "nothing half-read";
    }
}

TEST_F(RefusedContent, ACarWithoutAnIdNeverBecomesThePlayersCar) {
    // A catalogue put together without the checks (as a tool or test might).
    auto settings = std::make_unique<CarSettings>();
    // The first entry has a model but no id, the second has both. A default that simply took the
    // first entry would pick the nameless car, so the choice has to skip to "test".
    settings->cars.resize(2);
    settings->cars[0].gameModel.name = "cars/test";
    settings->cars[1].id = "test";
    settings->cars[1].gameModel.name = "cars/test";
    CarSettings::SetInstance(std::move(settings));
    // Adding the manager is what picks and stores the player's car, so the catalogue has to be
    // installed before this line.
    engine::GameObject::Create("Car Manager")->AddComponent<CarManager>();
    EXPECT_EQ(GameState::DefaultCar(), "test");
    // The fallback "?" is returned if nothing was stored, which keeps a missing key from looking
    // like a stored value.
    EXPECT_EQ(engine::PlayerPrefs::GetString(PrefsKeys::PlayerCar, "?"), "test");

    // Only id-less cars: nothing is spawned or stored.
    engine::PlayerPrefs::DeleteKey(PrefsKeys::PlayerCar);
    settings = std::make_unique<CarSettings>();
    settings->cars.resize(1);
    settings->cars[0].gameModel.name = "cars/test";
    CarSettings::SetInstance(std::move(settings));
    // The capture has to exist before the second manager is added, since the error is logged while
    // that component starts up.
    engine::LogCapture log;
    auto* manager = engine::GameObject::Create("Car Manager 2")->AddComponent<CarManager>();
    EXPECT_FALSE(manager->car().valid());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrefsKeys::PlayerCar));
    EXPECT_TRUE(log.Contains("no car of the catalogue has an id", engine::LogLevel::Error));
}

TEST_F(RefusedContent, AnUnreadableStoredTuningTextReadsAsTheDefaultWithTheToolsWarning) {
    // The JSON breaks off after a key, so it cannot be parsed. It is stored under the hashed tag
    // of "sport", the same key that GetTuningState reads for that car.
    engine::PlayerPrefs::SetString(HashedPrefsTag("sport"), "{\"ChasisColor\":");
    engine::LogCapture log;
    EXPECT_EQ(TuningController::GetTuningState("sport").Serialize(), TuningState{}.Serialize());
    // citydrive-tool tuning show prints this same line.
    EXPECT_TRUE(log.Contains("the stored state of 'sport' is not a readable tuning state (",
                             engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("); the default state is used", engine::LogLevel::Warning));
    // Emptied so that the count below covers only the second lookup. A car with no stored text
    // also gets the default, but without a warning: absent and damaged are different cases.
    log.Clear();
    EXPECT_EQ(TuningController::GetTuningState("never_tuned").Serialize(),
              TuningState{}.Serialize());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << "a car never tuned is no damage";
}

}  // namespace
}  // namespace game::test
