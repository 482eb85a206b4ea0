/*
 * Runs HttpRequest against real loopback sockets: a test starts a server with canned bytes, starts
 * a Get or Post, waits in Drive until the request is done and then checks outcome, status, body or
 * error text. The count of running requests and the library chosen through UseLibraryFile belong
 * to the process and not to one request, so a test that changes them has to put them back. Whether
 * libcurl is loaded is process-wide too, which is why the loading test runs in a child process.
 */
#include "services/HttpClient.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/services/LoopbackServer.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

using testing::LogCapture;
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
    // The last three cases end with status 0 because no HTTP status was ever read. Only the
    // refused connection counts as a network error; bytes that are not HTTP and the ftp scheme
    // count as HTTP errors.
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
    // The last request object is still alive here, so the count covers unfinished requests, not
    // existing ones.
    EXPECT_EQ(HttpRequest::RunningCount(), 0u);
}

TEST(HttpClientTest, AnAnswerThatNeverComesTimesOutAsANetworkError) {
    LoopbackServer server;
    server.Silent();
    HttpOptions options;
    // The silent server holds the connection open, so this limit is what ends the loop in Drive.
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
    // Leaving the block dropped the handle in mid-request; the count must fall without a poll in
    // between.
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
    // Searching backwards from position 0 can only match at the start, so this is a starts-with
    // test.
    EXPECT_EQ(requests[0].rfind("POST /form HTTP/1.1", 0), 0u);
    EXPECT_NE(requests[0].find("\r\n\r\na=1&b=2"), std::string::npos);

    HttpOptions small;
    small.maxBodyBytes = 10;
    // The same 100-byte answer that succeeded above is now over the limit of 10, and the request
    // fails in spite of its status 200.
    auto get = HttpRequest::Get(server.Url("/big"), small);
    Drive(*get);
    EXPECT_TRUE(get->IsHttpError());
}

bool CurlLoaded() {
    // RTLD_NOLOAD yields a handle only when the library is already in the process, so asking does
    // not load it. A handle obtained this way adds a reference, which dlclose gives back.
    void* handle = ::dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

// 0 when polling and counting open nothing and a request loads libcurl and gets its answer.
int LoadsLibcurlWithTheFirstRequest() {
    // These calls must come before the first Get. The result tells the failures apart: 1 for
    // loading or counting too early, 2 for a request that left libcurl unloaded, 3 for a wrong
    // outcome.
    HttpRequest::PollAll();
    if (CurlLoaded() || HttpRequest::RunningCount() != 0) return 1;
    LoopbackServer server(LoopbackServer::Answer(200, "hello"));
    auto request = HttpRequest::Get(server.Url("/a"));
    Drive(*request);
    if (!CurlLoaded()) return 2;
    return request->Outcome() == HttpOutcome::Success ? 0 : 3;
}

TEST(HttpClientTest, LibcurlIsLoadedByTheFirstRequestOnly) {
    // In a fresh process of this program: the threadsafe style starts it again from main.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(LoadsLibcurlWithTheFirstRequest()), ::testing::ExitedWithCode(0), "");
}

// libcurl's own file again once the test ends, whatever it asserted.
struct LibraryFile {
    explicit LibraryFile(const std::string& file) { HttpRequest::UseLibraryFile(file); }
    ~LibraryFile() { HttpRequest::UseLibraryFile(""); }
};

TEST(HttpClientTest, WithoutAUsableLibraryEveryRequestFailsAsANetworkError) {
    LoopbackServer ok(LoopbackServer::Answer(200, "hello"));
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"libtessaly-no-such-library.so.4", "cannot open libtessaly-no-such-library.so.4"},
        {"libc.so.6", "libc.so.6 lacks a function we use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Lives for one pass, so the setting is undone before the next case and before the final
        // request below.
        LibraryFile file(c.file);
        LogCapture log;
        // Two rounds of a Get and a Post make four requests per case, against one error line in
        // the log.
        for (int i = 0; i < 2; ++i) {
            auto get = HttpRequest::Get(ok.Url("/a"));
            auto post = HttpRequest::Post(ok.Url("/a"), "a=1", "text/plain");
            for (HttpRequest* request : {get.get(), post.get()}) {
                // Drive is not called: a request that cannot start is already done when it is
                // returned.
                EXPECT_TRUE(request->IsDone());
                EXPECT_TRUE(request->IsNetworkError());
                EXPECT_NE(request->Error().find(c.reason), std::string::npos) << request->Error();
            }
            EXPECT_EQ(HttpRequest::RunningCount(), 0u);
            HttpRequest::PollAll();
        }
        EXPECT_EQ(log.Count(LogKind::Error), 1u);  // once, not per request
        EXPECT_TRUE(log.Has(LogKind::Error, c.reason));
    }
    EXPECT_TRUE(ok.Requests().empty());

    auto request = HttpRequest::Get(ok.Url("/a"));  // libcurl itself is opened again
    Drive(*request);
    EXPECT_EQ(request->Outcome(), HttpOutcome::Success);
}

TEST(HttpClientTest, UrlEncodeEscapesAllButUnreserved) {
    EXPECT_EQ(UrlEncode("aZ09-._~"), "aZ09-._~");
    // A space becomes %20 and not a plus sign, while a literal plus becomes %2B, so the two stay
    // distinct.
    EXPECT_EQ(UrlEncode("a b&c=d/?#+"), "a%20b%26c%3Dd%2F%3F%23%2B");
    // One character of three UTF-8 bytes gives three escapes, one for each byte.
    EXPECT_EQ(UrlEncode("你"), "%E4%BD%A0");
    EXPECT_EQ(UrlEncode(""), "");
}

}  // namespace
}  // namespace tessaly
