// The car catalogue: the shipped asset, lookups, availability and the player car's spawn.
#include <fstream>
#include <set>
#include <sstream>

#include "VehiclesFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/ExtendedPrefs.h"
#include "game/core/GameState.h"
#include "game/core/HashedPrefsTag.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/CarManager.h"
#include "game/vehicles/EnterExitCar.h"

namespace game::test {
namespace {

// The order matters: "test" comes first, so it is the entry that a first start and the missing-car
// fallback pick, while "other" is cars[1]. Neither entry names an AI model, which the garage test
// uses for its refusal check.
const char* kTwoCars = R"({"cars": [
  {"id": "test", "name": "Test", "gameModel": "cars/test", "garageModel": "cars/test"},
  {"id": "other", "name": "Other", "gameModel": "cars/test", "lockType": "MONEY"}]})";

using Catalogue = VehiclesTest;

// Parses the repository's own Cars.json into a local CarSettings and never installs it as the
// instance, so a content mistake shows up here and not in the tests that use kTwoCars.
TEST_F(Catalogue, ShippedAssetOffersFourDifferentCarsOverEveryLockType) {
    std::ifstream in(CD_REPO_DATA "/assets/Cars.json");
    std::stringstream text;
    text << in.rdbuf();
    CarSettings settings;
    std::string error;
    ASSERT_TRUE(CarSettings::Parse("assets/Cars.json", text.str(), settings, error)) << error;
    ASSERT_GE(settings.cars.size(), 4u);
    std::set<LockType> locks;
    // A set drops duplicates, so the size check below holds only if no two cars share an engine
    // power: four cars with powers 90, 90, 120 and 200 would give 3 against 4.
    std::set<int> powers;
    bool timeUnlock = false;
    for (const CarState& car : settings.cars) {
        locks.insert(car.lockType);
        powers.insert(car.enginePower);
        timeUnlock |= car.unlockByTime;
        // The model name must follow from the id, so the entry "police" has to name "cars/police".
        // Renaming one without the other fails here.
        EXPECT_EQ(car.gameModel.name, "cars/" + car.id);
    }
    // Set equality works both ways: each of the three lock types must occur in the asset, and no
    // other may.
    EXPECT_EQ(locks, (std::set<LockType>{LockType::NONE, LockType::MONEY, LockType::AD}));
    EXPECT_EQ(powers.size(), settings.cars.size());
    EXPECT_TRUE(timeUnlock);
    for (const char* id : {"hatchback", "saloon", "sports", "police"})
        EXPECT_TRUE(settings.FindCarById(id)) << id;
}

TEST_F(Catalogue, FindCarByIdIsExactAndEmptyIdFindsNothing) {
    UseCatalogue(kTwoCars);
    const CarSettings& s = CarSettings::Instance();
    // Compares addresses, so the lookup must return the entry inside the catalogue's own list and
    // not a copy of it.
    EXPECT_EQ(s.FindCarById("other"), &s.cars[1]);
    EXPECT_EQ(s.FindCarById("Other"), nullptr);
    EXPECT_EQ(s.FindCarById(""), nullptr);
    EXPECT_EQ(s.FindCarById("gone"), nullptr);
}

TEST_F(Catalogue, MalformedEntryIsRefusedWithFileAndField) {
    CarSettings s;
    std::string error;
    // GOLD is not a lock type the parser accepts. The first argument is only a label for messages
    // here, and the error has to carry it along with the name of the bad field.
    EXPECT_FALSE(CarSettings::Parse("assets/Cars.json",
                                    R"({"cars":[{"id":"a","lockType":"GOLD"}]})", s, error));
    EXPECT_NE(error.find("assets/Cars.json"), std::string::npos) << error;
    EXPECT_NE(error.find("lockType"), std::string::npos) << error;
    EXPECT_FALSE(CarSettings::Parse("x", "{not json", s, error));
}

// Walks one clock forward through the table. The hours in each row count from the first launch,
// which is fixed before the first Advance.
TEST_F(Catalogue, AvailabilityByLockTypeFlagAndTimeUnlock) {
    GameTimer::FirstLaunchDate();  // the first launch is now
    struct Case {
        const char* what;
        LockType lock;
        // 1 is stored as owned and -1 as not owned; with 0 the setter is not called, so no key
        // exists for that car.
        int flag;  // 0: absent
        bool unlockByTime;
        double hoursLater;
        bool available;
    };
    // Keep hoursLater from falling from row to row: the clock is moved by differences, and a
    // smaller value would turn it back. The limit itself is exclusive, so 24 h is still locked and
    // one minute more (1/60 h) unlocks.
    const Case cases[] = {
        {"NONE whatever the flag", LockType::NONE, -1, false, 0, true},
        {"MONEY not owned", LockType::MONEY, -1, false, 0, false},
        {"MONEY absent flag reads as not owned", LockType::MONEY, 0, false, 0, false},
        {"MONEY owned", LockType::MONEY, 1, false, 0, true},
        {"AD at exactly 24 h", LockType::AD, 0, true, 24.0, false},
        {"AD just after 24 h", LockType::AD, 0, true, 24.0 + 1.0 / 60, true},
        {"AD 24.5 h, not truncated to 24", LockType::AD, 0, true, 24.5, true},
        {"AD time unlock off", LockType::AD, 0, false, 100, false},
    };
    // Ticks the clock has already moved since the first launch. Going from the 24 h row to the
    // 24.5 h row, by way of 24 h 1 min, advances by one minute and then by 29.
    int64_t moved = 0;
    for (const Case& c : cases) {
        CarState car;
        // The id is part of the preference key, so a description of its own gives each row its own
        // flag, and an owned row cannot leak into the next.
        car.id = c.what;
        car.lockType = c.lock;
        car.unlockByTime = c.unlockByTime;
        if (c.flag) car.SetAvailable(c.flag == 1);
        const auto target = static_cast<int64_t>(c.hoursLater * GameTimer::TicksPerHour);
        engine::Clock::Advance(target - moved);
        moved = target;
        EXPECT_EQ(car.Available(), c.available) << c.what;
    }
}

// The setter writes -1 for "not owned" instead of removing the key, so a refused car can be told
// from one that was never stored. Code that reads the raw integer must not take every non-zero
// value as owned.
TEST_F(Catalogue, AvailableSetterStoresOneOrMinusOneUnderTheHashedKey) {
    CarState car;
    car.id = "saloon";
    car.lockType = LockType::MONEY;
    EXPECT_EQ(car.UniquePrefsTag(), HashedPrefsTag("car_available_saloon"));
    // Building the tag writes nothing; the key appears with the first SetAvailable.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(car.UniquePrefsTag()));
    car.SetAvailable(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(car.UniquePrefsTag()), 1);
    car.SetAvailable(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(car.UniquePrefsTag()), -1);
}

TEST_F(Catalogue, FirstStartStoresTheFirstIdAndSpawnsItAtTheSpawnPoint) {
    UseCatalogue(kTwoCars);
    engine::GameObject* spawn = engine::GameObject::Create("Spawn");
    spawn->transform()->SetPosition({10, 0, 5});
    spawn->transform()->SetEulerAngles({0, 90, 0});
    engine::GameObject* managerObject = engine::GameObject::Create("Cars");
    // The manager picks and spawns its car as it wakes, so the object stays inactive until
    // carSpawn is set. Activated earlier, it would spawn without the spawn point.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<CarManager>();
    manager->carSpawn.Reset(spawn->transform());
    managerObject->SetActive(true);

    // Nothing was stored before, so the id comes from cars[0] and is written back as the default.
    EXPECT_EQ(GameState::DefaultCar(), "test");
    const CarManager::Car& car = manager->car();
    ASSERT_TRUE(car.valid());
    EXPECT_EQ(car.gameObject->GetComponent<CarStateHolder>()->state.id, "test");
    EXPECT_TRUE(car.enterExit);
    EXPECT_TRUE(car.behaviour);
    EXPECT_LT(engine::Vector3::Distance(car.gameObject->transform()->position(), {10, 0, 5}),
              1e-4f);
    EXPECT_NEAR(car.gameObject->transform()->eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(Catalogue, StoredCarMissingFromTheCatalogueFallsBackToTheFirstEntry) {
    UseCatalogue(kTwoCars);
    // Must come before the manager is added: on an active object it reads the stored id at once.
    GameState::SetDefaultCar("removed_car");
    auto* manager = engine::GameObject::Create("Cars")->AddComponent<CarManager>();
    ASSERT_TRUE(manager->car().valid());
    EXPECT_EQ(manager->car().gameObject->GetComponent<CarStateHolder>()->state.id, "test");
    // The fallback also replaces the stored id, so the unknown one is gone at the next start.
    EXPECT_EQ(GameState::DefaultCar(), "test");
    EXPECT_TRUE(log.Contains("removed_car", engine::LogLevel::Warning));
}

TEST_F(Catalogue, EmptyCatalogueIsAClearStartUpError) {
    UseCatalogue(R"({"cars": []})");
    auto* manager = engine::GameObject::Create("Cars")->AddComponent<CarManager>();
    EXPECT_FALSE(manager->car().valid());
    EXPECT_TRUE(log.Contains("has no cars", engine::LogLevel::Error));
    // With no first entry to fall back on, no id is stored.
    EXPECT_EQ(GameState::DefaultCar(), "");
    Frames(3);  // the scene goes on without a car
}

TEST_F(Catalogue, GarageModelGetsTheBackReferenceAndKeepsItsWorldPoseUnderAParent) {
    UseCatalogue(kTwoCars);
    engine::GameObject* stand = engine::GameObject::Create("Stand");
    // The stand is off the origin so that world and local poses differ: a model kept at world (1,
    // 2, 3) under it has the local position (1, 0, 3). A pose taken as local would end up at (1,
    // 4, 3).
    stand->transform()->SetPosition({0, 2, 0});
    const CarState& car = CarSettings::Instance().cars[0];
    engine::GameObject* model =
        car.InstantiateGarageModel({1, 2, 3}, engine::Quaternion::identity(), stand->transform());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->transform()->parent(), stand->transform());
    EXPECT_LT(engine::Vector3::Distance(model->transform()->position(), {1, 2, 3}), 1e-4f);
    // Exactly one holder, so GetComponent cannot return a second one with another state.
    EXPECT_EQ(model->GetComponents<CarStateHolder>().size(), 1u);
    EXPECT_EQ(model->GetComponent<CarStateHolder>()->state.id, "test");
    // No AI model authored: refused with a message, not a crash.
    EXPECT_EQ(car.InstantiateAIModel({}, engine::Quaternion::identity()), nullptr);
}

// Ten minutes pass and 25 more are credited, which makes 35 against the 30 to deliver. Without the
// speed-up the car is still on its way at 10.
TEST_F(Catalogue, DeliveryClock) {
    CarState car;
    car.id = "sports";
    car.lockType = LockType::MONEY;
    car.deliverMinutes = 30;
    // -1 stands for "no purchase stored", and a MONEY car without a purchase is not delivered.
    EXPECT_EQ(CarManager::GetBoughtDate(car), -1);
    EXPECT_FALSE(CarManager::IsCarDelivered(car));
    ExtendedPrefs::SetLong(car.BoughtPrefsTag(), GameTimer::Now());
    engine::Clock::Advance(GameTimer::TicksPerMinute * 10);
    EXPECT_FALSE(CarManager::IsCarDelivered(car));
    CarManager::SpeedUpDelivery(car, 25);
    EXPECT_TRUE(CarManager::IsCarDelivered(car));
    car.lockType = LockType::NONE;
    // The new id leads to a key with no purchase behind it, so the delivery below follows from the
    // lock type NONE alone and not from the sale stored for "sports".
    car.id = "never bought";
    EXPECT_TRUE(CarManager::IsCarDelivered(car));
}

}  // namespace
}  // namespace game::test
