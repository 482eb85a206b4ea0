#pragma once
// The saved-value check of the player's scripts: "expect-saved FILE KEY VALUE" holds when the
// saved settings file FILE has VALUE under KEY (an absent key reads as the empty text).

#include <optional>
#include <string>

namespace tessaly {

class SavedScriptCommands {
public:
    static constexpr const char* kExpectSaved = "expect-saved";
    // nullopt when the check holds; otherwise the failure naming file, key, wanted and found.
    static std::optional<std::string> ExpectSaved(const std::string& file, const std::string& key,
                                                  const std::string& wanted);
};

}  // namespace tessaly
