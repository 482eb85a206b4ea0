#include "services/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/services/LoopbackServer.h"

namespace tessaly {
namespace {

using testing::LoopbackServer;

// Polls as the main loop would, a frame at a time, until the request ends.
void Drive(HttpRequest& request) {
    while (!request.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(HttpClientTest, OutcomesOfAnswersAndFailures) {
    LoopbackServer ok(LoopbackServer::Answer(200, "hello", "text/plain"));
    LoopbackServer notFound(LoopbackServer::Answer(404, "nope"));
    LoopbackServer garbage("this is not http at all\r\n\r\n");
    int refused = testing::RefusingPort();

    struct Case {
        std::string url;
        HttpOutcome outcome;
        long status;
    } cases[] = {
        {ok.Url("/a"), HttpOutcome::Success, 200},
        {notFound.Url("/a"), HttpOutcome::HttpError, 404},
        {garbage.Url("/a"), HttpOutcome::HttpError, 0},
        {"http://127.0.0.1:" + std::to_string(refused) + "/a", HttpOutcome::NetworkError, 0},
        {"ftp://127.0.0.1/a", HttpOutcome::HttpError, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = HttpRequest::Get(c.url);
        Drive(*request);
        EXPECT_EQ(request->Outcome(), c.outcome);
        EXPECT_EQ(request->StatusCode(), c.status);
        EXPECT_EQ(request->Error().find("127.0.0.1"), std::string::npos);
    }
    auto request = HttpRequest::Get(ok.Url("/a"));
    Drive(*request);
    EXPECT_EQ(request->Body(), "hello");
    EXPECT_EQ(request->ContentType(), "text/plain");
    EXPECT_EQ(HttpRequest::RunningCount(), 0u);
}

TEST(HttpClientTest, AnAnswerThatNeverComesTimesOutAsANetworkError) {
    LoopbackServer server;
    server.Silent();
    HttpOptions options;
    options.totalTimeoutMs = 300;
    auto request = HttpRequest::Get(server.Url("/slow"), options);
    Drive(*request);
    EXPECT_TRUE(request->IsNetworkError());
}

TEST(HttpClientTest, ReleasingARunningRequestStopsIt) {
    LoopbackServer server;
    server.Silent();
    {
        auto request = HttpRequest::Get(server.Url("/slow"));
        EXPECT_FALSE(request->IsDone());
        EXPECT_EQ(HttpRequest::RunningCount(), 1u);
    }
    EXPECT_EQ(HttpRequest::RunningCount(), 0u);
    HttpRequest::PollAll();  // nothing left to touch a released request
}

TEST(HttpClientTest, PostSendsTheBodyAndALongAnswerIsRefused) {
    LoopbackServer server(LoopbackServer::Answer(200, std::string(100, 'x')));
    auto post =
        HttpRequest::Post(server.Url("/form"), "a=1&b=2", "application/x-www-form-urlencoded");
    Drive(*post);
    ASSERT_EQ(post->Outcome(), HttpOutcome::Success);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("POST /form HTTP/1.1", 0), 0u);
    EXPECT_NE(requests[0].find("\r\n\r\na=1&b=2"), std::string::npos);

    HttpOptions small;
    small.maxBodyBytes = 10;
    auto get = HttpRequest::Get(server.Url("/big"), small);
    Drive(*get);
    EXPECT_TRUE(get->IsHttpError());
}

TEST(HttpClientTest, UrlEncodeEscapesAllButUnreserved) {
    EXPECT_EQ(UrlEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(UrlEncode("a b&c=d/?#+"), "a%20b%26c%3Dd%2F%3F%23%2B");
    EXPECT_EQ(UrlEncode("你"), "%E4%BD%A0");
    EXPECT_EQ(UrlEncode(""), "");
}

}  // namespace
}  // namespace tessaly
