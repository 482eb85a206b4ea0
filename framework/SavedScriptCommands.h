#pragma once
// The saved-value commands of the player's scripts: "expect-saved FILE KEY VALUE" holds when the
// saved settings file FILE has VALUE under KEY (an absent key reads as the empty text);
// "set-saved FILE KEY VALUE" saves VALUE under KEY as the game does, before the first frame or
// between frames, so a replay can start from a saved game (say "LevelNow" at 5).

#include <optional>
#include <string>

namespace tessaly {

class SavedScriptCommands {
public:
    static constexpr const char* kExpectSaved = "expect-saved";
    static constexpr const char* kSetSaved = "set-saved";
    // nullopt when the check holds; otherwise the failure naming file, key, wanted and found.
    static std::optional<std::string> ExpectSaved(const std::string& file, const std::string& key,
                                                  const std::string& wanted);
    // Loads FILE when the game has not yet, then saves the value and rewrites the file.
    // nullopt when it was saved; a failure for a file the game does not keep ("GameGlobal" and
    // "GameInfo" are its two), so a misspelt name cannot pass unnoticed.
    static std::optional<std::string> SetSaved(const std::string& file, const std::string& key,
                                               const std::string& value);
};

}  // namespace tessaly
