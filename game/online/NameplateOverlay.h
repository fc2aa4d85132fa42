#pragma once
// Other players' nicknames over their cars, drawn by the UI: a screen-space canvas holds one
// plate (a dark backing and the name) per remote car's `ProfileHolder`, placed after every
// frame's LateUpdate at the main camera's screen point of the plate's anchor above the roof.
// A plate is hidden while its car is behind the camera, off screen or farther than
// `maxDistance`; a plate whose car has gone is removed.
//
// Put it on a root canvas of its own (scaled with the screen height, so the name reads the same
// at 800x600 and at 1920x1080); plates are its children "Plate {nickname}" with the text "Name".
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class ProfileHolder;

class NameplateOverlay : public engine::Component {
public:
    std::string TypeName() const override { return "NameplateOverlay"; }

    float maxDistance = 150;  // metres from the camera
    int fontSize = 32;        // canvas units
    engine::Color textColor = engine::Color::white();
    engine::Color plateColor = engine::Color(0, 0, 0, 0.55f);

    // Places (and creates or removes) every plate for the camera's view now.
    void Place(const engine::Camera* camera);
    // The plate shown for `holder`'s car, or null.
    engine::GameObject* PlateOf(const ProfileHolder* holder) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Plate {
        engine::Ref<ProfileHolder> holder;
        engine::Ref<engine::GameObject> plate;
        std::string shown;  // the nickname its text shows
    };
    Plate& PlateFor(ProfileHolder& holder);
    void Fit(Plate& plate, const std::string& nickname);
    std::vector<Plate> plates_;
};

}  // namespace game
