#pragma once
// What a weapon's swing can strike: mission people, pedestrians, policemen and breakables each
// react in their own way. Implemented beside engine::Component (a weapon finds it on the struck
// collider's object or the nearest of its parents).
namespace engine {
class GameObject;
}

namespace game {

class Weapon;

class Hittable {
public:
    virtual ~Hittable() = default;
    // `weapon` struck; `hitter` is the object that carried it.
    virtual void Hit(Weapon* weapon, engine::GameObject* hitter) = 0;
};

}  // namespace game
