// Every word a player reads on the city's screens comes from the language data; the map opens
// from its button and from the minimap; and the pause menu offers what a player expects of it.
#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ContentFixture.h"
#include "engine/runtime/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"
#include "game/core/GamePause.h"
#include "game/localization/LanguageData.h"
#include "game/localization/LocalizableEntities.h"
#include "game/settings/GameSettings.h"

namespace content {
namespace {

using engine::GameObject;

// Bytes from 0x80 up count as letters, so one accented or other non-ASCII character in UTF-8 is
// enough. "120" gives false, "N" gives true, and so does "×", whose two bytes are C3 97. Reading
// through unsigned char keeps those bytes in the range std::isalpha accepts.
bool HasLetters(const std::string& s) {
    for (unsigned char c : s)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

class CityLabels : public ContentTest {
protected:
    // The time scale and the settings-closed listeners are static, so they would carry over into
    // the next test. They are put back here because the base teardown does not do it, and this
    // also runs after a failed ASSERT.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        game::GameSettings::onSettingsClosed.Clear();
        ContentTest::TearDown();
    }
};

// Sorts the scene's texts into three groups: those outside a canvas or named in a component's
// fields are skipped, those without a localizable entity must hold no letters, and the rest must
// have a non-empty value in each language.
TEST_F(CityLabels, EveryLabelHasAKeyInAllThreeLanguages) {
    std::string error;
    engine::Scene* city = LoadCity(error);
    ASSERT_NE(city, nullptr) << error;
    std::vector<game::LanguageData> languages;
    // The order fixes the index printed on failure: 0 is English, 1 German, 2 Spanish.
    for (const char* lang : {"English/Data", "German/Data", "Spanish/Data"}) {
        auto data = game::LanguageData::LoadResource(lang, error);
        ASSERT_TRUE(data) << lang << ": " << error;
        languages.push_back(std::move(*data));
    }
    // Texts the game writes itself carry values (speed, gear, the language caption), not words of
    // their own: those are the texts some component of the scene points at.
    std::set<std::string> referenced;
    {
        std::ifstream in(CD_SOURCE_DIR "/data/scenes/city.json");
        // With exceptions turned off, malformed JSON comes back as a discarded value, which the
        // next check turns into a test failure.
        nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(scene.is_discarded());
        // Gathers strings at any depth, whether or not they are paths. The surplus does no harm,
        // since a string matters only when it equals some text's full path. Numbers, booleans and
        // null iterate an empty array, which ends the recursion.
        std::function<void(const nlohmann::json&)> strings = [&](const nlohmann::json& j) {
            if (j.is_string()) referenced.insert(j.get<std::string>());
            for (const auto& item : j.is_structured() ? j : nlohmann::json::array()) strings(item);
        };
        std::function<void(const nlohmann::json&)> objects = [&](const nlohmann::json& o) {
            // A component without fields yields null here, which adds nothing.
            for (const auto& c : o.value("components", nlohmann::json::array()))
                strings(c.value("fields", nlohmann::json()));
            for (const auto& child : o.value("children", nlohmann::json::array())) objects(child);
        };
        for (const auto& o : scene["objects"]) objects(o);
    }
    std::set<const engine::Text*> written;
    for (engine::Text* t : engine::FindObjectsOfType<engine::Text>(true))
        if (referenced.count(t->transform()->Path())) written.insert(t);

    int labels = 0;
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>(true)) {
        // A text in the written set is passed over even if it has a localizable entity, and does
        // not add to the label count.
        if (!text->GetComponentInParent<engine::Canvas>(true) || written.count(text)) continue;
        const std::string path = text->transform()->Path();
        auto* entity = text->GetComponent<game::TextLocalizableEntity>();
        if (!entity) {
            EXPECT_FALSE(HasLetters(text->text))
                << path << " reads \"" << text->text << "\" without a language key";
            continue;
        }
        ++labels;
        for (size_t i = 0; i < languages.size(); ++i) {
            std::optional<std::string> value = languages[i].Find(entity->ID);
            EXPECT_TRUE(value && !value->empty())
                << path << ": no text for \"" << entity->ID << "\" in language " << i;
        }
    }
    // Guards against a pass with little or nothing checked: 30 labels still fail, 31 are enough.
    EXPECT_GT(labels, 30);  // the on-foot, in-car, settings, pause and map screens
}

TEST_F(CityLabels, TheMapOpensFromItsButtonAndTheMinimapAndClosesByItsButton) {
    std::string error;
    engine::Scene* city = LoadCity(error);
    ASSERT_NE(city, nullptr) << error;
    Seconds(0.2f);
    GameObject* screen = city->FindByPath("Map Canvas/Map Screen");
    ASSERT_NE(screen, nullptr);
    for (const char* opener : {"Map Canvas/Map Button", "Map Canvas/Minimap/Mask"}) {
        SCOPED_TRACE(opener);
        // On the second pass this also relies on the close button having worked in the first.
        EXPECT_FALSE(screen->activeSelf());
        ASSERT_TRUE(engine::UI::Press(opener)) << engine::UI::Press(opener).reason;
        Seconds(0.3f);
        EXPECT_TRUE(screen->activeSelf());
        ASSERT_TRUE(engine::UI::Press("Map Canvas/Map Screen/Close Button"));
        Seconds(0.3f);
        EXPECT_FALSE(screen->activeSelf());
    }
}

TEST_F(CityLabels, PauseMenuOffersResumeRestartSettingsAndQuit) {
    std::string error;
    engine::Scene* city = LoadCity(error);
    ASSERT_NE(city, nullptr) << error;
    Seconds(0.2f);
    ASSERT_TRUE(engine::UI::Press("Pause Canvas/Pause Button"));
    // One frame passes between the press and the listing, which is a snapshot taken once.
    engine::World::Get().Tick(0.02f);
    const std::string menu = "Pause Canvas/Pause Screen/";
    std::vector<std::string> pressable = engine::UI::ListPressable();
    for (const char* b : {"Resume Button", "Restart Button", "Settings Button", "Quit Button"})
        EXPECT_NE(std::find(pressable.begin(), pressable.end(), menu + b), pressable.end()) << b;

    // Settings opens above the pause screen (its canvas draws later) and closes back to it.
    ASSERT_TRUE(engine::UI::Press(menu + "Settings Button"));
    engine::World::Get().Tick(0.02f);
    GameObject* window = city->FindByPath("Settings Canvas/Window");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->activeInHierarchy());
    auto order = [&](const char* canvas) {
        return city->FindByPath(canvas)->GetComponent<engine::Canvas>()->sortingOrder;
    };
    EXPECT_GT(order("Settings Canvas"), order("Pause Canvas"));
    ASSERT_TRUE(engine::UI::Press("Settings Canvas/Window/Close Button"));
    Seconds(0.1f);
    EXPECT_FALSE(window->activeInHierarchy());
    // Closing the settings must leave the game paused, not resume it.
    EXPECT_TRUE(game::GamePause::Paused);

    // Checked beforehand, so that the request seen below can only come from the button.
    EXPECT_FALSE(engine::World::Get().quitRequested());
    ASSERT_TRUE(engine::UI::Press(menu + "Quit Button"));
    // No frame runs after the press, so the button's handler itself has to raise the request.
    EXPECT_TRUE(engine::World::Get().quitRequested());
}

}  // namespace
}  // namespace content
