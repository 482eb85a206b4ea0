#pragma once
// The content checker: reads the built packs and reports each fault that would break a level,
// naming the pack asset (and the source file of level rows) and the key.
//
// Each rule is one function in the table Rules(); a new kind of fault is a new entry there.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Pack.h"

namespace tessaly::tools {

using Row = std::vector<std::string>;

struct Table {
    std::vector<Row> rows;
    std::map<std::string, size_t> index;  // cell 0 -> row; the first row of a key

    const Row* Find(const std::string& key) const;
};

struct ContentPacks {
    std::string folder;
    std::optional<PackManifest> manifest;
    std::map<std::string, std::shared_ptr<Pack>> packs;  // by pack name; absent when unreadable
    std::map<std::string, Table> tables;                 // by table name ("Chat", ...)

    bool HasAsset(const std::string& pack, const std::string& name, const std::string& kind) const;
};

struct Finding {
    std::string where;  // pack file and asset, plus the source of level rows
    std::string key;
    std::string reason;
    std::string ToString() const;
};

class Findings {
public:
    void Add(std::string where, std::string key, std::string reason);
    // A fault of a row of a data table; level rows also name their source file.
    void AddRow(const std::string& table, const std::string& key, std::string reason);
    const std::vector<Finding>& All() const { return m_All; }

private:
    std::vector<Finding> m_All;
};

using RuleFn = void (*)(const ContentPacks&, Findings&);
struct Rule {
    const char* name;
    RuleFn check;
};
const std::vector<Rule>& Rules();

// Reads the manifest, the five packs and their tables; what cannot be read is a finding.
ContentPacks LoadContent(const std::string& packFolder, Findings& findings);
// Runs every rule.
void CheckContent(const ContentPacks& content, Findings& findings);

// Names the game asks for, mirrored here so the checker needs no game code.
extern const std::vector<std::string> kSoundNames;      // SoundName, in value order
extern const std::vector<int> kLanguageIds;             // LanguageID values
extern const char* const kLevelGroups[4][10];           // KeyLevelBelong
extern const char* const kHiddenLevels[4];              // KeyHideLevel
extern const std::vector<std::string> kWidgetPictures;  // pictures the widgets name
extern const std::vector<std::string> kWindowNames;     // WindowName, in value order
// The templates the code copies by name besides the windows and the levels.
extern const std::vector<std::string> kWidgetTemplates;

}  // namespace tessaly::tools
