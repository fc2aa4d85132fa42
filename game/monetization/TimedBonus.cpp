/*
 * Hands out a bonus in stages and keeps the time of the last claim and the current stage in the
 * prefs. Once a second the controller compares the time since that claim with BONUS_PERIOD and,
 * once it is exceeded, unlocks one stage and listens for its onEarned. A claim starts at the
 * stage, which pays, tells the controller and then raises onEarned; the listener stores the new
 * time and moves on to the next stage. available_ keeps the timer from unlocking again while a
 * bonus waits.
 */
#include "game/monetization/TimedBonus.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "game/core/ExtendedPrefs.h"
#include "game/core/GameTimer.h"
#include "game/core/HashedPrefsTag.h"
#include "game/localization/LocalizationManagers.h"

namespace game {
namespace {

// Both keys derive from PREFS_TAG, so changing that tag would make saved progress read as missing.
std::string LastTimeKey() {
    return HashedPrefsTag(TimedBonusController::PREFS_TAG);
}
std::string StageKey() {
    return HashedPrefsTag(engine::Format("{0}_stage", TimedBonusController::PREFS_TAG));
}

}  // namespace

// --- stage

engine::Color TimedBonusStage::TextColor() const {
    // Available is tested first and so wins over earned.
    return available_ ? availableTextColor : earned_ ? earnedTextColor : defaultTextColor;
}

void TimedBonusStage::Awake() {
    controller_ =
        engine::Ref<TimedBonusController>(GetComponentInParent<TimedBonusController>(true));
    if (dayText) dayText->color = TextColor();
}

// The claim object and the earned mark are never active together, since earn also requires that
// the stage is not earned.
void TimedBonusStage::SetAvailable(bool available, bool isEarned) {
    available_ = available;
    earned_ = isEarned;
    if (earn) earn->SetActive(available && !isEarned);
    if (earned) earned->SetActive(isEarned);
}

void TimedBonusStage::Fade(engine::Text* text, engine::Color target) {
    if (!text) return;
    // The step covers a share of the remaining distance: a frame of 0.02 s moves 20% of the way,
    // and one of 0.1 s or longer lands on the target. The clamp prevents overshooting.
    float k = std::clamp(engine::Time::deltaTime() * 10.0f, 0.0f, 1.0f);
    text->color = engine::Color::Lerp(text->color, target, k);
}

void TimedBonusStage::Update() {
    Fade(dayText.Get(), TextColor());
}

// The order matters: the payout comes first, then the controller's event and the hiding of the
// screen, and last onEarned, whose listener advances the stage and redraws.
void TimedBonusStage::Earn() {
    OnEarn();
    if (controller_) controller_->OnBonusEarned(this);
    onEarned.Invoke();
}

// --- money stage

void MoneyTimedBonus::OnEarn() {
    PlayerMoney* w = wallet ? wallet.Get() : engine::FindFirstObjectOfType<PlayerMoney>(true);
    if (w)
        w->AddMoney(money);  // with its coin sound
    else
        engine::Log::Warning("MoneyTimedBonus : no player money in the scene; " +
                             std::to_string(money) + " not paid");
}

std::string MoneyTimedBonus::Formatted(const std::string& formatId, int value) const {
    // Without language data the plain number shows (a lookup then would be an error).
    if (!formatId.empty())
        if (auto* texts = engine::FindFirstObjectOfType<TextLocalizationManager>(true);
            texts && texts->IsAvailable())
            if (auto format = texts->GetValue(formatId)) return engine::Format(*format, value);
    return std::to_string(value);
}

void MoneyTimedBonus::OnEnable() {
    if (moneyText) moneyText->SetText(Formatted(moneyTextFormatID, money));
    if (dayText) dayText->SetText(Formatted(dayTextFormatID, day));
}

void MoneyTimedBonus::SetDay(int value) {
    TimedBonusStage::SetDay(value);
    if (dayText) dayText->SetText(Formatted(dayTextFormatID, day));
}

// The base class fades the day text; this adds the money text with the same colour.
void MoneyTimedBonus::Update() {
    TimedBonusStage::Update();
    Fade(moneyText.Get(), TextColor());
}

// --- controller

int64_t TimedBonusController::LastBonusTime() {
    return ExtendedPrefs::GetLong(LastTimeKey(), 0);
}
void TimedBonusController::SetLastBonusTime(int64_t ticks) {
    ExtendedPrefs::SetLong(LastTimeKey(), ticks);
}
int TimedBonusController::BonusStage() {
    return engine::PlayerPrefs::GetInt(StageKey(), 0);
}
void TimedBonusController::SetBonusStage(int stage) {
    engine::PlayerPrefs::SetInt(StageKey(), stage);
}
// Ticks since the last claim. With nothing stored the last time is 0, so the result is the whole
// clock value.
int64_t TimedBonusController::BonusUnlockTime() {
    return GameTimer::Now() - LastBonusTime();
}

// For example, 36,610,000,000 ticks are 3661 seconds and give "1:01:01". Zero or less gives an
// empty text.
std::string TimedBonusController::CountdownText(int64_t ticks) {
    if (ticks <= 0) return {};
    double s = static_cast<double>(ticks) / 10'000'000.0;
    auto whole = [](double v) { return static_cast<int64_t>(std::trunc(v)); };
    return engine::Format("{0}:{1:00}:{2:00}", whole(s / 3600), whole(std::fmod(s, 3600.0) / 60),
                          whole(std::fmod(s, 60.0)));
}

void TimedBonusController::OnEnable() {
    // Reset so that the next Tick unlocks a due stage afresh; OnDisable has dropped the earlier
    // listener, and a stale true here would leave the stage without one.
    available_ = false;
    onBonusAvailable.Invoke(false);
    stages_.clear();
    engine::Transform* root = mainUI ? mainUI->transform() : transform();
    for (auto* s : root->gameObject()->GetComponentsInChildren<TimedBonusStage>(true))
        stages_.emplace_back(s);
    UpdateUI();
    if (!stages_.empty()) StartRoutine(Timer());
}

void TimedBonusController::OnDisable() {
    // A stage left subscribed would advance the walk twice after a re-enable.
    DropEarnedListener();
}

engine::Routine TimedBonusController::Timer() {
    // The first Tick waits a frame, so any unlock happens after OnEnable has finished.
    co_await engine::NextFrame();
    for (;;) {
        Tick();
        co_await engine::Wait(1);
    }
}

void TimedBonusController::Tick() {
    int64_t e = BonusUnlockTime();
    // A claim within the second period continues at the stored stage; after two full periods the
    // walk restarts at stage 0.
    if (e > BONUS_PERIOD && !available_) UnlockStage(e < 2 * BONUS_PERIOD ? BonusStage() : 0);
    int64_t left = std::max<int64_t>(BONUS_PERIOD - e, 0);
    if (timeText) timeText->SetText(CountdownText(left));
    if (takeBonusText) takeBonusText->SetActive(left == 0);
}

void TimedBonusController::UnlockStage(int stage) {
    if (stages_.empty()) return;
    // The stored stage may exceed the list if the scene now has fewer stages: 6 with 5 stages
    // becomes 4.
    stage = std::clamp(stage, 0, static_cast<int>(stages_.size()) - 1);
    SetBonusStage(stage);
    engine::Log::Info("Unlock stage " + std::to_string(stage));
    if (mainUI && !mainUI->IsShown()) mainUI->Show();
    // Set before UpdateUI, which reads it together with the stored stage to decide what can be
    // claimed.
    available_ = true;
    onBonusAvailable.Invoke(true);
    UpdateUI();
    // Releases any earlier stage first, so at most one subscription is held at a time.
    DropEarnedListener();
    TimedBonusStage* s = stages_[static_cast<size_t>(stage)].Get();
    if (!s) return;
    listenedStage_ = engine::Ref<TimedBonusStage>(s);
    earnedListener_ = s->onEarned.AddListener(this, [this] {
        // Once per unlock: the handler removes itself before anything else happens.
        DropEarnedListener();
        SetLastBonusTime(GameTimer::Now());
        // Wraps after the last stage: with 7 stages, 6 leads to 0. The max keeps the divisor from
        // being zero.
        SetBonusStage((BonusStage() + 1) % static_cast<int>(std::max<size_t>(stages_.size(), 1)));
        available_ = false;
        onBonusAvailable.Invoke(false);
        UpdateUI();
    });
}

void TimedBonusController::DropEarnedListener() {
    if (listenedStage_ && earnedListener_) listenedStage_->onEarned.RemoveListener(earnedListener_);
    listenedStage_ = {};
    earnedListener_ = 0;
}

// Stages below the current one count as earned, the current one is claimable while available_ is
// set, and later ones are neither. Days are numbered from 1, so index 0 is day 1.
void TimedBonusController::UpdateUI() {
    int current = BonusStage();
    for (size_t i = 0; i < stages_.size(); ++i) {
        TimedBonusStage* s = stages_[i].Get();
        if (!s) continue;
        s->SetDay(static_cast<int>(i) + 1);
        s->SetAvailable(static_cast<int>(i) == current && available_,
                        static_cast<int>(i) < current);
    }
}

// Runs before the stage's onEarned listener, so the stored stage is still the one being claimed
// when onBonusEarned fires.
void TimedBonusController::OnBonusEarned(TimedBonusStage*) {
    onBonusEarned.Invoke();
    if (mainUI) mainUI->Hide(1.0f);
}

}  // namespace game
