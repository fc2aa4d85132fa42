#pragma once
// Which tuning a catalogue car offers and, per category, its options with their prices. Authored
// in the car catalogue data; every record here is registered so the data file can hold it.
#include <string>
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/scene/TemplateRef.h"
#include "game/service/PaintMaterial.h"

namespace game {

// How something is unlocked. The car catalogue uses the same values.
enum class LockType { NONE = 0, MONEY = 1, AD = 3 };

// Every option: what is priced and unlocked.
struct BaseConfig {
    std::string ID;  // also the preference key of the unlock flag
    bool localized = false;
    std::string name;
    LockType lockType = LockType::NONE;
    int price = 1000;
    std::string icon;  // sprite name
    engine::Color iconColor = engine::Color::white();

    // True when the option needs no unlocking or its flag under ID is 1.
    bool Unlocked() const;
    void SetUnlocked(bool value) const;
};

struct ColorConfig : BaseConfig {
    engine::Color color = engine::Color::white();
};

struct ChasisColorConfig : ColorConfig {
    PaintMaterial material;
};

struct ModelConfig : BaseConfig {
    engine::TemplateRef model;
    engine::Vector3 positionOffset;
    engine::Vector3 rotationOffset;  // Euler degrees
    float scale = 1.0f;
    bool colorable = true;
};

struct ClirrensConfig : BaseConfig {
    float min = 0.05f;
    float max = 0.5f;
};

struct WheelCamberConfig : BaseConfig {
    float min = 0.05f;
    float max = 0.5f;
};

struct EngineConfig : BaseConfig {
    float power = 0.0f;
    float maxSpeed = 0.0f;
};

struct GlassTintConfig : BaseConfig {
    PaintMaterial material;
    float min = 0.1f;
    float max = 1.0f;
};

struct SuspensionConfig : BaseConfig {
    float front = 7000.0f;
    float rear = 7000.0f;
    float forward = 1000.0f;
    float spring = 40000.0f;
    float damping = 1500.0f;
};

struct BrakesConfig : BaseConfig {
    float power = 0.0f;
};

struct NitroConfig : BaseConfig {
    float power = 0.0f;
};

struct NumberConfig : BaseConfig {};

struct DoorsConfig : BaseConfig {
    int partsMask = 1;
    bool rotate = false;
    bool move = false;
    engine::Vector3 position;
    engine::Vector3 rotation;  // Euler degrees
};

struct TuningConfig {
    bool chasisColor = false;
    bool clirrens = false;
    bool wheels = false;
    bool wheelColor = false;
    bool engine = false;
    bool suspension = false;
    bool brakes = false;
    bool nitro = false;
    bool glassTint = false;
    bool number = false;
    bool spoilers = false;
    bool hoods = false;
    bool doors = false;
    bool wheelCamber = false;
    int maxRepairCost = 1000;
    GlassTintConfig glassTintConfig;
    std::vector<ChasisColorConfig> chasisColors;
    std::vector<ColorConfig> wheelColors;
    std::vector<ModelConfig> wheelConfigs;
    ClirrensConfig clirrensConfig;
    std::vector<EngineConfig> engineConfigs;
    std::vector<SuspensionConfig> suspensionConfigs;
    std::vector<BrakesConfig> brakesConfigs;
    std::vector<NitroConfig> nitroConfigs;
    NumberConfig numberConfig;
    std::vector<ModelConfig> spoilersConfig;
    std::vector<ModelConfig> hoodsConfig;
    WheelCamberConfig wheelCamberConfig;
    std::vector<DoorsConfig> doorConfigs;
};

}  // namespace game
