/*
 * Loads the built packs into memory and runs a fixed list of rules over them, collecting faults as
 * text instead of stopping at the first. LoadContent opens the manifest and the packs and turns
 * the table JSON into rows with an index on their first cell. CheckContent then passes that
 * content, read-only, to the rules in the order of Rules(), and they add to one shared Findings. A
 * pack or table that could not be loaded is reported while loading and then counts as absent or
 * empty, so the rules have to cope with both.
 */
#include "tools/check/ContentCheck.h"

#include "engine/assets/WavFacts.h"
#include "tools/check/LevelScripts.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <span>

namespace tessaly::tools {
namespace fs = std::filesystem;

// The include file calls TESSALY_SOUND once for each sound, and the macro turns the name into a
// quoted string here. The list therefore follows the include file without a second copy to
// maintain.
const std::vector<std::string> kSoundNames = {
#define TESSALY_SOUND(name) #name,
#include "framework/SoundNames.inc"
#undef TESSALY_SOUND
};

const std::vector<int> kLanguageIds = {100, 101, 102, 103, 204, 205, 206, 207, 208, 209, 210, 211,
                                       212, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310};

// The row index is the level type that LevelType returns and LevelInfo must repeat. The rows hold
// L0 to L39, each once; with the four hidden levels that makes the 44 of kLevelCount. A new level
// needs a place in one of the two arrays, or its type comes out as -1.
const char* const kLevelGroups[4][10] = {
    {"L1", "L4", "L9", "L13", "L17", "L19", "L26", "L30", "L33", "L36"},
    {"L0", "L2", "L8", "L12", "L16", "L21", "L24", "L27", "L32", "L39"},
    {"L3", "L5", "L7", "L11", "L15", "L20", "L23", "L29", "L34", "L37"},
    {"L6", "L10", "L14", "L18", "L22", "L25", "L28", "L31", "L35", "L38"},
};
// The position is again the level type, so the order matters: L40 stands third and has type 2.
const char* const kHiddenLevels[4] = {"L41", "L42", "L40", "L43"};

const std::vector<std::string> kWidgetPictures = {
    "ChatBubble1",   "ChatBubble2",     "ChatBubble3",  "PsychologicalChat", "ChatBG",
    "HexagonBorder", "ExclamationMark", "QuestionMark", "SurpriseMark",      "AngryMask",
    "Achievement0",  "Achievement1",    "Achievement2"};

const std::vector<std::string> kWindowNames = {"Window_Game",  "Window_Setting", "Window_Result",
                                               "Window_CW",    "Window_Bag",     "Window_Hint",
                                               "Window_Pause", "Window_Top",     "SystemButton"};

const std::vector<std::string> kWidgetTemplates = {
    "UIRoot",      "SetPaintingChat", "Phone",           "ChoiceBG",
    "BottomAside", "CenterAside",     "DormitoryChat",   "NewAchievementHint",
    "ChatPrefab",  "LeaveNote",       "CollisionEffect", "CutAnimation"};

namespace {

constexpr const char* kPackNames[5] = {"gamedatas", "textures", "prefabs", "sounds", "others"};
constexpr int kLevelCount = 44;
constexpr int kLanguageColumns = 7;
constexpr size_t kMaxChoiceGroup = 9;

// The number of cells in a row, key included; Language has its key and seven language columns.
// LoadContent walks this map too, so a table that is not named here is neither loaded nor checked.
const std::map<std::string, size_t>& CellCounts() {
    static const std::map<std::string, size_t> counts = {{"Items", 3},
                                                         {"Chat", 8},
                                                         {"Choice", 4},
                                                         {"Language", 1 + kLanguageColumns},
                                                         {"LevelInfo", 3}};
    return counts;
}

std::string TableAsset(const std::string& table) {
    return "gamedatas.vorpak:GameData_" + table;
}

// The number after the last occurrence of letter in a key such as L3W1001, or -1.
long NumberAfter(const std::string& key, char letter) {
    // Searches from the end and accepts digits alone after the letter: L3W1001 with W gives 1001,
    // while a key without the letter, with nothing after it or with other characters there gives
    // -1.
    size_t at = key.rfind(letter);
    if (at == std::string::npos || at + 1 >= key.size()) return -1;
    const std::string digits = key.substr(at + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stol(digits);
}

// The level name a key of level content starts with ("L3" of "L3W1001"), or "".
std::string LevelOfKey(const std::string& key) {
    // The whole key has to fit, so L3Icon gives "" although it starts with a level name. Callers
    // use "" as the sign that a key is not a line or a choice of a level.
    static const std::regex level("^(L[0-9]+)[WC][0-9]+$");
    std::smatch m;
    return std::regex_match(key, m, level) ? m[1].str() : "";
}

// The speaker number of a portrait id (Role12_1 gives 12), or nullopt.
std::optional<int> SpeakerOf(const std::string& portrait) {
    // The part after the underscore is dropped, so Role2_1 gives 2. Role-1 gives -1, a valid
    // number and not the same as no match; DialogueTextsExist asks no name text for negative
    // speakers.
    static const std::regex role("^Role(-?[0-9]+)(_.*)?$");
    std::smatch m;
    if (!std::regex_match(portrait, m, role)) return std::nullopt;
    return std::stoi(m[1].str());
}

int LevelType(const std::string& levelName) {
    for (int g = 0; g < 4; ++g) {
        if (levelName == kHiddenLevels[g]) return g;
        for (const char* n : kLevelGroups[g])
            if (levelName == n) return g;
    }
    return -1;
}

const Table& TableOf(const ContentPacks& c, const std::string& name) {
    // The function returns a reference, so an absent table needs an empty one that outlives the
    // call. The content is const, so operator[] could not add one either.
    static const Table empty;
    auto it = c.tables.find(name);
    return it == c.tables.end() ? empty : it->second;
}

// --- the rules -------------------------------------------------------------------------------

void ManifestListsThePacks(const ContentPacks& c, Findings& f) {
    if (!c.manifest) return;  // already reported by LoadContent
    for (const char* name : kPackNames) {
        auto it = std::find_if(c.manifest->packs.begin(), c.manifest->packs.end(),
                               [&](const PackManifest::Item& i) { return i.name == name; });
        if (it == c.manifest->packs.end()) {
            f.Add("Linux", name, "the manifest does not list the pack");
            continue;
        }
        // In one read: the pictures pack is large, and the checker runs often in the tests.
        std::ifstream in(fs::path(c.folder) / it->file, std::ios::binary | std::ios::ate);
        std::vector<uint8_t> bytes;
        if (in) {
            // The file was opened at its end, so tellg gives its size; the read then starts again
            // from the front.
            bytes.resize(static_cast<size_t>(in.tellg()));
            in.seekg(0);
            in.read(reinterpret_cast<char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size()));
        }
        // A file that could not be read gives no fault at this point, and neither does an entry
        // whose checksum is 0, which is left out of the comparison.
        if (in && it->crc != 0 && PackManifest::Crc32(bytes) != it->crc)
            f.Add("Linux", name, "the pack file differs from the one the manifest lists");
    }
}

void TableRowsHaveTheirCells(const ContentPacks& c, Findings& f) {
    for (const auto& [table, cells] : CellCounts()) {
        const Table& t = TableOf(c, table);
        std::set<std::string> seen;
        for (const Row& row : t.rows) {
            // Everything below uses cell 0 as the key, so a row without cells is reported and left
            // here.
            if (row.empty()) {
                f.Add(TableAsset(table), "", "a row without cells");
                continue;
            }
            if (row.size() != cells)
                f.AddRow(table, row[0],
                         "the row has " + std::to_string(row.size()) + " cells, not " +
                             std::to_string(cells));
            // Needs a set of its own, because the table's index keeps just the first row of a key
            // and cannot show a second one.
            if (!seen.insert(row[0]).second) f.AddRow(table, row[0], "the key is there twice");
        }
    }
}

void LevelInfoHasEveryLevel(const ContentPacks& c, Findings& f) {
    const Table& info = TableOf(c, "LevelInfo");
    // Goes by level number and not by the rows, so that a level without a row is noticed.
    for (int i = 0; i < kLevelCount; ++i) {
        const std::string key = std::to_string(i), name = "L" + key;
        const Row* row = info.Find(key);
        if (!row) {
            f.AddRow("LevelInfo", key, "the level has no row");
            continue;
        }
        // Rows that are too short are already reported by TableRowsHaveTheirCells; this guard,
        // like similar ones in the other rules, keeps the cell accesses below in range.
        if (row->size() < 3) continue;
        if ((*row)[1] != name) f.AddRow("LevelInfo", key, "the level name is not " + name);
        // The type is compared as text, as the table stores it: L3 is in the third group, so its
        // cell must be "2".
        const std::string type = std::to_string(LevelType(name));
        if ((*row)[2] != type)
            f.AddRow("LevelInfo", key,
                     "level type " + (*row)[2] + ", its level group says " + type);
    }
}

void IconTextAgreesWithLevelType(const ContentPacks& c, Findings& f) {
    const Table& info = TableOf(c, "LevelInfo");
    const Table& language = TableOf(c, "Language");
    for (const Row& row : info.rows) {
        if (row.size() < 3) continue;
        const std::string key = row[1] + "Icon";
        const Row* icon = language.Find(key);
        if (!icon) {
            f.AddRow("Language", key, "the level icon text is missing");
            continue;
        }
        for (size_t col = 1; col < icon->size(); ++col) {
            const std::string& text = (*icon)[col];
            // In a text such as Icon0 the character at position 4 is the level type, so a level of
            // type 2 needs a 2 there. The rule holds for each language column, so a translation
            // must not change that character. The size is tested first, because a shorter text has
            // no such position.
            if (text.size() < 5 || std::string(1, text[4]) != row[2])
                f.AddRow("Language", key,
                         "column " + std::to_string(col) + " \"" + text +
                             "\": its fifth character is not the level type " + row[2] +
                             " of LevelInfo");
        }
    }
}

void InterfaceTextsExist(const ContentPacks& c, Findings& f) {
    const Table& language = TableOf(c, "Language");
    std::vector<std::string> ids;
    for (int id : kLanguageIds) ids.push_back(std::to_string(id));
    // Adds eight ids, 400 to 407, to the ones listed in kLanguageIds.
    for (int id = 400; id <= 407; ++id) ids.push_back(std::to_string(id));
    for (const std::string& id : ids) {
        const Row* row = language.Find(id);
        if (!row) {
            f.AddRow("Language", id, "the interface text is missing");
            continue;
        }
        // Looks at the columns the row has; a row with too few of them is a matter for
        // TableRowsHaveTheirCells.
        for (size_t col = 1; col < row->size(); ++col)
            if ((*row)[col].empty())
                f.AddRow("Language", id, "column " + std::to_string(col) + " is empty");
    }
}

void EverySoundNameHasAClip(const ContentPacks& c, Findings& f) {
    auto it = c.packs.find("sounds");
    // Without the pack each sound would be reported as missing; LoadContent has already given the
    // one fault that counts.
    if (it == c.packs.end()) return;
    for (const std::string& name : kSoundNames) {
        const PackEntry* e = it->second->Find(name);
        if (!e || e->kind != "clip") {
            f.Add("sounds.vorpak", name, "the clip is missing");
            continue;
        }
        const std::vector<uint8_t>* bytes = it->second->Bytes(name);
        const ClipFacts clip = bytes ? MeasureWav(*bytes) : ClipFacts{};
        if (!clip.valid) {
            f.Add("sounds.vorpak", name, "not a 16-bit PCM WAV clip");
            continue;
        }
        const double seconds = clip.seconds;
        if (clip.peakDb > -1) f.Add("sounds.vorpak", name, "peaks above -1 dBFS");
        // The music bgm_main must last at least 20 s and has no upper limit, while all other
        // sounds are effects of 0.1 to 1.5 s. A clip that is too loud is still measured here, so
        // it can get two faults.
        if (name == "bgm_main" ? seconds < 20 : (seconds < 0.1 || seconds > 1.5))
            f.Add("sounds.vorpak", name, "lasts " + std::to_string(seconds) + " s");
    }
}

// A group runs from its first row up to the first number without a row.
void ChoiceGroupsFitThePanel(const ContentPacks& c, Findings& f) {
    const Table& choice = TableOf(c, "Choice");
    const Table& chat = TableOf(c, "Chat");
    // Counts upwards from the first row until a number is missing: with L3C10, L3C11 and L3C12
    // present and no L3C13, the size is 3.
    auto groupSize = [&](const std::string& first) {
        const std::string level = LevelOfKey(first);
        long n = NumberAfter(first, 'C');
        size_t count = 0;
        while (choice.Find(level + "C" + std::to_string(n + static_cast<long>(count)))) ++count;
        return count;
    };
    // Every run of rows: a group whose rows go on past nine has no gap after it.
    for (const Row& row : choice.rows) {
        const std::string level = LevelOfKey(row[0]);
        const long n = NumberAfter(row[0], 'C');
        // A key without a level has no neighbours to look up, so it is reported before the number
        // is used.
        if (level.empty()) {
            f.AddRow("Choice", row[0], "a choice key is <level>C<number>");
            continue;
        }
        // Measures a run once, from its start. L3C11 is passed over when L3C10 exists, since it
        // was counted with that row.
        if (choice.Find(level + "C" + std::to_string(n - 1))) continue;  // not a first row
        const size_t size = groupSize(row[0]);
        if (size > kMaxChoiceGroup)
            f.AddRow("Choice", row[0],
                     "the group runs " + std::to_string(size) +
                         " rows without a gap; a panel holds nine");
    }
    for (const Row& line : chat.rows) {
        if (line.size() < 8 || line[5].empty()) continue;
        // A line has to name the first row of a group. If L3C10 exists, a line naming L3C11 points
        // into the middle of that group and would leave out its beginning.
        if (!choice.Find(line[5]))
            f.AddRow("Chat", line[0], "names the choice group " + line[5] + ", which has no row");
        else if (choice.Find(LevelOfKey(line[5]) + "C" +
                             std::to_string(NumberAfter(line[5], 'C') - 1)))
            f.AddRow("Chat", line[0], "names " + line[5] + ", which is inside another group");
    }
}

void ChoicesLeadToLines(const ContentPacks& c, Findings& f) {
    const Table& chat = TableOf(c, "Chat");
    for (const Row& row : TableOf(c, "Choice").rows) {
        if (row.size() < 4) continue;
        if (!chat.Find(row[2]))
            f.AddRow("Choice", row[0], "its goto " + row[2] + " is no chat line");
        // Compares the level parts of both keys, L3 for L3C10 and L3W1002. This is a test of its
        // own, so a goto without a row in another level gets both faults.
        if (LevelOfKey(row[2]) != LevelOfKey(row[0]))
            f.AddRow("Choice", row[0], "its goto " + row[2] + " is in another level");
    }
}

void DialogueTextsExist(const ContentPacks& c, Findings& f) {
    const Table& language = TableOf(c, "Language");
    for (const Row& row : TableOf(c, "Chat").rows) {
        if (row.size() < 8) continue;
        if (!language.Find(row[1])) f.AddRow("Chat", row[0], "its text " + row[1] + " is missing");
        auto speaker = SpeakerOf(row[2]);
        // The number alone decides whether a name is needed, but the name text is looked up under
        // the whole portrait id: Role2_1 needs its own Language row, and one for Role2 does not
        // serve.
        if (!speaker)
            f.AddRow("Chat", row[0], "the portrait id " + row[2] + " is not Role<n>");
        else if (*speaker >= 0 && !language.Find(row[2]))
            f.AddRow("Chat", row[0], "the speaker name text " + row[2] + " is missing");
    }
    // A choice has no text id cell; its key is also the key of its text.
    for (const Row& row : TableOf(c, "Choice").rows)
        if (!language.Find(row[0])) f.AddRow("Choice", row[0], "the choice text is missing");
}

void ExpressionPicturesExist(const ContentPacks& c, Findings& f) {
    for (const Row& row : TableOf(c, "Chat").rows) {
        if (row.size() < 8 || row[3].empty()) continue;
        // The in-scene faces name a picture with the whole cell: their level's rule.
        const LevelScript* script = FindLevelScript(LevelOfKey(row[0]));
        if (script && script->faceCells) continue;
        // Splits the cell at the first comma: 1,QuestionMark gives the expression 1 and the mark
        // QuestionMark. A 0 on either side asks for no picture, and an empty mark is accepted too.
        const size_t comma = row[3].find(',');
        const std::string expression = row[3].substr(0, comma);
        const std::string mark = comma == std::string::npos ? "" : row[3].substr(comma + 1);
        if (comma == std::string::npos) {
            f.AddRow("Chat", row[0],
                     "the expression cell " + row[3] +
                         " is not <expression>,<mark> (the level's "
                         "model says its faces take no whole picture names)");
            continue;
        }
        auto speaker = SpeakerOf(row[2]);
        // A speaker that cannot be read is left to DialogueTextsExist. The picture name joins the
        // speaker's number and the expression, so Role7 with Happy needs 7Happy, and Role7_1 would
        // need the same one.
        if (expression != "0" && speaker) {
            const std::string picture = std::to_string(*speaker) + expression;
            if (!c.HasAsset("textures", picture, "picture"))
                f.AddRow("Chat", row[0], "the expression picture " + picture + " is missing");
        }
        if (!mark.empty() && mark != "0" && !c.HasAsset("textures", mark, "picture"))
            f.AddRow("Chat", row[0], "the mark picture " + mark + " is missing");
    }
}

void WidgetPicturesExist(const ContentPacks& c, Findings& f) {
    std::vector<std::string> names = kWidgetPictures;
    // Each hidden level also has its own achievement picture, named after it, such as
    // L41FinalAchievement.
    for (const char* hidden : kHiddenLevels)
        names.push_back(std::string(hidden) + "FinalAchievement");
    for (const std::string& name : names)
        if (!c.HasAsset("textures", name, "picture"))
            f.Add("textures.vorpak", name, "the picture is missing");
}

void FixedTemplatesExist(const ContentPacks& c, Findings& f) {
    std::vector<std::string> names = kWindowNames;
    names.insert(names.end(), kWidgetTemplates.begin(), kWidgetTemplates.end());
    for (const std::string& name : names)
        if (!c.HasAsset("prefabs", name, "template"))
            f.Add("prefabs.vorpak", name, "the code copies this template by name; it is missing");
}

void ItemsHaveTheirPictureAndText(const ContentPacks& c, Findings& f) {
    const Table& language = TableOf(c, "Language");
    for (const Row& row : TableOf(c, "Items").rows) {
        if (row.size() < 3) continue;
        // Cell 1 names the picture, while the caption is found under the item's own key.
        if (!c.HasAsset("textures", row[1], "picture"))
            f.AddRow("Items", row[0], "its picture " + row[1] + " is missing");
        if (!language.Find(row[0])) f.AddRow("Items", row[0], "its caption text is missing");
    }
}

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    // The size test has to come first: for a shorter string the subtraction would wrap round and
    // compare would throw.
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// The picture names inside a component's value: fields "...Sprite" (a name) and "...Sprites"
// (a list), at any depth, and animation tracks of a "...Sprite" property (their key values).
void CollectPictures(const Json& value, const std::string& path,
                     std::vector<std::pair<std::string, std::string>>& out) {
    // The elements get the path of the array itself, so a finding names the field but not the
    // position in the list.
    if (value.is_array()) {
        for (const Json& v : value) CollectPictures(v, path, out);
        return;
    }
    if (!value.is_object()) return;
    // An animation track keeps its pictures under keys, in the fields v, where the loop below
    // would not know them as pictures. A track with the property faceSprite and a key whose v is
    // Dot adds Dot under the path followed by faceSprite.
    if (value.contains("property") && value["property"].is_string() &&
        EndsWith(value["property"].get<std::string>(), "Sprite") && value.contains("keys") &&
        value["keys"].is_array())
        for (const Json& key : value["keys"])
            if (key.is_object() && key.contains("v") && key["v"].is_string())
                out.emplace_back(path + " " + value["property"].get<std::string>(),
                                 key["v"].get<std::string>());
    for (const auto& [field, v] : value.items()) {
        const std::string at = path + (path.empty() ? "" : " ") + field;
        // The two endings exclude each other, as "Sprites" does not end in "Sprite". A field with
        // one of these endings but a value of another shape falls through to the last branch and
        // is searched like any object or array.
        if (EndsWith(field, "Sprite") && v.is_string()) {
            out.emplace_back(at, v.get<std::string>());
        } else if (EndsWith(field, "Sprites") && v.is_array()) {
            for (const Json& item : v)
                if (item.is_string()) out.emplace_back(at, item.get<std::string>());
        } else if (v.is_object() || v.is_array()) {
            CollectPictures(v, at, out);
        }
    }
}

// Walks a template: the pictures its components name and the templates it nests.
void WalkTemplate(const ContentPacks& c, const std::string& name, const Json& node,
                  const std::string& path, Findings& f) {
    if (!node.is_object()) return;
    const std::string where = "prefabs.vorpak:" + name;
    // Tests that the nested template exists and does not go into it. TemplatesNameWhatPacksHold
    // visits the templates of the pack one by one, so its contents are checked there, and two
    // templates that name each other cannot cause endless recursion.
    if (node.contains("template") && node["template"].is_string() &&
        !c.HasAsset("prefabs", node["template"].get<std::string>(), "template"))
        f.Add(
            where, path,
            "names the template " + node["template"].get<std::string>() + ", which no pack holds");
    if (node.contains("components") && node["components"].is_array())
        for (const Json& comp : node["components"]) {
            std::vector<std::pair<std::string, std::string>> pictures;
            CollectPictures(comp, path, pictures);
            // An empty name means that no picture is set and is no fault.
            for (const auto& [field, picture] : pictures)
                if (!picture.empty() && !c.HasAsset("textures", picture, "picture"))
                    f.Add(where, field, "names the picture " + picture + ", which no pack holds");
        }
    if (node.contains("children") && node["children"].is_array())
        for (const Json& child : node["children"]) {
            // The path grows by the child's name, as in Panel/Title, and shows where in the
            // template the fault is. A child without a name, or one that is no object, appears as
            // ?.
            const std::string childName = child.is_object() ? child.value("name", "?") : "?";
            WalkTemplate(c, name, child, path.empty() ? childName : path + "/" + childName, f);
        }
}

void TemplatesNameWhatPacksHold(const ContentPacks& c, Findings& f) {
    auto it = c.packs.find("prefabs");
    if (it == c.packs.end()) return;
    for (const auto& [name, entry] : it->second->Entries()) {
        if (entry.kind != "template") continue;
        const std::vector<uint8_t>* bytes = it->second->Bytes(name);
        // The last argument turns exceptions off: broken JSON gives a discarded value, which is no
        // object and so ends in the fault below. LoadContent parses in the same way.
        Json doc = bytes ? Json::parse(bytes->begin(), bytes->end(), nullptr, false) : Json();
        if (!doc.is_object()) {
            f.Add("prefabs.vorpak:" + name, "", "the template is not a JSON object");
            continue;
        }
        WalkTemplate(c, name, doc, "", f);
    }
}

}  // namespace

// Gives nullptr for an unknown key. The pointer leads into rows, so it must not be kept beyond a
// change to the table.
const Row* Table::Find(const std::string& key) const {
    auto it = index.find(key);
    return it == index.end() ? nullptr : &rows[it->second];
}

// The kind has to match as well as the name, so a text called Dot does not pass for a picture. If
// the pack itself is absent the answer is false, and each asset looked for in it counts as
// missing.
bool ContentPacks::HasAsset(const std::string& pack, const std::string& name,
                            const std::string& kind) const {
    auto it = packs.find(pack);
    if (it == packs.end()) return false;
    const PackEntry* e = it->second->Find(name);
    return e && e->kind == kind;
}

std::string Finding::ToString() const {
    return where + (key.empty() ? "" : ": " + key) + ": " + reason;
}

void Findings::Add(std::string where, std::string key, std::string reason) {
    m_All.push_back({std::move(where), std::move(key), std::move(reason)});
}

// Adds the source file when the key belongs to a level: for L3W1001 in Chat the place reads
// gamedatas.vorpak:GameData_Chat (content/tables/levels/L3.tsv). Keys such as 101 may come from
// different files and get no such hint.
void Findings::AddRow(const std::string& table, const std::string& key, std::string reason) {
    std::string where = TableAsset(table);
    const std::string level = LevelOfKey(key);
    if (!level.empty()) where += " (content/tables/levels/" + level + ".tsv)";
    Add(std::move(where), key, std::move(reason));
}

// The list runs from top to bottom, which also sets the order in which the findings are printed. A
// new rule takes effect once it is entered here.
const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        {"manifest lists the packs", ManifestListsThePacks},
        {"table rows have their cells", TableRowsHaveTheirCells},
        {"LevelInfo has every level", LevelInfoHasEveryLevel},
        {"icon text agrees with the level type", IconTextAgreesWithLevelType},
        {"interface texts exist", InterfaceTextsExist},
        {"every SoundName has a clip", EverySoundNameHasAClip},
        {"choice groups fit the panel", ChoiceGroupsFitThePanel},
        {"choices lead to lines", ChoicesLeadToLines},
        {"dialogue texts exist", DialogueTextsExist},
        {"expression and mark pictures exist", ExpressionPicturesExist},
        {"widget pictures exist", WidgetPicturesExist},
        {"fixed templates exist", FixedTemplatesExist},
        {"items have their picture and text", ItemsHaveTheirPictureAndText},
        {"templates name what the packs hold", TemplatesNameWhatPacksHold},
        {"level paths reach whole lines", LevelPathsReachWholeLines},
        {"operation ids are the level's", OperationIdsAreTheLevels},
        {"handled ids are used by the story", HandledIdsAreUsed},
        {"every ending is reachable", EveryEndingIsReachable},
        {"scene targets and buttons call level methods", SceneTargetsCallLevelMethods},
        {"scene items and recipes exist", SceneItemsAndRecipesExist},
        {"endings and steps have names and pictures", EndingsAndStepsHaveNamesAndPictures},
        {"shown speakers have portraits and heads", ShownSpeakersHavePortraitsAndHeads},
        {"face pictures exist", FacePicturesExist},
        {"level templates carry their class", LevelTemplatesCarryTheirClass},
        {"level pictures cover the screen", LevelTemplatesFitTheScreen},
    };
    return rules;
}

// Reports what cannot be loaded and goes on, so a single broken pack does not hide the faults in
// the others. The result can therefore lack the manifest or some packs.
ContentPacks LoadContent(const std::string& packFolder, Findings& findings) {
    ContentPacks c;
    c.folder = packFolder;
    std::string error;
    const std::string manifestPath = (fs::path(packFolder) / "Linux").string();
    if (auto pack = Pack::Open(manifestPath, error)) {
        const PackEntry* main = pack->Find(pack->MainAsset());
        // The manifest is the main asset of the pack called Linux and must be of the manifest
        // kind. In all other cases c.manifest stays unset, and ManifestListsThePacks returns at
        // once.
        const std::vector<uint8_t>* bytes =
            main && main->kind == kManifestKind ? pack->Bytes(pack->MainAsset()) : nullptr;
        PackManifest m;
        if (bytes && PackManifest::FromJson(
                         Json::parse(bytes->begin(), bytes->end(), nullptr, false), m, error))
            c.manifest = std::move(m);
        else
            findings.Add("Linux", "", "the manifest pack holds no manifest");
    } else {
        findings.Add("Linux", "", error);
    }
    for (const char* name : kPackNames) {
        const std::string path = (fs::path(packFolder) / (std::string(name) + ".vorpak")).string();
        if (auto pack = Pack::Open(path, error))
            c.packs[name] = std::move(pack);
        else
            findings.Add(std::string(name) + ".vorpak", "", error);
    }
    for (const auto& [table, cells] : CellCounts()) {
        // Creates the table before anything can fail, so the name is there with no rows even when
        // the asset is missing.
        Table& t = c.tables[table];
        const std::string asset = "GameData_" + table;
        auto it = c.packs.find("gamedatas");
        const PackEntry* e = it == c.packs.end() ? nullptr : it->second->Find(asset);
        if (!e || e->kind != "text") {
            // If the whole pack is absent that has been reported above, so five more faults for
            // its tables would add nothing.
            if (it != c.packs.end()) findings.Add(TableAsset(table), "", "the table is missing");
            continue;
        }
        const std::vector<uint8_t>* bytes = it->second->Bytes(asset);
        Json doc = bytes ? Json::parse(bytes->begin(), bytes->end(), nullptr, false) : Json();
        if (!doc.is_object() || !doc.contains("Datas") || !doc["Datas"].is_array()) {
            findings.Add(TableAsset(table), "", "not a table: an object with an array Datas");
            continue;
        }
        for (const Json& item : doc["Datas"]) {
            Row row;
            // An item without a Data array still becomes a row, an empty one, which
            // TableRowsHaveTheirCells then reports. Cells that are not strings are kept as their
            // JSON text, so the number 5 becomes "5" and can be compared like the others.
            if (item.is_object() && item.contains("Data") && item["Data"].is_array())
                for (const Json& cell : item["Data"])
                    row.push_back(cell.is_string() ? cell.get<std::string>() : cell.dump());
            // Must come before push_back, while the number of rows is still the position the new
            // row will take. A repeated key keeps its first position, and an empty row has no key
            // to enter.
            if (!row.empty()) t.index.emplace(row[0], t.rows.size());
            t.rows.push_back(std::move(row));
        }
    }
    return c;
}

// Runs all the rules, whatever the earlier ones found. They depend on no order among themselves
// for their data, since the content is const.
void CheckContent(const ContentPacks& content, Findings& findings) {
    for (const Rule& rule : Rules()) rule.check(content, findings);
}

}  // namespace tessaly::tools
