/*
 * Connects in-car controls to what they operate: a horn button, a hazard-light toggle and a radio
 * toggle. The lights and the radio have a state of their own, so each toggle is brought into line
 * with it without setting off its action again.
 */
#include "game/vehicles/CarThumbs.h"

#include "game/core/GlobalEvents.h"
#include "game/vehicles/MusicPlayer.h"

namespace game {

void HornThumb::Awake() {
    InteractiveButtonThumb::Awake();
    car.Reset(GetComponentInParent<engine::VehicleController>(true));
    horn.Reset(car ? car->GetComponentInChildren<Horn>() : nullptr);
}

void HornThumb::OnInteract() {
    InteractiveButtonThumb::OnInteract();
    if (horn) horn->PlayOnShot();
    // Raised even when no horn was found to play.
    GlobalEvents::OnCarHorn(car.Get());
}

void EmergencyThumb::Awake() {
    InteractiveToggleThumb::Awake();
    car.Reset(GetComponentInParent<engine::VehicleController>(true));
}

void EmergencyThumb::OnEnable() {
    InteractiveToggleThumb::OnEnable();
    if (!car) return;
    // Remembers the controller actually subscribed to, so OnDisable removes the handler from that
    // same one; the handler captures this.
    listened_ = car;
    car->signals().onIndicatorsChanged.Subscribe(this, [this](engine::Indicators v) { Mirror(v); });
}

void EmergencyThumb::OnDisable() {
    if (listened_) listened_->signals().onIndicatorsChanged.UnsubscribeAll(this);
    listened_.Reset();
    InteractiveToggleThumb::OnDisable();
}

void EmergencyThumb::Mirror(engine::Indicators indicators) {
    // Mirroring must not feed back: a right indicator would otherwise switch itself off.
    if (toggle) SetValueWithoutNotify(indicators == engine::Indicators::All);
}

void EmergencyThumb::OnThumbCreated(engine::GameObject* createdThumb) {
    InteractiveToggleThumb::OnThumbCreated(createdThumb);
    // The indicators may have changed before the thumb existed, when Mirror had no toggle to set.
    if (car) Mirror(car->indicators());
}

void EmergencyThumb::OnToggleValueChanged(bool value) {
    InteractiveToggleThumb::OnToggleValueChanged(value);
    // Switching off clears the indicators; an earlier left or right signal is not restored.
    if (car) car->SetIndicators(value ? engine::Indicators::All : engine::Indicators::Off);
}

MusicPlayer* InteractiveMusicThumb::Player() const {
    return dynamic_cast<MusicPlayer*>(attachedObject.Get());
}

void InteractiveMusicThumb::OnThumbCreated(engine::GameObject* createdThumb) {
    InteractiveToggleThumb::OnThumbCreated(createdThumb);
    // Through the value-change path: OnInteract sees the toggle agree and leaves the radio be.
    if (engine::Toggle* control = Control(); control && Player())
        control->SetIsOn(Player()->IsPlaying());
}

// With the radio playing, a new thumb's toggle is set on, the two agree and nothing happens.
// Turning the toggle off while the radio still plays makes them differ, and the base class acts.
void InteractiveMusicThumb::OnInteract() {
    engine::Toggle* control = Control();
    MusicPlayer* player = Player();
    // Only a toggle that disagrees with the radio toggles it; re-synchronising never does.
    if (control && player && control->isOn == player->IsPlaying()) return;
    InteractiveToggleThumb::OnInteract();
}

}  // namespace game
