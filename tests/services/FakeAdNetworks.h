/*
 * Keeps the fakes passive: a call from the manager only adds to a record or sets a field, and its
 * answers come from fields the test can set. No load or show leads to an event by itself, so the
 * test has to raise it. The records have no lock, so the manager's calls have to come from one
 * thread at a time.
 */
#pragma once
// Fakes of the two advertisement networks that tests drive: they record what was asked and
// raise events when the test says so (from any thread, as the real library would).

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "services/AdNetworks.h"

namespace tessaly::testing {

class FakeByteDanceHost final : public ByteDanceHost {
public:
    struct CallRecord {
        std::string method;
        std::vector<JavaArg> args;
    };
    void Call(const std::string& method, const std::vector<JavaArg>& args) override {
        calls.push_back({method, args});
    }
    bool CallBool(const std::string& method, const std::vector<JavaArg>& args) override {
        calls.push_back({method, args});
        // A method with no answer set gets false, because operator[] adds a false entry for it.
        return answers[method];
    }
    std::vector<std::string> Methods() const {
        std::vector<std::string> out;
        for (const CallRecord& c : calls) out.push_back(c.method);
        return out;
    }

    std::vector<CallRecord> calls;
    std::map<std::string, bool> answers;  // what each boolean method gives
};

class FakeAdMob final : public AdMobLibrary {
public:
    void Initialize(const std::string& appId, AdMobEvents e) override {
        initializedWith = appId;
        // A test can raise events only after this, so the manager has to be initialised first.
        events = std::move(e);
    }
    void CreateBanner(const std::string&) override { ++bannersMade; }
    bool HasBanner() const override { return bannersMade > 0; }
    void LoadBanner() override { ++bannerLoads; }
    void ShowBanner() override { bannerShown = true; }
    void HideBanner() override { bannerShown = false; }
    void LoadRewarded(const std::string&) override { ++rewardLoads; }
    bool IsRewardedLoaded() const override { return rewardLoaded; }
    void ShowRewarded() override {
        ++rewardShows;
        // A shown video is used up, and LoadRewarded does not bring a new one, so a test that
        // shows twice sets this again.
        rewardLoaded = false;
    }
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialLoaded() const override { return false; }
    void ShowInterstitial() override {}

    std::string initializedWith;
    AdMobEvents events;
    int bannersMade = 0;
    int bannerLoads = 0;
    bool bannerShown = false;
    int rewardLoads = 0;
    bool rewardLoaded = false;
    int rewardShows = 0;
};

}  // namespace tessaly::testing
