/*
 * Carries out web requests through a libcurl that is loaded at run time instead of linked. Start
 * configures an easy handle, hands it to the one shared multi handle and enters it in the map of
 * running requests. A poll, whoever asks for it, advances the whole map and passes each finished
 * transfer to Finish, which copies the answer's details, releases the handles and sets the
 * outcome. OnWrite gathers the body in between. A request must leave the map before its handle is
 * freed, and both Poll and Release keep to that order.
 */
#include "services/HttpClient.h"

#include <SDL.h>
#include <curl/curl.h>

#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace tessaly {
namespace {

// Opened with the first request rather than linked: libcurl and its TLS, LDAP and SSH
// libraries are a quarter of what the player would otherwise load at every start.
constexpr const char* kCurlLibrary = "libcurl.so.4";

// clang-format off
#define TESSALY_CURL_FUNCTIONS(X)                                                              \
    X(global_init) X(multi_init) X(multi_cleanup) X(multi_perform) X(multi_info_read)          \
    X(multi_add_handle) X(multi_remove_handle) X(easy_init) X(easy_cleanup) X(easy_setopt)     \
    X(easy_getinfo) X(easy_strerror) X(slist_append) X(slist_free_all)
// clang-format on

struct CurlLibrary {
// decltype takes the type from curl's own prototype without calling or linking the function, so
// calls through the pointers are still type-checked.
#define TESSALY_CURL_MEMBER(f) decltype(&::curl_##f) f = nullptr;
    // The same list declares the pointers here and loads them in HttpMulti's constructor; a
    // function added to the list gets both.
    TESSALY_CURL_FUNCTIONS(TESSALY_CURL_MEMBER)
#undef TESSALY_CURL_MEMBER
};

}  // namespace

// The one multi handle of the process and the requests it runs. Made by the first request and
// never destroyed (only replaced by UseLibraryFile), so a request released by a static
// destructor at exit still finds it.
struct HttpMulti {
    CurlLibrary curl;
    CURLM* multi = nullptr;
    std::string error;  // why no request can start, "" when the client is ready
    // Borrowed pointers: the callers own the requests. Release erases the entry, so a request
    // destroyed halfway leaves nothing here for Poll to touch.
    std::unordered_map<CURL*, HttpRequest*> running;

    // Guards the instance pointer and the library name, not the map or the transfers, which rely
    // on the main-thread rule.
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static HttpMulti*& Instance() {
        static HttpMulti* instance = nullptr;
        return instance;
    }
    // Read only when a client is made, so a new name has no effect on one that is already open.
    static std::string& LibraryFile() {
        static std::string file = kCurlLibrary;
        return file;
    }
    // The client, opened with the first call.
    static HttpMulti& Get() {
        std::lock_guard lock(Mutex());
        HttpMulti*& instance = Instance();
        // A client that failed to open is kept as well: later requests find its error at once
        // instead of trying the library again.
        if (!instance) instance = new HttpMulti(LibraryFile());
        return *instance;
    }
    // The client when a request opened it, else nullptr (nothing opened for a mere poll).
    static HttpMulti* IfOpen() {
        std::lock_guard lock(Mutex());
        return Instance();
    }

    // Every failure here sets error and leaves multi null. Start tests error before it uses a
    // function pointer, so the calls after that test need no null checks.
    explicit HttpMulti(const std::string& file) {
        m_Handle = SDL_LoadObject(file.c_str());
        if (!m_Handle) {
            error = "cannot open " + file + " (" + SDL_GetError() + ")";
        } else {
            bool complete = true;
// #f turns the list entry into the symbol name: easy_init is looked up as "curl_easy_init".
#define TESSALY_CURL_LOAD(f)                                                             \
    curl.f = reinterpret_cast<decltype(curl.f)>(SDL_LoadFunction(m_Handle, "curl_" #f)); \
    complete = complete && curl.f;
            TESSALY_CURL_FUNCTIONS(TESSALY_CURL_LOAD)
#undef TESSALY_CURL_LOAD
            if (!complete) {
                error = file + " lacks a function we use";
                SDL_UnloadObject(m_Handle);
            } else if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK ||
                       !(multi = curl.multi_init())) {
                error = file + " could not start";
            }
        }
        if (!error.empty()) Log::Error("Web requests: " + error + "; every request fails");
    }
    // Only by UseLibraryFile, with no request running. libcurl itself stays loaded: its
    // dependencies do not all expect to be unloaded.
    ~HttpMulti() {
        if (multi) curl.multi_cleanup(multi);
    }
    HttpMulti(const HttpMulti&) = delete;
    HttpMulti& operator=(const HttpMulti&) = delete;

    // The early return also covers a client that failed to open: Start never enters a request
    // there, so the null multi handle is not used.
    void Poll() {
        if (running.empty()) return;
        int stillRunning = 0;
        curl.multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl.multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = running.find(msg->easy_handle);
            if (it == running.end()) continue;
            HttpRequest* request = it->second;
            int code = msg->data.result;  // msg is invalid once the handle is removed
            // Erased before Finish, with the request pointer already copied out. Release then
            // finds no entry and does not remove the handle from the multi a second time.
            running.erase(it);
            curl.multi_remove_handle(multi, msg->easy_handle);
            request->Finish(code);
        }
    }

private:
    void* m_Handle = nullptr;
};

namespace {

// Decides between NetworkError and HttpError for a failed transfer. An unknown host falls to the
// default and counts as network; a malformed URL is listed and does not. TimeManager, for one,
// asks the player again on the first kind and uses the device clock on the second.
bool IsTransportError(CURLcode code) {
    switch (code) {
        // The service was reached but its answer is no HTTP we read (or one we refused).
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:  // also an HTTP/0.9 answer, and a URL we never send
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_WRITE_ERROR:  // our own refusal of a long answer
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_URL_MALFORMAT:
            return false;
        default:
            return true;
    }
}

}  // namespace

// The request is returned even when Start fails; its outcome is then already set, so callers have
// just one way to learn of a failure. Plain new is needed because make_unique cannot reach the
// private constructor.
std::unique_ptr<HttpRequest> HttpRequest::Get(const std::string& url, HttpOptions options) {
    std::unique_ptr<HttpRequest> request(new HttpRequest());
    request->Start(url, options);
    return request;
}

std::unique_ptr<HttpRequest> HttpRequest::Post(const std::string& url, std::string body,
                                               const std::string& contentType,
                                               HttpOptions options) {
    std::unique_ptr<HttpRequest> request(new HttpRequest());
    // Kept in the request because curl reads the body from this memory while it sends.
    request->m_PostBody = std::move(body);
    request->m_ContentTypeHeader = "Content-Type: " + contentType;
    request->Start(url, options);
    return request;
}

bool HttpRequest::Start(const std::string& url, const HttpOptions& options) {
    HttpMulti& multi = HttpMulti::Get();
    if (!multi.error.empty()) {
        Fail(HttpOutcome::NetworkError, "the web client could not start: " + multi.error);
        return false;
    }
    const CurlLibrary& curl = multi.curl;
    CURL* easy = curl.easy_init();
    if (!easy) {
        Fail(HttpOutcome::NetworkError, "the web client could not start");
        return false;
    }
    // Stored before anything else can fail, so that Release can free the handle.
    m_Easy = easy;
    m_MaxBody = options.maxBodyBytes;
    curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Another scheme ends as CURLE_UNSUPPORTED_PROTOCOL, which IsTransportError turns into an
    // HttpError.
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A 302 thus ends as Success with status 302 and the redirect's own body.
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    // This limit includes the connect phase: with the defaults, a connect of 8 seconds leaves 12
    // for the rest.
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnWrite);
    // The callback gets this raw address, so the object must stay where it is; it lives on the
    // heap and cannot be copied or moved.
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // Only Post fills this header, and its fixed prefix keeps it non-empty, so it also marks the
    // request as a POST.
    if (!m_ContentTypeHeader.empty()) {
        auto* headers = curl.slist_append(nullptr, m_ContentTypeHeader.c_str());
        m_Headers = headers;
        curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        // curl copies neither the header list nor this body; both must outlive the transfer. The
        // explicit size below lets a body contain zero bytes.
        curl.easy_setopt(easy, CURLOPT_POSTFIELDS, m_PostBody.c_str());
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(m_PostBody.size()));
    }
    if (curl.multi_add_handle(multi.multi, easy) != CURLM_OK) {
        Release();
        Fail(HttpOutcome::NetworkError, "the web client could not start");
        return false;
    }
    // Entered only after the add succeeded, because Release takes an entry as the sign that the
    // handle must be removed from the multi.
    multi.running[easy] = this;
    return true;
}

HttpRequest::~HttpRequest() {
    Release();
}

// Can be called repeatedly: m_Easy is null after the first time. Finish, a failed Start and the
// destructor all come through here.
void HttpRequest::Release() {
    if (!m_Easy) return;
    HttpMulti& multi = HttpMulti::Get();  // the client that made the handle
    const CurlLibrary& curl = multi.curl;
    auto* easy = static_cast<CURL*>(m_Easy);
    // A handle has to leave the multi before easy_cleanup; the header list goes last because the
    // handle refers to it.
    if (multi.running.erase(easy)) curl.multi_remove_handle(multi.multi, easy);
    curl.easy_cleanup(easy);
    if (m_Headers) curl.slist_free_all(static_cast<curl_slist*>(m_Headers));
    m_Easy = nullptr;
    m_Headers = nullptr;
}

size_t HttpRequest::OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<HttpRequest*>(self);
    size_t bytes = size * count;
    // The limit itself is allowed: with a limit of 10 and 6 bytes held, a chunk of 4 is taken and
    // one of 5 is refused whole.
    if (request->m_Body.size() + bytes > request->m_MaxBody) {
        request->m_TooLong = true;
        return 0;  // stops the transfer
    }
    request->m_Body.append(data, bytes);
    return bytes;
}

void HttpRequest::Finish(int curlCode) {
    const CurlLibrary& curl = HttpMulti::Get().curl;
    CURL* easy = static_cast<CURL*>(m_Easy);
    auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // curl returns a pointer into the handle's own memory, or null without a Content-Type, so the
    // text is copied before Release.
    char* type = nullptr;
    curl.easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
    m_Status = status;
    m_ContentType = type ? type : "";
    Release();
    // Tested first, since curl reports our refusal only as a general write error and the limit
    // would be missing from the message.
    if (m_TooLong) {
        Fail(HttpOutcome::HttpError,
             "the answer is longer than " + std::to_string(m_MaxBody) + " bytes");
    } else if (code != CURLE_OK) {
        Fail(IsTransportError(code) ? HttpOutcome::NetworkError : HttpOutcome::HttpError,
             curl.easy_strerror(code));
    } else if (status >= 400) {
        Fail(HttpOutcome::HttpError, "HTTP/1.1 " + std::to_string(status));
    } else {
        m_Outcome = HttpOutcome::Success;
    }
}

// Status and body stay as they are, so a caller can still read the body of a 404.
void HttpRequest::Fail(HttpOutcome outcome, std::string error) {
    m_Outcome = outcome;
    m_Error = std::move(error);
}

bool HttpRequest::IsDone() {
    if (m_Outcome == HttpOutcome::Pending) HttpMulti::Get().Poll();
    return m_Outcome != HttpOutcome::Pending;
}

void HttpRequest::PollAll() {
    if (HttpMulti* multi = HttpMulti::IfOpen()) multi->Poll();
}

size_t HttpRequest::RunningCount() {
    HttpMulti* multi = HttpMulti::IfOpen();
    return multi ? multi->running.size() : 0;
}

void HttpRequest::UseLibraryFile(const std::string& file) {
    // Held throughout, so the instance is reached directly: HttpMulti::Get would lock the same
    // non-recursive mutex again.
    std::lock_guard lock(HttpMulti::Mutex());
    HttpMulti*& instance = HttpMulti::Instance();
    // Running requests hold handles that belong to the current client and must be released through
    // it.
    if (instance && !instance->running.empty()) {
        Log::Error("Web requests: the library cannot change while requests run");
        return;
    }
    delete instance;
    instance = nullptr;
    HttpMulti::LibraryFile() = file.empty() ? kCurlLibrary : file;
}

std::string UrlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15 and not a negative one. A
    // space (0x20) becomes "%20", and the two bytes C3 A9 become "%C3%A9".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

}  // namespace tessaly
