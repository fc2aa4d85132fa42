/*
 * Puts icons for world objects on the maps and takes them off again. The base class projects on
 * its main map and any additional ones; the car version collects the maps of the scene itself and
 * follows the player-in-car event. IsProjeted records whether the icons are up, and the car uses
 * it to avoid projecting or stopping twice.
 */
#include "game/ui/MapIcon.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Graphic.h"
#include "game/core/GlobalEvents.h"

namespace game {

void MapProjectable::Awake() {
    if (!mainMap) mainMap = engine::FindFirstObjectOfType<InteractiveMap>();
    if (!selfTransform) selfTransform = transform();
}

void MapProjectable::Project() {
    auto projectOn = [this](InteractiveMap* map) {
        if (!map) return;
        engine::GameObject* iconObject = map->ProjectTransform(this);
        iconObject->transform()->SetLocalScale({scale, scale, scale});
        auto* image = iconObject->GetComponent<engine::Image>();
        // An Image already on the icon object is reused, so projecting again only refreshes its
        // colour and sprite.
        if (!image) image = iconObject->AddComponent<engine::Image>();
        image->color = color.Evaluate(1);
        image->sprite = icon;
    };
    projectOn(mainMap.Get());
    for (auto& map : additionalMaps) projectOn(map.Get());
    IsProjeted = true;
}

void MapProjectable::StopProjection() {
    if (mainMap) mainMap->StopTransformProjection(this);
    for (auto& map : additionalMaps)
        if (map) map->StopTransformProjection(this);
    IsProjeted = false;
}

std::function<bool(const engine::Component&)>& CarMapProjectable::IsPlayerInCar() {
    // Returned by reference so that other code can assign the query; until then it is empty and
    // has to be tested before a call.
    static std::function<bool(const engine::Component&)> query;
    return query;
}

void CarMapProjectable::OnEnable() {
    car = nullptr;
    // Matched by type name because EnterExitCar is only forward-declared here.
    for (auto& c : gameObject()->components())
        if (!c->IsDestroyed() && c->TypeName() == "EnterExitCar") car = c.get();
    // Awake may have filled this in. Left set, that map would be projected on twice, as the list
    // below contains it too.
    mainMap = nullptr;
    // The game controller points every map of the scene at the player; the car shows on all.
    additionalMaps.clear();
    for (InteractiveMap* map : engine::FindObjectsOfType<InteractiveMap>(true))
        additionalMaps.emplace_back(map);
    // With no car component or no query installed, the player counts as outside and the icon is
    // shown.
    bool playerInside = car && IsPlayerInCar() && IsPlayerInCar()(*car);
    if (!playerInside) Project();
    GlobalEvents::onPlayerInCarStateChanged.Add(this,
                                                &CarMapProjectable::OnPlayerInCarStateChanged);
}

void CarMapProjectable::OnDisable() {
    if (IsProjeted) StopProjection();
    GlobalEvents::onPlayerInCarStateChanged.Remove(this,
                                                   &CarMapProjectable::OnPlayerInCarStateChanged);
}

bool CarMapProjectable::IsThisCar(const EnterExitCar* enterExit) const {
    // EnterExitCar derives from Component alone, so both pointers name the same address; the
    // vehicles code is not visible from here to compare typed pointers.
    return enterExit && car &&
           static_cast<const void*>(enterExit) == static_cast<const void*>(car.Get());
}

void CarMapProjectable::OnPlayerInCarStateChanged(bool inCar, EnterExitCar* enterExit) {
    if (!IsThisCar(enterExit)) return;
    // Both branches act only on a real change, so a repeated event for the same state does
    // nothing.
    if (inCar && IsProjeted)
        StopProjection();
    else if (!inCar && !IsProjeted)
        Project();
}

}  // namespace game
