// Feeds hostile bytes to the scene loader as a scene file. Whatever the bytes, the load either
// publishes a scene or refuses it with a message; it never crashes and never leaves a scene
// half-built in the world.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/runtime/Log.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/TypeRegistry.h"

namespace fuzzscene {

enum class Mode { OFF = 0, ON = 1 };
struct Point {
    engine::Vector3 at;
    int weight = 0;
};

class Thing : public engine::Component {
public:
    float speed = 0;
    int count = 0;
    std::string label;
    engine::Color tint;
    engine::Quaternion facing;
    Mode mode = Mode::OFF;
    engine::LayerMask mask;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Thing> peer;
    std::vector<Point> points;
    std::vector<std::vector<int>> grid;
    engine::TemplateRef spawn;
    engine::Notification<> onFire;
    engine::Notification<float> onValue;
    void Fire() { ++count; }
    void SetSpeed(float s) { speed = s; }
};

static const bool modeRegistered = [] {
    engine::RegisterEnum<Mode>("Mode", {{"OFF", 0}, {"ON", 1}});
    return true;
}();
CD_REGISTER_RECORD(Point) {
    type.Field("at", &Point::at).Field("weight", &Point::weight);
}
CD_REGISTER_COMPONENT(Thing) {
    type.Field("speed", &Thing::speed)
        .Field("count", &Thing::count)
        .Field("label", &Thing::label)
        .Field("tint", &Thing::tint)
        .Field("facing", &Thing::facing)
        .Field("mode", &Thing::mode)
        .Field("mask", &Thing::mask)
        .Field("target", &Thing::target)
        .Field("peer", &Thing::peer)
        .Field("points", &Thing::points)
        .Field("grid", &Thing::grid)
        .Field("spawn", &Thing::spawn)
        .Field("onFire", &Thing::onFire)
        .Field("onValue", &Thing::onValue)
        .Operation("Fire", &Thing::Fire)
        .Operation("SetSpeed", &Thing::SetSpeed);
}

}  // namespace fuzzscene

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    if (size > 64 * 1024) return 0;  // keep runs fast; size limits are the loader's own business
    engine::World::Reset();
    engine::World& world = engine::World::Get();
    // No templates exist under this root: every template name must be refused cleanly.
    engine::SceneBuilder builder("/nonexistent-citydrive-data");
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (builder.ParseText("fuzz.json", text)) {
        engine::Scene* scene = world.CreateScene(builder.sceneName(), 0);
        scene->BeginLoading();
        builder.Begin(scene);
        bool ok = builder.Step(7) && builder.Step(builder.totalObjects() + 1) && builder.Finish();
        if (ok) {
            scene->FinishLoading();
            world.Tick(0.02f);
            // Bound notifications must be safe to raise.
            for (auto* t : world.FindObjectsOfType<fuzzscene::Thing>(true)) {
                t->onFire.Invoke();
                t->onValue.Invoke(2.5f);
            }
        } else {
            if (builder.error().message.empty()) std::abort();  // a refusal always says why
            world.UnloadScene(scene);
        }
    } else if (builder.error().message.empty()) {
        std::abort();
    }
    engine::World::Reset();
    return 0;
}
