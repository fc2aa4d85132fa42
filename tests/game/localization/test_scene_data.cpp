// The components as scene data names them: a scene file whose texts come before their manager,
// with the language selector, loads and shows the player's language.
#include <fstream>

#include "LocalizationFixture.h"
#include "engine/ui/Graphic.h"
#include "game/localization/Dropdown.h"

namespace game::test {
namespace {

using LocalizationSceneData = LocalizationFixture;

// This covers two things that unit tests on a single component miss: resolving a text when its
// manager comes later in the same file, and a selector reaching a text that is already on screen.
TEST_F(LocalizationSceneData, TextsBeforeTheirManagerInAScene) {
    auto root = ScratchData(R"(<data><text id="title">Title</text></data>)");
    std::filesystem::create_directories(root / "localization" / "German");
    std::ofstream(root / "localization" / "German" / "Data.xml")
        << R"(<?xml version="1.0" encoding="utf-8"?><data><text id="title">Titel</text></data>)";
    // The manager is the last object, so the localizable text is read before the manager it needs.
    // The authored string differs from both translations, so a text that was never resolved fails
    // the first check below.
    std::ofstream(root / "menu.json") << R"({
  "name": "Menu",
  "objects": [
    {"name": "Title", "components": [
      {"type": "Text", "fields": {"text": "authored"}},
      {"type": "TextLocalizableEntity", "fields": {"ID": "title"}}]},
    {"name": "Language", "components": [
      {"type": "Dropdown", "fields": {"captionText": "Language"}},
      {"type": "Text"},
      {"type": "LanguageDropDown"}]},
    {"name": "Localization", "components": [
      {"type": "TextLocalizationManager", "fields": {"fileName": "Data"}}]}
  ]
})";
    std::string error;
    ASSERT_TRUE(engine::SceneManager::Get().LoadSceneFile("menu.json",
                                                          engine::LoadSceneMode::Single, &error))
        << error;
    auto* title = engine::GameObject::Find("Title")->GetComponent<engine::Text>();
    EXPECT_EQ(title->text, "Title");
    auto* dropdown = engine::GameObject::Find("Language")->GetComponent<Dropdown>();
    // Asserted rather than expected, because option 1 is selected next and has to exist.
    ASSERT_EQ(dropdown->options.size(), 3u);
    // Option 1 is German here. Changing the value has to update the loaded text without another
    // scene load.
    dropdown->SetValue(1);
    EXPECT_EQ(title->text, "Titel");
    EXPECT_FALSE(log.Contains("not assigned", engine::LogLevel::Error));
}

}  // namespace
}  // namespace game::test
