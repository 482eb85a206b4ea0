#pragma once
// Analytics events, sent only on devices whose system language is simplified Chinese: the
// shown rewarded videos and every fifth level won. The client is behind a small interface; on
// the desktop it appends the events as JSON lines to "analytics.jsonl" in the data folder.

#include <memory>
#include <string>

namespace tessaly {

// The analytics service's client.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    // Started once with the application key and channel, its own logging off.
    virtual void Start(const std::string& appKey, const std::string& channel) = 0;
    // One event without attributes.
    virtual void Event(const std::string& name) = 0;
};

// The desktop client: {"event":"Level5","time":<ms since 1970>} lines, appended.
class FileAnalyticsClient final : public AnalyticsClient {
public:
    void Start(const std::string& appKey, const std::string& channel) override;
    void Event(const std::string& name) override;
    static constexpr const char* kFileName = "analytics.jsonl";
};

class GAManager {
public:
    // The manager, made on first use.
    static GAManager* Instance();

    // Once, at start-up: decides CN and starts the client when it holds.
    void Init();
    // The milestone "Level<n>" of n levels passed ("Level5").
    void PassLevel(int n);
    // The event "RewardVideo" of a shown rewarded video.
    void ShowReward();

    static bool CN;  // the system language is simplified Chinese
    // The client; the file client unless one was set before Init.
    std::unique_ptr<AnalyticsClient> m_Client;

    // Forgets the instance and CN (tests).
    static void Reset();

private:
    bool m_Inited = false;
    static std::unique_ptr<GAManager> m_Instance;
};

}  // namespace tessaly
