#pragma once
// Web requests over libcurl's multi interface, driven from the main loop: nothing blocks and no
// thread is started. A request advances whenever anyone asks whether it is done, so a routine
// waits for it with `co_await Until([&] { return request->IsDone(); });`.
//
// Every request has a connect and a total time limit; running out of either counts as a network
// error, like a refused connection or an unknown host. TLS peers are always verified. Only
// http and https are spoken and redirects are not followed (a redirect is an answer like any
// other), so a request never carries its query or body somewhere the caller did not name.
//
// libcurl is opened with the first request, not linked (it brings a quarter of the player's
// shared libraries, and most runs make no request). When it cannot be opened every request fails
// at once as a network error, the reason logged once.
// Main thread only.

#include <cstddef>
#include <memory>
#include <string>

namespace tessaly {

enum class HttpOutcome {
    Pending,       // still running
    NetworkError,  // the service was not reached (connect, name, TLS, time limit, ...)
    HttpError,  // a status of 400 or more, an answer that is not HTTP, or one refused as too long
    Success,    // an answer below 400
};

struct HttpOptions {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 20000;
    size_t maxBodyBytes = 16u << 20;  // a longer answer is refused as an HTTP error
};

class HttpRequest {
public:
    static std::unique_ptr<HttpRequest> Get(const std::string& url, HttpOptions options = {});
    // A POST of body with that Content-Type (form fields stay out of the URL this way).
    static std::unique_ptr<HttpRequest> Post(const std::string& url, std::string body,
                                             const std::string& contentType,
                                             HttpOptions options = {});
    // Stops the transfer when it is still running and releases the connection.
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Advances every running request; true once this one has an outcome.
    bool IsDone();
    HttpOutcome Outcome() const { return m_Outcome; }
    bool IsNetworkError() const { return m_Outcome == HttpOutcome::NetworkError; }
    bool IsHttpError() const { return m_Outcome == HttpOutcome::HttpError; }
    // 0 when no answer came.
    long StatusCode() const { return m_Status; }
    const std::string& Body() const { return m_Body; }
    // The answer's Content-Type, "" when none.
    const std::string& ContentType() const { return m_ContentType; }
    // What went wrong, "" on success. Never holds the URL (it may carry secrets).
    const std::string& Error() const { return m_Error; }

    // Advances every running request once (the per-frame step of anyone who wants it).
    static void PollAll();
    // Requests started and not yet finished or released.
    static size_t RunningCount();
    // The library file the next request opens ("" for libcurl's own); the one opened so far is
    // let go. For tests, while no request runs.
    static void UseLibraryFile(const std::string& file);

private:
    HttpRequest() = default;
    bool Start(const std::string& url, const HttpOptions& options);
    void Finish(int curlCode);
    void Fail(HttpOutcome outcome, std::string error);
    // Lets go of the transfer's handles; a request holds them only while it runs.
    void Release();
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);

    friend struct HttpMulti;
    void* m_Easy = nullptr;           // while running
    void* m_Headers = nullptr;        // while running
    std::string m_ContentTypeHeader;  // of a POST
    std::string m_PostBody;
    HttpOutcome m_Outcome = HttpOutcome::Pending;
    long m_Status = 0;
    std::string m_Body;
    std::string m_ContentType;
    std::string m_Error;
    size_t m_MaxBody = 0;
    bool m_TooLong = false;
};

// Percent-encodes every byte but the unreserved ones (RFC 3986: letters, digits, "-._~"); UTF-8
// text stays UTF-8 under the escapes.
std::string UrlEncode(const std::string& text);

}  // namespace tessaly
