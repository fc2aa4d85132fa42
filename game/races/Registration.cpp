// Scene data names of the race types.
#include "engine/audio/AudioClipField.h"
#include "engine/scene/TypeRegistry.h"
#include "game/citylife/AIWaypoints.h"
#include "game/races/LevelSelection.h"
#include "game/races/MultiplayerRace.h"
#include "game/races/NetRace.h"
#include "game/races/RaceCar.h"
#include "game/races/RaceUI.h"
#include "game/races/RaceWaypoint.h"
#include "game/races/SinglePlayerRace.h"

namespace game {

// The quoted strings are the names scene data uses, so a C++ member may be renamed as long as its
// string stays. startDelay and racer are not listed here: SinglePlayerRace::SetUpCar fills them in
// when it adds the component.
CD_REGISTER_COMPONENT(RaceCar) {
    using T = RaceCar;
    type.Field("isPlayerCar", &T::isPlayerCar)
        .Field("Finished", &T::Finished)
        .Field("lapsToDrive", &T::lapsToDrive)
        .Field("waypointsPassed", &T::waypointsPassed)
        .Field("distanceToNextWaypoint", &T::distanceToNextWaypoint)
        .Field("passedDistance", &T::passedDistance)
        .Field("totalWaypointsPassedDistance", &T::totalWaypointsPassedDistance);
}

CD_REGISTER_COMPONENT(RaceWaypoint) {
    using T = RaceWaypoint;
    type.Field("arrow", &T::arrow)
        .Field("finish", &T::finish)
        .Field("collisionMask", &T::collisionMask)
        .Field("onWaypointReached", &T::onWaypointReached);
}

// The order of this list matters, because Ordered() hands the points out in the order in which
// they are stored.
CD_REGISTER_COMPONENT(SpawnPoints) {
    type.Field("points", &SpawnPoints::points);
}

CD_REGISTER_COMPONENT(SinglePlayerRace) {
    using T = SinglePlayerRace;
    // Mission is named as the base here, while the class itself derives from BaseRace, so members
    // it inherits, such as laps and obstacle, are listed along with its own. Values given for
    // playerLaps, timer and bestTime do not outlast the start of a race: OnRaceEnter sets the
    // first two to 0 and reads the third from the preferences.
    type.Base<Mission>()
        .Field("reward", &T::reward)
        .Field("laps", &T::laps)
        .Field("navigationAreaMask", &T::navigationAreaMask)
        .Field("obstacle", &T::obstacle)
        .Field("title", &T::title)
        .Field("titleText", &T::titleText)
        .Field("currentWaypoint", &T::currentWaypoint)
        .Field("playerLaps", &T::playerLaps)
        .Field("timer", &T::timer)
        .Field("bestTime", &T::bestTime)
        .Operation("StartCountDown", &T::StartCountDown)
        .Operation("OnRaceExit", &T::OnRaceExit);
}

CD_REGISTER_COMPONENT(PlayerUI) {
    using T = PlayerUI;
    type.Field("avatar", &T::avatar)
        .Field("name", &T::name)
        .Field("disconnected", &T::disconnected)
        .Field("group", &T::group)
        .Field("number", &T::number)
        .Field("distance", &T::distance);
}

CD_REGISTER_COMPONENT(RaceUI) {
    using T = RaceUI;
    type.Base<MissionUI>()
        .Field("countdownText", &T::countdownText)
        .Field("timerMillsText", &T::timerMillsText)
        .Field("bestLapText", &T::bestLapText)
        .Field("bestLapMillsText", &T::bestLapMillsText)
        .Field("lapText", &T::lapText)
        .Field("placeText", &T::placeText)
        .Field("race", &T::race)
        .Operation("ExitRace", &T::ExitRace);
}

CD_REGISTER_COMPONENT(LevelSelection) {
    using T = LevelSelection;
    type.Field("startButton", &T::startButton)
        .Field("blocker", &T::blocker)
        .Field("hideWhileOpen", &T::hideWhileOpen)
        .Field("disabledColor", &T::disabledColor)
        .Field("SelectedLevel", &T::SelectedLevel)
        .Field("Online", &T::Online)
        .Operation("LoadSelectedLevel", &T::LoadSelectedLevel);
}

CD_REGISTER_COMPONENT(LevelSelectionToggle) {
    using T = LevelSelectionToggle;
    type.Field("level", &T::level).Field("online", &T::online).Field("race", &T::race);
}

// RaceCar is named as the base, so only the member added on top of it is listed.
CD_REGISTER_COMPONENT(NetRaceCar) {
    type.Base<RaceCar>().Field("view", &NetRaceCar::view);
}

CD_REGISTER_COMPONENT(MultiplayerRace) {
    using T = MultiplayerRace;
    // Shares strings such as "laps", "timer" and "bestTime" with SinglePlayerRace, but the two
    // lists are separate: a name changed in one has to be changed in the other to keep them alike.
    // The exit operation differs, being "ExitRace" here and "OnRaceExit" there.
    type.Base<OnlineMission>()
        .Field("reward", &T::reward)
        .Field("laps", &T::laps)
        .Field("navigationAreaMask", &T::navigationAreaMask)
        .Field("obstacle", &T::obstacle)
        .Field("checkpointClip", &T::checkpointClip)
        .Field("waypoints", &T::waypoints)
        .Field("currentWaypoint", &T::currentWaypoint)
        .Field("playerLaps", &T::playerLaps)
        .Field("timer", &T::timer)
        .Field("bestTime", &T::bestTime)
        .Operation("ExitRace", &T::ExitRace);
}

}  // namespace game
