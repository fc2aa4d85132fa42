#pragma once
// Markers on car models that tell the tuning controller which renderers and mounts take part.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "game/service/PaintMaterial.h"

namespace game {

// Which material slot of the renderer on the same object tuning affects.
class RendererHolder : public engine::Component {
public:
    std::string TypeName() const override { return "RendererHolder"; }
    int materialIndex = 0;
    MaterialSlots* Renderer() const { return GetComponent<MaterialSlots>(); }
};

class CarChasisRenderer : public RendererHolder {  // body paint slots
public:
    std::string TypeName() const override { return "CarChasisRenderer"; }
};
class CarToneRenderer : public RendererHolder {  // window slots
public:
    std::string TypeName() const override { return "CarToneRenderer"; }
};
class CarWheelRenderer : public RendererHolder {  // rim slots, inside wheel models
public:
    std::string TypeName() const override { return "CarWheelRenderer"; }
};

// A wheel mount; the wheel model instances are its children.
class CarWheel : public engine::Component {
public:
    std::string TypeName() const override { return "CarWheel"; }
};

// The number plate. The plate's text display listens to onNumberUpdate; the text arrives as
// given and is shown as plain text (the UI never interprets markup).
class CarNumber : public engine::Component {
public:
    std::string TypeName() const override { return "CarNumber"; }
    engine::Notification<std::string> onNumberUpdate;
    void UpdateNumber(const std::string& text);
    const std::string& number() const { return number_; }

private:
    std::string number_;
};

enum class StylingType { SPOILER, FRONT_BAMPER, REAR_BAMPER, UBKA, TUBE };

// A body-kit part; not read by the tuning code.
class StylingEntity : public engine::Component {
public:
    std::string TypeName() const override { return "StylingEntity"; }
    StylingType type = StylingType::SPOILER;
};

}  // namespace game
