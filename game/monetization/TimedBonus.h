#pragma once
// The daily reward calendar: once a day one stage of the row becomes available and the player
// takes it; taking it on consecutive days walks along the row, a gap of two days or more starts
// again at the first stage.
#include <cstdint>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/ui/Graphic.h"
#include "game/core/PlayerMoney.h"
#include "game/ui/GUIGroup.h"

namespace game {

class TimedBonusController;

class TimedBonusStage : public engine::Component {
public:
    engine::Notification<> onEarned;
    engine::Ref<engine::GameObject> earn;    // the take button
    engine::Ref<engine::GameObject> earned;  // the taken mark
    engine::Ref<engine::Text> dayText;
    engine::Color defaultTextColor = engine::Color::white();
    engine::Color availableTextColor = engine::Color::green();
    engine::Color earnedTextColor = engine::Color(0.5f, 0.5f, 0.5f, 1);
    int day = 0;

    bool Earned() const { return earned_; }
    bool Available() const { return available_; }
    engine::Color TextColor() const;
    TimedBonusController* controller() const { return controller_.Get(); }

    virtual void OnEarn() = 0;
    void Awake() override;
    virtual void SetDay(int value) { day = value; }
    virtual void SetAvailable(bool available, bool isEarned);
    void Update() override;

    void Earn();

protected:
    static void Fade(engine::Text* text, engine::Color target);

private:
    bool earned_ = false;
    bool available_ = false;
    engine::Ref<TimedBonusController> controller_;
};

class MoneyTimedBonus : public TimedBonusStage {
public:
    std::string TypeName() const override { return "MoneyTimedBonus"; }

    int money = 500;
    std::string moneyTextFormatID;
    std::string dayTextFormatID;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<PlayerMoney> wallet;  // found in the scene when empty

    void OnEarn() override;
    void OnEnable() override;
    void SetDay(int value) override;
    void Update() override;

private:
    std::string Formatted(const std::string& formatId, int value) const;
};

class TimedBonusController : public engine::Component {
public:
    std::string TypeName() const override { return "TimedBonusController"; }

    static constexpr int64_t BONUS_PERIOD = 864000000000;
    static constexpr const char* PREFS_TAG = "daily_bonus";

    engine::Ref<GUIGroup> mainUI;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::GameObject> takeBonusText;
    engine::Notification<bool> onBonusAvailable;
    engine::Notification<> onBonusEarned;

    bool IsDailyBonusAvailable() const { return available_; }
    const std::vector<engine::Ref<TimedBonusStage>>& stages() const { return stages_; }

    static int64_t LastBonusTime();
    static void SetLastBonusTime(int64_t ticks);
    static int BonusStage();
    static void SetBonusStage(int stage);
    static int64_t BonusUnlockTime();
    // "{0}:{1:00}:{2:00}" of the hours, minutes and seconds in `ticks`; empty at or below 0.
    static std::string CountdownText(int64_t ticks);

    void OnBonusEarned(TimedBonusStage* stage);
    void UnlockStage(int stage);
    void UpdateUI();
    // One step of the once-a-second timer (public for the timer and tests).
    void Tick();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Timer();
    void DropEarnedListener();

    bool available_ = false;
    std::vector<engine::Ref<TimedBonusStage>> stages_;
    engine::Ref<TimedBonusStage> listenedStage_;
    engine::ListenerId earnedListener_ = 0;
};

}  // namespace game
