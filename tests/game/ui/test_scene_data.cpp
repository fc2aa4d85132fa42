// The interaction components as scene data name them: a scene file builds a working door.
#include "InteractionFixture.h"
#include "engine/physics/Collider.h"
#include "game/ui/InteractiveSound.h"
#include "game/ui/InteractiveTransformOpener.h"

namespace game::test {
namespace {

// Loads a scene and checks that the components it names carry their authored values and are wired
// to each other, then presses the door's button as a player would. The order matters: physics has
// to step before the sphere collider is examined, and Show has to provide the button before it can
// be pressed. That one press must reach both the scene-bound listener and the door's movement. The
// world is global, so it is reset before and after.
TEST(InteractionSceneData, SceneFileBuildsADoorWithItsButtonSoundAndOpener) {
    engine::World::Reset();
    engine::SceneManager::Get().SetDataRoot(CD_GAME_UI_TEST_DATA);
    std::string error;
    ASSERT_TRUE(engine::SceneManager::Get().LoadSceneFile("scenes/interaction.json",
                                                          engine::LoadSceneMode::Single, &error))
        << error;
    auto* door = engine::FindFirstObjectOfType<InteractiveTransform>();
    auto* thumb = engine::FindFirstObjectOfType<ButtonThumb>();
    auto* sound = engine::FindFirstObjectOfType<InteractiveSound>();
    auto* opener = engine::FindFirstObjectOfType<InteractiveTransformOpener>();
    ASSERT_TRUE(door && thumb && sound && opener);
    EXPECT_FLOAT_EQ(door->time, 0.5f);
    EXPECT_TRUE(door->moveOnInteract);
    EXPECT_FALSE(door->rotateOnInteract);
    EXPECT_EQ(thumb->attachedObject.Get(), door);
    EXPECT_FLOAT_EQ(thumb->colliderRadius, 1.5f) << "the authored sphere's radius is kept";
    EXPECT_FLOAT_EQ(sound->audioConfig.minDistance, 1);
    EXPECT_EQ(opener->transforms.size(), 1u);
    EXPECT_TRUE(opener->mask.Contains(8));
    EXPECT_TRUE(opener->logCollisions);

    // After the first physics step the thumb carries a trigger sphere of that radius.
    for (int i = 0; i < 3; ++i) engine::World::Get().Tick(0.02f);
    auto* sphere = thumb->GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger);
    EXPECT_FLOAT_EQ(sphere->radius, 1.5f);

    thumb->Show();
    ASSERT_TRUE(thumb->button);
    EXPECT_EQ(thumb->button->image->sprite, "door");
    EXPECT_EQ(thumb->thumbObject->transform()->localScale(), Vector3(1.5f, 1.5f, 0));
    ASSERT_TRUE(engine::UI::Press(thumb->button->transform()->Path()));
    EXPECT_TRUE(engine::GameObject::Find("Lamp")) << "the scene-bound onInteract listener ran";
    // Forty steps of 0.02 s make 0.8 s, past the door's time of 0.5 s, so it must be resting at
    // its end position by then.
    for (int i = 0; i < 40; ++i) engine::World::Get().Tick(0.02f);
    EXPECT_TRUE(door->transform()->localPosition() == Vector3(0, 3, 5));
    engine::World::Reset();
}

}  // namespace
}  // namespace game::test
