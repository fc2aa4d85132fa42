/*
 * Fills the race screen from the attached race. Update polls place and lap while the race is in
 * its PLAYING stage, whereas times are pushed in through OnUpdateTimer. Each stage change of a
 * race also records it in lastRace_, which lets ExitRace still reach it once AttachedMission no
 * longer yields a race.
 */
#include "game/races/RaceUI.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "game/races/BaseRace.h"
#include "game/races/RaceCar.h"

namespace game {

void PlayerUI::Awake() {
    if (!group)
        if (auto* found = GetComponent<GUIGroup>()) group = engine::Ref<GUIGroup>(found);
}

std::string RaceUI::Minutes(float seconds) {
    const double s = std::max(0.0, static_cast<double>(seconds));
    // Minutes are not padded and seconds are: 125.7 gives "2:05". Negative input was clamped above
    // and gives "0:00".
    return engine::Format("{0}:{1:00}", static_cast<long long>(std::trunc(s / 60)),
                          static_cast<long long>(std::trunc(std::fmod(s, 60.0))));
}

std::string RaceUI::Millis(float seconds) {
    // In double, so 59.7 s shows ".700" and not ".699".
    const double s = std::max(0.0, static_cast<double>(seconds));
    // The small addition lifts a product that lands a hair under a whole number before it is cut:
    // 1.25 gives ".250". The cap below keeps the result at three digits.
    const auto thousandths =
        static_cast<long long>(std::trunc((s - std::trunc(s)) * 1000.0 + 1e-6));
    return engine::Format(".{0:000}", std::min(thousandths, 999LL));
}

void RaceUI::Awake() {
    MissionUI::Awake();
    // Cleared first so that running Awake again does not list rows twice. The order of the
    // children matters, because row i shows the racer at index i.
    leaderboard.clear();
    for (PlayerUI* row : GetComponentsInChildren<PlayerUI>(true))
        leaderboard.push_back(engine::Ref<PlayerUI>(row));
    if (enterDialog) enterDialog->gameObject()->SetActive(false);
}

void RaceUI::Update() {
    // The place the player holds, while a race runs.
    auto* race = dynamic_cast<BaseRace*>(AttachedMission.Get());
    if (!race || !placeText || race->CurrentStage != Mission::Stage::PLAYING) return;
    const int place = race->PlayerPlace();
    // PlayerPlace counts from 0 and is negative when there is no place: 0 among 4 racers shows "1
    // / 4", and -1 shows "-".
    placeText->SetText(place < 0 ? std::string("-")
                                 : engine::Format("{0} / {1}", place + 1,
                                                  static_cast<int>(race->leaderboard.size())));
    // The race runs laps + 1 laps, so with laps = 2 the text goes from "1 / 3" to "3 / 3". The min
    // holds it there when the counter moves past the last lap.
    if (lapText && race->playerCar)
        OnUpdateLap(std::min(race->playerCar->Laps() + 1, race->laps + 1), race->laps + 1);
}

void RaceUI::OnUpdateTimer(float current, float max) {
    if (timer) timer->SetText(Minutes(current));
    if (timerMillsText) timerMillsText->SetText(Millis(current));
    // Here max carries the best lap; zero or less means there is none yet, and dashes are shown.
    if (max > 0) {
        if (bestLapText) bestLapText->SetText(Minutes(max));
        if (bestLapMillsText) bestLapMillsText->SetText(Millis(max));
    } else {
        if (bestLapText) bestLapText->SetText(engine::Format("{0}:{1}", "-", "-"));
        if (bestLapMillsText) bestLapMillsText->SetText("");
    }
}

void RaceUI::OnUpdateLap(int lap, int max) {
    if (lapText) lapText->SetText(engine::Format("{0} / {1}", lap, max));
}

void RaceUI::AttachedMission_onMissionStageChanged(Mission::Stage stage, Mission* mission) {
    MissionUI::AttachedMission_onMissionStageChanged(stage, mission);
    // A mission that is not a race leaves the remembered one in place.
    if (auto* race = dynamic_cast<BaseRace*>(mission)) lastRace_ = engine::Ref<BaseRace>(race);
}

void RaceUI::ExitRace() {
    auto* race = dynamic_cast<BaseRace*>(AttachedMission.Get());
    if (!race) race = lastRace_.Get();
    if (race) {
        // A race still running is failed before it is left; one that never started or has already
        // finished goes straight to OnRaceExit, so its result is not overwritten.
        if (race->Started && !race->Finished) race->FinishMission(false);
        race->OnRaceExit();
    }
}

}  // namespace game
