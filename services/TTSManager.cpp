/*
 * Turns texts into audio clips through a web speech service. Init starts RequestToken, and the
 * token it stores is what lets the RequestVoice routine go ahead; before that the routine only
 * logs and ends. Arriving clips are stored by id in m_AudioClipDic, from which PlayVoice serves
 * repeats without a request. Both routines wait for their HttpRequest with Until, and a failure
 * ends them with a log entry and no retry.
 */
#include "services/TTSManager.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "framework/AppConst.h"
#include "framework/SoundManager.h"
#include "framework/StartupObject.h"
#include "services/AdNetworks.h"

namespace tessaly {

Ref<TTSManager> TTSManager::m_Instance;

namespace {

constexpr const char* kNetworkError = "网络连接错误！";
constexpr const char* kRequestError = "请求错误！";

// Logs a failed request the way the speech client reports it; never the URL.
bool Failed(const HttpRequest& request) {
    // Meant for a finished request: one still pending is neither kind of error and would pass as
    // good.
    if (request.IsNetworkError()) {
        Log::Info(kNetworkError);
        return true;
    }
    if (request.IsHttpError()) {
        Log::Info(std::string(kRequestError) + " " + request.Error());
        return true;
    }
    return false;
}

}  // namespace

TTSManager* TTSManager::Instance() {
    return ManagerInstance(m_Instance);
}

std::string TTSManager::ServiceUrl(const std::string& host, const std::string& path) {
    if (host.empty()) return {};
    // rfind with position 0 looks only at the start of the text, so a scheme further in does not
    // count. Trailing slashes are dropped below because path brings its own: "speech//" and
    // "/text2audio" join with one slash.
    bool hasScheme = host.rfind("http://", 0) == 0 || host.rfind("https://", 0) == 0;
    std::string base = hasScheme ? host : "https://" + host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

void TTSManager::Init() {
    m_IsCN = IsSimplifiedChinese(Platform::SystemLanguage());
    // On other devices no token is ever requested here, so uncached voice requests end at the
    // token check.
    if (!m_IsCN) return;
    // Read before the routine starts, so the id is there by the time a token allows a synthesis
    // request.
    m_DeviceIdentifier = Platform::DeviceUniqueIdentifier();
    StartRoutine(RequestToken());
}

Routine TTSManager::RequestToken() {
    std::string url = ServiceUrl(AppConst::TTSTokenHost(), "/oauth/2.0/token");
    std::string key = AppConst::BaiDuTTSAppKey();
    std::string secret = AppConst::BaiDuTTSSecretKey();
    if (url.empty() || key.empty() || secret.empty()) {
        Log::Info(kNetworkError);  // not configured: as if the service were unreachable
        co_return;
    }
    // Client credentials in the form body (RFC 6749 2.3.1), out of every URL and log.
    std::string body = "grant_type=client_credentials&client_id=" + UrlEncode(key) +
                       "&client_secret=" + UrlEncode(secret);
    // The coroutine frame owns the request; if the frame is destroyed during the wait, the
    // request's destructor stops the transfer.
    auto request =
        HttpRequest::Post(url, std::move(body), "application/x-www-form-urlencoded", m_HttpOptions);
    // The lambda captures a plain pointer because a unique_ptr cannot be copied; it stays valid as
    // request lives in the frame across the wait.
    HttpRequest* r = request.get();
    co_await Until([r] { return r->IsDone(); });
    if (Failed(*request)) co_return;

    std::optional<TokenData> token = ReadToken(request->Body());
    if (!token) co_return;
    m_TokenData = std::move(token);
}

std::optional<TokenData> TTSManager::ReadToken(const std::string& answer) {
    // With exceptions turned off, a malformed answer gives a discarded value, which is checked
    // below.
    nlohmann::json doc = nlohmann::json::parse(answer, nullptr, false);
    auto text = [&](const char* name) {
        auto it = doc.find(name);
        return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // The order matters: text() looks up a member, so it runs only once the document is known to
    // be an object. A missing token, an empty one and one that is no string all count as none.
    if (doc.is_discarded() || !doc.is_object() || text("access_token").empty()) {
        Log::Info(std::string(kRequestError) + " the token answer holds no access_token");
        return std::nullopt;
    }
    TokenData token;
    token.access_token = text("access_token");
    token.session_key = text("session_key");
    token.session_secret = text("session_secret");
    token.scope = text("scope");
    token.refresh_token = text("refresh_token");
    // Accepts a number as well as a text: 3600 and "3600" are both stored as "3600".
    if (auto it = doc.find("expires_in"); it != doc.end())
        token.expires_in = it->is_string() ? it->get<std::string>() : it->dump();
    return token;
}

void TTSManager::RequestVoice(const std::string& id, const std::string& text, int voice) {
    // Only finished clips are in the map, so a second call made while the first download runs
    // starts another one. The fourth argument selects the routine overload.
    if (!m_AudioClipDic.contains(id)) StartRoutine(RequestVoice(id, text, voice, false));
}

// The id alone is the cache key: for a cached id, text and voice are ignored, so a different text
// needs a different id.
void TTSManager::PlayVoice(const std::string& id, const std::string& text, int voice) {
    auto it = m_AudioClipDic.find(id);
    if (it != m_AudioClipDic.end()) {
        Play(it->second);
        return;
    }
    StartRoutine(RequestVoice(id, text, voice, true));
}

void TTSManager::Play(std::shared_ptr<AudioClip> clip) {
    if (m_Play)
        m_Play(std::move(clip));
    else
        SoundManager::Instance()->PlayVoice(std::move(clip));
}

// The strings are taken by value because the routine goes on after its caller has returned, when
// references might no longer be valid.
Routine TTSManager::RequestVoice(std::string id, std::string text, int voice, bool playAtOnce) {
    // Checked while still signed; a -1 cast to size_t would become a huge index.
    if (voice < 0 || voice >= static_cast<int>(m_Character.size())) {
        Log::Info(std::string(kRequestError) + " no voice " + std::to_string(voice));
        co_return;
    }
    if (!m_TokenData) {
        Log::Info(std::string(kRequestError) + " no token yet");
        co_return;
    }
    std::string base = ServiceUrl(AppConst::TTSSynthesisHost(), "/text2audio");
    if (base.empty()) {
        Log::Info(kNetworkError);
        co_return;
    }
    // Voice 3, for example, gives per 3 and pit 15.
    auto [per, pit] = m_Character[static_cast<size_t>(voice)];
    std::string url = base + "?tex=" + UrlEncode(text) +
                      "&lan=zh&cuid=" + UrlEncode(m_DeviceIdentifier) +
                      "&ctp=1&tok=" + UrlEncode(m_TokenData->access_token) +
                      "&per=" + std::to_string(per) + "&pit=" + std::to_string(pit);
    auto request = HttpRequest::Get(url, m_HttpOptions);
    HttpRequest* r = request.get();
    co_await Until([r] { return r->IsDone(); });
    if (Failed(*request)) co_return;
    // The service answers its errors as JSON with status 200: only audio is a clip.
    if (request->ContentType().rfind("audio/", 0) != 0 || request->Body().empty()) {
        Log::Info(std::string(kRequestError) + " the answer is not audio");
        co_return;
    }
    const std::string& body = request->Body();
    auto clip = AudioClip::FromBytes(id, std::vector<uint8_t>(body.begin(), body.end()));
    // Plays the clip just downloaded, even if another one for this id was stored during the wait.
    if (playAtOnce) Play(clip);
    m_AudioClipDic.emplace(id, clip);  // the first clip of an id stays
}

}  // namespace tessaly
