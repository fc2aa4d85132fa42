// Car lights seen through their intensities: head, brake, reverse and running lights follow the
// controller's state with their fade, indicators and hazards blink by side from the scene load,
// an online brake light sends its changes once, and the indicator ticks on the matching side.
#include <cmath>

#include "VehiclesFixture.h"
#include "engine/render/Renderer.h"
#include "game/vehicles/CarLightEmission.h"
#include "game/vehicles/CarLights.h"

namespace game::test {
namespace {

using engine::Indicators;

class CarLights : public VehiclesTest {
protected:
    void SetUp() override {
        VehiclesTest::SetUp();
        carObject = engine::GameObject::Create("Car");
        car = AddController(carObject, &body);
    }
    CarLightGeneric* Light(CarLightType type, float x, const char* name = "Light") {
        engine::GameObject* go = engine::GameObject::Create(name, carObject->transform());
        go->transform()->SetLocalPosition({x, 0.5f, 2});
        engine::GameObject::Create("Lamp", go->transform())
            ->AddComponent<engine::Light>()
            ->intensity = 0;
        auto* light = go->AddComponent<CarLightGeneric>();
        light->lightType = type;
        return light;
    }
    // The blink phase the lamps must show at the current time since the scene loaded.
    static bool BlinkOn() { return std::fmod(engine::Time::timeSinceLevelLoad(), 1.0f) < 0.5f; }

    engine::GameObject* carObject = nullptr;
    engine::VehicleController* car = nullptr;
    FakeChassis* body = nullptr;
};

TEST_F(CarLights, HeadLightFadesInAtFortyPerSecondAndDrivesItsLampSources) {
    CarLightGeneric* head = Light(CarLightType::HeadLight, 0.7f);
    Frames(3);
    EXPECT_EQ(head->LightIntencity, 0.0f);
    car->signals().lowBeamHeadlightsOn = true;
    Frames(1);
    EXPECT_NEAR(head->LightIntencity, 0.8f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(head->LightIntencity, 0.96f, 1e-5f);
    Seconds(2);
    EXPECT_NEAR(head->LightIntencity, 1.0f, 1e-4f);
    ASSERT_EQ(head->lights.size(), 1u);
    EXPECT_NEAR(head->lights[0]->intensity, 1.0f, 1e-3f);  // lamp follows at its own inertia

    car->signals().lowBeamHeadlightsOn = false;
    car->signals().highBeamHeadlightsOn = true;  // either beam lights it
    Frames(1);
    EXPECT_NEAR(head->LightIntencity, 1.0f, 1e-4f);
    car->signals().highBeamHeadlightsOn = false;
    Frames(1);
    EXPECT_NEAR(head->LightIntencity, 0.2f, 1e-4f);

    head->overrideInertia = true;  // newInertia 20: half way per 50 Hz frame
    car->signals().lowBeamHeadlightsOn = true;
    Frames(1);
    EXPECT_NEAR(head->LightIntencity, 0.2f + 0.8f * 0.4f, 1e-4f);
}

TEST_F(CarLights, BrakeReverseAndRunningLightsFollowTheCar) {
    CarLightGeneric* brake = Light(CarLightType::BrakeLight, -0.6f);
    CarLightGeneric* reverse = Light(CarLightType::ReverseLight, 0.6f);
    CarLightGeneric* running = Light(CarLightType::RunningLight, 0.0f);
    struct Case {
        float brakeInput;
        float velocityZ;
        bool engine;
        float brake, reverse, running;
    } cases[] = {
        {0.0f, 0.0f, false, 0, 0, 0},
        {0.09f, 0.0f, false, 0, 0, 0},  // below the brake threshold
        {0.1f, 0.0f, false, 1, 0, 0},
        {1.0f, -5.0f, false, 1, 1, 0},  // rolling backwards
        {0.0f, 5.0f, true, 0, 0, 0.95f},
    };
    for (const Case& c : cases) {
        car->SetInputs(0, c.brakeInput, 0);
        body->vel = {0, 0, c.velocityZ};
        if (c.engine)
            car->StartEngine();
        else
            car->StopEngine();
        Seconds(1);
        EXPECT_NEAR(brake->LightIntencity, c.brake, 1e-3f) << "brake input " << c.brakeInput;
        EXPECT_NEAR(reverse->LightIntencity, c.reverse, 1e-3f) << "velocity " << c.velocityZ;
        EXPECT_NEAR(running->LightIntencity, c.running, 1e-3f) << "engine " << c.engine;
    }
}

TEST_F(CarLights, IndicatorsBlinkOnTheirSideFromTheSceneLoadAndHazardsBlinkAllTogether) {
    CarLightGeneric* left = Light(CarLightType::Indicator, -0.8f, "Left");
    CarLightGeneric* right = Light(CarLightType::Indicator, 0.8f, "Right");
    CarLightGeneric* centre = Light(CarLightType::Indicator, 0.0f, "Centre");
    struct Case {
        Indicators state;
        bool left, right, centre;  // which lamps blink
    } cases[] = {
        {Indicators::Off, false, false, false},
        {Indicators::Right, false, true, true},  // the centre line counts for both sides
        {Indicators::Left, true, false, true},
        {Indicators::All, true, true, true},
    };
    for (const Case& c : cases) {
        car->SetIndicators(c.state);
        Frames(13);  // settle into the new state
        int onFrames = 0, offFrames = 0;
        for (int frame = 0; frame < 100; ++frame) {
            Frames(1);
            // Judge well inside each half second, where the fade has settled.
            const float phase = std::fmod(engine::Time::timeSinceLevelLoad(), 1.0f);
            if (std::fabs(phase - 0.5f) < 0.2f || phase < 0.2f || phase > 0.8f) continue;
            (BlinkOn() ? onFrames : offFrames)++;
            const float lit = BlinkOn() ? 1.0f : 0.0f;
            EXPECT_NEAR(left->LightIntencity, c.left ? lit : 0.0f, 1e-3f)
                << static_cast<int>(c.state);
            EXPECT_NEAR(right->LightIntencity, c.right ? lit : 0.0f, 1e-3f)
                << static_cast<int>(c.state);
            EXPECT_NEAR(centre->LightIntencity, c.centre ? lit : 0.0f, 1e-3f)
                << static_cast<int>(c.state);
        }
        EXPECT_GT(onFrames, 0);
        EXPECT_GT(offFrames, 0);
    }
}

TEST_F(CarLights, HazardPhaseIsMeasuredFromTheSceneLoadNotFromTheSwitch) {
    CarLightGeneric* left = Light(CarLightType::Indicator, -0.8f);
    Seconds(0.7f);  // switched on in the dark half of a second
    car->SetIndicators(Indicators::All);
    Seconds(0.2f);  // t = 0.9: still dark
    EXPECT_LT(left->LightIntencity, 1e-3f);
    Seconds(0.4f);  // t = 1.3: lit
    EXPECT_NEAR(left->LightIntencity, 1.0f, 1e-3f);
    engine::World::Get().MarkLevelLoaded();  // a new scene restarts the phase
    Seconds(0.3f);
    EXPECT_NEAR(left->LightIntencity, 1.0f, 1e-3f);
    Seconds(0.4f);
    EXPECT_LT(left->LightIntencity, 1e-3f);
}

// Stands in for the network condition manager of an online car.
class RecordingSender : public engine::Component, public BrakeLightSender {
public:
    std::vector<bool> sent;
    void SendBrakeLight(bool enabled) override { sent.push_back(enabled); }
};

TEST_F(CarLights, OnlineBrakeLightSendsOneMessagePerChange) {
    auto* sender = carObject->AddComponent<RecordingSender>();
    // Fields set before waking, as scene data does: configure while inactive, then activate.
    engine::GameObject* go = engine::GameObject::Create("Brake", carObject->transform());
    go->SetActive(false);
    auto* online = go->AddComponent<CarLightGeneric>();
    online->lightType = CarLightType::BrakeLight;
    online->isOnline = true;
    go->SetActive(true);
    EXPECT_FALSE(
        Light(CarLightType::BrakeLight, 0.5f)->lightsManager);  // an offline light sends nothing
    ASSERT_TRUE(online->lightsManager);

    Frames(10);
    EXPECT_TRUE(sender->sent.empty());  // released from the start: nothing changed
    car->SetInputs(0, 0.8f, 0);
    Frames(10);
    car->SetInputs(0, 0.0f, 0);
    Frames(10);
    car->SetInputs(0, 0.5f, 0);
    Frames(1);
    EXPECT_EQ(sender->sent, (std::vector<bool>{true, false, true}));
}

TEST_F(CarLights, IndicatorTicksOncePerCycleOnlyOnTheMatchingSide) {
    engine::VehicleSettings::Get().indicatorSound =
        false;  // no controller source: lights make their own
    engine::GameObject* other = engine::GameObject::Create("Other");
    car = AddController(other);
    carObject = other;
    CarLightGeneric* left = Light(CarLightType::Indicator, -0.8f);
    CarLightGeneric* right = Light(CarLightType::Indicator, 0.8f);
    Frames(1);  // Start: the lights create their sources on the car
    ASSERT_TRUE(left->indicatorSound && right->indicatorSound);
    EXPECT_EQ(left->indicatorSound->gameObject(), other);
    EXPECT_FALSE(left->indicatorSound->loop);
    EXPECT_EQ(left->indicatorSound->maxDistance, 3.0f);
    ASSERT_TRUE(left->indicatorSound->clip);

    int leftTicks = 0, rightTicks = 0;
    auto count = [&] {
        for (int i = 0; i < 50; ++i) {
            const int l = left->indicatorSound->oneShotsPlaying(),
                      r = right->indicatorSound->oneShotsPlaying();
            Frames(1);
            leftTicks += std::max(0, left->indicatorSound->oneShotsPlaying() - l);
            rightTicks += std::max(0, right->indicatorSound->oneShotsPlaying() - r);
        }
    };
    car->SetIndicators(Indicators::Right);
    count();  // one second: one cycle
    EXPECT_EQ(rightTicks, 1);
    EXPECT_EQ(leftTicks, 0);
    car->SetIndicators(Indicators::All);
    leftTicks = rightTicks = 0;
    count();
    EXPECT_EQ(rightTicks, 1);
    EXPECT_EQ(leftTicks, 1);
    car->SetIndicators(Indicators::Off);
    leftTicks = rightTicks = 0;
    count();
    EXPECT_EQ(rightTicks + leftTicks, 0);
}

TEST_F(CarLights, EmissiveMaterialsFollowTheirGradients) {
    CarLightGeneric* brake = Light(CarLightType::BrakeLight, -0.6f);
    CarLightGeneric* reverse = Light(CarLightType::ReverseLight, 0.6f);
    engine::GameObject* lens = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Lens");
    lens->transform()->SetParent(carObject->transform());
    auto* renderer = lens->GetComponent<engine::MeshRenderer>();
    const ColorGradient red{{{0, engine::Color::black()}, {1, engine::Color(1, 0, 0, 1)}}};
    const ColorGradient white{{{0, engine::Color::black()}, {1, engine::Color(0, 0.5f, 0.5f, 0)}}};
    brake->emitRenderers.push_back({renderer, 0, red});
    brake->emitRenderers.push_back({renderer, 7, red});  // no such material: skipped
    auto* cluster = lens->AddComponent<CarLightEmission>();
    cluster->material = 0;
    cluster->colorName = "_ClusterColor";
    cluster->lightConfigs = {{brake, red}, {reverse, white}};

    car->SetInputs(0, 1.0f, 0);
    body->vel = {0, 0, -5};
    Seconds(1);
    const engine::Color emission = renderer->materials()[0]->GetColor("_EmissionColor");
    EXPECT_NEAR(emission.r, 1.0f, 1e-3f);
    EXPECT_NEAR(emission.g, 0.0f, 1e-3f);
    const engine::Color sum = renderer->materials()[0]->GetColor("_ClusterColor");
    EXPECT_NEAR(sum.r, 1.0f, 1e-3f);
    EXPECT_NEAR(sum.g, 0.5f, 1e-3f);
    EXPECT_NEAR(sum.b, 0.5f, 1e-3f);
}

TEST(ColorGradientTest, EvaluatesBetweenKeysInAnyOrderAndHoldsTheEnds) {
    const ColorGradient g{{{1.0f, engine::Color(0, 0, 1, 1)}, {0.5f, engine::Color(1, 0, 0, 1)}}};
    EXPECT_EQ(g.Evaluate(0.0f), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(g.Evaluate(2.0f), engine::Color(0, 0, 1, 1));
    EXPECT_NEAR(g.Evaluate(0.75f).r, 0.5f, 1e-5f);
    EXPECT_NEAR(g.Evaluate(0.75f).b, 0.5f, 1e-5f);
    // A new gradient is white; a lamp's unauthored emission stays dark.
    EXPECT_EQ(ColorGradient{}.Evaluate(0.3f), engine::Color::white());
    EXPECT_EQ(EmissiveRenderer{}.color.Evaluate(1), engine::Color::black());
    EXPECT_EQ(LightConfig{}.color.Evaluate(1), engine::Color::black());
}

}  // namespace
}  // namespace game::test
