// Scene data can name the car components and set a car's handling as a record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/vehicle/VehicleController.h"

using namespace engine;

namespace {

// Looks up the component's registered type, finds the field by its data name and runs that field's
// own reader. An unregistered type or unknown field returns false and leaves error as it was, so
// text in error may stem from an earlier call.
bool ReadField(Component& c, const std::string& field, const nlohmann::json& value,
               std::string& error) {
    const TypeInfo* info = TypeRegistry::Get().TypeOf(c);
    if (!info) return false;
    const FieldInfo* f = info->FindField(field);
    if (!f) return false;
    SceneReadContext ctx;
    // The reader takes an untyped address, so it gets the pointer from castFromComponent, which
    // need not equal the address of the Component base.
    return f->read(info->castFromComponent(&c), value, ctx, error);
}

TEST(VehicleRegistration, ComponentsAreNamed) {
    for (const char* name : {"VehicleController", "CarCamera", "VehicleDashboard"}) {
        const TypeInfo* info = TypeRegistry::Get().Find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->isComponent) << name;
    }
    EXPECT_NE(TypeRegistry::Get().Find("VehicleHandling"), nullptr);
}

TEST(VehicleRegistration, TemplateSetsHandlingAsARecord) {
    World::Reset();
    auto* car = GameObject::Create("car")->AddComponent<VehicleController>();
    std::string error;
    // nlohmann turns a braced list into an object when each element is a pair starting with a
    // string, and into an array otherwise. So gears and points become arrays, while front and each
    // point become objects.
    nlohmann::json handling = {
        {"name", "van"},
        {"mass", 2100},
        {"drive", "All"},
        {"gears", {3.8, 2.2, 1.4, 1.0}},
        {"topSpeed", 150},
        {"torqueCurve",
         {{"points", {{{"rpm", 1000}, {"torque", 250}}, {{"rpm", 4000}, {"torque", 300}}}}}},
        {"front", {{"spring", 52000}, {"radius", 0.38}}},
    };
    ASSERT_TRUE(ReadField(*car, "handling", handling, error)) << error;
    EXPECT_EQ(car->handling.name, "van");
    EXPECT_FLOAT_EQ(car->handling.mass, 2100);
    EXPECT_EQ(car->handling.drive, DriveType::All);
    EXPECT_EQ(car->handling.gears.size(), 4u);
    EXPECT_FLOAT_EQ(car->topSpeed(), 150);
    // 300 is the higher torque of the two curve points, the one at 4000 rpm.
    EXPECT_FLOAT_EQ(car->engineTorque(), 300);
    EXPECT_FLOAT_EQ(car->handling.front.spring, 52000);
    EXPECT_FLOAT_EQ(car->handling.rear.spring, WheelSetup{}.spring)
        << "untouched fields keep defaults";

    // Bad data is refused with a message, not taken half-read into a crash.
    EXPECT_FALSE(ReadField(*car, "handling", {{"mass", "heavy"}}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReadField(*car, "handling", {{"drive", "Sideways"}}, error));
    // An unknown key is refused too, so a misspelt field name in data cannot pass unnoticed.
    EXPECT_FALSE(ReadField(*car, "handling", {{"wings", 2}}, error));
    ASSERT_TRUE(ReadField(*car, "canControl", false, error)) << error;
    EXPECT_FALSE(car->canControl);
    World::Reset();
}

}  // namespace
