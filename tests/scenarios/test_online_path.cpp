// The way into online play and back out: the main menu's entry takes the player to the city,
// asks his nickname and joins the free ride with it; a lost connection says so and returns to
// the menu.
#include "test_online_support.h"

using namespace onlinescenario;

TEST(OnlinePath, TheMenuEntryAsksTheNicknameAndJoinsTheFreeRide) {
    auto server = StartServer();
    const std::string dialog = "\"Online Free Ride Canvas/Nickname Dialog";
    Game a(server->Port(), "", "Player",
           "wait 1\n"
           "press \"Privacy Canvas/Privacy Policy/Accept Button\"\n"
           "press \"Bonus Canvas/Daily Bonus/Close Button\"\n"
           "press \"Online Menu Canvas/Online Button\"\n"
           "wait 0.5\n"
           "press \"Online Menu Canvas/Online Panel/Free Ride\"\n"
           "wait 6\n" +  // the city loads (with its preloader) meanwhile
               ("set " + dialog + "/Nickname\" InputField text \"Delta\"\n") +
               ("press " + dialog + "/OK\"\n") + "wait 60\n",
           "mainmenu");
    ASSERT_TRUE(a.Line({"scene loaded: City"}, kStart)) << a.Output();
    ASSERT_TRUE(a.Line({"Mission [free_ride] : Joined room as player 1"}, kStart)) << a.Output();

    // Others see the name he typed.
    RawClient other;
    ASSERT_TRUE(other.JoinRoom(server->Port(), 6, "free_ride", 8));
    ASSERT_TRUE(other.Until([&] {
        for (const auto& p : other.client.Players())
            if (auto it = p.properties.find("nickname");
                it != p.properties.end() && it->second.asString() == "Delta")
                return true;
        return false;
    }));
}

TEST(OnlinePath, ALostConnectionSaysSoAndGoesBackToTheMenu) {
    auto server = StartServer();
    Game a(server->Port(), "free_ride", "Alpha", "wait 60\n");
    ASSERT_TRUE(a.Line({"Joined room as player 1"}, kStart)) << a.Output();
    ASSERT_TRUE(a.Line({"Instantiate Hatchback"})) << a.Output();
    server->Stop();
    EXPECT_TRUE(a.Line({"Popup online_disconnected_title: online_disconnected_message"}, 20))
        << a.Output();
    EXPECT_TRUE(a.Line({"scene loaded: MainMenu"}, 20)) << a.Output();
}
