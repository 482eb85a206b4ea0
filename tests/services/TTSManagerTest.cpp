/*
 * Runs TTSManager inside a World stepped by hand, with one loopback server answering token
 * requests and another answering synthesis requests. The fixture points the settings at both
 * servers through environment variables and swaps the play hook for a recorder. Init fetches the
 * token that later voice requests carry in their URL, so a test of voices calls Init and Settle
 * first. Results are read from the manager's own members, the log and the requests the servers
 * recorded.
 */
#include "services/TTSManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/assets/AudioClip.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "framework/OperatorSettings.h"
#include "tests/services/LoopbackServer.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

using testing::LogCapture;
using testing::LoopbackServer;

// The ampersand would split a form field if sent as it stands, which makes missing encoding
// visible in the posted body.
const char* kSecret = "s3cr3t&key";
const char* kToken = R"({"access_token":"tok-1","expires_in":2592000,"scope":"audio_tts_post"})";

// The servers are members with initialisers, so they are listening and their ports are known
// before SetUp writes the URLs into the settings. m_Tts is a plain pointer that the fixture does
// not own.
class TTSManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        m_Dir =
            std::filesystem::temp_directory_path() / ("tessaly-tts-" + std::to_string(::getpid()));
        Platform::SetDataPath(m_Dir.string());
        Platform::SetLanguageOverride("zh-CN");
        Set("TTSTokenHost", m_TokenServer.Url(""));
        Set("TTSSynthesisHost", m_VoiceServer.Url(""));
        Set("BaiDuTTSAppKey", "app key");
        Set("BaiDuTTSSecretKey", kSecret);
        m_World = std::make_unique<World>();
        m_Tts = TTSManager::Instance();
        // The hook captures the fixture, so it must not be called once the fixture is gone.
        m_Tts->m_Play = [this](std::shared_ptr<AudioClip> clip) { m_Played.push_back(clip); };
    }
    void TearDown() override {
        // The world goes first, so that it steps nothing more once the settings and the data
        // folder are taken away.
        m_World.reset();
        for (const char* key :
             {"TTSTokenHost", "TTSSynthesisHost", "BaiDuTTSAppKey", "BaiDuTTSSecretKey"})
            ::unsetenv((std::string("TESSALY_") + key).c_str());
        OperatorSettings::Reload();
        Platform::Reset();
        std::filesystem::remove_all(m_Dir);
    }
    static void Set(const std::string& key, const std::string& value) {
        ::setenv(("TESSALY_" + key).c_str(), value.c_str(), 1);
        OperatorSettings::Reload();
    }
    // Frames until the servers have seen that many requests and nothing runs any more.
    void Settle() {
        // A count of zero is believed only from the fourth frame on (i is 3), because work started
        // just before may not have sent its request yet. The limit of 5000 keeps a stuck request
        // from hanging the test.
        for (int i = 0; i < 5000; ++i) {
            m_World->Step(1.0 / 60);
            if (HttpRequest::RunningCount() == 0 && i > 2) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // One more frame lets a routine that waits for a finished request pick up the result.
        m_World->Step(1.0 / 60);
    }

    std::filesystem::path m_Dir;
    LoopbackServer m_TokenServer{LoopbackServer::Answer(200, kToken)};
    LoopbackServer m_VoiceServer{LoopbackServer::Answer(200, "ID3fake-mpeg", "audio/mp3")};
    std::unique_ptr<World> m_World;
    TTSManager* m_Tts = nullptr;
    std::vector<std::shared_ptr<AudioClip>> m_Played;
};

TEST_F(TTSManagerTest, TheSecretGoesInTheBodyOfAPost) {
    m_Tts->Init();
    Settle();
    ASSERT_TRUE(m_Tts->m_TokenData);
    EXPECT_EQ(m_Tts->m_TokenData->access_token, "tok-1");
    auto requests = m_TokenServer.Requests();
    ASSERT_EQ(requests.size(), 1u);
    std::string requestLine = requests[0].substr(0, requests[0].find("\r\n"));
    // Comparing the whole line shows that the path has no query, so neither the key nor the secret
    // is in the URL.
    EXPECT_EQ(requestLine, "POST /oauth/2.0/token HTTP/1.1");
    EXPECT_NE(requests[0].find("\r\n\r\ngrant_type=client_credentials&client_id=app%20key"
                               "&client_secret=s3cr3t%26key"),
              std::string::npos);
}

TEST_F(TTSManagerTest, TokenAnswersWithoutATokenAreRefused) {
    for (const char* answer :
         {R"({"error":"invalid_client"})", "not json", R"({"access_token":5})"}) {
        SCOPED_TRACE(answer);
        // Clears what an earlier pass might have stored, so the check below speaks for this answer
        // alone.
        m_Tts->m_TokenData.reset();
        m_TokenServer.SetAnswer(LoopbackServer::Answer(200, answer));
        LogCapture log;
        m_Tts->StartRoutine(m_Tts->RequestToken());
        Settle();
        EXPECT_FALSE(m_Tts->m_TokenData);
        EXPECT_TRUE(log.Has(LogKind::Info, "请求错误！"));
        for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.text.find(kSecret), std::string::npos);
    }
    m_TokenServer.SetAnswer(LoopbackServer::Answer(401, "{}"));
    LogCapture log;
    m_Tts->StartRoutine(m_Tts->RequestToken());
    Settle();
    EXPECT_TRUE(log.Has(LogKind::Info, "请求错误！"));
}

TEST_F(TTSManagerTest, VoicesAreEncodedCachedOnceAndOnlyAudioCounts) {
    m_Tts->Init();
    Settle();
    ASSERT_TRUE(m_Tts->m_TokenData);

    // Two requests for one id before an answer: two downloads, and the clip that arrives first
    // stays, here the one asked for second.
    m_VoiceServer.HoldNext(LoopbackServer::Answer(200, "ID3asked-first", "audio/mp3"));
    // The held answer is stored apart from the normal one, so this does not overwrite it: the
    // first connection gets the held bytes and the second gets these at once.
    m_VoiceServer.SetAnswer(LoopbackServer::Answer(200, "ID3asked-second", "audio/mp3"));
    m_Tts->RequestVoice("a", "你好 & bye", 3);
    m_Tts->RequestVoice("a", "你好 & bye", 3);
    auto clipText = [this] {
        auto it = m_Tts->m_AudioClipDic.find("a");
        if (it == m_Tts->m_AudioClipDic.end()) return std::string();
        return std::string(it->second->Bytes().begin(), it->second->Bytes().end());
    };
    // Settle will not do here, as the held request keeps the running count above zero. The loop
    // waits for the cache entry instead.
    for (int i = 0; i < 5000 && clipText().empty(); ++i) {
        m_World->Step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(clipText(), "ID3asked-second");
    m_VoiceServer.ReleaseHeld();
    Settle();
    EXPECT_EQ(clipText(), "ID3asked-second") << "the later arrival does not replace it";
    auto requests = m_VoiceServer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    std::string line = requests[0].substr(0, requests[0].find("\r\n"));
    std::string cuid = UrlEncode(m_Tts->m_DeviceIdentifier);
    // Both requests have the same URL, so it does not matter which was recorded first. The text is
    // escaped byte by byte, the token is the one Init fetched, and the 3 passed above comes out as
    // per=3.
    EXPECT_EQ(line, "GET /text2audio?tex=%E4%BD%A0%E5%A5%BD%20%26%20bye&lan=zh&cuid=" + cuid +
                        "&ctp=1&tok=tok-1&per=3&pit=15 HTTP/1.1");
    ASSERT_TRUE(m_Tts->m_AudioClipDic.contains("a"));
    // RequestVoice only fills the cache; playing is left to PlayVoice.
    EXPECT_TRUE(m_Played.empty());

    // A cached id plays at once without a request.
    m_Tts->PlayVoice("a", "ignored", 0);
    EXPECT_EQ(m_Played.size(), 1u);
    // The pointers are compared, so the cached clip itself must be played and not a copy.
    EXPECT_EQ(m_Played[0], m_Tts->m_AudioClipDic["a"]);
    EXPECT_EQ(m_VoiceServer.Requests().size(), 2u);

    // An error answered as JSON is no clip.
    m_VoiceServer.SetAnswer(LoopbackServer::Answer(200, R"({"err_no":502})"));
    LogCapture log;
    m_Tts->PlayVoice("b", "x", 0);
    Settle();
    EXPECT_FALSE(m_Tts->m_AudioClipDic.contains("b"));
    EXPECT_TRUE(log.Has(LogKind::Info, "请求错误！"));
    EXPECT_EQ(m_Played.size(), 1u);

    // A voice number outside the table asks nothing.
    m_Tts->RequestVoice("c", "x", 12);
    Settle();
    // Two requests for "a" and one for "b"; "c" adds none.
    EXPECT_EQ(m_VoiceServer.Requests().size(), 3u);
}

TEST_F(TTSManagerTest, OutsideSimplifiedChineseNoTokenIsAsked) {
    // The manager was already created under zh-CN, so the test holds only if the language is taken
    // at Init or later.
    Platform::SetLanguageOverride("en");
    m_Tts->Init();
    Settle();
    EXPECT_FALSE(m_Tts->m_IsCN);
    EXPECT_TRUE(m_TokenServer.Requests().empty());
}

}  // namespace
}  // namespace tessaly
