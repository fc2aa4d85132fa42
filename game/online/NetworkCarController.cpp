/*
 * Sends a car's pose, velocity and wheel poses from its owner and replays them on copies. Each
 * write packs a record into a byte array followed by its length, using the scratch buffer and
 * quantizer of the shared serializer; a read only stores targets, and Update() eases the
 * transforms towards them. OnNetworkCreated() sets the role: a copy becomes kinematic, takes the
 * owner's tuning and has its wheel colliders and controller switched off. Values carry no names,
 * so reads must match writes in order and number.
 */
#include "game/online/NetworkCarController.h"

#include "engine/bitpack/CarRecords.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "game/online/NetworkAudio.h"
#include "game/online/NetworkConditionManager.h"
#include "game/online/NetworkNameplate.h"
#include "game/online/OnlineService.h"
#include "game/service/TuningController.h"
#include "game/service/TuningMarkers.h"
#include "game/vehicles/CarLights.h"
#include "game/vehicles/Gasoline.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;
using engine::net::NetValue;
using engine::net::ValueType;

namespace {
// The serializer registered by the scene, kept in one place for Shared(), OnEnable() and
// OnDisable().
engine::Ref<NetworkSerializer>& SceneSerializer() {
    static engine::Ref<NetworkSerializer> instance;
    return instance;
}
}  // namespace

// --- NetworkSerializer

NetworkSerializer& NetworkSerializer::Shared() {
    // The fallback serves cars while no serializer is enabled, so callers always get a usable
    // object.
    if (NetworkSerializer* s = SceneSerializer().Get()) return *s;
    static NetworkSerializer fallback;
    return fallback;
}

const engine::FloatQuantizer& NetworkSerializer::quantizer() {
    // Built on first use and then kept, so later changes to the range or precision are not picked
    // up here. Owner and copies each use their own quantizer, and the settings must agree for the
    // numbers to unpack to the same values.
    if (!quantizer_) {
        std::string error;
        quantizer_ = engine::FloatQuantizer::Create(minimum, maximum, precision, &error);
        if (!quantizer_) {
            engine::Log::Error("NetworkSerializer: " + error + "; using -80..80 by 0.0025");
            // This range has 160 / 0.0025 = 64000 steps, which fit in 16 bits.
            quantizer_ = engine::FloatQuantizer::Create(-80.0f, 80.0f, 0.0025f);
        }
    }
    return *quantizer_;
}

void NetworkSerializer::OnEnable() {
    // The first enabled serializer stays registered; a second one does not replace it.
    if (!SceneSerializer()) SceneSerializer().Reset(this);
}

void NetworkSerializer::OnDisable() {
    // Only the registered serializer clears the entry, so disabling another leaves the current one
    // in use.
    if (SceneSerializer() == this) SceneSerializer().Reset(nullptr);
}

// Reads the byte array and length that both write methods append. On a mismatch it returns false
// with `at` unmoved.
bool ReadPacked(const engine::net::Values& in, size_t& at, std::vector<uint8_t>& bytes,
                int& length) {
    if (at + 2 > in.size() || in[at].type() != ValueType::ByteArray ||
        in[at + 1].type() != ValueType::Int32)
        return false;
    bytes = in[at].asBytes();
    length = in[at + 1].asInt(0);
    at += 2;
    return true;
}

// --- NetworkCarController

bool NetworkCarController::IsCopy() const {
    return view && view->Assigned() && !view->IsSceneView() && view->Connected() && !view->IsMine();
}

void NetworkCarController::Awake() {
    selfTransform.Reset(transform());
    selfRig.Reset(GetComponent<engine::Rigidbody>());
    conditionManager.Reset(GetComponent<NetworkConditionManager>());
    view.Reset(GetComponent<NetworkView>());
    // The targets start at the car's own pose, so smoothing before the first record does not drag
    // it elsewhere.
    selfPos = transform()->position();
    selfRot = transform()->rotation();
    updateTime = engine::Time::timeAsDouble();
    if (view) view->Observe(this);
}

void NetworkCarController::OnEnable() {
    // A car outside online play has nothing to replicate.
    if (view && !view->Connected()) SetEnabled(false);
}

void NetworkCarController::OnNetworkCreated(NetworkView& v, const engine::net::NetPlayer& creator,
                                            bool mine) {
    view.Reset(&v);
    v.Observe(this);
    // OnEnable() may have switched this component off while the view was not yet connected.
    SetEnabled(true);
    selfPos = transform()->position();
    selfRot = transform()->rotation();
    rigVelocity = Vector3::zero();
    updateTime = engine::Time::timeAsDouble();
    // A copy is moved by Smooth(), and a dynamic body would be pulled away by gravity and contacts
    // between records.
    if (selfRig && !mine) selfRig->isKinematic = true;
    // Runs on the owner and on copies alike, since both ends need the same observers for the
    // values to line up.
    AddReplicators();
    // The owner's own lamps follow its controller; a copy's follow the owner's announcements.
    for (auto* light : gameObject()->GetComponentsInChildren<CarLightBase>(true))
        light->SetEnabled(mine);
    NetPlayerHolder owner = NetPlayerHolder::With(v.Service()->shared_from_this(), creator);
    auto* nameplate = gameObject()->GetComponentInChildren<ProfileHolder>(true);
    if (!mine) {
        for (auto* c : gameObject()->GetComponentsInChildren<engine::Collider>(true))
            if (layersToChange.Contains(c->gameObject()->layer()) && targetLayer >= 0 &&
                targetLayer < 32)
                c->gameObject()->SetLayer(targetLayer);
        // The tuning is read once, at creation. An empty text means none was published, and the
        // car keeps its own look.
        const std::string text = owner.GetTuningState();
        if (!text.empty()) {
            TuningState state = TuningState::CreateOrWarn(text, "tuning of " + owner.Nickname());
            TuningController::PrepareSpawnedCar(*gameObject(), &state);
        }
        if (nameplate) nameplate->LookAtCarCamera();
        gameObject()->SetName(gameObject()->name() + "_" + owner.Nickname());
    }
    if (nameplate) nameplate->Show(owner.Nickname(), mine);
    if (auto* fuel = GetComponent<Gasoline>()) fuel->SetEnabled(false);
}

void NetworkCarController::AddReplicators() {
    auto* controller = GetComponent<engine::VehicleController>();
    // A high engine replicator stands for the whole audio set: a car that already has one gets no
    // more. Lights are checked one by one below.
    if (controller && !GetComponent<NetworkEngineHighAudio>()) {
        for (const auto& source : controller->audio().sources()) {
            if (source.isIndicator) continue;
            switch (source.type) {
                case engine::AudioType::EngineHigh:
                    gameObject()->AddComponent<NetworkEngineHighAudio>();
                    break;
                case engine::AudioType::EngineLow:
                case engine::AudioType::EngineIdle:
                    // Low and idle share a class that picks its formula by `type`, so the
                    // constructor's EngineLow is overwritten here.
                    gameObject()->AddComponent<NetworkEngineAudio>()->type = source.type;
                    break;
                default:
                    gameObject()->AddComponent<NetworkAudioSource>()->type = source.type;
                    break;
            }
        }
    }
    for (auto* light : gameObject()->GetComponentsInChildren<CarLightBase>(true))
        if (light->isOnline && !light->GetComponent<NetworkLight>())
            light->gameObject()->AddComponent<NetworkLight>();
}

void NetworkCarController::OnNetworkWrite(engine::net::Values& out) {
    auto& shared = NetworkSerializer::Shared();
    engine::CarRecord record;
    record.position = transform()->position();
    record.rotation = transform()->rotation();
    record.velocity = selfRig ? selfRig->velocity() : Vector3::zero();
    engine::PackCarRecord(shared.buffer(), record, shared.quantizer(), buffer);
    packedSize = static_cast<int>(buffer.size());
    out.emplace_back(NetValue(buffer));
    out.emplace_back(NetValue(int32_t{packedSize}));
}

bool NetworkCarController::OnNetworkRead(const engine::net::Values& in, size_t& at) {
    std::vector<uint8_t> bytes;
    int length = 0;
    // `at` is now past both values, so even a record that fails to unpack returns true and the
    // next observer starts at its own values.
    if (!ReadPacked(in, at, bytes, length)) return false;
    auto& shared = NetworkSerializer::Shared();
    engine::CarRecord record;
    // A record that does not unpack leaves the targets as they were.
    if (engine::UnpackCarRecord(shared.buffer(), bytes, length, shared.quantizer(), record) !=
        engine::UnpackError::None)
        return true;
    selfPos = record.position;
    selfRot = record.rotation;
    rigVelocity = record.velocity;
    // The arrival time is the base from which Smooth() extrapolates.
    updateTime = engine::Time::timeAsDouble();
    buffer = std::move(bytes);
    packedSize = length;
    fresh_ = true;
    return true;
}

void NetworkCarController::Smooth(float frameTime, double now) {
    engine::Transform* t = transform();
    const float dt = static_cast<float>(now - updateTime);
    const Vector3 predicted = selfPos + rigVelocity * dt;
    const float k = engine::Mathf::Clamp01(frameTime * CHASIS_POSITION_CHANGE_SPEED);
    const Vector3 current = t->position();
    const Vector3 candidate = current + (predicted - current) * k;
    lastCorrection = Vector3::Distance(current, selfPos);
    // Measured from the last record, not from the prediction, so a copy whose records stop coasts
    // no farther than DISTANCE_TRESHOLD before it is put back on the record. Squares are compared
    // to avoid a root.
    lastSnapped = (candidate - selfPos).sqrMagnitude() > DISTANCE_TRESHOLD * DISTANCE_TRESHOLD;
    const Quaternion rotation = Quaternion::Lerp(
        t->rotation(), selfRot, engine::Mathf::Clamp01(frameTime * CHASIS_ROTATION_SPEED));
    t->SetPositionAndRotation(lastSnapped ? selfPos : candidate, rotation);
    // fresh_ limits this to the first frame after a record, so a large gap is logged once and not
    // every frame.
    if (fresh_ && lastCorrection > 1.0f)
        engine::Log::Info("Copy " + gameObject()->name() + " was " +
                          engine::Format("{0:0.0}", lastCorrection) +
                          " m from its record: " + (lastSnapped ? "jumped" : "slid"));
    fresh_ = false;
    if (conditionManager) {
        const Vector3 local = t->InverseTransformDirection(rigVelocity);
        // Reversing means a velocity pointing backwards along the car's own z axis. The limit of
        // 1e-6 is a squared speed, so at 1 mm/s or less the car counts as standing and the light
        // stays off.
        conditionManager->BackLight = rigVelocity.sqrMagnitude() > 1e-6f && local.z < 0;
    }
}

void NetworkCarController::Update() {
    if (!IsCopy()) return;
    Smooth(engine::Time::deltaTime(), engine::Time::timeAsDouble());
}

// --- NetworkWheels

void NetworkWheels::Awake() {
    car_.Reset(GetComponent<NetworkCarController>());
    wheels_.clear();
    // Wheels are kept in the order the search finds them, and the records take 0 to 3 as front
    // left, front right, rear left and rear right, so the car's hierarchy must list them that way.
    for (auto* w : gameObject()->GetComponentsInChildren<CarWheel>(true))
        wheels_.emplace_back(w->transform());
    if (auto* v = GetComponent<NetworkView>()) v->Observe(this);
}

void NetworkWheels::OnNetworkCreated(NetworkView& v, const engine::net::NetPlayer&, bool mine) {
    v.Observe(this);
    // Only the owner simulates the car; a copy is placed from its records.
    for (auto* wc : gameObject()->GetComponentsInChildren<engine::WheelCollider>(true))
        wc->SetEnabled(mine);
    if (auto* controller = GetComponent<engine::VehicleController>()) controller->SetEnabled(mine);
}

void NetworkWheels::OnNetworkWrite(engine::net::Values& out) {
    // Nothing is sent rather than part of a record. OnNetworkRead() makes the same test, or it
    // would take the next observer's values for its own.
    if (wheels_.size() < 4) return;
    engine::WheelRecord r;
    r.frontLeftRotation = wheels_[0]->localRotation();
    // One height is sent per axle, taken from the left wheel; Update() gives it to the right wheel
    // too.
    r.frontLeftY = wheels_[0]->localPosition().y;
    r.frontRightRotation = wheels_[1]->localRotation();
    r.rearLeftRotation = wheels_[2]->localRotation();
    r.rearLeftY = wheels_[2]->localPosition().y;
    r.rearRightRotation = wheels_[3]->localRotation();
    auto& shared = NetworkSerializer::Shared();
    engine::PackWheelRecord(shared.buffer(), r, shared.quantizer(), buffer);
    packedSize = static_cast<int>(buffer.size());
    out.emplace_back(NetValue(buffer));
    out.emplace_back(NetValue(int32_t{packedSize}));
}

bool NetworkWheels::OnNetworkRead(const engine::net::Values& in, size_t& at) {
    if (wheels_.size() < 4) return true;  // the owner's car sends none either
    std::vector<uint8_t> bytes;
    int length = 0;
    if (!ReadPacked(in, at, bytes, length)) return false;
    auto& shared = NetworkSerializer::Shared();
    engine::WheelRecord r;
    if (engine::UnpackWheelRecord(shared.buffer(), bytes, length, shared.quantizer(), r) !=
        engine::UnpackError::None)
        return true;
    flWheelRot = r.frontLeftRotation;
    frWheelRot = r.frontRightRotation;
    rlWheelRot = r.rearLeftRotation;
    rrWheelRot = r.rearRightRotation;
    frontY = r.frontLeftY;
    rearY = r.rearLeftY;
    // Holds Update() back until a record has unpacked, so the wheels keep their built-in pose
    // rather than jump to unset targets.
    heightsKnown_ = true;
    buffer = std::move(bytes);
    packedSize = length;
    return true;
}

void NetworkWheels::Update() {
    if (!heightsKnown_ || !car_ || !car_->IsCopy() || wheels_.size() < 4) return;
    const float k = engine::Mathf::Clamp01(engine::Time::deltaTime() * WHEEL_ROTATION_SPEED);
    // Same order as wheels_, so index i pairs a wheel with its own target.
    const Quaternion targets[4] = {flWheelRot, frWheelRot, rlWheelRot, rrWheelRot};
    for (int i = 0; i < 4; ++i) {
        engine::Transform* w = wheels_[i].Get();
        if (!w) continue;
        w->SetLocalRotation(Quaternion::Lerp(w->localRotation(), targets[i], k));
        Vector3 p = w->localPosition();
        // Indices 0 and 1 are the front axle. Height is set at once while rotation is eased, and x
        // and z keep the car's own values.
        p.y = i < 2 ? frontY : rearY;
        w->SetLocalPosition(p);
    }
}

}  // namespace game
