#include "services/HttpClient.h"

#include <curl/curl.h>

#include <unordered_map>

namespace tessaly {

// The one multi handle of the process and the requests it runs.
struct HttpMulti {
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, HttpRequest*> running;

    static HttpMulti& Get() {
        static HttpMulti instance;
        return instance;
    }
    HttpMulti() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    ~HttpMulti() {
        if (multi) curl_multi_cleanup(multi);
    }

    void Poll() {
        if (running.empty()) return;
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = running.find(msg->easy_handle);
            if (it == running.end()) continue;
            HttpRequest* request = it->second;
            int code = msg->data.result;  // msg is invalid once the handle is removed
            running.erase(it);
            curl_multi_remove_handle(multi, msg->easy_handle);
            request->Finish(code);
        }
    }
};

namespace {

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

std::unique_ptr<HttpRequest> HttpRequest::Get(const std::string& url, HttpOptions options) {
    std::unique_ptr<HttpRequest> request(new HttpRequest());
    request->Start(url, options);
    return request;
}

std::unique_ptr<HttpRequest> HttpRequest::Post(const std::string& url, std::string body,
                                               const std::string& contentType,
                                               HttpOptions options) {
    std::unique_ptr<HttpRequest> request(new HttpRequest());
    request->m_PostBody = std::move(body);
    std::string header = "Content-Type: " + contentType;
    request->m_Headers = curl_slist_append(nullptr, header.c_str());
    request->Start(url, options);
    return request;
}

bool HttpRequest::Start(const std::string& url, const HttpOptions& options) {
    HttpMulti& multi = HttpMulti::Get();
    CURL* easy = curl_easy_init();
    if (!easy || !multi.multi) {
        if (easy) curl_easy_cleanup(easy);
        Fail(HttpOutcome::NetworkError, "the web client could not start");
        return false;
    }
    m_Easy = easy;
    m_MaxBody = options.maxBodyBytes;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    if (m_Headers) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(m_Headers));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_PostBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(m_PostBody.size()));
    }
    if (curl_multi_add_handle(multi.multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        m_Easy = nullptr;
        Fail(HttpOutcome::NetworkError, "the web client could not start");
        return false;
    }
    multi.running[easy] = this;
    return true;
}

HttpRequest::~HttpRequest() {
    if (m_Easy) {
        HttpMulti& multi = HttpMulti::Get();
        if (multi.running.erase(static_cast<CURL*>(m_Easy)))
            curl_multi_remove_handle(multi.multi, static_cast<CURL*>(m_Easy));
        curl_easy_cleanup(static_cast<CURL*>(m_Easy));
    }
    if (m_Headers) curl_slist_free_all(static_cast<curl_slist*>(m_Headers));
}

size_t HttpRequest::OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<HttpRequest*>(self);
    size_t bytes = size * count;
    if (request->m_Body.size() + bytes > request->m_MaxBody) {
        request->m_TooLong = true;
        return 0;  // stops the transfer
    }
    request->m_Body.append(data, bytes);
    return bytes;
}

void HttpRequest::Finish(int curlCode) {
    CURL* easy = static_cast<CURL*>(m_Easy);
    auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    char* type = nullptr;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
    m_Status = status;
    m_ContentType = type ? type : "";
    if (m_TooLong) {
        Fail(HttpOutcome::HttpError,
             "the answer is longer than " + std::to_string(m_MaxBody) + " bytes");
    } else if (code != CURLE_OK) {
        Fail(IsTransportError(code) ? HttpOutcome::NetworkError : HttpOutcome::HttpError,
             curl_easy_strerror(code));
    } else if (status >= 400) {
        Fail(HttpOutcome::HttpError, "HTTP/1.1 " + std::to_string(status));
    } else {
        m_Outcome = HttpOutcome::Success;
    }
}

void HttpRequest::Fail(HttpOutcome outcome, std::string error) {
    m_Outcome = outcome;
    m_Error = std::move(error);
}

bool HttpRequest::IsDone() {
    if (m_Outcome == HttpOutcome::Pending) HttpMulti::Get().Poll();
    return m_Outcome != HttpOutcome::Pending;
}

void HttpRequest::PollAll() {
    HttpMulti::Get().Poll();
}

size_t HttpRequest::RunningCount() {
    return HttpMulti::Get().running.size();
}

std::string UrlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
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
