#include "tools/check/LevelScripts.h"

#include <map>
#include <set>
#include <utility>

namespace tessaly::tools {

namespace {

using W = Widget;

const char* WidgetName(Widget w) {
    switch (w) {
        case W::Opening:
            return "the opening";
        case W::Portrait:
            return "the portrait dialogue";
        case W::Centre:
            return "the centre narration";
        case W::CentreRelay:
            return "the centre narration after the level moved it";
        case W::Bottom:
            return "the bottom narration";
        case W::BlackMask:
            return "the black-mask narration";
    }
    return "?";
}

std::vector<OperationRule> Endings(Widget w) {
    return {{w, "Success", {}, "Success"},
            {w, "Failed1", {}, "Failed1"},
            {w, "Failed2", {}, "Failed2"},
            {w, "Failed", {}, "Failed"}};
}

LevelScript Level0Script() {
    LevelScript s{.level = "L0", .first = W::Opening};
    auto& ops = s.operations;
    ops.push_back({W::Opening, "-1", {{W::Portrait}}});
    for (const char* id : {"ClearRole", "ChangeRole", "Cut", "ChangeBG1", "ChangeBG2"})
        ops.push_back({W::Portrait, id, {{W::Portrait}}});
    ops.push_back({W::Portrait, "Judge", {{W::Portrait}, {W::Portrait, 0, 6106}}});
    ops.push_back({W::Portrait, "ChangeBG3", {{W::Portrait, 0, 1047}}});
    ops.push_back({W::Portrait, "Aside1", {{W::Centre}}});
    ops.push_back({W::Portrait, "Aside2", {{W::Bottom}}});
    for (W w : {W::Portrait, W::Centre})
        for (OperationRule& r : Endings(w)) ops.push_back(r);
    ops.push_back({W::Centre, "HideAside", {{W::Portrait}}});
    // The bubble opens over the centre narration; a tap on it carries the narration onto the
    // black mask from the line after the one then shown.
    for (W w : {W::Centre, W::CentreRelay}) {
        ops.push_back({w, "PopBubble", {{W::CentreRelay}, {W::BlackMask, 2}}});
        ops.push_back({w, "ClosePop", {{W::CentreRelay}}});
        ops.push_back({w, "Aside1", {{W::Centre}}});
    }
    for (OperationRule& r : Endings(W::CentreRelay)) ops.push_back(r);
    ops.push_back({W::Bottom, "HideAside", {{W::Portrait}}});
    // The black mask reads only "Failed": the red text, then the failure.
    ops.push_back({W::BlackMask, "Failed", {}, "Failed"});
    for (const char* id : {"PopBubble", "ClosePop"})
        ops.push_back({W::BlackMask, id, {{W::BlackMask}}});
    s.choices = {{"", W::Portrait, 0}, {"Aside1", W::Centre, 0}, {"Cut", W::Portrait, 1}};
    s.methods = {"Init", "ChangeBG", "AfterChat", "AfterChoice", "Aside"};
    s.endings = {"Success", "Failed1", "Failed2", "Failed"};
    s.endingCount = 3;
    return s;
}

LevelScript Level1Script() {
    LevelScript s{.level = "L1", .first = W::Portrait};
    s.methods = {"Init", "SetL4Straw", "SetL4SpoonWithIceCream1", "SetL4SpoonWithIceCream2"};
    s.sceneEndings = {{"SetL4SpoonWithIceCream2", "Success"},
                      {"SetL4SpoonWithIceCream1", "Failed1"},
                      {"SetL4Straw", "Failed2"}};
    s.endingCount = 3;
    return s;
}

std::string LineKey(const std::string& level, long n) {
    return level + "W" + std::to_string(n);
}

long NumberAfterLetter(const std::string& key, char letter) {
    size_t at = key.rfind(letter);
    if (at == std::string::npos || at + 1 >= key.size()) return -1;
    const std::string digits = key.substr(at + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stol(digits);
}

const Table& TableNamed(const ContentPacks& c, const std::string& name) {
    static const Table empty;
    auto it = c.tables.find(name);
    return it == c.tables.end() ? empty : it->second;
}

const OperationRule* RuleFor(const LevelScript& s, Widget w, const std::string& id) {
    for (const OperationRule& r : s.operations)
        if (r.widget == w && id == r.id) return &r;
    return nullptr;
}

const ChoiceRule* ChoiceRuleFor(const LevelScript& s, const std::string& id) {
    for (const ChoiceRule& r : s.choices)
        if (id == r.id) return &r;
    return nullptr;
}

// The walk of one level: every (line, widget) a player can reach from line 1000.
struct Walk {
    std::set<std::pair<long, Widget>> seen;
    std::set<std::string> endings;
};

Walk WalkLevel(const ContentPacks& c, const LevelScript& s, Findings* f) {
    Walk walk;
    const Table& chat = TableNamed(c, "Chat");
    const Table& choice = TableNamed(c, "Choice");
    std::vector<std::pair<long, Widget>> todo = {{1000, s.first}};
    auto report = [&](const std::string& key, const std::string& reason) {
        if (f) f->AddRow("Chat", key, reason);
    };
    while (!todo.empty()) {
        auto [n, w] = todo.back();
        todo.pop_back();
        if (!walk.seen.insert({n, w}).second) continue;
        const std::string key = LineKey(s.level, n);
        const Row* row = chat.Find(key);
        if (!row || row->size() != 8) {
            report(key, std::string("a path reaches this line in ") + WidgetName(w) +
                            (row ? ", which lacks some of its eight cells" : ", which has no row"));
            continue;
        }
        const std::string& group = (*row)[5];
        const std::string& id = (*row)[7];
        if (!id.empty()) {
            const OperationRule* rule = RuleFor(s, w, id);
            if (!rule) continue;  // reported by the rule on operation ids
            if (rule->ending) walk.endings.insert(rule->ending);
            for (const Move& m : rule->moves)
                todo.push_back({m.absolute >= 0 ? m.absolute : n + m.offset, m.widget});
            continue;
        }
        if (w == W::CentreRelay) {
            report(key,
                   "stalls the centre narration: the panel hands this tap to the level, "
                   "which has nothing to do on a line without an operation id");
            continue;
        }
        if (group.empty()) {
            todo.push_back({n + 1, w});
            continue;
        }
        if (w != W::Portrait && w != W::Bottom) {
            report(key,
                   std::string("names a choice group, which ") + WidgetName(w) + " does not show");
            continue;
        }
        const long first = NumberAfterLetter(group, 'C');
        for (long k = first; first >= 0; ++k) {
            const Row* option = choice.Find(std::string(s.level) + "C" + std::to_string(k));
            if (!option) break;
            if (option->size() < 4) continue;
            const ChoiceRule* rule = ChoiceRuleFor(s, (*option)[3]);
            const long target = NumberAfterLetter((*option)[2], 'W');
            if (!rule || target < 0) continue;
            todo.push_back({target + rule->offset, rule->widget});
        }
    }
    return walk;
}

// Every component of a template with its object path.
void Components(const Json& node, const std::string& path,
                std::vector<std::pair<std::string, const Json*>>& out) {
    if (!node.is_object()) return;
    if (node.contains("components") && node["components"].is_array())
        for (const Json& comp : node["components"]) out.emplace_back(path, &comp);
    if (node.contains("children") && node["children"].is_array())
        for (const Json& child : node["children"]) {
            const std::string name = child.is_object() ? child.value("name", "?") : "?";
            Components(child, path.empty() ? name : path + "/" + name, out);
        }
}

Json LevelTemplate(const ContentPacks& c, const std::string& level) {
    auto it = c.packs.find("prefabs");
    if (it == c.packs.end()) return {};
    const PackEntry* e = it->second->Find(level);
    if (!e || e->kind != "template") return {};
    return Json::parse(e->bytes.begin(), e->bytes.end(), nullptr, false);
}

std::vector<std::string> Texts(const Json& comp, const char* field) {
    std::vector<std::string> out;
    if (!comp.contains(field)) return out;
    const Json& v = comp[field];
    if (v.is_string() && !v.get<std::string>().empty()) out.push_back(v.get<std::string>());
    if (v.is_array())
        for (const Json& x : v)
            if (x.is_string()) out.push_back(x.get<std::string>());
    return out;
}

bool IsSceneTarget(const Json& comp) {
    return comp.is_object() && comp.value("type", "") == "OperationGetSet";
}

}  // namespace

const std::vector<LevelScript>& LevelScripts() {
    static const std::vector<LevelScript> scripts = {Level0Script(), Level1Script()};
    return scripts;
}

const LevelScript* FindLevelScript(const std::string& level) {
    for (const LevelScript& s : LevelScripts())
        if (level == s.level) return &s;
    return nullptr;
}

void LevelPathsReachWholeLines(const ContentPacks& c, Findings& f) {
    for (const LevelScript& s : LevelScripts())
        if (s.sceneEndings.empty()) WalkLevel(c, s, &f);
}

void OperationIdsAreTheLevels(const ContentPacks& c, Findings& f) {
    for (const LevelScript& s : LevelScripts()) {
        if (!s.sceneEndings.empty()) continue;
        Walk walk = WalkLevel(c, s, nullptr);
        const Table& chat = TableNamed(c, "Chat");
        for (const auto& [n, w] : walk.seen) {
            const Row* row = chat.Find(LineKey(s.level, n));
            if (!row || row->size() != 8 || (*row)[7].empty()) continue;
            if (!RuleFor(s, w, (*row)[7]))
                f.AddRow("Chat", (*row)[0],
                         "the operation id " + (*row)[7] + " stalls " + WidgetName(w) +
                             ": the level does not handle it there");
        }
        for (const Row& row : TableNamed(c, "Choice").rows) {
            if (row.size() < 4 || row[0].rfind(std::string(s.level) + "C", 0) != 0) continue;
            if (!ChoiceRuleFor(s, row[3]))
                f.AddRow("Choice", row[0],
                         "the operation id " + row[3] + " is not one the level handles");
        }
    }
}

void EveryEndingIsReachable(const ContentPacks& c, Findings& f) {
    for (const LevelScript& s : LevelScripts()) {
        std::set<std::string> reached;
        if (s.sceneEndings.empty()) {
            reached = WalkLevel(c, s, nullptr).endings;
        } else {
            const Json doc = LevelTemplate(c, s.level);
            std::vector<std::pair<std::string, const Json*>> comps;
            Components(doc, "", comps);
            for (const auto& [method, ending] : s.sceneEndings)
                for (const auto& [path, comp] : comps)
                    if (IsSceneTarget(*comp) && comp->value("m_OperationName", "") == method)
                        reached.insert(ending);
        }
        std::vector<std::string> wanted(s.endings.begin(), s.endings.end());
        for (const auto& [method, ending] : s.sceneEndings) wanted.push_back(ending);
        for (const std::string& ending : wanted)
            if (!reached.contains(ending))
                f.Add("content/tables/levels/" + std::string(s.level) + ".tsv", ending,
                      "no path of the level reaches this ending");
    }
}

void SceneTargetsCallLevelMethods(const ContentPacks& c, Findings& f) {
    for (const LevelScript& s : LevelScripts()) {
        const Json doc = LevelTemplate(c, s.level);
        if (!doc.is_object()) {
            f.Add("prefabs.vorpak", s.level, "the level template is missing");
            continue;
        }
        std::vector<std::pair<std::string, const Json*>> comps;
        Components(doc, "", comps);
        for (const auto& [path, comp] : comps) {
            if (!IsSceneTarget(*comp)) continue;
            const std::string method = comp->value("m_OperationName", "");
            if (method.empty()) continue;
            bool known = false;
            for (const char* m : s.methods) known = known || method == m;
            if (!known)
                f.Add("prefabs.vorpak:" + std::string(s.level), path,
                      "the scene target calls " + method + ", which the level does not register");
        }
    }
}

void SceneItemsAndRecipesExist(const ContentPacks& c, Findings& f) {
    const Table& items = TableNamed(c, "Items");
    for (const LevelScript& s : LevelScripts()) {
        const Json doc = LevelTemplate(c, s.level);
        std::vector<std::pair<std::string, const Json*>> comps;
        Components(doc, "", comps);
        const std::string where = "prefabs.vorpak:" + std::string(s.level);
        for (const auto& [path, comp] : comps) {
            std::vector<std::string> names;
            if (IsSceneTarget(*comp)) {
                for (const char* field :
                     {"m_SelectItemName", "m_GetItemNames", "m_DeleteItemNames"})
                    for (const std::string& n : Texts(*comp, field)) names.push_back(n);
            }
            if (comp->contains("m_Combinations") && (*comp)["m_Combinations"].is_array())
                for (const Json& recipe : (*comp)["m_Combinations"]) {
                    const auto ingredients = Texts(recipe, "m_ItemName");
                    names.insert(names.end(), ingredients.begin(), ingredients.end());
                    for (const std::string& n : Texts(recipe, "m_CombinationItemName"))
                        names.push_back(n);
                    const size_t marks =
                        recipe.contains("m_Destroy") && recipe["m_Destroy"].is_array()
                            ? recipe["m_Destroy"].size()
                            : 0;
                    if (marks < ingredients.size())
                        f.Add(where, path.empty() ? "m_Combinations" : path,
                              "a recipe marks fewer ingredients than it names");
                }
            for (const std::string& n : names)
                if (!items.Find(n))
                    f.Add(where, path.empty() ? "(root)" : path,
                          "names the item " + n + ", which data table Items lacks");
        }
    }
}

void EndingsAndStepsHaveNamesAndPictures(const ContentPacks& c, Findings& f) {
    const Table& language = TableNamed(c, "Language");
    for (const LevelScript& s : LevelScripts()) {
        std::vector<std::string> keys;
        for (int i = 0; i < s.endingCount; ++i)
            keys.push_back(std::string(s.level) + "A" + std::to_string(i));
        const Json doc = LevelTemplate(c, s.level);
        int steps = 0;
        if (doc.is_object() && doc.contains("components") && doc["components"].is_array())
            for (const Json& comp : doc["components"])
                if (comp.is_object() && comp.contains("m_StepMax") && comp["m_StepMax"].is_number())
                    steps = comp["m_StepMax"].get<int>();
        for (int i = 0; i < steps; ++i)
            keys.push_back(std::string(s.level) + "H" + std::to_string(i));
        for (const std::string& key : keys) {
            if (!language.Find(key))
                f.AddRow("Language", key, "the text of this ending or step is missing");
            if (!c.HasAsset("textures", key, "picture"))
                f.Add("textures.vorpak", key, "the picture of this ending or step is missing");
        }
    }
}

}  // namespace tessaly::tools
