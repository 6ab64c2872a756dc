/*
 * Every override makes one call to Add, which appends the event and the calling thread's id to a
 * single list under a mutex. The queries take the same mutex and return copies or computed values,
 * so a test can read while another thread is still delivering callbacks. Entries stand in the
 * order in which Add got the lock. Two queries in a row lock separately, so a callback may land
 * between them.
 */
#pragma once
// A listener that records every ad network callback with the thread it came on.
#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/ads/ad_network_listener.h"

namespace testing_support {

class AdEventRecorder : public engine::IAdNetworkListener {
public:
    struct Entry {
        engine::AdEvent event;
        std::thread::id thread;
    };

    // Returns a copy, so the caller can walk it without the lock while more callbacks arrive.
    std::vector<Entry> Entries() const {
        std::lock_guard lock(_mutex);
        return _entries;
    }
    std::vector<engine::AdCallback> Kinds() const {
        std::lock_guard lock(_mutex);
        std::vector<engine::AdCallback> kinds;
        for (auto& e : _entries) kinds.push_back(e.event.kind);
        return kinds;
    }
    int Count(engine::AdCallback kind) const {
        std::lock_guard lock(_mutex);
        return static_cast<int>(std::count_if(_entries.begin(), _entries.end(),
                                              [kind](auto& e) { return e.event.kind == kind; }));
    }
    /// The last event of the kind; a default event when there was none.
    engine::AdEvent Last(engine::AdCallback kind) const {
        std::lock_guard lock(_mutex);
        // Walks backwards so the first match is the newest. Where a missing event must be told
        // from a real one, check Count for the same kind.
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it)
            if (it->event.kind == kind) return it->event;
        return {};
    }
    /// True when every callback so far came on the given thread.
    bool AllOn(std::thread::id thread) const {
        std::lock_guard lock(_mutex);
        // With nothing recorded all_of gives true, so a test should also check that the callbacks
        // it expects did arrive.
        return std::all_of(_entries.begin(), _entries.end(),
                           [thread](auto& e) { return e.thread == thread; });
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _entries.clear();
    }

    void OnRewardedVideoOpened() override { Add({engine::AdCallback::RewardedOpened}); }
    void OnRewardedVideoClosed() override { Add({engine::AdCallback::RewardedClosed}); }
    void OnRewardedVideoStarted() override { Add({engine::AdCallback::RewardedStarted}); }
    void OnRewardedVideoEnded() override { Add({engine::AdCallback::RewardedEnded}); }
    // The payload slots are a flag, a placement and an error, in that order; a callback fills its
    // own slot and leaves the others at false or {}.
    void OnRewardedVideoRewarded(const engine::AdPlacement& p) override {
        Add({engine::AdCallback::RewardedRewarded, false, p, {}});
    }
    void OnRewardedVideoShowFailed(const engine::AdError& e) override {
        Add({engine::AdCallback::RewardedShowFailed, false, {}, e});
    }
    // The one callback whose flag carries a value; in the other events false is just the default.
    void OnRewardedVideoAvailabilityChanged(bool available) override {
        Add({engine::AdCallback::RewardedAvailabilityChanged, available, {}, {}});
    }
    void OnInterstitialReady() override { Add({engine::AdCallback::InterstitialReady}); }
    void OnInterstitialLoadFailed(const engine::AdError& e) override {
        Add({engine::AdCallback::InterstitialLoadFailed, false, {}, e});
    }
    void OnInterstitialOpened() override { Add({engine::AdCallback::InterstitialOpened}); }
    void OnInterstitialClosed() override { Add({engine::AdCallback::InterstitialClosed}); }
    void OnInterstitialShowSucceeded() override {
        Add({engine::AdCallback::InterstitialShowSucceeded});
    }
    void OnInterstitialShowFailed(const engine::AdError& e) override {
        Add({engine::AdCallback::InterstitialShowFailed, false, {}, e});
    }
    void OnBannerLoaded() override { Add({engine::AdCallback::BannerLoaded}); }
    void OnBannerLoadFailed(const engine::AdError& e) override {
        Add({engine::AdCallback::BannerLoadFailed, false, {}, e});
    }
    void OnBannerClicked() override { Add({engine::AdCallback::BannerClicked}); }
    void OnBannerPresentedScreen() override { Add({engine::AdCallback::BannerPresentedScreen}); }
    void OnBannerDismissedScreen() override { Add({engine::AdCallback::BannerDismissedScreen}); }

private:
    // Must run directly on the thread that delivered the callback, because get_id() names
    // whichever thread executes this line. The mutex isn't recursive, so don't call this or a
    // query with it already held.
    void Add(engine::AdEvent e) {
        std::lock_guard lock(_mutex);
        _entries.push_back({std::move(e), std::this_thread::get_id()});
    }

    // Mutable so that the const queries can lock it; guards _entries.
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
};

}  // namespace testing_support
