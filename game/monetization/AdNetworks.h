#pragma once
// The three ad networks as desktop stand-ins. They behave as the real clients do towards the
// ads manager (consent, initialisation, loading or caching, show, and the callbacks), play
// their "advertisement" on the shared AdVideoPlayer, and fail every request when the settings
// or `--ads fail` say so. Each keeps a journal of what it was asked, in order.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One advertisement at a time: it plays for its length (real time, so a paused game does not
// stall it) and ends watched, or ends early when the player skips it.
class AdVideoPlayer {
public:
    struct Playing {
        std::string network;
        bool rewarded = false;
        float remaining = 0;
        std::function<void(bool watched)> done;
    };

    bool Play(std::string network, bool rewarded, float seconds,
              std::function<void(bool watched)> done);
    void Advance(float seconds);
    void Skip();
    bool IsPlaying() const { return playing_.has_value(); }
    const std::optional<Playing>& playing() const { return playing_; }

private:
    void End(bool watched);
    std::optional<Playing> playing_;
};

class AdNetworkBase {
public:
    explicit AdNetworkBase(AdVideoPlayer& player) : player_(player) {}
    std::vector<std::string> journal;
    bool Failing() const;

protected:
    AdVideoPlayer& player_;
};

class AdNetworkA : public AdNetworkBase {
public:
    using AdNetworkBase::AdNetworkBase;

    std::function<void()> onInitialized;
    std::function<void(const std::string& error)> onInitFailed;
    std::function<void(const std::string& placement)> onLoaded;
    std::function<void(const std::string& placement, const std::string& error)> onLoadFailed;
    std::function<void(const std::string& placement, const std::string& error)> onShowFailed;
    std::function<void(const std::string& placement)> onShowStarted;
    std::function<void(const std::string& placement, const std::string& state)> onShowCompleted;

    void SetMetaData(const std::string& key, const std::string& entry, const std::string& value);
    void Initialize(const std::string& gameId, bool testMode);
    bool IsInitialized() const { return initialized_; }
    void Load(const std::string& placement);
    void Show(const std::string& placement, bool rewarded);
    std::string consent;  // the "gdpr" "consent" entry last set

private:
    bool initialized_ = false;
    std::map<std::string, bool> loaded_;
};

// Never has anything to show.
class AdNetworkB : public AdNetworkBase {
public:
    using AdNetworkBase::AdNetworkBase;
};

class AdNetworkC : public AdNetworkBase {
public:
    using AdNetworkBase::AdNetworkBase;

    std::function<void()> onInitialized;
    std::function<void()> onInterstitialClosed, onInterstitialDismissed, onInterstitialFailedToLoad;
    std::function<void()> onRewardedCompleted, onRewardedDismissed;

    void SetDataUseConsent(bool behavioural);
    std::optional<bool> consent() const { return consent_; }
    // Attaching starts the client; it reports initialised when it has consent.
    void Attach();
    bool IsAttached() const { return attached_; }
    void CacheInterstitial();
    void CacheRewardedVideo();
    bool HasInterstitial() const { return interstitial_; }
    bool HasRewardedVideo() const { return rewarded_; }
    void ShowInterstitial();
    void ShowRewardedVideo();

private:
    std::optional<bool> consent_;
    bool attached_ = false;
    bool interstitial_ = false;
    bool rewarded_ = false;
};

}  // namespace game
