// Managers and localised components in a scene: applying on enable, switching language in the
// selector, missing keys and files, malformed data, and the texture and sound entities.
#include <filesystem>

#include "LocalizationFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "game/localization/LanguageDropDown.h"
#include "game/localization/LocalizableEntities.h"
#include "game/localization/LocalizationManagers.h"

namespace game::test {
namespace {

using engine::GameObject;

// Builds small localised scenes and checks what their components show after each change. A manager
// loads the data of the current language when enabled, entities take their value from it when they
// are enabled or the language changes, and the selector turns a dropdown index into a stored
// language. The manager must therefore exist before the entities, and IDs are mostly set while an
// object is inactive, so that the first enable already sees them. Tests with their own XML call
// ScratchData before creating a manager.
class LocalizedScene : public LocalizationFixture {
protected:
    // A text manager, one localised text per id, and the language selector.
    void Build(const std::vector<std::string>& ids) {
        GameObject* managerObject = GameObject::Create("Localization");
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<TextLocalizationManager>();
        managerObject->SetActive(true);
        for (const std::string& id : ids) {
            GameObject* go = GameObject::Create("Text " + id);
            texts.push_back(go->AddComponent<engine::Text>());
            go->SetActive(false);
            // The entity applies its text on enable, so the ID has to be in place before the
            // object is switched on again.
            go->AddComponent<TextLocalizableEntity>()->ID = id;
            go->SetActive(true);
        }

        GameObject* selector = GameObject::Create("Language");
        selector->SetActive(false);
        dropdown = selector->AddComponent<Dropdown>();
        caption = selector->AddComponent<engine::Text>();
        // The caption is attached before the selector component is enabled, so the starting
        // language can show in it.
        dropdown->captionText.Reset(caption);
        selector->AddComponent<LanguageDropDown>();
        selector->SetActive(true);
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (auto* t : texts) out.push_back(t->text);
        return out;
    }

    // These pointers don't own their components, which go away with the world, so they are stale
    // after World::Reset.
    std::vector<engine::Text*> texts;
    TextLocalizationManager* manager = nullptr;
    Dropdown* dropdown = nullptr;
    engine::Text* caption = nullptr;
};

TEST_F(LocalizedScene, TextsFollowTheSelectorInTheSameFrameAndAfterARestart) {
    // The process id keeps parallel runs apart. This test needs a store on disk, because the
    // memory-only one would lose the chosen language on Close.
    auto dir =
        std::filesystem::temp_directory_path() / ("cd_loc_scene_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir));
    // Nothing is stored yet, so the device language decides and the scene starts in German.
    DeviceLanguage::SetOverride(SystemLanguage::German);

    Build({"menu_play", "settings_language", "car_police"});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Spielen", "Sprache", "Streifenwagen"}));
    // The options run English, German, Spanish, which makes German index 1 and Spanish index 2.
    ASSERT_EQ(dropdown->options.size(), 3u);
    EXPECT_EQ(dropdown->value, 1);
    EXPECT_EQ(caption->text, "Deutsch");

    dropdown->SetValue(2);  // no frame in between
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Jugar", "Idioma", "Coche de policía"}));
    EXPECT_EQ(caption->text, "Español");
    EXPECT_EQ(StoredLanguage(), "Spanish");
    EXPECT_EQ(manager->GetValue("menu_back"), "Atrás");
    engine::World::Get().Tick(0.02f);

    // Restart: the store is reopened and the scene built again.
    engine::PlayerPrefs::Close();
    engine::World::Reset();
    engine::World::Get().SetActiveScene(engine::World::Get().CreateScene("Again", 0));
    // The old entries point into the world that was just reset, and Build only appends, so they
    // must go first.
    texts.clear();
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir));
    // The device now says English while the store says Spanish; the stored choice has to win.
    DeviceLanguage::SetOverride(SystemLanguage::English);
    Build({"menu_play"});
    EXPECT_EQ(Shown(), std::vector<std::string>{"Jugar"});
    EXPECT_EQ(dropdown->value, 2);
    // The store is closed before its directory is deleted, so nothing is written there afterwards.
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

TEST_F(LocalizedScene, SelectorIgnoresIndicesOutsideTheLanguages) {
    Build({"menu_play"});
    auto* selector = dropdown->GetComponent<LanguageDropDown>();
    // With three languages the valid indices are 0 to 2. An index outside them must leave both the
    // stored language and the shown text alone.
    selector->OnValueChanged(7);
    selector->OnValueChanged(-1);
    EXPECT_EQ(StoredLanguage(), "English");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Play"});
    // Disabled, it drops its options and no longer listens.
    selector->SetEnabled(false);
    EXPECT_TRUE(dropdown->options.empty());
}

TEST_F(LocalizedScene, AMissingKeyShowsEmptyAndLookupsGiveNothing) {
    Build({"menu_play", "no_such_key"});
    // With data loaded, an unknown key blanks the text, whereas a manager without data leaves the
    // authored text standing.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Play", ""}));
    EXPECT_EQ(manager->GetValue("no_such_key"), std::nullopt);
}

TEST_F(LocalizedScene, DisabledTextsKeepTheirTextUntilEnabledAgain) {
    Build({"menu_play", "menu_exit"});
    texts[1]->gameObject()->SetActive(false);
    // Only enabled entities follow the switch to German, so the second text keeps its English word
    // and catches up when its object is enabled again.
    dropdown->SetValue(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Spielen", "Exit"}));
    texts[1]->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Spielen", "Beenden"}));
}

TEST_F(LocalizedScene, FormatsFromLanguageDataNeverThrow) {
    // The last three entries are an unclosed placeholder, an index beyond the single argument and
    // a stray closing brace. Each must come back as written, since translators' mistakes should
    // not stop the game.
    ScratchData(R"(<data><text id="ok">Day {0}</text><text id="open">Day {0</text>
<text id="index">{0} of {3}</text><text id="brace">50} %</text></data>)");
    GameObject* go = GameObject::Create("Localization");
    auto* texts = go->AddComponent<TextLocalizationManager>();
    // The braces around 3 are the argument list, one value for placeholder {0}; they have nothing
    // to do with the {3} in the "index" text.
    EXPECT_EQ(texts->GetFormatted("ok", {3}), "Day 3");
    EXPECT_EQ(texts->GetFormatted("open", {3}), "Day {0");
    EXPECT_EQ(texts->GetFormatted("index", {3}), "{0} of {3}");
    EXPECT_EQ(texts->GetFormatted("brace", {3}), "50} %");
    EXPECT_EQ(texts->GetFormatted("missing", {3}), std::nullopt);
    EXPECT_TRUE(log.Contains("'open' is not a format", engine::LogLevel::Warning));
}

TEST_F(LocalizedScene, MalformedLanguageDataLeavesTheManagerWithoutData) {
    // The text element is complete but the root never closes, so the whole document is refused and
    // not even "menu_play" can be found.
    ScratchData("<data><text id=\"menu_play\">Play</text>");  // never closed
    GameObject* textObject = GameObject::Create("Title");
    auto* text = textObject->AddComponent<engine::Text>();
    text->text = "authored";
    GameObject* go = GameObject::Create("Localization");
    auto* texts = go->AddComponent<TextLocalizationManager>();
    // The entity is added after the failed load, so its first enable meets a manager that exists
    // but has no data.
    textObject->SetActive(false);
    textObject->AddComponent<TextLocalizableEntity>()->ID = "menu_play";
    textObject->SetActive(true);

    EXPECT_FALSE(texts->IsAvailable());
    EXPECT_TRUE(log.Contains("malformed XML", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("English/Data.xml", engine::LogLevel::Error));
    EXPECT_EQ(text->text, "authored");  // kept as authored
    // Applying by hand must report the missing data, naming the object, and not throw.
    text->GetComponent<TextLocalizableEntity>()->Apply();
    EXPECT_TRUE(log.Contains(
        "LocalizableEntity - Title : LocalizationManager is not assigned or not available.",
        engine::LogLevel::Error));
    EXPECT_EQ(texts->GetValue("menu_play"), std::nullopt);
    EXPECT_TRUE(log.Contains(ILocalizationManager::kNotInitialized, engine::LogLevel::Error));
    engine::World::Get().Tick(0.02f);  // the frame goes on
}

TEST_F(LocalizedScene, MissingDataFileAndMissingManagerAreLogged) {
    GameObject* lone = GameObject::Create("Lonely");
    lone->AddComponent<engine::Text>()->text = "kept";
    // This object is active, so the entity is enabled as soon as it is added, before its ID is
    // set; with no manager in the scene it logs the error and leaves the text alone.
    lone->AddComponent<TextLocalizableEntity>()->ID = "menu_play";
    EXPECT_TRUE(log.Contains("LocalizableEntity - Lonely : LocalizationManager is not assigned!",
                             engine::LogLevel::Error));
    EXPECT_EQ(lone->GetComponent<engine::Text>()->text, "kept");

    GameObject* go = GameObject::Create("Localization");
    auto* other = go->AddComponent<TextLocalizationManager>();
    // This name has a valid form but no file behind it, while the next one is refused for its
    // form.
    other->fileName = "NoSuchFile";
    EXPECT_FALSE(other->LoadData());
    other->fileName = "../../etc/passwd";
    EXPECT_FALSE(other->LoadData());
    EXPECT_TRUE(log.Contains("not a plain resource name", engine::LogLevel::Error));
}

TEST_F(LocalizedScene, TextureEntityChangesOnlyAMaterialInRange) {
    ScratchData(R"(<data><text id="sign">signs/english</text></data>)");
    GameObject* go = GameObject::Create("Localization");
    go->AddComponent<TextureLocalizationManager>();

    struct Case {
        int index;
        bool shared;
        bool changed;
    };
    // The renderer has two materials, so indices 0 and 1 are in range, and 2 and -1 fall just
    // outside on either end.
    for (const Case c : {Case{0, false, true}, Case{1, true, true}, Case{2, false, false},
                         Case{-1, false, false}}) {
        GameObject* board = GameObject::Create("Board");
        auto* renderer = board->AddComponent<engine::MeshRenderer>();
        auto m0 = engine::Material::Create(), m1 = engine::Material::Create();
        renderer->SetSharedMaterials({m0, m1});
        // Index, sharing flag and ID must all be set before the enable that applies the texture.
        board->SetActive(false);
        auto* entity = board->AddComponent<TextureLocalizableEntity>();
        entity->ID = "sign";
        entity->materialndex = c.index;
        entity->useSharedMaterial = c.shared;
        board->SetActive(true);
        if (!c.changed) {
            // Comparing the material itself, not just its texture, shows that the renderer still
            // uses the original in this slot.
            EXPECT_EQ(renderer->sharedMaterials()[0], m0) << c.index;  // no copies were made
            EXPECT_EQ(m0->mainTexture(), "");
            EXPECT_EQ(m1->mainTexture(), "");
        } else if (c.shared) {
            // In shared mode the texture lands on m1 itself, so any other renderer using that
            // material would show it as well.
            EXPECT_EQ(m1->mainTexture(), "signs/english");
        } else {
            // Without sharing, the renderer gets its own copy to change, so the texture is looked
            // up through materials().
            EXPECT_EQ(renderer->materials()[0]->mainTexture(), "signs/english");
            EXPECT_EQ(m0->mainTexture(), "");  // the shared material stays as it was
        }
    }
}

TEST_F(LocalizedScene, AudioEntitySetsTheClipAndPlaysASourceThatPlaysOnCreation) {
    ScratchData(
        R"(<data><text id="greeting">horn</text><text id="unknown">no_such_clip</text></data>)");
    GameObject* go = GameObject::Create("Localization");
    go->AddComponent<AudioLocalizationManager>();
    GameObject* speaker = GameObject::Create("Speaker");
    auto* source = speaker->AddComponent<engine::AudioSource>();
    // The source already exists when the entity is enabled, so the entity can set its clip and
    // start it in one step.
    speaker->SetActive(false);
    auto* entity = speaker->AddComponent<AudioLocalizableEntity>();
    entity->ID = "greeting";
    speaker->SetActive(true);
    // A hard assert, because the next line dereferences the clip.
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name(), "horn");
    EXPECT_TRUE(source->isPlaying());

    entity->ID = "unknown";
    entity->Apply();
    // An unknown sound clears the clip, so the speaker doesn't keep the horn from the previous ID.
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_TRUE(log.Contains("no sound 'no_such_clip'", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace game::test
