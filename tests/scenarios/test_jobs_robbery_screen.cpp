// What the jewellery robbery shows a new player, through the real game: the jewels' world
// buttons read "Take"; "Open the trunk first." goes once the trunk opens; a smashed case and a
// loaded jewel lose their markers; markers held at the screen's edge keep off the minimap and the
// HUD's buttons; and the bat's Swing button lies clear of the minimap, whole and pressable, at
// the usual window sizes.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "ProcessRunner.h"

using nlohmann::json;
using scenario::UiElement;

namespace {

bool Lists(const json& find, const std::string& path) {
    for (const json& p : find["paths"])
        if (p == path) return true;
    return false;
}

bool ShowsText(const json& ui, const std::string& prefix, const std::string& text) {
    for (const json& e : ui["ui"]["elements"])
        if (e["path"].get<std::string>().rfind(prefix, 0) == 0 && e["text"] == text) return true;
    return false;
}

struct Box {
    double x, y, w, h;
};

Box RectOf(const json& e) {
    const json& r = e["rect"];
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Pressable elements not under `own` that the element at `e` covers.
std::string Covered(const json& ui, const json& e, const std::string& own) {
    std::string out;
    for (const json& other : ui["ui"]["elements"]) {
        const std::string path = other["path"];
        if (path.rfind(own, 0) == 0 || !other.value("pressable", false)) continue;
        if (Overlap(RectOf(e), RectOf(other))) out += path + "; ";
    }
    return out;
}

// Start at the store, take the bat, smash the window and the first case (as in the robbery's
// own scenario), with the car waiting in front.
const std::string kSmashIn = R"(wait 0.5
call Traffic/Traffic Controller TrafficController SetPopulated false
teleport car 111 0.8 77 90
teleport player 108 0 84.5 0
wait 1.5
press Mission Canvas/Enter Dialog/Start/Start Button
wait 0.5
teleport player 105 0 88 0
wait 1
interact Take Thumb
teleport player 111 0 91.4 0
wait 0.5
press Weapon Canvas/Fire Button
wait 0.7
teleport player 108.5 0 94.2 0
wait 0.5
press Weapon Canvas/Fire Button
wait 0.7
)";

const std::string kOpenTrunk = R"(teleport player 107.3 0 77 90
wait 1
interact Trunk
wait 1.5
teleport player 108.5 0 94.2 0
wait 0.5
)";

}  // namespace

TEST(JobsRobberyScreen, TakeButtonsTheTrunkPopupAndMarkersOfWhatIsDone) {
    scenario::TempDir data;
    const std::string script =
        kSmashIn + "ui\nfind CameraTarget\ninteract Jewel 1-1\nwait 0.3\nui\n" + kOpenTrunk +
        "ui\ninteract Jewel 1-1\nwait 0.3\nfind CameraTarget\n" +
        R"(teleport player 111.9 0 79 180
wait 1
interact Door FL
wait 2
press FPS Canvas/Enter Car Button
wait 1
teleport car 148 0.8 -100 180
wait 2
ui
)";
    auto r = scenario::RunScript(data.path(), script, {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto uis = r.Lines("ui");
    auto finds = r.Lines("find");
    ASSERT_EQ(uis.size(), 4u);
    ASSERT_EQ(finds.size(), 2u);

    // The smashed case's jewels: three world buttons that say what they do.
    int takes = 0;
    for (const json& e : uis[0]["ui"]["elements"])
        takes += e["path"].get<std::string>().rfind("Interaction Canvas/", 0) == 0 &&
                 e["text"] == "Take";
    EXPECT_EQ(takes, 3);

    // Smashed, the first case is no longer marked; its jewels and the other case are.
    EXPECT_FALSE(Lists(finds[0], "Jewelry Store/Display Case 1")) << finds[0].dump();
    EXPECT_TRUE(Lists(finds[0], "Jewelry Store/Display Case 2"));
    EXPECT_TRUE(Lists(finds[0], "Jewelry Store/Jewels 1/Jewel 1-1"));
    EXPECT_TRUE(ShowsText(uis[0], "Target Markers/", "Smash the case"));

    // The closed trunk is said, and the popup goes as soon as the trunk opens.
    EXPECT_TRUE(ShowsText(uis[1], "", "Open the trunk first."));
    EXPECT_FALSE(ShowsText(uis[2], "", "Open the trunk first."));

    // Loaded, the jewel loses its marker; the drop gets one.
    EXPECT_FALSE(Lists(finds[1], "Jewelry Store/Jewels 1/Jewel 1-1")) << finds[1].dump();
    EXPECT_TRUE(Lists(finds[1], "Jewelry Store/Jewels 1/Jewel 1-2"));
    EXPECT_TRUE(Lists(finds[1], "Jewelry Store/Finish Trigger"));

    // Driving away, the store's markers are held at the screen's edge, clear of every button.
    int markers = 0;
    for (const json& e : uis[3]["ui"]["elements"]) {
        if (e["path"].get<std::string>().rfind("Target Markers/", 0) != 0) continue;
        ++markers;
        EXPECT_EQ(Covered(uis[3], e, "Target Markers/"), "") << e["path"] << " " << e["text"];
    }
    EXPECT_GE(markers, 6) << "the store's markers and the drop's show";
}

TEST(JobsRobberyScreen, TheSwingButtonIsWholeClearOfTheMinimapAndPressableAtEverySize) {
    for (const char* size : {"800x600", "1280x720", "1920x1080"}) {
        SCOPED_TRACE(size);
        scenario::TempDir data;
        auto r = scenario::RunScript(data.path(),
                                     "wait 0.5\nteleport player 105 0 88 0\nwait 1\n"
                                     "interact Take Thumb\nwait 0.5\nui\n",
                                     {"--scene", "city", "--size", size});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto uis = r.Lines("ui");
        ASSERT_EQ(uis.size(), 1u);
        const json* fire = UiElement(uis[0], "Weapon Canvas/Fire Button");
        ASSERT_NE(fire, nullptr) << "the bat is in hand";
        EXPECT_TRUE(fire->value("pressable", false));
        EXPECT_EQ(Covered(uis[0], *fire, "Weapon Canvas/"), "");
        const json* minimap = UiElement(uis[0], "Map Canvas/Minimap/Mask");
        ASSERT_NE(minimap, nullptr);
        EXPECT_FALSE(Overlap(RectOf(*fire), RectOf(*minimap)));
        const std::string s(size);
        const double w = std::stod(s), h = std::stod(s.substr(s.find('x') + 1));
        const Box b = RectOf(*fire);
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= w && b.y + b.h <= h) << "whole on screen";
    }
}
