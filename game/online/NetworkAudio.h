#pragma once
// The sound of other players' cars: the owner sends its high engine layer's volume and pitch
// and its normalised engine speed every tick; copies ease their engine layers toward them and
// start and stop horn and brake sounds as the owner announces them. Each replicator works on
// the car controller's sound-source entry of its type (which the car's sound plays).
#include <string>

#include "engine/runtime/Component.h"
#include "engine/vehicle/VehicleAudio.h"
#include "engine/vehicle/VehicleController.h"
#include "game/online/NetworkView.h"

namespace game {

class NetworkConditionManager;

// Shared by the replicators: the car, its view, and whether this machine plays a copy.
class NetworkAudioBase : public engine::Component {
public:
    engine::AudioType type = engine::AudioType::EngineHigh;
    engine::Ref<engine::VehicleController> controller;
    engine::Ref<NetworkView> view;

    engine::VehicleAudioSource* Source() const;
    bool OnCopy() const;
    void Awake() override;
};

class NetworkEngineHighAudio : public NetworkAudioBase, public NetworkObserved {
public:
    std::string TypeName() const override { return "NetworkEngineHighAudio"; }
    float volume = 0, pitch = 1;  // last received
    void Awake() override;
    void Update() override;
    void OnNetworkWrite(engine::net::Values& out) override;
    bool OnNetworkRead(const engine::net::Values& in, size_t& at) override;
};

class NetworkEngineAudio : public NetworkAudioBase, public NetworkObserved {
public:
    std::string TypeName() const override { return "NetworkEngineAudio"; }
    float engineSpeed = 0;  // last received normalised engine speed
    NetworkEngineAudio() { type = engine::AudioType::EngineLow; }
    void Awake() override;
    void Update() override;
    void OnNetworkWrite(engine::net::Values& out) override;
    bool OnNetworkRead(const engine::net::Values& in, size_t& at) override;
};

class NetworkAudioSource : public NetworkAudioBase {
public:
    std::string TypeName() const override { return "NetworkAudioSource"; }
    NetworkAudioSource() { type = engine::AudioType::Horn; }
    void Update() override;

private:
    bool playing_ = false;
};

}  // namespace game
