/*
 * Checks how TimeManager gets the current time and keeps it moving. Init asks the configured host
 * for a millisecond stamp; a usable answer fixes the time, a bad one falls back to the device
 * clock, and a failed connection asks the player to try again. The fixture replaces the last step
 * of each path with a counter, and RunUntilSettled steps the world until one of them moves. The
 * host therefore has to be set before Init or a retry, and the counters have to be zero before
 * waiting.
 */
#include "services/TimeManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "framework/OperatorSettings.h"
#include "tests/services/LoopbackServer.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

using testing::LogCapture;
using testing::LoopbackServer;

// Milliseconds since the Unix epoch, the same unit as the stamps, so the two can be compared
// directly.
int64_t DeviceNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One world with the time manager, the service host pointed at a loopback server, and the
// dialog and the battery replaced by counters.
class TimeManagerTest : public ::testing::Test {
protected:
    // Table tests also call this by hand for each case, on top of the call the framework makes. It
    // therefore begins by dropping the world and the manager that may be left from before.
    void SetUp() override {
        m_World.reset();
        TimeManager::Reset();
        Platform::SetNetworkReachable(true);
        m_Asked = 0;
        m_Known = 0;
        m_World = std::make_unique<World>();
        TimeManager* time = TimeManager::Instance();
        // Keeps the case of a server that never answers down to half a second.
        time->m_HttpOptions.totalTimeoutMs = 500;
        // The retry is stored and not run, so a test decides when the player presses OK.
        time->m_AskAgain = [this](std::function<void()> retry) {
            ++m_Asked;
            m_Retry = std::move(retry);
        };
        time->m_TimeKnown = [this] { ++m_Known; };
    }
    void TearDown() override {
        m_World.reset();  // stops a waiting request before its manager goes
        TimeManager::Reset();
        SetHost("");
        Platform::Reset();
    }
    static void SetHost(const std::string& host) {
        ::setenv("TESSALY_TimeServiceHost", host.c_str(), 1);
        OperatorSettings::Reload();
    }
    // Frames until the request has an outcome (the time fixed or the player asked).
    void RunUntilSettled() {
        // With at least 200 microseconds a frame, 20000 frames last four seconds or more, well
        // beyond the 500 ms request limit. If neither counter moves the loop still ends, and the
        // checks on the counters fail.
        for (int i = 0; i < 20000 && m_Known == 0 && m_Asked == 0; ++i) {
            m_World->Step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    std::unique_ptr<World> m_World;
    int m_Asked = 0;
    int m_Known = 0;
    std::function<void()> m_Retry;
};

// The same number as the text in kJson; the two must change together.
constexpr int64_t kStamp = 1700000000123;
const char* kJson =
    R"({"api":"mtop.common.getTimestamp","v":"*","ret":["SUCCESS::ok"],"data":{"t":"1700000000123"}})";

enum class Expect { Network, Device, Dialog };

struct TimeCase {
    const char* name;
    std::string answer;  // the bytes the server sends
    Expect expect;
    // Each entry is the beginning of an expected log line; other lines may come between them.
    std::vector<std::string> logs;  // in this order
};

TEST(TimeStampTest, StampsAreReadAsNumbersOrTextsAndOnlyPlausibleOnesCount) {
    struct Case {
        const char* answer;
        std::optional<int64_t> stamp;
    };
    // The two "oops" answers are not JSON, yet their stamp must still be found by its key.
    // 18446744073709551615 is 2^64 - 1 and does not fit int64_t. 1.7e12 would lie within the
    // accepted years, but it is refused because it is not written as an integer.
    const Case cases[] = {
        {R"({"data":{"t":"1700000000123"}})", kStamp},
        {R"({"data":{"t":1700000000123}})", kStamp},  // was read as 1992 by the text search
        {R"(oops {"t": 1700000000123} <)", kStamp},
        {R"(oops {"t" : "1700000000123"} <)", kStamp},
        {R"({"data":{"t":"9223372036854775807"}})", std::nullopt},  // overflowed the clock
        {R"({"data":{"t":"-9223372036854775808"}})", std::nullopt},
        {R"({"data":{"t":18446744073709551615}})", std::nullopt},
        {R"({"data":{"t":-1}})", std::nullopt},
        {R"({"data":{"t":"946684799999"}})", std::nullopt},   // just before 2000
        {R"({"data":{"t":"946684800000"}})", 946684800000},   // 2000
        {R"({"data":{"t":"7258118400001"}})", std::nullopt},  // just after 2200
        {R"({"data":{"t":1.7e12}})", std::nullopt},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(TimeManager::ReadStamp(c.answer), c.stamp);
    }
}

TEST(TimeStampTest, TheTimeNowNeverOverflows) {
    World world;
    TimeManager time;
    // Already at the top of the range, so the second that passes below has to leave it there and
    // not wrap to a negative time.
    time.m_ServerTime = INT64_MAX;
    time.m_WasteTime = -5;
    world.Step(1.0);
    EXPECT_EQ(time.m_TimeNow(), INT64_MAX);
    time.m_ServerTime = INT64_MIN;
    time.m_WasteTime = 5;
    // The world has run one second, or 1000 ms. INT64_MIN + 1000 is what comes out when the waste
    // is taken off first, stopping at the lowest value, and the second is added afterwards.
    EXPECT_EQ(time.m_TimeNow(), INT64_MIN + 1000);
}

TEST_F(TimeManagerTest, AnswersOfTheTimeService) {
    const TimeCase cases[] = {
        {"json",
         LoopbackServer::Answer(200, kJson),
         Expect::Network,
         {"获得返回信息", "使用网络时间"}},
        {"text search",
         LoopbackServer::Answer(200, R"(oops {"t":"1700000000123"} <)"),
         Expect::Network,
         {"获得返回信息", "返回信息解析出错1", "使用网络时间"}},
        {"no key",
         LoopbackServer::Answer(200, R"({"api":"x","ret":[]})"),
         Expect::Device,
         {"返回信息解析出错1", "返回信息解析出错3", "使用本地时间"}},
        {"not a number",
         LoopbackServer::Answer(200, R"({"data":{"t":"soon"}})"),
         Expect::Device,
         {"返回信息解析出错2", "使用本地时间"}},
        {"key at the very end",
         LoopbackServer::Answer(200, R"(x"t")"),
         Expect::Device,
         {"返回信息解析出错1", "返回信息解析出错2", "使用本地时间"}},
        {"digits too many",
         LoopbackServer::Answer(200, R"({"data":{"t":"99999999999999999999"}})"),
         Expect::Device,
         {"返回信息解析出错2", "使用本地时间"}},
        {"error status",
         LoopbackServer::Answer(503, kJson),
         Expect::Device,
         {"HTTP错误，使用本地时间\n", "使用本地时间"}},
        {"garbage",
         "\x01\x02 no http here\r\n\r\n",
         Expect::Device,
         {"HTTP错误，使用本地时间\n", "使用本地时间"}},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A manager that has fixed its time cannot show the next case, so every pass builds a new
        // one. The matching TearDown ends the pass, and the framework's own TearDown then finds
        // nothing left to stop.
        SetUp();
        LoopbackServer server(c.answer);
        SetHost(server.Host());
        LogCapture log;
        // Taken before Init, so that a stamp from the device clock must lie between this moment
        // and the check below.
        int64_t before = DeviceNowMs();
        TimeManager::Instance()->Init();
        RunUntilSettled();
        TimeManager* time = TimeManager::Instance();
        EXPECT_EQ(m_Asked, 0);
        // An unusable answer still settles the time exactly once, by way of the device clock, and
        // does not trouble the player.
        EXPECT_EQ(m_Known, 1);
        EXPECT_TRUE(time->m_Inited);
        if (c.expect == Expect::Network) {
            EXPECT_EQ(time->m_ServerTime, kStamp);
        } else {
            EXPECT_GE(time->m_ServerTime, before);
            EXPECT_LE(time->m_ServerTime, DeviceNowMs());
        }
        std::vector<std::string> seen;
        for (const LogEntry& e : log.Entries()) seen.push_back(e.text);
        size_t at = 0;
        // The index only moves forward, so a line that appears earlier than the previous hit is
        // not found and the order is checked along with the presence. Reaching the end of the list
        // means the line is missing.
        for (const std::string& want : c.logs) {
            while (at < seen.size() && seen[at].rfind(want, 0) != 0) ++at;
            EXPECT_LT(at, seen.size()) << "missing or out of order: " << want;
        }
        if (c.expect == Expect::Network) {
            // The walk above proves only that lines are present; this makes sure the fallback did
            // not run as well.
            EXPECT_FALSE(log.Has(LogKind::Info, "使用本地时间"));
        }
        // Exactly one request: a bad answer is not asked for again.
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0].rfind(
                      "GET /rest/api3.do?api=mtop.common.getTimestamp HTTP/1.1\r\n", 0),
                  0u);
        TearDown();
    }
}

TEST_F(TimeManagerTest, NoNetworkAsksThePlayerAndOkAsksAgain) {
    struct Case {
        const char* name;
        // A function, because the port of the server is known only once the loop has created it.
        std::function<std::string(LoopbackServer&)> host;
        const char* log;  // "" when nothing is logged
    };
    int refused = testing::RefusingPort();
    const Case cases[] = {
        {"unreachable", [](LoopbackServer& s) { return s.Host(); }, ""},
        {"refused", [&](LoopbackServer&) { return "127.0.0.1:" + std::to_string(refused); },
         "请链接网络"},
        {"no answer",
         [](LoopbackServer& s) {
             s.Silent();
             return s.Host();
         },
         "请链接网络"},
        {"no web library",
         [](LoopbackServer& s) {
             // This runs while the host is being set, before Init sends anything. It holds for the
             // whole process, so it is changed back before the retry below.
             HttpRequest::UseLibraryFile("libtessaly-no-such-library.so.4");
             return s.Host();
         },
         "请链接网络"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        LoopbackServer server;
        SetHost(c.host(server));
        // Has to come after SetUp, which marks the network as reachable.
        if (std::string(c.name) == "unreachable") Platform::SetNetworkReachable(false);
        LogCapture log;
        TimeManager::Instance()->Init();
        RunUntilSettled();
        EXPECT_EQ(m_Asked, 1);
        EXPECT_EQ(m_Known, 0);
        EXPECT_FALSE(TimeManager::Instance()->m_Inited);
        if (*c.log) {
            EXPECT_TRUE(log.Has(LogKind::Info, c.log));
        }
        // Without a connection the device clock must not be used silently; the time stays open
        // until a retry succeeds.
        EXPECT_FALSE(log.Has(LogKind::Info, "使用本地时间"));

        // The player connects and presses OK: a fresh request fixes the time.
        HttpRequest::UseLibraryFile("");
        // A second server on its own port, so the retry succeeds only if the host setting is read
        // again for the new request.
        LoopbackServer good(LoopbackServer::Answer(200, kJson));
        SetHost(good.Host());
        Platform::SetNetworkReachable(true);
        // Still 1 from the first question; left so, RunUntilSettled would return without running a
        // frame.
        m_Asked = 0;
        m_Retry();
        RunUntilSettled();
        EXPECT_EQ(m_Known, 1);
        EXPECT_EQ(TimeManager::Instance()->m_ServerTime, kStamp);
        TearDown();
    }
}

TEST_F(TimeManagerTest, NoHostConfiguredUsesTheDeviceClock) {
    SetHost("");
    LogCapture log;
    TimeManager::Instance()->Init();
    RunUntilSettled();
    // This failure goes the way of an HTTP error, to the device clock, and not to the dialog.
    EXPECT_EQ(m_Known, 1);
    EXPECT_TRUE(log.Has(LogKind::Info, "HTTP错误，使用本地时间\n"));
    EXPECT_TRUE(log.Has(LogKind::Info, "使用本地时间"));
}

TEST_F(TimeManagerTest, TimeNowMovesWithRealTimeNotTheDeviceClock) {
    LoopbackServer server(LoopbackServer::Answer(200, kJson));
    SetHost(server.Host());
    m_World->Step(3.0);  // time since start-up before the answer counts for nothing
    TimeManager::Instance()->Init();
    RunUntilSettled();
    TimeManager* time = TimeManager::Instance();
    ASSERT_TRUE(time->m_Inited);
    // RunUntilSettled stops right after the frame that fixed the time, so no further frame has
    // been added and the stamp must match exactly.
    int64_t fixed = time->m_TimeNow();
    EXPECT_EQ(fixed, kStamp);
    m_World->Step(10.0);
    EXPECT_NEAR(static_cast<double>(time->m_TimeNow()), static_cast<double>(kStamp + 10000), 1.0);
    // 30 days are 2592000 seconds, or 2592000000 ms, more than the 2147483647 a signed 32-bit
    // integer holds. With the 10000 ms from before, the difference is 2592010000.
    m_World->Step(60.0 * 60 * 24 * 30);  // a month of play, past a 32-bit count of milliseconds
    // The subtraction is done on integers before the conversion to double; the tolerance of 1 ms
    // leaves room for rounding in the world's clock.
    EXPECT_NEAR(static_cast<double>(time->m_TimeNow() - kStamp), 2592010000.0, 1.0);
}

TEST(TimeManagerUrlTest, RequestUrlOfTheHostSetting) {
    EXPECT_EQ(TimeManager::RequestUrl("t.example"),
              "http://t.example/rest/api3.do?api=mtop.common.getTimestamp");
    // A scheme that is already there is kept, and the trailing slash does not lead to a double one
    // before the path.
    EXPECT_EQ(TimeManager::RequestUrl("https://t.example/"),
              "https://t.example/rest/api3.do?api=mtop.common.getTimestamp");
    EXPECT_EQ(TimeManager::RequestUrl(""), "");
}

}  // namespace
}  // namespace tessaly
