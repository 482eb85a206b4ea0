#pragma once
// The texts of one language column of the table Language, looked up by text id.

#include <memory>
#include <string>
#include <unordered_map>

namespace tessaly {

// Interface texts asked for by number; the value written in decimal is the text id.
enum class LanguageID {
    BtnLanguage = 100,
    BtnOK = 101,
    BtnCancel = 102,
    BtnGetHint = 103,
    TxtWatchAD = 204,
    TxtLackAD = 205,
    TxtLackNet = 206,
    TxtAppraise = 207,
    TxtGetHint = 208,
    TxtLackHint = 209,
    TxtLackTime = 210,
    TxtFullBattery = 211,
    TxtLackNetTime = 212,
    GameSuccess1 = 300,
    GameStart = 301,
    GameNewAch = 302,
    GameRestart = 303,
    GameOther = 304,
    GameLackAchieve = 305,
    GameMoreGame = 306,
    GameLevelName = 307,
    GameNext = 308,
    GameAchieve = 309,
    GameGuide = 310,
};

class LanguageManager {
public:
    static constexpr int kLanguageCount = 7;  // columns 1 to 7

    // The manager, made on first use with no texts.
    static LanguageManager* Instance();

    // Start-up, right after GameDataManager::Init: the column saved as "Language" (default 1;
    // 0 when it is not a number), taken from the Language table just read.
    void Init();
    // Loads column n of the table Language afresh from its text asset; a row without that cell
    // gives "". A backslash followed by n in a text becomes a line break here, so every caller
    // that shows a text (labels, dialogs, chat lines, names) shows the break.
    void InitLanguage(int language);

    // Backslash-n pairs turned into line breaks.
    static std::string WithLineBreaks(std::string text);

    // The text in the current column; "" and the error "ID = {id} Language Not Found" when the
    // id is missing.
    std::string GetLanguage(const std::string& id) const;
    std::string GetLanguage(LanguageID id) const;
    bool ContainsKey(const std::string& id) const;
    // The next column (after 7 back to 1), saved and loaded.
    void ChangeLanguage();
    int GetNowLanguage() const { return 1; }

    int m_LanguageNow = 0;  // the current column; others read it only

private:
    std::unordered_map<std::string, std::string> m_LanguageDic;
    static std::unique_ptr<LanguageManager> m_Instance;
};

}  // namespace tessaly
