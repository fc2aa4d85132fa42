/*
 * Simulates ad networks whose results reach the caller through callbacks. Loading or caching sets
 * a ready flag; showing clears it and hands the shared AdVideoPlayer a completion callback, which
 * Advance or Skip fires later. Load results are reported inside the call itself, so the callbacks
 * have to be set before the first request. Load, cache and show requests enter the journal before
 * they are checked, so refused ones are recorded too.
 */
#include "game/monetization/AdNetworks.h"

#include "game/monetization/AdsSettings.h"

namespace game {

bool AdVideoPlayer::Play(std::string network, bool rewarded, float seconds,
                         std::function<void(bool)> done) {
    if (playing_) return false;  // one advertisement at a time
    playing_ = Playing{std::move(network), rewarded, seconds, std::move(done)};
    return true;
}

void AdVideoPlayer::Advance(float seconds) {
    if (!playing_) return;
    // With 0.01 s left, a 0.016 s step gives -0.006 and ends the advertisement as watched. End
    // empties playing_, so nothing here may touch it afterwards.
    playing_->remaining -= seconds;
    if (playing_->remaining <= 0) End(true);
}

void AdVideoPlayer::Skip() {
    if (playing_) End(false);
}

void AdVideoPlayer::End(bool watched) {
    // The callback is moved out and the slot emptied before the call, so the callback already sees
    // IsPlaying() as false and may start another advertisement. Calling it in place would let such
    // a Play be refused.
    auto done = std::move(playing_->done);
    playing_.reset();
    if (done) done(watched);
}

bool AdNetworkBase::Failing() const {
    return AdsSettingsV2::forceFailure || AdsSettingsV2::Instance().failAllNetworks;
}

void AdNetworkA::SetMetaData(const std::string& key, const std::string& entry,
                             const std::string& value) {
    journal.push_back("metadata " + key + " " + entry + "=" + value);
    if (key == "gdpr" && entry == "consent") consent = value;
}

void AdNetworkA::Initialize(const std::string& gameId, bool testMode) {
    journal.push_back("initialize " + gameId + (testMode ? " test" : ""));
    if (Failing()) {
        if (onInitFailed) onInitFailed("stand-in told to fail");
        return;
    }
    // Set before the callback runs, so a Load made from inside onInitialized is accepted.
    initialized_ = true;
    if (onInitialized) onInitialized();
}

void AdNetworkA::Load(const std::string& placement) {
    journal.push_back("load " + placement);
    if (!initialized_ || Failing()) {
        loaded_[placement] = false;
        if (onLoadFailed) onLoadFailed(placement, initialized_ ? "no fill" : "not initialised");
        return;
    }
    loaded_[placement] = true;
    if (onLoaded) onLoaded(placement);
}

void AdNetworkA::Show(const std::string& placement, bool rewarded) {
    journal.push_back("show " + placement);
    // operator[] adds a false entry for a placement never loaded, so an unknown name is refused
    // like an unloaded one.
    if (!loaded_[placement] || Failing()) {
        if (onShowFailed) onShowFailed(placement, "not loaded");
        return;
    }
    loaded_[placement] = false;  // a placement shows once per load
    const AdsSettingsV2& s = AdsSettingsV2::Instance();
    bool started =
        player_.Play("AdNetworkA", rewarded, rewarded ? s.videoSeconds : s.interstitialSeconds,
                     [this, placement](bool watched) {
                         if (onShowCompleted)
                             onShowCompleted(placement, watched ? "completed" : "skipped");
                     });
    if (!started) {
        if (onShowFailed) onShowFailed(placement, "another advertisement is playing");
        return;
    }
    if (onShowStarted) onShowStarted(placement);
}

void AdNetworkC::SetDataUseConsent(bool behavioural) {
    journal.push_back(std::string("consent ") + (behavioural ? "behavioural" : "non-behavioural"));
    consent_ = behavioural;
}

void AdNetworkC::Attach() {
    if (attached_) return;
    journal.push_back("attach");
    // Set before onInitialized, whose handler may cache at once: both cache methods need attached_
    // to be true. A second Attach returns early and does not report again.
    attached_ = true;
    if (!Failing() && onInitialized) onInitialized();
}

void AdNetworkC::CacheInterstitial() {
    journal.push_back("cache interstitial");
    interstitial_ = attached_ && !Failing();
    if (!interstitial_ && onInterstitialFailedToLoad) onInterstitialFailedToLoad();
}

void AdNetworkC::CacheRewardedVideo() {
    journal.push_back("cache rewarded");
    // Unlike the interstitial, a failure here has no callback; the caller learns of it from
    // HasRewardedVideo().
    rewarded_ = attached_ && !Failing();
}

void AdNetworkC::ShowInterstitial() {
    journal.push_back("show interstitial");
    if (!interstitial_ || Failing()) return;
    interstitial_ = false;
    player_.Play("AdNetworkC", false, AdsSettingsV2::Instance().interstitialSeconds,
                 [this](bool watched) {
                     // Chosen when the advertisement ends, not when it starts, so it uses the
                     // handlers set at that moment.
                     auto& cb = watched ? onInterstitialClosed : onInterstitialDismissed;
                     if (cb) cb();
                 });
}

void AdNetworkC::ShowRewardedVideo() {
    journal.push_back("show rewarded");
    if (!rewarded_ || Failing()) return;
    // One cached video pays for one showing; another needs a new CacheRewardedVideo.
    rewarded_ = false;
    player_.Play("AdNetworkC", true, AdsSettingsV2::Instance().videoSeconds, [this](bool watched) {
        auto& cb = watched ? onRewardedCompleted : onRewardedDismissed;
        if (cb) cb();
    });
}

}  // namespace game
