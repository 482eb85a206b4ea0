#pragma once
// The text-to-speech client: an OAuth 2.0 client-credentials token once per run, then spoken
// audio of a text in one of twelve voices, cached by the caller's id and played on the voice
// channel. Only on simplified-Chinese devices. Nothing in the game calls it yet.
//
// The client secret travels in the POST body, never in a URL; every query parameter is
// percent-encoded; no URL is ever logged (they carry the token and the device id).

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "services/HttpClient.h"

namespace tessaly {

class AudioClip;

// The token answer; only access_token is used.
struct TokenData {
    std::string access_token;
    std::string session_key;
    std::string session_secret;
    std::string scope;
    std::string refresh_token;
    std::string expires_in;
};

class TTSManager : public Component {
    TESSALY_COMPONENT(TTSManager, Component)

public:
    // The manager, added to the start-up object on first use.
    static TTSManager* Instance();

    // Decides m_IsCN; when it holds, reads the device id and starts RequestToken.
    void Init();
    Routine RequestToken();
    // Downloads the voice of the id when it is not cached yet, without playing it.
    void RequestVoice(const std::string& id, const std::string& text, int voice);
    // The synthesis request; the first clip to arrive for an id is the one kept.
    Routine RequestVoice(std::string id, std::string text, int voice, bool playAtOnce);
    // Plays the cached clip of the id, else downloads it and plays it on arrival.
    void PlayVoice(const std::string& id, const std::string& text, int voice);

    // (per, pit) by voice number 0 to 11.
    static constexpr std::array<std::pair<int, int>, 12> m_Character{{{1, 5},
                                                                      {1, 15},
                                                                      {3, 5},
                                                                      {3, 15},
                                                                      {0, 0},
                                                                      {4, 0},
                                                                      {1, 0},
                                                                      {3, 0},
                                                                      {0, 5},
                                                                      {0, 15},
                                                                      {4, 5},
                                                                      {4, 15}}};

    // "https://<host><path>"; a host given with its scheme keeps it; "" without a host.
    static std::string ServiceUrl(const std::string& host, const std::string& path);
    // The token in the answer of the token service; nullopt (logged) when it holds none.
    static std::optional<TokenData> ReadToken(const std::string& answer);

    bool m_IsCN = false;
    std::optional<TokenData> m_TokenData;
    std::string m_DeviceIdentifier;
    std::map<std::string, std::shared_ptr<AudioClip>> m_AudioClipDic;
    // Plays a clip on the voice channel (SoundManager unless a test puts its own in).
    std::function<void(std::shared_ptr<AudioClip>)> m_Play;
    HttpOptions m_HttpOptions;

protected:
    bool WantsUpdate() const override { return false; }

private:
    void Play(std::shared_ptr<AudioClip> clip);
    static Ref<TTSManager> m_Instance;
};

}  // namespace tessaly
