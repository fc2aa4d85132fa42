#pragma once
// The car catalogue: one CarState per car (authored in the "Cars" data asset), the catalogue
// itself (CarSettings) and the back-reference every spawned catalogue car carries.
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/scene/TemplateRef.h"
#include "game/service/TuningConfig.h"

namespace game {

struct CarState {
    std::string name;
    bool localized = false;
    std::string icon;
    std::string localizedId;
    std::string id;
    float deliverMinutes = 30;
    engine::TemplateRef gameModel;
    std::string networkModelName;
    engine::TemplateRef garageModel;
    engine::TemplateRef aiModel;
    LockType lockType = LockType::NONE;
    int cost = 0;
    bool unlockByTime = false;
    float lockHours = 24;
    std::string engineType;
    int enginePower = 0;
    int maxSpeed = 0;
    TuningConfig tuning;  // the car's tuning options
    // The tuning options join once the tuning records can be linked here.

    // Whether the player may drive this car: NONE cars always; others once time-unlocked or owned.
    bool Available() const;
    // Stores 1 (owned) or -1 (not owned) under the car's availability key.
    void SetAvailable(bool value) const;
    // The hashed key text of "car_available_{id}".
    std::string UniquePrefsTag() const;
    std::string BoughtPrefsTag() const;  // hashed "car_bought_{id}"

    // A copy of `model` at the world pose, under `parent` (world pose kept), with its network
    // view (if any) disabled and a CarStateHolder naming this entry. Null when the template
    // cannot be instantiated (logged).
    engine::GameObject* InstantiateModel(const engine::TemplateRef& model, engine::Vector3 position,
                                         engine::Quaternion rotation,
                                         engine::Transform* parent = nullptr) const;
    // Networked play goes through the multiplayer service once it is linked; until then a
    // networked request is refused with a message.
    engine::GameObject* InstantiateGameModel(engine::Vector3 position, engine::Quaternion rotation,
                                             engine::Transform* parent = nullptr,
                                             bool networked = false) const;
    engine::GameObject* InstantiateAIModel(engine::Vector3 position, engine::Quaternion rotation,
                                           engine::Transform* parent = nullptr) const;
    engine::GameObject* InstantiateGarageModel(engine::Vector3 position,
                                               engine::Quaternion rotation,
                                               engine::Transform* parent = nullptr) const;
};

// The catalogue asset: data/assets/Cars.json, {"cars": [CarState, ...]}.
struct CarSettings {
    std::vector<CarState> cars;

    static constexpr const char* kAssetFile = "assets/Cars.json";

    // Loaded from the data root on first use and kept for the process. A file that cannot be
    // read gives an empty catalogue and one logged error naming the file and field.
    static CarSettings& Instance();
    // Replaces (or, with null, forgets) the process catalogue; tests and tools.
    static void SetInstance(std::unique_ptr<CarSettings> settings);
    // Reads catalogue JSON text; false with `error` ("<file>: ... <field>: <why>") when refused.
    static bool Parse(const std::string& fileLabel, const std::string& text, CarSettings& out,
                      std::string& error);

    // Ids present and unique, no negative price, speed, power or time. False names the first
    // bad field ("cars[2].cost") and says why; Parse refuses such a catalogue.
    static bool Check(const CarSettings& settings, std::string& field, std::string& why);

    // First entry with exactly this id; null for an empty id or no match.
    const CarState* FindCarById(const std::string& id) const;
};

class CarStateHolder : public engine::Component {
public:
    std::string TypeName() const override { return "CarStateHolder"; }
    CarState state;
};

}  // namespace game
