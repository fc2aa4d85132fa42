// Weapons, breakables and alarms: the swing's timing, what a swing strikes, carrying one weapon
// at a time, glass that breaks into fragments that settle and go, and the alarm's blink.
#include "VehiclesFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Random.h"
#include "game/vehicles/Breakable.h"
#include "game/vehicles/CarAlarm.h"
#include "game/vehicles/Hittable.h"
#include "game/vehicles/Weapon.h"
#include "game/vehicles/WeaponHolder.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// A target that counts what struck it.
class Dummy : public engine::Component, public Hittable {
public:
    std::string TypeName() const override { return "Dummy"; }
    int hits = 0;
    engine::GameObject* lastHitter = nullptr;
    // Keeps the count and the last hitter only. The weapon is ignored, and lastHitter stays null
    // until the first strike.
    void Hit(Weapon*, engine::GameObject* hitter) override {
        ++hits;
        lastHitter = hitter;
    }
};

// Fixture for the weapon and alarm tests. The bat stands at the origin and its targets are lined
// up along +Z, so a block's z decides whether it is in reach and which one comes first. The swing
// and the hit have separate silent clips, which lets a test tell from the bat's audio source what
// sounded.
class Weapons : public VehiclesTest {
protected:
    void SetUp() override {
        VehiclesTest::SetUp();
        fire = engine::AudioClip::Silence("swing", 0.3f);
        hit = engine::AudioClip::Silence("thud", 0.3f);
    }

    // A bat at the origin facing +Z, striking every layer within 1 m.
    WeaponMeele* MakeBat(engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create("Bat", parent);
        go->SetActive(false);  // woken once its fields are set, as a scene does
        auto* bat = go->AddComponent<WeaponMeele>();
        bat->mask = engine::LayerMask{-1};
        bat->fireSound = fire;
        bat->hitSound = hit;
        go->SetActive(true);
        return bat;
    }
    // The position is the block's centre, so the near face lies half the depth closer: a default
    // block at z = 0.6 is met at 0.55. It has no body and therefore stays where it is put.
    static GameObject* Block(const char* name, float z, float depth = 0.1f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 0, z});
        go->AddComponent<engine::BoxCollider>()->size = {1, 1, depth};
        return go;
    }
    static Dummy* Target(const char* name, float z) {
        return Block(name, z)->AddComponent<Dummy>();
    }
    // Compares clip pointers, not names or lengths, which is enough because the fixture hands the
    // bat these very clips.
    bool Heard(WeaponMeele* bat, const engine::AudioClipPtr& clip) {
        for (auto& v : bat->GetComponentInChildren<engine::AudioSource>()->oneShots())
            if (v.clip == clip) return true;
        return false;
    }

    engine::AudioClipPtr fire, hit;
};

TEST_F(Weapons, OneSwingPerSecondWithItsHitHalfwayThrough) {
    WeaponMeele* bat = MakeBat();
    Dummy* target = Target("Target", 0.6f);
    Frames(1);
    bat->Fire();
    EXPECT_TRUE(bat->IsFiring);
    // The hit is due 0.5 s into the swing. Looking at 0.4 s and again at 0.6 s brackets it.
    Seconds(0.4f);
    EXPECT_EQ(target->hits, 0);
    Seconds(0.2f);
    EXPECT_EQ(target->hits, 1);
    EXPECT_EQ(target->lastHitter, bat->gameObject());
    bat->Fire();  // 0.6 s into the swing: ignored
    // This brings the time to 1.2 s. Had the second Fire started a new swing at 0.6 s, its hit
    // would have landed at 1.1 s and the bat would still be firing.
    Seconds(0.6f);
    EXPECT_EQ(target->hits, 1);
    EXPECT_FALSE(bat->IsFiring);
    bat->Fire();
    Seconds(0.6f);
    EXPECT_EQ(target->hits, 2);
}

TEST_F(Weapons, OnlyTheNearestHittableIsStruckAndAnyContactSoundsTheHit) {
    struct Case {
        const char* what;
        bool wall, nearTarget, farTarget;
        bool hitHeard;
        int nearHits, farHits;
    } cases[] = {
        {"nothing in reach", false, false, false, false, 0, 0},
        {"a wall alone", true, false, false, true, 0, 0},
        {"two targets in a row", false, true, true, true, 1, 0},
        {"a target behind the wall", true, false, true, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from a new world, or blocks left by the case before would stand in the
        // bat's way.
        engine::World::Reset();
        WeaponMeele* bat = MakeBat();
        // The wall carries no Hittable. It makes the bat sound its hit but does not shield what
        // stands behind it, as the last case shows.
        if (c.wall) Block("Wall", 0.3f);
        // Made far one first, so the ray's raw order cannot decide for the nearest.
        Dummy* far = c.farTarget ? Target("Far", 0.8f) : nullptr;
        Dummy* near = c.nearTarget ? Target("Near", 0.5f) : nullptr;
        // Its near face is at 1.45, past the 1 m reach. It is there in every case, so the first
        // one also proves that a target too far off makes no sound.
        Block("Out of reach", 1.5f)->AddComponent<Dummy>();
        Frames(1);
        bat->Fire();
        EXPECT_TRUE(Heard(bat, fire));
        // Just after the hit at 0.5 s and well within the 0.3 s the hit clip lasts.
        Seconds(0.55f);
        EXPECT_EQ(Heard(bat, hit), c.hitHeard);
        EXPECT_EQ(near ? near->hits : 0, c.nearHits);
        EXPECT_EQ(far ? far->hits : 0, c.farHits);
    }
}

TEST_F(Weapons, HidingMidSwingLetsTheNextShowSwingAtOnce) {
    GameObject* player = GameObject::Create("Player");
    MakeBat(player->transform());
    // The test never assigns the holder's weapon. The holder takes the bat already parented under
    // the player, and begins with it hidden.
    auto* holder = player->AddComponent<WeaponHolder>();
    EXPECT_FALSE(holder->IsWeaponShown());
    holder->ShowGun();
    ASSERT_TRUE(holder->IsWeaponShown());
    Dummy* target = Target("Target", 0.6f);
    Frames(1);
    holder->Fire();
    Seconds(0.2f);
    // Hidden at 0.2 s, with the hit still 0.3 s away. If hiding left that hit pending, it would
    // land during the second swing and the final count would be 2.
    holder->HideWeapon();
    holder->ShowGun();
    EXPECT_FALSE(holder->weapon->IsFiring);
    holder->Fire();
    EXPECT_TRUE(holder->weapon->IsFiring);
    Seconds(0.6f);
    EXPECT_EQ(target->hits, 1);  // the hidden swing never struck
}

TEST_F(Weapons, OneWeaponAtATimeAndADropPutsItBackWhereItLay) {
    GameObject* player = GameObject::Create("Player");
    MakeBat(player->transform());
    auto* holder = player->AddComponent<WeaponHolder>();
    std::vector<Weapon*> changes;
    // The event is static and shared by all holders, while this listener refers to a local vector.
    // It therefore has to be removed before the test returns.
    WeaponHolder::onWeaponChanged.AddListener(player, [&](Weapon* w) { changes.push_back(w); });

    // Builds a place where a weapon lies: the object on show and a button beside it, both under
    // one parent. The lying object is separate from the bat the holder carries.
    auto spot = [&](const char* name) {
        GameObject* s = GameObject::Create(name);
        GameObject* lying = GameObject::Create("Lying", s->transform());
        auto* thumb = GameObject::Create("Thumb", s->transform())->AddComponent<WeaponThumb>();
        thumb->weapon.Reset(lying);
        thumb->weaponHolder.Reset(holder);
        return thumb;
    };
    WeaponThumb* first = spot("First");
    WeaponThumb* second = spot("Second");

    first->OnInteract();
    EXPECT_TRUE(holder->IsWeaponShown());
    EXPECT_TRUE(first->IsWeaponPickedUp());
    second->OnInteract();  // hands full: the second stays lying
    EXPECT_FALSE(second->IsWeaponPickedUp());
    EXPECT_TRUE(holder->IsWeaponShown());
    first->OnInteract();  // dropped back at its spot
    EXPECT_FALSE(holder->IsWeaponShown());
    EXPECT_FALSE(first->IsWeaponPickedUp());
    // One change for the pick-up and one for the drop, which reports null. The refused second
    // button must not add a third.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NE(changes[0], nullptr);
    EXPECT_EQ(changes[1], nullptr);
    WeaponHolder::onWeaponChanged.RemoveAllListeners();
}

// Fixture for a window made of one whole pane and three hidden fragments. A hit on the Brokable
// hides the pane and turns the fragments into falling bodies, which lose those bodies once at rest
// and later vanish; Reset brings the pane back. The ground is there for the pieces to settle on.
class Glass : public VehiclesTest {
protected:
    void SetUp() override {
        VehiclesTest::SetUp();
        // A fixed seed gives the same random sequence on every run, so the timing checks below do
        // not vary.
        engine::Random::InitState(7);
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};

        GameObject* go = GameObject::Create("Window");
        go->SetActive(false);
        go->transform()->SetPosition({0, 1, 0});
        pane = GameObject::Create("Pane", go->transform());
        pane->AddComponent<engine::BoxCollider>()->size = {2, 2, 0.05f};
        GameObject* pieces = GameObject::Create("Fragments", go->transform());
        for (int i = 0; i < 3; ++i) {
            GameObject* f = GameObject::Create("Piece", pieces->transform());
            // The pieces are centred at x = -0.6, 0 and 0.6. Being 0.4 wide, they start 0.2 apart
            // and do not overlap when they are given bodies.
            f->transform()->SetLocalPosition({-0.6f + 0.6f * i, 0.3f, 0});
            f->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.05f};
            f->AddComponent<BrokenFragment>();
        }
        auto* b = go->AddComponent<Brokable>();
        // Set while the window is still inactive. The tests find three entries in
        // brokable->fragments without filling it, so the list comes from this container.
        b->fragmentsContainer.Reset(pieces->transform());
        go->SetActive(true);
        brokable = b;
        brokable->onBrokenStateChanged.Subscribe(
            nullptr, [this](Brokable*, bool on) { seen.push_back(on); });
    }

    Brokable* brokable = nullptr;
    GameObject* pane = nullptr;
    std::vector<bool> seen;
};

TEST_F(Glass, StartsWholeBreaksOnEveryHitAndResetsWithoutBodies) {
    ASSERT_EQ(brokable->fragments.size(), 3u);
    EXPECT_TRUE(pane->activeSelf());
    for (auto& f : brokable->fragments) EXPECT_FALSE(f->gameObject()->activeSelf());

    brokable->Hit(nullptr, nullptr);
    // The second hit falls on glass that is already broken and is still announced, hence two true
    // entries.
    brokable->Hit(nullptr, nullptr);
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    EXPECT_TRUE(brokable->IsBroken);
    EXPECT_FALSE(pane->activeSelf());
    EXPECT_TRUE(brokable->isActiveAndEnabled());  // still there to be reset
    // The body exists only while a piece is moving: it is there after a break and gone after
    // coming to rest or a reset.
    for (auto& f : brokable->fragments) EXPECT_TRUE(f->rig);
    Seconds(0.3f);
    BrokenFragment* piece = brokable->fragments[0].Get();
    EXPECT_LT(piece->transform()->position().y, piece->originPos.y);  // falling

    brokable->Reset();
    EXPECT_EQ(seen.back(), false);
    EXPECT_TRUE(pane->activeSelf());
    for (auto& f : brokable->fragments) {
        EXPECT_FALSE(f->gameObject()->activeSelf());
        EXPECT_FALSE(f->rig);
        // The pieces have been falling for 0.3 s, so this shows that the reset moves them back and
        // does not merely hide them.
        EXPECT_NEAR(Vector3::Distance(f->transform()->position(), f->originPos), 0, 1e-4f);
    }
}

TEST_F(Glass, FragmentsSettleAfterAStepAndGoSomeSecondsLater) {
    brokable->Hit(nullptr, nullptr);
    BrokenFragment* piece = brokable->fragments[0].Get();
    // A body that has just been added has no speed yet, and a check for rest made now would take
    // it for settled in mid-air.
    piece->Update();  // before any physics step: not yet judged at rest
    EXPECT_TRUE(piece->rig);
    // The lower edges start 1.1 m up, a fall of roughly half a second, so most of the 4 s is left
    // for coming to rest.
    Seconds(4);  // fallen onto the ground and still
    for (auto& f : brokable->fragments) {
        EXPECT_FALSE(f->rig) << "at rest, the body goes";
        EXPECT_TRUE(f->gameObject()->activeSelf());
        // A piece has its centre at 0.2 when standing on edge and near 0.03 when flat, so either
        // way of landing passes.
        EXPECT_LT(f->transform()->position().y, 0.3f);
    }
    Seconds(2.5f);  // 6.5 s after the break: none gone yet
    for (auto& f : brokable->fragments) EXPECT_TRUE(f->gameObject()->activeSelf());
    // This makes 16.5 s since the break, well short of the 30 s limit for pieces that never
    // settle, so it is the wait after coming to rest that removes them.
    Seconds(10);  // past the longest rest
    for (auto& f : brokable->fragments) EXPECT_FALSE(f->gameObject()->activeSelf());
}

TEST_F(Glass, AFragmentThatNeverSettlesGoesThirtySecondsAfterTheBreak) {
    // With nothing to land on, the pieces keep falling and never reach rest, which leaves only the
    // time limit to end them. The checks at 29.5 and 30.5 s bracket it.
    engine::World::Get().DestroyImmediate(GameObject::Find("Ground"));
    brokable->Hit(nullptr, nullptr);
    BrokenFragment* piece = brokable->fragments[0].Get();
    Seconds(29.5f);
    EXPECT_TRUE(piece->gameObject()->activeSelf());
    EXPECT_TRUE(piece->rig);
    Seconds(1);
    EXPECT_FALSE(piece->gameObject()->activeSelf());
}

TEST_F(Weapons, AnAlarmBlinksWhileOnAndIsSilentOff) {
    GameObject* building = GameObject::Create("Shop");
    auto* siren =
        GameObject::Create("Siren", building->transform())->AddComponent<engine::AudioSource>();
    siren->clip = engine::AudioClip::Silence("alarm", 1);
    auto* alarm = building->AddComponent<AlarmSystem>();
    Frames(1);
    EXPECT_FALSE(siren->enabled());
    EXPECT_TRUE(siren->loop);

    alarm->IsOn = true;
    // Setting IsOn only changes the flag; the siren is looked at after a frame has let the alarm
    // act on it.
    Frames(1);
    EXPECT_TRUE(siren->enabled());
    EXPECT_TRUE(siren->isPlaying());
    std::vector<bool> phases;
    for (int i = 0; i < 50; ++i) {  // one second
        Frames(1);
        // Stores a value only when it differs from the last, so the length of the list is the
        // number of phases seen. The range of 4 to 6 allows for a window that opens or closes
        // partway through one.
        if (phases.empty() || phases.back() != alarm->emit) phases.push_back(alarm->emit);
    }
    // 0.2 s per phase: five phases in a second (a full blink every 0.4 s).
    EXPECT_GE(phases.size(), 4u);
    EXPECT_LE(phases.size(), 6u);

    alarm->IsOn = false;
    bool phase = alarm->emit;
    // Thirty frames are 0.6 s, or three phases. A blink still running would have flipped an odd
    // number of times and ended on the opposite value.
    Frames(30);
    EXPECT_FALSE(siren->enabled());
    EXPECT_EQ(alarm->emit, phase);
}

TEST_F(Weapons, AnAlarmLampFlashesWhileSeenAndGoesDarkWhenSilencedMidFlash) {
    GameObject* eye = GameObject::Create("Eye");
    eye->AddComponent<engine::Camera>();  // at the origin, looking along +Z
    GameObject* shop = GameObject::Create("Shop");
    auto* alarm = shop->AddComponent<AlarmSystem>();
    // Makes a cube lamp under the shop, where the alarm is. Its gradient runs from black to pure
    // red, so the red channel alone tells dark (0) from lit (1).
    auto lamp = [&](const char* name, float z) {
        GameObject* go = engine::CreatePrimitive(engine::PrimitiveType::Cube, name);
        go->transform()->SetParent(shop->transform());
        go->transform()->SetPosition({0, 0, z});
        auto* painter = go->AddComponent<AlarmRenderer>();
        painter->emissionGradient = {{{0, engine::Color::black()}, {1, engine::Color(1, 0, 0, 1)}}};
        return go->GetComponent<engine::MeshRenderer>();
    };
    engine::MeshRenderer* seen = lamp("Seen", 3);
    // Behind the camera, which looks along +Z, so it is never in view.
    engine::MeshRenderer* behind = lamp("Behind", -3);
    auto glow = [](engine::MeshRenderer* m) {
        return m->materials()[0]->GetColor("_EmissionColor").r;
    };
    Frames(1);
    alarm->IsOn = true;
    bool lit = false, dark = false;
    for (int i = 0; i < 50; ++i) {  // a second: both phases
        Frames(1);
        (glow(seen) > 0.99f ? lit : dark) = true;
        // The missing property shows that the colour was never written at all, which a black
        // reading could not prove.
        EXPECT_FALSE(behind->materials()[0]->HasProperty("_EmissionColor"))
            << "a lamp nobody sees is not painted";
    }
    EXPECT_TRUE(lit);
    EXPECT_TRUE(dark);
    // Twenty frames are 0.4 s, a full blink, so a lit moment has to turn up before the loop gives
    // out.
    for (int i = 0; i < 20 && glow(seen) < 0.99f; ++i) Frames(1);
    ASSERT_GT(glow(seen), 0.99f);
    alarm->IsOn = false;  // silenced while lit
    // Going dark takes one more painting after the alarm is off. If painting simply stopped, the
    // lamp would keep its last red.
    Frames(1);
    EXPECT_EQ(glow(seen), 0.0f);
    // Three phases' worth of frames, to show that the lamp stays dark and does not pick the blink
    // up again.
    Frames(30);
    EXPECT_EQ(glow(seen), 0.0f);
}

}  // namespace
}  // namespace game::test
