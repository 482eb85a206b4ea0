/*
 * Fixes the time once per run and computes every later reading from it. Init queues TimeRequest,
 * which takes the stamp from a time service, falls back to the device clock, or has the player
 * asked and a new routine queued. The first two set m_ServerTime and then call LoadFinish, which
 * notes the real time of that moment in m_WasteTime. m_TimeNow needs both values, so it means
 * nothing before LoadFinish has run.
 */
#include "services/TimeManager.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "framework/AppConst.h"
#include "framework/CoroutineManager.h"
#include "framework/WindowManager.h"
#include "screens/BatteryClock.h"
#include "screens/Window_CW.h"
#include "screens/Window_Game.h"

namespace tessaly {

std::unique_ptr<TimeManager> TimeManager::m_Instance;

TimeManager* TimeManager::Instance() {
    if (!m_Instance) m_Instance = std::make_unique<TimeManager>();
    return m_Instance.get();
}

void TimeManager::Reset() {
    m_Instance.reset();
}

// The fraction is cut off: 12.3456 seconds gives 12345.
int64_t TimeManager::RealMilliseconds() {
    // 64 bits: a 32-bit count of milliseconds runs over after 24.8 days of play.
    return static_cast<int64_t>(Time::RealTime() * 1000.0);
}

// The fixed time plus the real time passed since. With m_ServerTime 1700000000000, m_WasteTime
// 4000 and a real time of 64000, the result is 1700000060000, one minute later.
int64_t TimeManager::m_TimeNow() const {
    int64_t base = 0, now = 0;
    // The builtin returns true when the result does not fit. Subtracting a negative number can
    // only overflow upwards and a positive one only downwards, which picks the end to stay at.
    if (__builtin_sub_overflow(m_ServerTime, m_WasteTime, &base))
        base = m_WasteTime < 0 ? INT64_MAX : INT64_MIN;
    const int64_t real = RealMilliseconds();
    if (__builtin_add_overflow(base, real, &now)) now = real < 0 ? INT64_MIN : INT64_MAX;
    return now;
}

void TimeManager::Init() {
    // m_Inited could not serve here: it is still false while the first request runs, and a second
    // call would queue another.
    if (m_Started) return;
    m_Started = true;
    CoroutineManager::Instance()->AddCoroutine(TimeRequest());
}

std::string TimeManager::RequestUrl(const std::string& host) {
    if (host.empty()) return {};
    bool hasScheme = host.rfind("http://", 0) == 0 || host.rfind("https://", 0) == 0;
    std::string base = hasScheme ? host : "http://" + host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/rest/api3.do?api=mtop.common.getTimestamp";
}

void TimeManager::AskAgain() {
    // Captures nothing and looks up the manager only when it runs, so it does not depend on the
    // instance that opened the dialog.
    auto retry = [] {
        TimeManager* self = TimeManager::Instance();
        CoroutineManager::Instance()->AddCoroutine(self->TimeRequest());
    };
    if (m_AskAgain) {
        m_AskAgain(retry);
        return;
    }
    auto* dialog = WindowManager::Instance()->OpenWindow<Window_CW>(WindowName::Window_CW);
    if (dialog) dialog->ShowLackTime(retry);
}

Routine TimeManager::TimeRequest() {
    if (m_Inited) co_return;  // fixed once for the run; a late OK asks nothing
    // Asks the player straight away instead of first waiting for a request to run into its time
    // limit.
    if (!Platform::NetworkReachable()) {
        AskAgain();
        co_return;
    }
    std::string url = RequestUrl(AppConst::TimeServiceHost());
    if (url.empty()) {
        Log::Info("HTTP错误，使用本地时间\nno time service is configured");
        UseLocalTime();
        co_return;
    }
    // Released whenever the routine ends, also when its frame is destroyed while waiting.
    std::unique_ptr<HttpRequest> request = HttpRequest::Get(url, m_HttpOptions);
    HttpRequest* r = request.get();
    co_await Until([r] { return r->IsDone(); });

    if (request->IsNetworkError()) {
        Log::Info("请链接网络");
        AskAgain();
        co_return;
    }
    if (request->IsHttpError()) {
        Log::Info("HTTP错误，使用本地时间\n" + request->Error());
        UseLocalTime();
        co_return;
    }
    Log::Info("获得返回信息");
    std::optional<int64_t> stamp = ReadStamp(request->Body());
    if (!stamp) {
        UseLocalTime();
        co_return;
    }
    // Set before LoadFinish, whose follow-up work may already read the time.
    m_ServerTime = *stamp;
    Log::Info("使用网络时间");
    LoadFinish();
}

// Tries the JSON member data.t first and then searches the raw text for the key, so an answer that
// is not valid JSON or is laid out differently can still give a stamp. Either way the value must
// pass the same plausibility check.
std::optional<int64_t> TimeManager::ReadStamp(const std::string& answer) {
    std::string stamp;
    std::optional<int64_t> number;
    nlohmann::json doc = nlohmann::json::parse(answer, nullptr, false);
    const nlohmann::json* data = nullptr;
    if (!doc.is_discarded() && doc.is_object()) {
        auto it = doc.find("data");
        if (it != doc.end() && it->is_object()) data = &*it;
    }
    if (!data) {
        Log::Info("返回信息解析出错1");
    } else if (auto t = data->find("t"); t != data->end()) {
        // An unsigned number above INT64_MAX is passed over, as it would not survive the
        // conversion to int64_t.
        if (t->is_string())
            stamp = t->get<std::string>();
        else if (t->is_number_integer() &&
                 (!t->is_number_unsigned() || t->get<uint64_t>() <= INT64_MAX))
            number = t->get<int64_t>();
    }
    if (stamp.empty() && !number) {
        // The quotes are part of the search, so a key such as "ts" does not match.
        size_t at = answer.find("\"t\"");
        if (at == std::string::npos) {
            Log::Info("返回信息解析出错3");
            return std::nullopt;
        }
        // Past the key, the colon and an opening quote, with any blanks between: the digits
        // that are there, quoted or not.
        size_t begin = at + 3;
        auto skipBlanks = [&] {
            while (begin < answer.size() &&
                   (answer[begin] == ' ' || answer[begin] == '\t' || answer[begin] == '\r' ||
                    answer[begin] == '\n'))
                ++begin;
        };
        // Each step is optional. In "t" : "1700" the start moves over the blank, the colon, the
        // next blank and the quote, and stops at the 1.
        skipBlanks();
        if (begin < answer.size() && answer[begin] == ':') ++begin;
        skipBlanks();
        if (begin < answer.size() && answer[begin] == '"') ++begin;
        size_t end = begin;
        while (end < answer.size() && answer[end] >= '0' && answer[end] <= '9') ++end;
        stamp = answer.substr(begin, end - begin);
    }
    int64_t value = number.value_or(0);
    if (!number) {
        const char* first = stamp.data();
        const char* last = first + stamp.size();
        auto [ptr, ec] = std::from_chars(first, last, value);
        // ptr must reach the end, so "17x" is refused and not read as 17; digits too many for 64
        // bits set ec.
        if (stamp.empty() || ec != std::errc() || ptr != last) {
            Log::Info("返回信息解析出错2");
            return std::nullopt;
        }
    }
    if (!BatteryClock::IsPlausibleTime(value)) {
        Log::Info("返回信息解析出错2");
        return std::nullopt;
    }
    return value;
}

void TimeManager::UseLocalTime() {
    Log::Info("使用本地时间");
    auto now = std::chrono::system_clock::now().time_since_epoch();
    m_ServerTime = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    LoadFinish();
}

void TimeManager::LoadFinish() {
    // Flag and m_WasteTime are both set before the callback or the window runs, so a reading taken
    // there gives m_ServerTime plus the moments since.
    m_Inited = true;
    m_WasteTime = RealMilliseconds();
    if (m_TimeKnown) {
        m_TimeKnown();
        return;
    }
    // Without a game window this step is skipped, but the time is fixed all the same.
    if (auto* game = WindowManager::Instance()->GetWindow<Window_Game>(WindowName::Window_Game))
        game->AddSubBattery(0);
}

}  // namespace tessaly
