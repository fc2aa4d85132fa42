// A scene file that names an unknown component, field or reference, or holds a value of the
// wrong type, is refused with one message naming the file, the object and the field, and
// leaves the open scenes untouched.
#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "engine/runtime/Log.h"

namespace scenetest {
namespace {

// One bad scene file and the parts that its error message must contain. The label also names the
// test, the folder and the file, so it must be unique and hold only letters, digits and
// underscores, as gtest requires of parameter names.
struct Refusal {
    const char* label;
    const char* json;
    const char* objectPath;  // "" when the problem is above any object
    // Looked for anywhere in the message, like problem; an empty string matches any message.
    const char* field;
    const char* problem;
};

// Expected places take two forms: an object path plus a field when the object is known, or a
// position in the file such as objects[0].children[0].template when it is not. Indices count from
// 0, so Probe.points[1] is the second point, [1,2], which lacks its z.
const Refusal kRefusals[] = {
    {"unknown_component",
     R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Nope"}]}]}]})",
     "A/B", "components[0]", "unknown component type 'Nope'"},
    {"unknown_field",
     R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"sped":3}}]}]})", "A",
     "Probe.sped", "unknown field"},
    {"wrong_type",
     R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"speed":"fast"}}]}]})", "A",
     "Probe.speed", "expected a number"},
    {"wrong_type_in_list",
     R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"points":[[1,2,3],[1,2]]}}]}]})",
     "A", "Probe.points[1]", "expected [x, y, z]"},
    {"record_field",
     R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"route":[{"wait":"x"}]}}]}]})",
     "A", "Probe.route[0].wait", "expected a number"},
    {"bad_reference",
     R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"target":"A/Missing"}}]}]})",
     "A", "Probe.target", "no object at path 'A/Missing'"},
    {"reference_to_missing_component",
     R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"peer":"B"}}]},{"name":"B"}]})",
     "A", "Probe.peer", "no component"},
    {"unknown_enum",
     R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"kind":"GOLD"}}]}]})", "A",
     "Probe.kind", "'GOLD' is not a value of Kind"},
    {"unknown_operation",
     R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"onFire":[{"target":"A","component":"Probe","operation":"Explode"}]}}]}]})",
     "A", "Probe.onFire[0]", "unknown operation 'Probe.Explode'"},
    {"binding_unknown_component",
     R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"onFire":[{"target":"A","component":"Ghost","operation":"Fire"}]}}]}]})",
     "A", "Probe.onFire[0]", "unknown component type 'Ghost'"},
    {"binding_bad_target",
     R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"onFire":[{"target":"Z","component":"Probe","operation":"Fire"}]}}]}]})",
     "A", "Probe.onFire[0]", "no object at path 'Z'"},
    {"binding_arg_type",
     R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"onFire":[{"target":"A","component":"Probe","operation":"SetCount","arg":"x"}]}}]}]})",
     "A", "Probe.onFire[0]", "takes a int"},
    {"unknown_template", R"({"objects":[{"name":"A","children":[{"template":"NoSuchCar"}]}]})", "",
     "objects[0].children[0].template", "unknown template 'NoSuchCar'"},
    {"template_escape", R"({"objects":[{"template":"../../etc/passwd"}]})", "",
     "objects[0].template", "not a valid template name"},
    {"bad_layer", R"({"objects":[{"name":"A","layer":40}]})", "A", "layer", "layer number 0-31"},
    {"unknown_object_key", R"({"objects":[{"name":"A","chidren":[]}]})", "", "objects[0].chidren",
     "unknown key"},
    {"override_unknown_field",
     R"({"objects":[{"template":"Car","overrides":[{"component":"Probe","fields":{"nope":1}}]}]})",
     "Car", "Probe.nope", "unknown field"},
    {"not_json", R"({"objects": [)", "", "", "not valid JSON"},
};

// gtest finds this overload through the type's namespace and prints the label; without it a
// failing case would be shown as raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.label;
}

// Joins the shared fixture with a Refusal parameter, so the world reset and the helpers serve
// these cases as well.
class SceneRefusalTest : public SceneTest, public ::testing::WithParamInterface<Refusal> {};

// Opens a good scene, tries to replace it with the bad one, then checks the message and that the
// good scene is still in place.
TEST_P(SceneRefusalTest, RefusedWithOneMessageNamingFileObjectAndField) {
    const Refusal& r = GetParam();
    engine::Scene* before = Manager().LoadScene(0);
    ASSERT_NE(before, nullptr);
    // Each fixture gets a data root of its own, with the shared car template beside it.
    const auto root = std::filesystem::path(CD_BINARY_DIR) / "scene_refusals" / r.label;
    // Makes the case's root folder along with templates and accepts folders left by an earlier
    // run, just as overwrite_existing accepts an earlier copy of the car.
    std::filesystem::create_directories(root / "templates");
    std::filesystem::copy_file(
        std::filesystem::path(CD_SOURCE_DIR) / "data/scenes/test/templates/Car.json",
        root / "templates/Car.json", std::filesystem::copy_options::overwrite_existing);
    const std::string file = std::string("refusal_") + r.label + ".json";
    // The temporary stream is closed at the end of this statement, so the text has been written
    // out before the file is loaded.
    std::ofstream(root / file) << r.json;
    // Switched only after Menu was loaded from the shared test data. SetUp sets the shared root
    // again for the next test.
    Manager().SetDataRoot(root);
    size_t scenes = engine::World::Get().scenes().size();

    // Starts right before the refused load, so the count below leaves out anything logged while
    // the case was prepared.
    engine::LogCapture capture;
    std::string error;
    engine::Scene* loaded = Manager().LoadSceneFile(file, engine::LoadSceneMode::Single, &error);

    EXPECT_EQ(loaded, nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u) << error;
    EXPECT_NE(error.find(file), std::string::npos) << error;
    // With an empty objectPath the mistake belongs to no named object, and this check is skipped.
    if (*r.objectPath) {
        EXPECT_NE(error.find(std::string("object '") + r.objectPath + "'"), std::string::npos)
            << error;
    }
    EXPECT_NE(error.find(r.field), std::string::npos) << error;
    EXPECT_NE(error.find(r.problem), std::string::npos) << error;
    // The open scene is untouched, nothing half-built remains, and nothing of it woke.
    engine::World::Get().Tick(0.02f);
    EXPECT_EQ(engine::World::Get().scenes().size(), scenes);
    EXPECT_EQ(engine::World::Get().ActiveScene(), before);
    // Searching backwards from position 0 can match only at the very start, so the result is 0
    // exactly when the call begins with "Menu.". A call from the refused scene's objects would
    // fail here.
    for (auto& call : Calls()) EXPECT_EQ(call.rfind("Menu.", 0), 0u) << call;
}

// The label becomes the last part of the test's name, so a single case such as unknown_field can
// be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Fixtures, SceneRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& param) { return std::string(param.param.label); });

// Tries the build list on its own, without loading a scene: first the file the other tests rely
// on, then texts that must be refused.
TEST_F(SceneTest, BuildListNeedsTheLoadingSceneLast) {
    const auto root = std::filesystem::path(CD_SOURCE_DIR) / "data/scenes/test";
    engine::BuildList list;
    std::string error;
    EXPECT_TRUE(list.Load(root, "build.json", error)) << error;
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.FileOf(list.loadingSceneIndex()), "loading.json");
    // Lookup takes the name without its .json ending. Index 1 is the one the other tests pass to
    // LoadScene to open City.
    EXPECT_EQ(list.IndexOf("city"), 1);

    struct Case {
        const char* json;
        const char* problem;
    } cases[] = {
        {R"({"scenes":["loading.json","menu.json"],"loadingScene":"loading.json"})",
         "must be the last entry"},
        {R"({"scenes":["menu.json","menu.json"],"loadingScene":"menu.json"})", "listed twice"},
        {R"({"scenes":["missing.json"],"loadingScene":"missing.json"})", "not found"},
        {R"({"scenes":["../build.json"],"loadingScene":"../build.json"})",
         "not a path under the data root"},
        {R"({"scenes":[]})", "non-empty list"},
    };
    for (const Case& c : cases) {
        // The same list and error string are used throughout, so each pass also shows that what
        // the last one left does not matter.
        EXPECT_FALSE(list.Parse(root, "build.json", c.json, error)) << c.json;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // The list held 4 scenes after the good load, so 0 shows that a refused text empties it
        // instead of leaving the old entries.
        EXPECT_EQ(list.count(), 0);
    }
}

}  // namespace
}  // namespace scenetest
