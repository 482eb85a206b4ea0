#pragma once
// The game's constants: battery costs, timed-callback keys, saved-key names, the level groups,
// the saved file names, and the outside-service settings.
//
// The outside-service settings are the operator's, not the game's: they are read from
// OperatorSettings at the time of the call, and an empty one means that service is off.

#include <array>
#include <string>

namespace tessaly {

struct AppConst {
    static constexpr bool HideMoreGame = false;
    static constexpr bool HideAppraise = false;

    static constexpr int GameBattery = -10;  // starting a level
    static constexpr int HintBattery = -25;  // a bought hint
    static constexpr float ResultTweenerTime = 1;

    // Timed-callback keys.
    static constexpr const char* KeyCoTop = "ShowTop";
    static constexpr const char* KeyCoPause = "Pause";

    // Saved keys of "GameGlobal".
    static constexpr const char* KeyLevelNow = "LevelNow";
    static constexpr const char* KeyLanguage = "Language";
    static constexpr const char* KeyShake = "Shake";
    static constexpr const char* KeySoundBGM = "SoundBGM";
    static constexpr const char* KeySoundEffect = "SoundEffect";
    static constexpr const char* KeySoundVoice = "SoundVoice";
    static constexpr const char* KeyTipAppraise = "Appraise";
    static constexpr const char* KeyTipGuide = "Guide";
    static constexpr const char* KeyTipAD = "TipAD";
    static constexpr const char* KeyTipHint = "TipHint";
    static constexpr const char* KeyBattery = "Battery";
    static constexpr const char* KeyLastTime = "LastTime";

    // The four level groups: group i holds the regular levels of level type i.
    static constexpr std::array<std::array<const char*, 10>, 4> KeyLevelBelong{{
        {"L1", "L4", "L9", "L13", "L17", "L19", "L26", "L30", "L33", "L36"},
        {"L0", "L2", "L8", "L12", "L16", "L21", "L24", "L27", "L32", "L39"},
        {"L3", "L5", "L7", "L11", "L15", "L20", "L23", "L29", "L34", "L37"},
        {"L6", "L10", "L14", "L18", "L22", "L25", "L28", "L31", "L35", "L38"},
    }};
    // The hidden level that group i opens; each is also the saved key of its open flag.
    static constexpr std::array<const char*, 4> KeyHideLevel{"L41", "L42", "L40", "L43"};

    // Saved settings files.
    static constexpr const char* GameGlobalFile = "GameGlobal";
    static constexpr const char* GameInfoFile = "GameInfo";

    // Fixed advertisement values: no interstitials, and the app's name at the ByteDance network.
    static constexpr const char* AdMobInterID = "";
    static constexpr const char* ByteDanceInterID = "";
    static constexpr const char* ByteDanceAppName = "Tessaly_android";

    // Operator settings (OperatorSettings, under the same names); "" when not configured.
    static std::string BaiDuTTSAppKey();
    static std::string BaiDuTTSSecretKey();
    static std::string LikeUrl();
    static std::string MoreGameUrl();
    static std::string GAID();
    static std::string GAChannel();
    static std::string AdMobID();
    static std::string AdMobBannerMedID();
    static std::string AdMobRewardID();
    static std::string ByteDanceAppID();
    static std::string ByteDanceBannerID();
    static std::string ByteDanceRewardVideoID();
    static std::string TimeServiceHost();
    static std::string TTSTokenHost();
    static std::string TTSSynthesisHost();
};

}  // namespace tessaly
