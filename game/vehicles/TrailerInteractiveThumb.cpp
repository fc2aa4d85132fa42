/*
 * Runs the button that hitches a trailer to a nearby car or releases it. While the thumb exists, a
 * routine keeps looking for a hitch in range as long as the trailer is free. A press releases a
 * hitched trailer; otherwise it searches afresh and connects, or shows a popup when it finds no
 * free hitch.
 */
#include "game/vehicles/TrailerInteractiveThumb.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/ui/TextLookup.h"
#include "game/ui/UIPopup.h"
#include "game/vehicles/Trailer.h"
#include "game/vehicles/TrailerConnection.h"

namespace game {

void TrailerInteractiveThumb::Awake() {
    ButtonThumb::Awake();
    if (!trailer) trailer.Reset(GetComponentInParent<Trailer>(true));
}

TrailerConnection* TrailerInteractiveThumb::FindConnection() const {
    engine::Vector3 at = transform()->position();
    for (engine::Collider* c : engine::Physics::OverlapSphere(at, distance, carLayer.bits())) {
        // The trailer's own body never hitches to itself.
        if (trailer && c->transform()->IsChildOf(trailer->transform())) continue;
        // The first hitch found wins, which need not be the nearest. The search climbs from the
        // collider, so the hitch must sit on the collider's object or above it.
        if (auto* hitch = c->GetComponentInParent<TrailerConnection>(true)) return hitch;
    }
    return nullptr;
}

engine::Routine TrailerInteractiveThumb::Search() {
    for (;;) {
        // While the trailer is hitched, connectionNear keeps its last result.
        if (trailer && !trailer->IsConnected()) connectionNear.Reset(FindConnection());
        co_await engine::Wait(kSearchInterval);
    }
}

void TrailerInteractiveThumb::UpdateLabel() {
    if (!label) return;
    bool hitched = trailer && trailer->IsConnected();
    // The English words are the fallback when the lookup yields no text.
    label->SetText(
        TextLookup::Find(TextLookup::FindManager(), hitched ? "trailer_unhitch" : "trailer_hitch")
            .value_or(hitched ? "Unhitch" : "Hitch"));
}

void TrailerInteractiveThumb::OnThumbCreated(engine::GameObject* createdThumb) {
    ButtonThumb::OnThumbCreated(createdThumb);
    UpdateLabel();
    // Stopping first keeps a single search running if a thumb is created twice without being
    // destroyed between.
    StopRoutine(search_);
    search_ = StartRoutine(Search());
}

void TrailerInteractiveThumb::OnThumbDestroyed() {
    ButtonThumb::OnThumbDestroyed();
    StopRoutine(search_);
    search_ = 0;
}

void TrailerInteractiveThumb::OnInteract() {
    ButtonThumb::OnInteract();
    if (!trailer) return;
    if (trailer->IsConnected()) {
        // This clears the trailer's Connection through OnDisconnected, so the label update after
        // it already reads the free state.
        if (trailer->Connection) trailer->Connection->Disconnect(nullptr);
        UpdateLabel();
        return;
    }
    // A car that drove up since the last search counts too.
    connectionNear.Reset(FindConnection());
    // An occupied hitch ends in the popup too; Connect would ignore the request without a word to
    // the player.
    if (connectionNear && !connectionNear->IsTrailerConnected()) {
        connectionNear->Connect(trailer.Get());
        UpdateLabel();
        return;
    }
    UIPopup::ShowPopup(popupTitleTextId, noCarsNearMessageTextId, true, 8.0f, 0.2f);
}

CD_REGISTER_COMPONENT(TrailerInteractiveThumb) {
    using T = TrailerInteractiveThumb;
    type.Base<ButtonThumb>()
        .Field("carLayer", &T::carLayer)
        .Field("distance", &T::distance)
        .Field("popupTitleTextId", &T::popupTitleTextId)
        .Field("noCarsNearMessageTextId", &T::noCarsNearMessageTextId)
        .Field("trailer", &T::trailer)
        .Field("connectionNear", &T::connectionNear);
}

}  // namespace game
