#pragma once
// The one ads manager of the process (it survives scene switches): talks to the three
// networks, rotates between them in the configured order and rate-limits interstitials. A
// rewarded video's success callback runs once, only for a video watched to the end; at most
// one callback is pending at a time.
#include <functional>
#include <optional>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "game/monetization/AdNetworks.h"
#include "game/monetization/AdsSettings.h"

namespace game {

class AdsManagerV2 : public engine::Component {
public:
    std::string TypeName() const override { return "AdsManagerV2"; }

    static constexpr const char* GDPR_KEY = "gdpr_accepted";
    static bool GDPRAccepted();

    static AdsManagerV2* Instance() { return instance_.Get(); }
    // A new object named "AdsManagerV2" carrying the manager, unless one exists.
    static AdsManagerV2* CreateManager();

    int currentAdTypeIndex = 0;
    bool adsTimerReady = true;
    float adsTimer = 0;
    NetworkBConfig networkBConfig;
    bool networkAZoneIsReady = false;
    bool networkAZoneV4VCIsReady = false;

    static engine::Event<> onRewardWatched;
    static engine::Event<> onRewardWatchFail;

    // None when the order is empty: then no network is asked.
    std::optional<AdsType> CurrentAdType() const;

    bool ShowAd(AdsType type);
    bool ShowRewardedVideo(AdsType type);
    bool ShowRewardedVideoWithCallback(AdsType type, std::function<void()> success);
    void ShowMoreGames();
    void Initialize(bool consent);
    void ResetAdsTimer();
    void NextAdType();
    // The advertisement on screen: its skip button; a skipped video pays nothing.
    void SkipAd() { player.Skip(); }

    // Read by the ad panel: what plays now.
    bool AdPlaying() const { return player.IsPlaying(); }
    float AdSecondsLeft() const { return player.IsPlaying() ? player.playing()->remaining : 0; }
    bool AdRewarded() const { return player.IsPlaying() && player.playing()->rewarded; }
    std::string AdNetworkName() const {
        return player.IsPlaying() ? player.playing()->network : std::string();
    }

    AdVideoPlayer player;
    AdNetworkA networkA{player};
    AdNetworkB networkB{player};
    AdNetworkC networkC{player};

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Forgets the process-wide manager (tests).
    static void ResetForTests();

private:
    bool ShowOne(AdsType type, bool rewarded);
    bool ShowOrdered(bool rewarded);
    void RewardUser();
    void OnRewardFail();
    void DropPendingReward();
    void WireNetworks();
    void Log(const std::string& text) const;

    engine::ListenerId tempRewardWatchedDelegate_ = 0;
    bool started_ = false;
    static engine::Ref<AdsManagerV2> instance_;
};

}  // namespace game
