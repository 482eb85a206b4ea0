/*
 * Turns a content folder into pack files: tables, SVG pictures, JSON templates, sound recipes and
 * loose files are read, checked and added to one pack per kind. Run calls the five Add steps,
 * which share one fault list; a step reports a bad row or file and goes on, so a single run
 * gathers many faults. The packs are written only when that list is empty. Pictures and sounds are
 * made by outside programs and kept in a cache folder under names that carry a hash of their
 * source. The manifest comes last because it holds the checksum of each written pack.
 */
#include "tools/packer/Packer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

// POSIX leaves this declaration to the program; RunProgram hands it on so that a child gets the
// same environment.
extern char** environ;

namespace tessaly::tools {
namespace fs = std::filesystem;

// CompileTables makes an entry for each of these names and AddTables packs each one, so a table
// without rows is still packed, with an empty list.
const char* const kDataFileNames[5] = {"Items", "Chat", "Choice", "Language", "LevelInfo"};

namespace {

// Counts the text columns alone; with the key in front, a Language row has 8 cells.
constexpr int kLanguageColumns = 7;
// Effects are normalised louder than music, and both stay under the -1 dBFS ceiling.
constexpr double kEffectPeakDb = -3;
constexpr double kMusicPeakDb = -10;
constexpr double kCeilingDb = -1;
// Lengths in seconds, with the limits themselves allowed: an effect of exactly 1.5 s passes. Music
// has no upper limit.
constexpr double kEffectMin = 0.1, kEffectMax = 1.5, kMusicMin = 20;

// A file that cannot be opened gives false and leaves out untouched; an empty file gives true and
// an empty vector.
bool ReadFile(const fs::path& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// An unreadable file comes back as empty text. The callers' own checks then report it: AddPictures
// finds no "<svg" in it, and AddTemplates cannot parse it.
std::string ReadText(const fs::path& path) {
    std::vector<uint8_t> b;
    ReadFile(path, b);
    return {b.begin(), b.end()};
}

// Names the cache files, so a change to either constant makes each picture and sound be made
// again. Passing an earlier result as h continues the hash over a further piece of data.
uint64_t Fnv1a(std::string_view data, uint64_t h = 1469598103934665603ull) {
    // The bytes are taken as unsigned: a negative char would be sign-extended and flip the upper
    // bits of h as well, giving other hashes on platforms with signed char.
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Lower-case digits without leading zeros, so the length varies: 255 gives "ff".
std::string Hex(uint64_t v) {
    std::ostringstream s;
    s << std::hex << v;
    return s.str();
}

// The whole string must match, so an empty cell, "+5", "1.5" and " 5" are refused, while "007"
// passes. A minus sign passes only with allowNegative.
bool IsInteger(const std::string& s, bool allowNegative = false) {
    static const std::regex positive("[0-9]+"), any("-?[0-9]+");
    return std::regex_match(s, allowNegative ? any : positive);
}

// Regular files of a folder with one extension (any when empty), sorted by name.
std::vector<fs::path> FilesOf(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> out;
    // With an error code, a missing folder gives an empty list instead of an exception, so a
    // content folder may lack any of its subfolders.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string();
        // Skips hidden files and the backup copies that editors leave with a trailing "~".
        if (name.empty() || name[0] == '.' || name.back() == '~') continue;
        if (!extension.empty() && e.path().extension() != extension) continue;
        out.push_back(e.path());
    }
    // The order of a directory listing is unspecified. Sorting keeps the order of the packed
    // entries, and the choice of which duplicate counts as the first, the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// Compiles the sections of one source file into the tables.
class TableCompiler {
public:
    // Both references are kept, so the tables and the fault list must outlive the compiler.
    TableCompiler(CompiledTables& out, Faults& faults) : m_Out(out), m_Faults(faults) {}

    void Compile(const SourceFile& file, const std::string& level) {
        for (const SourceSection& s : file.sections) {
            if (s.name == "Language")
                Language(s);
            else if (s.name == "Items")
                Items(s);
            else if (s.name == "LevelInfo")
                LevelInfo(s);
            else if ((s.name == "Chat" || s.name == "Choice") && level.empty())
                m_Faults.Add(s.at,
                             "[" + s.name + "] belongs in a level file tables/levels/L<n>.tsv");
            else if (s.name == "Chat")
                Chat(s, level);
            else if (s.name == "Choice")
                Choice(s, level);
            else
                m_Faults.Add(s.at, "unknown section [" + s.name + "]");
        }
    }

private:
    // Goes through all the names before answering, so one run reports every missing column. The
    // callers then skip the whole section.
    bool NeedColumns(const SourceSection& s, std::initializer_list<const char*> columns) {
        bool ok = true;
        for (const char* c : columns)
            if (!s.Column(c)) {
                m_Faults.Add(s.at, "[" + s.name + "] lacks the column \"" + c + "\"");
                ok = false;
            }
        return ok;
    }

    // The first cell is the key, so a row must have at least one cell. The first definition stays;
    // a later one is dropped and reported together with the place of the first.
    void AddRow(const std::string& table, const SourcePlace& at, TableRow row) {
        auto& places = m_Out.places[table];
        if (auto it = places.find(row[0]); it != places.end()) {
            m_Faults.Add(at, table + " key \"" + row[0] + "\" is already defined at " +
                                 it->second.ToString());
            return;
        }
        // Must come before the push_back, which moves the row away and would leave no row[0] to
        // copy.
        places.emplace(row[0], at);
        m_Out.tables[table].push_back(std::move(row));
    }

    // A Language row from the Text, Text2 ... Text7 columns; an untranslated column repeats
    // column 1.
    void AddText(const SourceSection& s, const SourceRow& r, const std::string& key) {
        const std::string first = s.Field(r, "Text");
        if (first.empty()) {
            m_Faults.Add(r.at, "\"" + key + "\" has no Text");
            return;
        }
        TableRow row{key, first};
        for (int c = 2; c <= kLanguageColumns; ++c) {
            std::string t = s.Field(r, "Text" + std::to_string(c));
            // With Text "Hi" and Text3 "Salut" as the only texts, the row becomes key, Hi, Hi,
            // Salut, Hi, Hi, Hi, Hi.
            row.push_back(t.empty() ? first : t);
        }
        // Plain keys, item names, chat lines and choices all land in this one table, so a Language
        // row may not reuse a key such as an item's name.
        AddRow("Language", r.at, std::move(row));
    }

    void Language(const SourceSection& s) {
        if (!NeedColumns(s, {"Key", "Text"})) return;
        for (const SourceRow& r : s.rows) {
            const std::string key = s.Field(r, "Key");
            if (key.empty()) {
                m_Faults.Add(r.at, "a Language row without Key");
                continue;
            }
            AddText(s, r, key);
        }
    }

    void Items(const SourceSection& s) {
        if (!NeedColumns(s, {"Name", "Picture", "Type"})) return;
        for (const SourceRow& r : s.rows) {
            const std::string name = s.Field(r, "Name"), picture = s.Field(r, "Picture"),
                              type = s.Field(r, "Type");
            if (name.empty() || picture.empty() || !IsInteger(type)) {
                m_Faults.Add(r.at, "an item needs a Name, a Picture and a whole-number Type");
                continue;
            }
            AddRow("Items", r.at, {name, picture, type});
            // The column is optional, but once a section has it, each item needs a text, because
            // AddText reports an empty one. The text is stored under the item's name.
            if (s.Column("Text")) AddText(s, r, name);
        }
    }

    void LevelInfo(const SourceSection& s) {
        if (!NeedColumns(s, {"Index", "Name", "Type"})) return;
        for (const SourceRow& r : s.rows) {
            const std::string index = s.Field(r, "Index"), name = s.Field(r, "Name"),
                              type = s.Field(r, "Type");
            if (!IsInteger(index) || name.empty() || !IsInteger(type)) {
                m_Faults.Add(r.at, "a level needs a whole-number Index, a Name and a Type");
                continue;
            }
            // Keys are compared as text, so the indexes "7" and "07" count as two different levels
            // here.
            AddRow("LevelInfo", r.at, {index, name, type});
        }
    }

    // Number 12 in level L5 becomes the key "L5W12", used both for the Chat row and for its text
    // in the Language table.
    void Chat(const SourceSection& s, const std::string& level) {
        if (!NeedColumns(s, {"Number", "Speaker", "Expression", "Inner", "Choice", "Side",
                             "Operation", "Text"}))
            return;
        // Accepts "Role5", "Role-1" and "Role5_Sad"; the match covers the whole cell, so trailing
        // text is refused.
        static const std::regex speaker("Role-?[0-9]+(_[A-Za-z0-9]+)?");
        // "<expression>,<mark>" for the portrait dialogue; a whole picture name for the faces
        // of the in-scene levels (the level's checker model says which it reads).
        static const std::regex expression("[^,]+(,[^,]+)?");
        for (const SourceRow& r : s.rows) {
            const std::string number = s.Field(r, "Number");
            const std::string key = level + "W" + number;
            std::string why;
            const std::string who = s.Field(r, "Speaker"), expr = s.Field(r, "Expression"),
                              inner = s.Field(r, "Inner"), side = s.Field(r, "Side");
            std::string choice = s.Field(r, "Choice");
            // The first rule that fails sets the message, so a row reports one problem at a time.
            // The branch for a numeric Choice is no fault but a conversion: in L5, "3" becomes
            // "L5C3". A cell already written with the prefix "L5C" is kept as it is, and an empty
            // one means no choice.
            if (!IsInteger(number))
                why = "Number must be a whole number";
            else if (!std::regex_match(who, speaker))
                why = "Speaker must be Role<n> or Role<n>_<variant>";
            else if (!expr.empty() && !std::regex_match(expr, expression))
                why = "Expression must be empty, \"<expression>,<mark>\" or a face picture";
            else if (inner != "0" && inner != "1")
                why = "Inner must be 0 or 1";
            else if (side != "0" && side != "1")
                why = "Side must be 0 or 1";
            else if (!choice.empty() && IsInteger(choice))
                choice = level + "C" + choice;
            else if (!choice.empty() && choice.rfind(level + "C", 0) != 0)
                why = "Choice must be a choice number of this level";
            if (!why.empty()) {
                m_Faults.Add(r.at, key + ": " + why);
                continue;
            }
            // The key fills the first two cells; AddRow looks at the first to find duplicates. The
            // row holds no text itself.
            AddRow("Chat", r.at,
                   {key, key, who, expr, inner, choice, side, s.Field(r, "Operation")});
            AddText(s, r, key);
        }
    }

    void Choice(const SourceSection& s, const std::string& level) {
        if (!NeedColumns(s, {"Number", "Hint", "Goto", "Operation", "Text"})) return;
        for (const SourceRow& r : s.rows) {
            const std::string number = s.Field(r, "Number"), hint = s.Field(r, "Hint"),
                              go = s.Field(r, "Goto");
            const std::string key = level + "C" + number;
            if (!IsInteger(number) || hint.empty() || !IsInteger(go)) {
                m_Faults.Add(r.at, key +
                                       ": a choice needs a whole-number Number, a Hint and a "
                                       "whole-number Goto");
                continue;
            }
            // Goto is a line number of the same level: in L5, a Goto of 40 becomes "L5W40", the
            // form of key that Chat gives its rows.
            AddRow("Choice", r.at, {key, hint, level + "W" + go, s.Field(r, "Operation")});
            AddText(s, r, key);
        }
    }

    CompiledTables& m_Out;
    Faults& m_Faults;
};

// A level file's number, or -1 when the name is not L<n>.tsv.
int LevelFileNumber(const fs::path& p) {
    // "L12.tsv" gives 12; "L.tsv" and "Lobby.tsv" give -1. Leading zeros vanish, so "L05.tsv"
    // compiles as level L5.
    const std::string stem = p.stem().string();
    if (stem.size() < 2 || stem[0] != 'L' || !IsInteger(stem.substr(1))) return -1;
    return std::stoi(stem.substr(1));
}

// True only when the text holds exactly n numbers; on false, out may hold the ones read so far.
bool ParseFloats(const std::string& text, size_t n, std::vector<float>& out) {
    out.clear();
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        try {
            size_t used = 0;
            out.push_back(std::stof(part, &used));
            // stof stops at the first character it cannot use, so "5px" would pass as 5 without
            // this test. It skips leading blanks but not trailing ones: "1, 2" is accepted, "1 ,2"
            // is not. Text that is no number, or is out of range, makes it throw, which the catch
            // turns into false.
            if (used != part.size()) return false;
        } catch (...) {
            return false;
        }
    }
    return out.size() == n;
}

// Splits at any white space and knows no quotes, so one argument of a recipe cannot contain a
// blank.
std::vector<std::string> SplitWords(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

}  // namespace

// The shape is {"Datas":[{"Data":["key","cell"]}]}, with rows in the order they were added; an
// unknown table gives an empty Datas list.
std::string CompiledTables::ContainerText(const std::string& table) const {
    Json datas = Json::array();
    if (auto it = tables.find(table); it != tables.end())
        for (const TableRow& row : it->second) datas.push_back({{"Data", row}});
    return Json{{"Datas", datas}}.dump();
}

CompiledTables CompileTables(const std::string& contentDir, Faults& faults) {
    CompiledTables out;
    // Indexing alone creates the empty table.
    for (const char* t : kDataFileNames) out.tables[t];
    TableCompiler compiler(out, faults);
    const fs::path tables = fs::path(contentDir) / "tables";
    for (const fs::path& p : FilesOf(tables, ".tsv"))
        compiler.Compile(ReadSource(p.string(), faults), "");
    std::vector<std::pair<int, fs::path>> levels;
    for (const fs::path& p : FilesOf(tables / "levels", ".tsv")) {
        int n = LevelFileNumber(p);
        if (n < 0)
            faults.Add(p.string(), "a level file is named L<n>.tsv");
        else
            levels.emplace_back(n, p);
    }
    // FilesOf sorts by name, which puts L10 before L2. Sorting the pairs compares the numbers
    // first, so the levels compile in numeric order and their rows follow it.
    std::sort(levels.begin(), levels.end());
    for (const auto& [n, p] : levels)
        compiler.Compile(ReadSource(p.string(), faults), "L" + std::to_string(n));
    return out;
}

// Returns the program's exit code, or -1 when it could not be started or waited for, or was ended
// by a signal. The callers take anything but 0 as failure. argv must name at least the program.
int RunProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers lead into argv's own strings, which stay alive throughout the call. The cast is
    // there because posix_spawnp takes char* arguments, and the closing null marks the end of the
    // list.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // Finds the program through PATH when its name has no slash. No shell is involved, so blanks
    // and quotes in a path need no escaping.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait while the child still runs; only that error is worth another
    // try.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Packer::AddTables(PackWriter& pack) {
    CompiledTables tables = CompileTables(m_Options.contentDir, m_Faults);
    for (const char* t : kDataFileNames) {
        const std::string name = std::string("GameData_") + t;
        pack.AddText(name, "text", tables.ContainerText(t), "tables/" + name + ".json");
    }
}

// Works in three steps: the sheets' rows give pictures with border and pivot, SVGs without a row
// of their own are added with defaults, and then the whole list is rasterised through the cache
// and packed.
void Packer::AddPictures(PackWriter& pack) {
    const fs::path dir = fs::path(m_Options.contentDir) / "pictures";
    struct Picture {
        std::string name;
        fs::path svg;
        SourcePlace at;
        SpriteBorder border;
        Vector2 pivot{0.5f, 0.5f};
    };
    std::vector<Picture> pictures;
    // SVGs whose own picture (named after the file) has a row; a row naming another picture's
    // SVG only adds a second name for it.
    std::set<std::string> ownRows;
    // Every sheet: pictures.tsv for the shared pictures, L<n>.tsv for a level's own.
    for (const fs::path& sheet : FilesOf(dir, ".tsv")) {
        SourceFile index = ReadSource(sheet.string(), m_Faults);
        for (const SourceSection& s : index.sections) {
            if (s.name != "Pictures" || !s.Column("Name")) {
                m_Faults.Add(s.at, "a picture sheet holds [Pictures] sections with a Name column");
                continue;
            }
            for (const SourceRow& r : s.rows) {
                Picture p;
                p.name = s.Field(r, "Name");
                p.at = r.at;
                std::string source = s.Field(r, "Source");
                if (source.empty()) source = p.name + ".svg";
                p.svg = dir / source;
                // A row "Door" without Source marks Door.svg as covered. A row "Gate" with Source
                // "Door.svg" does not, so the file still becomes the picture "Door" beside "Gate".
                // The mark is set before the row's checks, so a faulty row does not bring in the
                // default picture as well.
                if (p.svg.filename() == p.name + ".svg") ownRows.insert(p.name + ".svg");
                std::vector<float> v;
                const std::string border = s.Field(r, "Border"), pivot = s.Field(r, "Pivot");
                if (!border.empty()) {
                    // A malformed border or pivot is reported, but the picture stays in the list
                    // with its default, so its SVG is still checked in the same run.
                    if (ParseFloats(border, 4, v))
                        p.border = {v[0], v[1], v[2], v[3]};
                    else
                        m_Faults.Add(r.at, p.name + ": Border is \"left,bottom,right,top\"");
                }
                if (!pivot.empty()) {
                    if (ParseFloats(pivot, 2, v))
                        p.pivot = {v[0], v[1]};
                    else
                        m_Faults.Add(r.at, p.name + ": Pivot is \"x,y\"");
                }
                if (p.name.empty())
                    m_Faults.Add(r.at, "a picture without Name");
                else if (!fs::exists(p.svg))
                    m_Faults.Add(r.at, p.name + ": no source " + p.svg.string());
                else
                    pictures.push_back(std::move(p));
            }
        }
    }
    // Every SVG without a row of its own is a picture of its own name with no border.
    for (const fs::path& svg : FilesOf(dir, ".svg"))
        if (!ownRows.count(svg.filename().string()))
            pictures.push_back({svg.stem().string(), svg, {svg.string(), 0}, {}, {0.5f, 0.5f}});

    std::set<std::string> seen;
    const fs::path cache = fs::path(m_Options.cacheDir) / "pictures";
    fs::create_directories(cache);
    for (const Picture& p : pictures) {
        // Names must be unique across all sheets and the SVGs added by default; the first one is
        // kept.
        if (!seen.insert(p.name).second) {
            m_Faults.Add(p.at, "the picture \"" + p.name + "\" is defined twice");
            continue;
        }
        const std::string svgText = ReadText(p.svg);
        if (svgText.find("<svg") == std::string::npos) {
            m_Faults.Add(p.svg.string(), "not an SVG document");
            continue;
        }
        // An edited SVG gets a new hash and so a new file, while two pictures drawn from one SVG
        // share a PNG. The hash covers the SVG text alone: after a change to the converter's
        // options below, the cache must be emptied.
        const fs::path png = cache / (p.svg.stem().string() + "-" + Hex(Fnv1a(svgText)) + ".png");
        if (!fs::exists(png)) {
            // The PNG takes its final name only once it is complete. A conversion that fails or is
            // cut short would otherwise leave a partial file that the next run takes as ready.
            const fs::path temp = png.string() + ".part";
            if (RunProgram({m_Options.rsvg, "--format=png", "--output=" + temp.string(),
                            p.svg.string()}) != 0) {
                m_Faults.Add(p.svg.string(), "rsvg-convert could not rasterise it");
                continue;
            }
            fs::rename(temp, png);
        }
        std::vector<uint8_t> bytes;
        if (!ReadFile(png, bytes)) {
            m_Faults.Add(png.string(), "cannot read the rasterised picture");
            continue;
        }
        // The cache file is named after the SVG, but the entry after the picture, so a second name
        // for one SVG becomes a second entry with the same image.
        pack.Add(p.name, "picture", std::move(bytes), "pictures/" + p.name + ".png");
        pack.SetPictureLayout(p.name, p.border, p.pivot);
    }
}

void Packer::AddTemplates(PackWriter& pack) {
    for (const fs::path& p : FilesOf(fs::path(m_Options.contentDir) / "prefabs", ".json")) {
        const std::string text = ReadText(p);
        try {
            // Parsing is only a check; the text is packed exactly as written.
            const Json doc = Json::parse(text);
            if (!doc.is_object()) {
                m_Faults.Add(p.string(), "a template is a JSON object");
                continue;
            }
        } catch (const Json::parse_error& e) {
            const size_t at = std::min<size_t>(e.byte, text.size());
            const int line = 1 + static_cast<int>(std::count(
                                     text.begin(), text.begin() + static_cast<long>(at), '\n'));
            m_Faults.Add(SourcePlace{p.string(), line}, std::string("not JSON: ") + e.what());
            continue;
        }
        pack.AddText(p.stem().string(), "template", text, "prefabs/" + p.filename().string());
    }
}

void Packer::AddSounds(PackWriter& pack) {
    const fs::path indexPath = fs::path(m_Options.contentDir) / "sounds" / "sounds.tsv";
    // Content without a sound index is allowed and adds no sounds.
    if (!fs::exists(indexPath)) return;
    const fs::path cache = fs::path(m_Options.cacheDir) / "sounds";
    fs::create_directories(cache);
    std::set<std::string> seen;
    SourceFile index = ReadSource(indexPath.string(), m_Faults);
    for (const SourceSection& s : index.sections) {
        if (s.name != "Sounds" || !s.Column("Name") || !s.Column("Kind") || !s.Column("Recipe")) {
            m_Faults.Add(s.at, "sounds.tsv holds one [Sounds] section: Name, Kind, Recipe");
            continue;
        }
        for (const SourceRow& r : s.rows) {
            const std::string name = s.Field(r, "Name"), kind = s.Field(r, "Kind"),
                              recipe = s.Field(r, "Recipe");
            if (name.empty() || recipe.empty() || (kind != "effect" && kind != "music")) {
                m_Faults.Add(r.at, "a sound needs a Name, a Kind (effect or music) and a Recipe");
                continue;
            }
            if (!seen.insert(name).second) {
                m_Faults.Add(r.at, "the sound \"" + name + "\" is defined twice");
                continue;
            }
            const bool music = kind == "music";
            const double level = music ? kMusicPeakDb : kEffectPeakDb;
            // Holds all that shapes the clip, for example "<recipe>|-3.000000|22050" for an
            // effect, so a change of recipe or peak level makes a new file. The rate is repeated
            // from the sox arguments below; change both together.
            const std::string recipeKey = recipe + "|" + std::to_string(level) + "|22050";
            const fs::path wav = cache / (name + "-" + Hex(Fnv1a(recipeKey)) + ".wav");
            if (!fs::exists(wav)) {
                // sox picks the format from the file extension, so both working names must end in
                // ".wav".
                const std::string raw = wav.string() + ".raw.wav",
                                  temp = wav.string() + ".part.wav";
                std::vector<std::string> synth = {m_Options.sox, "-q", "-n", "-r", "22050",
                                                  "-c",          "1",  "-b", "16", raw};
                for (std::string& w : SplitWords(recipe)) synth.push_back(std::move(w));
                // The first pass synthesises the clip, and the second scales it so that its peak
                // lies at the level for its kind. A failed first pass skips the second.
                const bool ok =
                    RunProgram(synth) == 0 && RunProgram({m_Options.sox, "-q", raw, temp, "gain",
                                                          "-n", std::to_string(level)}) == 0;
                std::error_code ec;
                // The error code keeps remove from throwing when sox failed before it wrote the
                // file.
                fs::remove(raw, ec);
                if (!ok) {
                    fs::remove(temp, ec);
                    m_Faults.Add(r.at, name + ": sox could not make the clip from its recipe");
                    continue;
                }
                fs::rename(temp, wav);
            }
            std::vector<uint8_t> bytes;
            ReadFile(wav, bytes);
            // Cached clips are measured too, so a new limit applies to them without their being
            // made again. Validity is tested first because the peak and length mean nothing for
            // data that is not a WAV clip.
            const ClipFacts facts = MeasureWav(bytes);
            std::string why;
            if (!facts.valid)
                why = "the clip is not 16-bit PCM WAV";
            else if (facts.peakDb > kCeilingDb)
                why = "the clip peaks above -1 dBFS";
            else if (!music && (facts.seconds < kEffectMin || facts.seconds > kEffectMax))
                why = "an effect lasts 0.1 to 1.5 s, this one " + std::to_string(facts.seconds);
            else if (music && facts.seconds < kMusicMin)
                why = "music lasts at least 20 s, this one " + std::to_string(facts.seconds);
            if (!why.empty()) {
                m_Faults.Add(r.at, name + ": " + why);
                continue;
            }
            pack.Add(name, "clip", std::move(bytes), "sounds/" + name + ".wav");
        }
    }
}

void Packer::AddOthers(PackWriter& pack) {
    // The empty extension takes files of every kind. Each is packed unchanged as text under its
    // name without the extension, so "notes.txt" becomes "notes".
    for (const fs::path& p : FilesOf(fs::path(m_Options.contentDir) / "others", "")) {
        std::vector<uint8_t> bytes;
        ReadFile(p, bytes);
        pack.Add(p.stem().string(), "text", std::move(bytes), "others/" + p.filename().string());
    }
}

// Returns false with the reason in the fault list. Packs already written stay in the output folder
// when a later one fails.
bool Packer::Run() {
    // The order matters: the calls below pick each pack by its index.
    std::vector<PackWriter> packs = {PackWriter("gamedatas"), PackWriter("textures"),
                                     PackWriter("prefabs"), PackWriter("sounds"),
                                     PackWriter("others")};
    AddTables(packs[0]);
    AddPictures(packs[1]);
    AddTemplates(packs[2]);
    AddSounds(packs[3]);
    AddOthers(packs[4]);
    if (m_Faults.Any()) return false;

    fs::create_directories(m_Options.outDir);
    PackManifest manifest;
    manifest.platform = "Linux";
    for (const PackWriter& pack : packs) {
        const std::string name = pack.Index()["pack"].get<std::string>();
        const fs::path path = fs::path(m_Options.outDir) / (name + ".vorpak");
        std::string error;
        if (!pack.Write(path.string(), error)) {
            m_Faults.Add(path.string(), error);
            return false;
        }
        // Reads the pack back, so the checksum covers the bytes as they are on disk.
        std::vector<uint8_t> bytes;
        ReadFile(path, bytes);
        manifest.packs.push_back(
            {name, name + ".vorpak", PackManifest::Crc32(bytes), static_cast<int>(pack.Count())});
    }
    PackWriter manifestPack("Linux");
    manifestPack.AddText("AssetBundleManifest", std::string(kManifestKind),
                         manifest.ToJson().dump(1, '\t'), "AssetBundleManifest.json");
    manifestPack.SetMain("AssetBundleManifest");
    std::string error;
    // The manifest pack is named after the platform and has no extension, unlike the others. It is
    // reached only after all packs are written, so a failed pack leaves any earlier manifest as it
    // was.
    const fs::path manifestPath = fs::path(m_Options.outDir) / "Linux";
    if (!manifestPack.Write(manifestPath.string(), error)) {
        m_Faults.Add(manifestPath.string(), error);
        return false;
    }
    return true;
}

}  // namespace tessaly::tools
