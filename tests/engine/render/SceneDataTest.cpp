// Render components as scene data names them.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

// Loads a small scene file and checks that its component names and values arrive as typed fields
// on the mesh filter, renderer, light, flare and camera, and that the lamp is visible after one
// tick.
TEST(RenderSceneDataTest, LoadsCamerasRenderersAndLights) {
    World::Reset();
    SceneManager::Get().SetDataRoot(std::string(CD_SOURCE_DIR) + "/tests/engine/render/data");
    std::string error;
    Scene* scene = SceneManager::Get().LoadSceneFile("lamp.json", LoadSceneMode::Single, &error);
    ASSERT_NE(scene, nullptr) << error;
    GameObject* lamp = scene->FindByPath("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetComponent<MeshFilter>()->primitive, PrimitiveType::Cylinder);
    auto* renderer = lamp->GetComponent<MeshRenderer>();
    // Stops here if no material was loaded, since the next lines go through the pointer.
    ASSERT_TRUE(renderer->sharedMaterial());
    EXPECT_EQ(renderer->sharedMaterial()->shader, "Unlit");
    EXPECT_EQ(renderer->sharedMaterial()->color(), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(lamp->GetComponent<Light>()->type, LightType::Spot);
    EXPECT_EQ(lamp->GetComponent<Light>()->spotAngle, 45);
    EXPECT_EQ(lamp->GetComponent<LensFlare>()->brightness, 0.5f);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->fieldOfView, 50);
    World::Get().Tick(0.02f);
    EXPECT_TRUE(renderer->isVisible());
    // There is no fixture here to clean up, so the test clears the shared world itself; `lamp` and
    // `renderer` are invalid afterwards.
    World::Reset();
}

}  // namespace
}  // namespace engine
