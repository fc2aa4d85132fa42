/*
 * Loads the car catalogue from JSON, refuses it as a whole if an entry fails the checks, and
 * answers questions about one car: whether it is unlocked, under which keys its progress is saved
 * and how its scene object is built. Data runs from the asset through Parse, which decodes and
 * then calls Check, into one process-wide slot that Instance fills on first use. The game, AI and
 * garage spawners all end in InstantiateModel, which stamps the new object with a copy of its
 * entry. Lookups return pointers into the catalogue's own vector, so replacing it with SetInstance
 * leaves them dangling.
 */
#include "game/vehicles/CarState.h"

#include "game/service/TuningController.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/GameTimer.h"
#include "game/core/HashedPrefsTag.h"

namespace game {
namespace {

// A function-local static is built on the first call, so the slot also works for code that runs
// while other statics are being initialised.
std::unique_ptr<CarSettings>& Slot() {
    static std::unique_ptr<CarSettings> instance;
    return instance;
}

// The multiplayer service registers its view component under this name.
constexpr const char* kNetworkViewType = "NetworkView";

}  // namespace

// A locked car opens by either route: enough hours since the first launch, or a stored 1. The hour
// test is strict: with lockHours 24 the car is still closed at exactly 24.0 hours and open at
// 24.5. Without unlockByTime, lockHours has no effect.
bool CarState::Available() const {
    // Hours as real numbers: a 24-hour car opens just after 24 h, not only after 25.
    const bool timeUnlocked =
        unlockByTime && static_cast<double>(lockHours) < GameTimer::HoursSinceFirstLaunch();
    if (lockType == LockType::NONE) return true;
    return timeUnlocked || engine::PlayerPrefs::GetInt(UniquePrefsTag(), -1) == 1;
}

// Storing -1 reads the same as a value never saved. It takes back ownership only: a car whose time
// lock has run out stays available.
void CarState::SetAvailable(bool value) const {
    engine::PlayerPrefs::SetInt(UniquePrefsTag(), value ? 1 : -1);
}

// The id is part of the key, so changing a car's id in the catalogue cuts players off from what
// they saved under the old one.
std::string CarState::UniquePrefsTag() const {
    return HashedPrefsTag("car_available_" + id);
}
std::string CarState::BoughtPrefsTag() const {
    return HashedPrefsTag("car_bought_" + id);
}

engine::GameObject* CarState::InstantiateModel(const engine::TemplateRef& model,
                                               engine::Vector3 position,
                                               engine::Quaternion rotation,
                                               engine::Transform* parent) const {
    if (model.empty()) {
        engine::Log::Error("Car '" + id + "' has no template for this use");
        return nullptr;
    }
    std::string error;
    engine::GameObject* go =
        engine::SceneManager::Get().Instantiate(model, position, rotation, nullptr, &error);
    if (!go) {
        engine::Log::Error("Car '" + id + "': cannot instantiate '" + model.name + "': " + error);
        return nullptr;
    }
    // The object was created at a world pose with no parent; attaching it afterwards with true
    // keeps that pose, so position and rotation are not read as local to the parent.
    if (parent) go->transform()->SetParent(parent, true);
    for (auto& c : go->components())
        if (c->TypeName() == kNetworkViewType) c->SetEnabled(false);
    // A template may already carry a holder, which is then reused. The entry is copied, so the
    // holder outlives a replaced catalogue but does not follow later changes to it.
    auto* holder = go->GetComponent<CarStateHolder>();
    if (!holder) holder = go->AddComponent<CarStateHolder>();
    holder->state = *this;
    return go;
}

engine::GameObject* CarState::InstantiateGameModel(engine::Vector3 position,
                                                   engine::Quaternion rotation,
                                                   engine::Transform* parent,
                                                   bool networked) const {
    if (networked) {
        engine::Log::Error("Car '" + id + "': network play is not available in this build");
        return nullptr;
    }
    return InstantiateModel(gameModel, position, rotation, parent);
}

engine::GameObject* CarState::InstantiateAIModel(engine::Vector3 position,
                                                 engine::Quaternion rotation,
                                                 engine::Transform* parent) const {
    return InstantiateModel(aiModel, position, rotation, parent);
}

engine::GameObject* CarState::InstantiateGarageModel(engine::Vector3 position,
                                                     engine::Quaternion rotation,
                                                     engine::Transform* parent) const {
    return InstantiateModel(garageModel, position, rotation, parent);
}

CarSettings& CarSettings::Instance() {
    auto& slot = Slot();
    if (slot) return *slot;
    // The slot gets an empty catalogue before the file is read. A failure below leaves it there,
    // so later calls return it at once and the file is not tried again until SetInstance empties
    // the slot.
    slot = std::make_unique<CarSettings>();
    const auto path = engine::SceneManager::Get().dataRoot() / kAssetFile;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error(std::string(kAssetFile) + ": cannot read the car catalogue");
        return *slot;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    CarSettings loaded;
    if (Parse(kAssetFile, text.str(), loaded, error))
        *slot = std::move(loaded);
    else
        engine::Log::Error(error);
    return *slot;
}

// The tuning layer asks the catalogue for a car's options by id.
static const bool tuningLookupInstalled = [] {
    // The lambda touches the catalogue only when it is called, so installing it does not by itself
    // load the file. Its result points into the catalogue; null means that no car has the id.
    TuningController::SetConfigLookup([](const std::string& carId) -> const TuningConfig* {
        const CarState* car = CarSettings::Instance().FindCarById(carId);
        return car ? &car->tuning : nullptr;
    });
    return true;
}();

void CarSettings::SetInstance(std::unique_ptr<CarSettings> settings) {
    Slot() = std::move(settings);
}

// Works on a local catalogue and moves it to out only after decoding and checks have both passed,
// so refused text leaves the caller's catalogue as it was.
bool CarSettings::Parse(const std::string& fileLabel, const std::string& text, CarSettings& out,
                        std::string& error) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = fileLabel + ": not valid JSON";
        return false;
    }
    engine::SceneReadContext ctx;
    ctx.file = fileLabel;
    ctx.field = "CarSettings";
    std::string why;
    CarSettings parsed;
    if (!engine::FieldCodec<CarSettings>::Read(parsed, json, ctx, why)) {
        error = ctx.MakeError(why).ToString();
        return false;
    }
    if (std::string field; !Check(parsed, field, why)) {
        error = engine::SceneError{fileLabel, "", "CarSettings." + field, why}.ToString();
        return false;
    }
    out = std::move(parsed);
    return true;
}

namespace {

// No tuning option of a car costs less than nothing, and no engine option makes a negative speed.
bool CheckTuningPrices(const TuningConfig& t, const std::string& at, std::string& field,
                       std::string& why) {
    // Returns true for a bad value, the opposite of the enclosing function, so the || chain below
    // stops at the first offender and reports that one.
    auto negative = [&](const std::string& name, double value) {
        if (value >= 0) return false;
        field = at + name;
        why = "must not be negative (is " + engine::DoubleToString(value) + ")";
        return true;
    };
    // Takes any list whose elements have a price. A bad second wheel colour on the third car is
    // reported as cars[2].tuning.wheelColors[1].price.
    auto prices = [&](const char* list, const auto& options) {
        for (size_t j = 0; j < options.size(); ++j)
            if (negative(std::string(list) + "[" + std::to_string(j) + "].price", options[j].price))
                return true;
        return false;
    };
    if (negative("maxRepairCost", t.maxRepairCost) ||
        negative("glassTintConfig.price", t.glassTintConfig.price) ||
        negative("clirrensConfig.price", t.clirrensConfig.price) ||
        negative("numberConfig.price", t.numberConfig.price) ||
        negative("wheelCamberConfig.price", t.wheelCamberConfig.price) ||
        prices("chasisColors", t.chasisColors) || prices("wheelColors", t.wheelColors) ||
        prices("wheelConfigs", t.wheelConfigs) || prices("engineConfigs", t.engineConfigs) ||
        prices("suspensionConfigs", t.suspensionConfigs) ||
        prices("brakesConfigs", t.brakesConfigs) || prices("nitroConfigs", t.nitroConfigs) ||
        prices("spoilersConfig", t.spoilersConfig) || prices("hoodsConfig", t.hoodsConfig) ||
        prices("doorConfigs", t.doorConfigs))
        return false;
    for (size_t j = 0; j < t.engineConfigs.size(); ++j)
        if (negative("engineConfigs[" + std::to_string(j) + "].maxSpeed",
                     t.engineConfigs[j].maxSpeed))
            return false;
    return true;
}

}  // namespace

bool CarSettings::Check(const CarSettings& settings, std::string& field, std::string& why) {
    for (size_t i = 0; i < settings.cars.size(); ++i) {
        const CarState& car = settings.cars[i];
        const std::string at = "cars[" + std::to_string(i) + "].";
        if (car.id.empty()) {
            field = at + "id";
            why = "every car needs an id (it names the car's saved values)";
            return false;
        }
        // Looks at earlier entries only, so the later of two equal ids is named: if cars[0] and
        // cars[2] share one, the field is cars[2].id and the reason points to cars[0]. FindCarById
        // would never reach the later car, and both would share saved values.
        for (size_t j = 0; j < i; ++j)
            if (settings.cars[j].id == car.id) {
                field = at + "id";
                why = "'" + car.id + "' is already the id of cars[" + std::to_string(j) + "]";
                return false;
            }
        const struct {
            const char* name;
            double value;
        } amounts[] = {{"cost", static_cast<double>(car.cost)},
                       {"maxSpeed", static_cast<double>(car.maxSpeed)},
                       {"enginePower", static_cast<double>(car.enginePower)},
                       {"deliverMinutes", static_cast<double>(car.deliverMinutes)},
                       {"lockHours", static_cast<double>(car.lockHours)}};
        for (const auto& a : amounts)
            if (a.value < 0) {
                field = at + a.name;
                why = "must not be negative (is " + engine::DoubleToString(a.value) + ")";
                return false;
            }
        if (!CheckTuningPrices(car.tuning, at + "tuning.", field, why)) return false;
    }
    return true;
}

const CarState* CarSettings::FindCarById(const std::string& carId) const {
    // A catalogue installed through SetInstance has not passed Check here and could hold a car
    // without an id, which an empty search must not match.
    if (carId.empty()) return nullptr;
    for (const CarState& car : cars)
        if (car.id == carId) return &car;
    return nullptr;
}

}  // namespace game
