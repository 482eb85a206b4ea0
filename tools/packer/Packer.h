#pragma once
// Compiles content/ into the five packs and the manifest pack:
//   tables/*.tsv, tables/levels/L<n>.tsv -> gamedatas (GameData_Items, _Chat, _Choice,
//                                            _Language, _LevelInfo)
//   pictures/*.svg (+ sheets pictures/*.tsv) -> textures (rasterised by rsvg-convert)
//   prefabs/*.json                       -> prefabs
//   sounds/sounds.tsv                    -> sounds (synthesised by sox)
//   others/*                             -> others
// Rasterised and synthesised files are cached by the hash of what made them.

#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/WavFacts.h"
#include "framework/PackWriter.h"
#include "tools/packer/TableSource.h"

namespace tessaly::tools {

struct PackerOptions {
    std::string contentDir;
    std::string outDir;    // the pack folder: <assets>/AssetBundles/Linux
    std::string cacheDir;  // rasterised and synthesised files
    std::string rsvg = "rsvg-convert";
    std::string sox = "sox";
};

using TableRow = std::vector<std::string>;

// The five data tables, by table name ("Chat", ...), rows in source order.
struct CompiledTables {
    std::map<std::string, std::vector<TableRow>> tables;
    // Where each row came from, by table and key.
    std::map<std::string, std::map<std::string, SourcePlace>> places;

    // The container text of one table: {"Datas":[{"Data":[...]}, ...]}.
    std::string ContainerText(const std::string& table) const;
};

// Names of the data tables in their value order.
extern const char* const kDataFileNames[5];

// Compiles every table source under contentDir/tables.
CompiledTables CompileTables(const std::string& contentDir, Faults& faults);

// Runs a program with its arguments (no shell); its exit status, or -1 when it cannot start.
int RunProgram(const std::vector<std::string>& argv);

class Packer {
public:
    explicit Packer(PackerOptions options) : m_Options(std::move(options)) {}

    // Builds every pack; false when a content source has a fault (nothing is written then).
    bool Run();
    const Faults& GetFaults() const { return m_Faults; }

private:
    void AddTables(PackWriter& pack);
    void AddPictures(PackWriter& pack);
    void AddTemplates(PackWriter& pack);
    void AddSounds(PackWriter& pack);
    void AddOthers(PackWriter& pack);

    PackerOptions m_Options;
    Faults m_Faults;
};

}  // namespace tessaly::tools
