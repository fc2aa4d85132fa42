/*
 * Decides when an advertisement may show and which network serves it, and pays out rewards. Awake
 * claims the single instance and wires the callbacks, OnEnable attaches network C, and Start picks
 * the store's settings, arms the timer and initialises network A. Show requests go through
 * ShowOne, directly or by way of ShowOrdered, and Update advances the shared player. When an
 * advertisement ends, the callbacks set in WireNetworks settle the reward and load the next one.
 */
#include "game/monetization/AdsManagerV2.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "game/monetization/AdScreen.h"
#include "game/monetization/UrlOpener.h"

namespace game {

engine::Ref<AdsManagerV2> AdsManagerV2::instance_;
// The events are static, so their listeners outlive any one manager until they unsubscribe or
// ResetForTests clears them.
engine::Event<> AdsManagerV2::onRewardWatched;
engine::Event<> AdsManagerV2::onRewardWatchFail;

bool AdsManagerV2::GDPRAccepted() {
    // A missing entry reads as 0, so consent counts as refused until 1 has been stored.
    return engine::PlayerPrefs::GetInt(GDPR_KEY, 0) == 1;
}

AdsManagerV2* AdsManagerV2::CreateManager() {
    if (instance_) return instance_.Get();
    engine::GameObject* go = engine::GameObject::Create("AdsManagerV2");
    go->AddComponent<AdsManagerV2>();
    // Awake is what fills instance_, so this result relies on Awake having run during
    // AddComponent.
    return instance_.Get();
}

void AdsManagerV2::ResetForTests() {
    // Drops the reference and the listeners only; the manager's object is not destroyed here.
    instance_ = {};
    onRewardWatched.Clear();
    onRewardWatchFail.Clear();
}

void AdsManagerV2::Awake() {
    if (instance_ && instance_.Get() != this) {
        // At the end of the frame: this object is still being set up.
        engine::Destroy(gameObject());
        return;
    }
    gameObject()->DontDestroyOnLoad();
    instance_ = engine::Ref<AdsManagerV2>(this);
    // Has to happen before OnEnable: Attach calls onInitialized at once, and without a handler
    // nothing would be cached.
    WireNetworks();
    AdScreen::Build(*this);
}

void AdsManagerV2::OnEnable() {
    // A duplicate waiting for its destruction must not start a network.
    if (instance_.Get() != this) return;
    // Consent first: the network must never start without knowing it.
    if (!networkC.consent()) networkC.SetDataUseConsent(GDPRAccepted());
    networkC.Attach();
}

void AdsManagerV2::OnDisable() {}

void AdsManagerV2::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the real manager.
    if (instance_.Get() == this) instance_ = {};
}

void AdsManagerV2::Start() {
    const AdsSettingsV2& s = AdsSettingsV2::Instance();
    switch (s.market) {
        case AdsMarket::GooglePlay:
            networkBConfig = s.googlePlayConfig;
            // Writes to the same object that s refers to, so Initialize reads the chosen id
            // through its own reference.
            AdsSettingsV2::Instance().networkAProjectId = s.networkAProjectId_GP;
            break;
        case AdsMarket::AppStore:
            networkBConfig = s.appStoreConfig;
            AdsSettingsV2::Instance().networkAProjectId = s.networkAProjectId_AS;
            break;
        case AdsMarket::Amazon:
            networkBConfig = s.amazonConfig;
            break;
    }
    adsTimerReady = false;
    // The first wait is half the usual one: with a delay of 60, interstitials open after about 30
    // seconds, and later ones wait the full 60.
    adsTimer = s.delayBetweenAds * 0.5f;
    Initialize(GDPRAccepted());
}

void AdsManagerV2::Initialize(bool consent) {
    const AdsSettingsV2& s = AdsSettingsV2::Instance();
    if (s.IsMarketUsingNetworkA() && !networkA.IsInitialized()) {
        // Consent goes in before Initialize, and the loads come after it because Load refuses a
        // placement until the network is initialised. The load callbacks run inside these calls,
        // so both ready flags are settled when the block ends.
        networkA.SetMetaData("gdpr", "consent", consent ? "true" : "false");
        networkA.Initialize(s.networkAProjectId, s.networkATestMode);
        networkA.Load(s.networkAZone);
        networkA.Load(s.networkAZoneV4VC);
    }
    networkC.SetDataUseConsent(consent);
}

void AdsManagerV2::Update() {
    // The player runs on unscaled time and the interstitial timer below on game time, so a paused
    // game holds back the next interstitial but not the advertisement on screen.
    player.Advance(engine::Time::unscaledDeltaTime());
    if (!adsTimerReady) {
        adsTimer -= engine::Time::deltaTime();
        if (adsTimer < 0) adsTimerReady = true;
    }
}

std::optional<AdsType> AdsManagerV2::CurrentAdType() const {
    const auto& order = AdsSettingsV2::Instance().AdsShowOrder;
    if (order.empty()) return std::nullopt;
    // The modulo keeps the index inside the list even if the order has become shorter: index 4
    // with 3 entries picks entry 1.
    return order[static_cast<size_t>(currentAdTypeIndex) % order.size()];
}

void AdsManagerV2::NextAdType() {
    const auto& order = AdsSettingsV2::Instance().AdsShowOrder;
    // Wraps at the end: with 3 entries, index 2 goes back to 0. An empty order resets to 0, which
    // also avoids a division by zero.
    currentAdTypeIndex =
        order.empty() ? 0 : (currentAdTypeIndex + 1) % static_cast<int>(order.size());
}

void AdsManagerV2::ResetAdsTimer() {
    NextAdType();
    adsTimerReady = false;
    adsTimer = AdsSettingsV2::Instance().delayBetweenAds;
}

void AdsManagerV2::Log(const std::string& text) const {
    if (AdsSettingsV2::Instance().loggingEnabled) engine::Log::Info("AdsManagerV2 : " + text);
}

// One network, interstitial or rewarded; true when it started showing.
bool AdsManagerV2::ShowOne(AdsType type, bool rewarded) {
    const AdsSettingsV2& s = AdsSettingsV2::Instance();
    const char* marker = rewarded ? "(rewarded)" : "(default)";
    // Logs the reason and returns false, so each refusal is a single return statement.
    auto fail = [&](const std::string& reason) {
        Log(engine::Format("Cannot show ad {0}. Reason: {1} {2}", AdsTypeName(type), reason,
                           marker));
        return false;
    };
    // Tested before any ready flag is touched, so a request made during another advertisement does
    // not use up a loaded one.
    if (player.IsPlaying()) return fail("another advertisement is playing");
    switch (type) {
        case AdsType::AdNetworkA: {
            // A reference, so clearing it below changes the member for the zone in question and
            // leaves the other zone ready.
            bool& ready = rewarded ? networkAZoneV4VCIsReady : networkAZoneIsReady;
            if (!s.IsMarketUsingNetworkA() || !ready) return fail("Video not available");
            ready = false;  // shown once per load; set again when it has loaded
            networkA.Show(rewarded ? s.networkAZoneV4VC : s.networkAZone, rewarded);
            // Show returns nothing, so the player is asked instead. It was idle at the check
            // above, so if it plays now, this request started it.
            if (!player.IsPlaying()) return fail("Video not available");
            break;
        }
        case AdsType::AdNetworkB:
            // This network has nothing to show, so an ordered request moves on to the next
            // candidate.
            return fail("Video not available");
        case AdsType::AdNetworkC:
            if (rewarded ? !networkC.HasRewardedVideo() : !networkC.HasInterstitial())
                return fail("Video not available");
            if (rewarded)
                networkC.ShowRewardedVideo();
            else
                networkC.ShowInterstitial();
            if (!player.IsPlaying()) return fail("Video not available");
            break;
        case AdsType::USE_ORDER:
            return false;
    }
    Log(engine::Format("Showing ad {0} {1}", AdsTypeName(type), marker));
    return true;
}

bool AdsManagerV2::ShowOrdered(bool rewarded) {
    std::optional<AdsType> current = CurrentAdType();
    if (!current) {
        Log("Video not available");
        return false;
    }
    using A = AdsType;
    // The current type goes first and the other two follow as fallbacks. If AdNetworkB is current,
    // it is refused, then AdNetworkA is tried, then AdNetworkC.
    std::vector<A> tries;
    switch (*current) {
        case A::AdNetworkA:
            tries = {A::AdNetworkA, A::AdNetworkB, A::AdNetworkC};
            break;
        case A::AdNetworkB:
            tries = {A::AdNetworkB, A::AdNetworkA, A::AdNetworkC};
            break;
        case A::AdNetworkC:
            tries = {A::AdNetworkC, A::AdNetworkA, A::AdNetworkB};
            break;
        case A::USE_ORDER:
            return true;
    }
    for (A t : tries)
        if (ShowOne(t, rewarded)) {
            // A refused attempt never gets here, so when all three fail the timer stays ready and
            // the caller may try again at once.
            if (!rewarded) ResetAdsTimer();  // the interstitial gate also advances the order
            NextAdType();
            return true;
        }
    return false;
}

bool AdsManagerV2::ShowAd(AdsType type) {
    // The wait applies to interstitials alone, whether the caller names a network or uses the
    // order; rewarded videos do not pass through here.
    if (!adsTimerReady) {
        Log(engine::Format("Time to show ad is {0}", adsTimer));
        return false;
    }
    if (type == AdsType::USE_ORDER) return ShowOrdered(false);
    if (!ShowOne(type, false)) return false;
    ResetAdsTimer();
    return true;
}

bool AdsManagerV2::ShowRewardedVideo(AdsType type) {
    bool shown = type == AdsType::USE_ORDER ? ShowOrdered(true) : ShowOne(type, true);
    // Runs whether or not a video was shown: it replaces one just used and retries after an
    // earlier failure, so that a later request can find one ready.
    if (!networkC.HasRewardedVideo()) networkC.CacheRewardedVideo();
    return shown;
}

bool AdsManagerV2::ShowRewardedVideoWithCallback(AdsType type, std::function<void()> success) {
    // A callback still pending belongs to a video that never completed: it is not owed.
    DropPendingReward();
    // Subscribed before the request and withdrawn below if nothing started, so a refused video
    // leaves no callback behind to be paid by a later one.
    tempRewardWatchedDelegate_ = onRewardWatched.Subscribe(nullptr, std::move(success));
    bool shown = ShowRewardedVideo(type);
    if (!shown) DropPendingReward();
    return shown;
}

void AdsManagerV2::DropPendingReward() {
    if (tempRewardWatchedDelegate_) onRewardWatched.Unsubscribe(tempRewardWatchedDelegate_);
    // 0 means that nothing is pending, which makes a second call harmless.
    tempRewardWatchedDelegate_ = 0;
}

void AdsManagerV2::RewardUser() {
    // The id is taken and cleared before Invoke because the success callback may itself request
    // another video. That request stores a new id, and the Unsubscribe below then removes only the
    // old callback.
    engine::ListenerId pending = tempRewardWatchedDelegate_;
    tempRewardWatchedDelegate_ = 0;
    onRewardWatched.Invoke();
    if (pending) onRewardWatched.Unsubscribe(pending);
}

void AdsManagerV2::OnRewardFail() {
    onRewardWatchFail.Invoke();
}

void AdsManagerV2::ShowMoreGames() {
    OpenUrl(AdsSettingsV2::Instance().DeveloperURL());
}

void AdsManagerV2::WireNetworks() {
    const AdsSettingsV2& s = AdsSettingsV2::Instance();
    // The zone names are copied into the callbacks, so they keep the values the settings had at
    // Awake.
    std::string zone = s.networkAZone, zoneV4VC = s.networkAZoneV4VC;
    networkA.onInitialized = [this] { Log("Init Success"); };
    networkA.onInitFailed = [this](const std::string& e) {
        Log(engine::Format("Init Failed: [{0}]: {1}", "AdNetworkA", e));
    };
    networkA.onLoaded = [this, zone, zoneV4VC](const std::string& p) {
        Log("Load Success: " + p);
        if (p == zone) networkAZoneIsReady = true;
        if (p == zoneV4VC) networkAZoneV4VCIsReady = true;
    };
    networkA.onLoadFailed = [this, zone, zoneV4VC](const std::string& p, const std::string& e) {
        Log(engine::Format("Load Failed: [{0}:{1}] {2}", "AdNetworkA", p, e));
        if (p == zone) networkAZoneIsReady = false;
        if (p == zoneV4VC) networkAZoneV4VCIsReady = false;
    };
    networkA.onShowFailed = [this](const std::string& p, const std::string& e) {
        Log("Show Failed: " + p + " " + e);
    };
    networkA.onShowCompleted = [this, zone, zoneV4VC](const std::string& p,
                                                      const std::string& state) {
        Log("Show Completed: " + p + " " + state);
        // Only the rewarded zone settles a reward; the end of an interstitial leaves a pending
        // callback alone.
        if (p == zoneV4VC) {
            if (state == "completed")
                RewardUser();
            else
                DropPendingReward();
        }
        // Loads the same placement again after either outcome. Its onLoaded sets the ready flag
        // that ShowOne cleared, which closes the cycle.
        networkA.Load(p);
    };
    networkC.onInitialized = [this] {
        networkC.CacheRewardedVideo();
        networkC.CacheInterstitial();
    };
    networkC.onInterstitialClosed = [this] {
        OnRewardFail();
        networkC.CacheInterstitial();
    };
    networkC.onInterstitialDismissed = [this] { networkC.CacheInterstitial(); };
    networkC.onInterstitialFailedToLoad = [this] { OnRewardFail(); };
    networkC.onRewardedCompleted = [this] {
        // The reward is paid before the next video is cached.
        RewardUser();
        networkC.CacheRewardedVideo();
    };
    networkC.onRewardedDismissed = [this] {
        // The video was skipped, so its callback is removed without being run.
        DropPendingReward();
        networkC.CacheRewardedVideo();
    };
}

}  // namespace game
