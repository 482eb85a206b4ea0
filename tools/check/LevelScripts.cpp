/*
 * Plays out each level's dialogue on its model to learn which lines, choices and endings can be
 * reached, then compares that with the built tables, pictures and templates. A walk starts at the
 * model's first line and queues (line, widget) pairs; the rows of Chat and Choice say what a line
 * does, and the model's rules say where an operation or choice leads. The model rules come as one
 * function per level plus a wrapper that loops over the levels, and they share no state: a rule
 * that needs the reachable lines walks again. Just one of them passes its findings to the walk, so
 * a broken path is not reported once per rule. Template rules read the level's JSON tree instead
 * and treat a template that cannot be loaded as having nothing to check, which leaves that fault
 * to a single rule.
 */
#include "tools/check/LevelScripts.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace tessaly::tools {

// The models, one file a level under tools/check/levels/; the build lists them.
#define TESSALY_LEVEL_MODEL(name) LevelScript LevelModel_##name();
#include "tools/check/LevelModelList.inc"
#undef TESSALY_LEVEL_MODEL

namespace {

using W = Widget;

std::string LineKey(const std::string& level, long n) {
    return level + "W" + std::to_string(n);
}

// Reads the number behind the last occurrence of the letter, so the same letter earlier in the key
// does no harm. "L3W12" with 'W' gives 12; a key without the letter, with nothing after it ("L3W")
// or with a non-digit after it ("L3W1x") gives -1. Callers take a negative result as "leads
// nowhere".
long NumberAfterLetter(const std::string& key, char letter) {
    size_t at = key.rfind(letter);
    if (at == std::string::npos || at + 1 >= key.size()) return -1;
    const std::string digits = key.substr(at + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stol(digits);
}

// An absent table reads as an empty one, so rules need no separate case for it and their lookups
// simply fail. The empty table is static because callers, Walker among them, keep the returned
// reference.
const Table& TableNamed(const ContentPacks& c, const std::string& name) {
    static const Table empty;
    auto it = c.tables.find(name);
    return it == c.tables.end() ? empty : it->second;
}

// An exact id wins over "*" wherever the two stand in the list, so the loop must run on after
// meeting a "*". Rules of other widgets are ignored, and null means the level does nothing with
// this id in this widget. The pointer leads into the script's own list.
const OperationRule* RuleFor(const LevelScript& s, Widget w, const std::string& id) {
    const OperationRule* any = nullptr;
    for (const OperationRule& r : s.operations) {
        if (r.widget != w) continue;
        if (id == r.id) return &r;
        if (std::string_view(r.id) == "*") any = &r;
    }
    return any;
}

// The first match wins, whether it names the panel or says Any. A rule for one particular panel
// must therefore stand before an Any rule with the same id. A choice row with an empty id needs a
// rule whose id is empty too.
const ChoiceRule* ChoiceRuleFor(const LevelScript& s, const std::string& id, Widget panel) {
    for (const ChoiceRule& r : s.choices)
        if (id == r.id && (r.panel == W::Any || r.panel == panel)) return &r;
    return nullptr;
}

// The panel that shows the choice group of a line in w, or Any when w shows none.
Widget PanelOf(Widget w) {
    switch (w) {
        case W::Portrait:
        case W::Bottom:  // the bottom narration hands its group to the portrait dialogue
            return W::Portrait;
        case W::Phone:
            return W::Phone;
        case W::SceneChat:
        case W::SceneChatAtOnce:
        case W::MidAside:
            return W::ChoicePanel;
        default:
            return W::Any;
    }
}

// A line that has both an operation id and a choice group: which of the two acts.
enum class Both { Operation, Group, Each };
// Visit and OperationIdsKnown both decide by this, which keeps them in step: where the group wins,
// the operation is neither followed by the walk nor reported as unknown.
Both WhenBoth(Widget w) {
    if (w == W::SceneChat) return Both::Group;  // the choice listener replaces the operation's
    if (w == W::Phone) return Both::Each;       // the phone raises afterChat and shows choices
    return Both::Operation;
}

// The walk of one level: every (line, widget) a player can reach from the first line.
struct Walk {
    // Holds pairs whose row is missing or short as well, because a pair is entered before its row
    // is read. Whoever loops over it has to look the row up and test its size again.
    std::set<std::pair<long, Widget>> seen;
    // Names of endings taken from the rules that were reached, not the operation ids that led to
    // them.
    std::set<std::string> endings;
    std::set<std::string> ids;  // ids that act on some path (lines and choices, any widget)
};

// Explores with a work list instead of recursion, so a long story does not deepen the call stack.
// It keeps references to the tables and the script, which must outlive it, and Run hands its
// result away, so one Walker serves one walk.
class Walker {
public:
    Walker(const ContentPacks& c, const LevelScript& s, Findings* f)
        : m_Chat(TableNamed(c, "Chat")), m_Choice(TableNamed(c, "Choice")), m_Script(s), m_F(f) {}

    Walk Run() {
        m_Todo.push_back({m_Script.firstLine, m_Script.first});
        while (!m_Todo.empty()) {
            // The pair is copied out before the pop, since Visit may push and so move the list's
            // storage.
            auto [n, w] = m_Todo.back();
            m_Todo.pop_back();
            // Entering the pair first is what ends loops in a story: a line that leads back to an
            // earlier one in the same widget is dropped here. The same line in another widget is a
            // new pair, because it may act differently there.
            if (m_Walk.seen.insert({n, w}).second) Visit(n, w);
        }
        return std::move(m_Walk);
    }

private:
    // A null findings pointer makes the walk silent; rules that only want the reachable lines use
    // it that way.
    void Report(const std::string& key, const std::string& reason) {
        if (m_F) m_F->AddRow("Chat", key, reason);
    }

    // A row of the story, or one the level adds in play.
    const Row* ChoiceRow(const std::string& key) const {
        // A row of the Choice table hides an added row with the same key.
        if (const Row* row = m_Choice.Find(key)) return row;
        for (const Row& row : m_Script.addedChoices)
            if (!row.empty() && row[0] == key) return &row;
        return nullptr;
    }

    // Queues where a move leads, in one of three ways: through choice rows when rowsFrom is set,
    // to a fixed line when absolute is set, or else by an offset from the given line. For an
    // operation that line is the one being shown; for a choice it is the line the choice points
    // at.
    void Push(const Move& m, long from) {
        if (m.rowsFrom >= 0) {
            for (int k = 0; k < m.rowCount; ++k) {
                const std::string row =
                    std::string(m_Script.level) + "C" + std::to_string(m.rowsFrom + k);
                const Row* option = ChoiceRow(row);
                if (!option || option->size() < 4) {
                    if (m_F)
                        m_F->AddRow(
                            "Choice", row,
                            "a contact of the phone is bound to this row, which is missing");
                    continue;
                }
                // Recorded before the target is tested, so the id counts as used even when the row
                // leads to no line.
                m_Walk.ids.insert((*option)[3]);
                const long target = NumberAfterLetter((*option)[2], 'W');
                if (target >= 0) m_Todo.push_back({target + m.offset, m.widget});
            }
            return;
        }
        // Zero is a valid absolute line; only a negative value selects the offset.
        m_Todo.push_back({m.absolute >= 0 ? m.absolute : from + m.offset, m.widget});
    }

    // Decides what one line does in one widget and queues what follows. A line with an operation
    // that runs gets no automatic next line: the path goes on only through the moves of its rule,
    // and ends there if the rule has none.
    void Visit(long n, Widget w) {
        const std::string key = LineKey(m_Script.level, n);
        const Row* row = m_Chat.Find(key);
        // The cells read below, up to index 7, exist only in a row of eight, so the walk stops on
        // this path instead of reading a short one.
        if (!row || row->size() != 8) {
            Report(key, std::string("a path reaches this line in ") + WidgetName(w) +
                            (row ? ", which lacks some of its eight cells" : ", which has no row"));
            return;
        }
        // For a timeline the row only has to exist and be whole; its group and id are ignored and
        // no next line is queued.
        if (w == W::Timeline) return;
        const std::string& group = (*row)[5];
        const std::string& id = (*row)[7];
        const Both both = WhenBoth(w);
        // With both cells filled, the bubble chat shows the group only, the phone does both, and
        // the other widgets run the operation only. With one cell filled, that one acts whatever
        // the widget.
        const bool runOperation = !id.empty() && (group.empty() || both != Both::Group);
        const bool showGroup = !group.empty() && (id.empty() || both != Both::Operation);
        if (runOperation) {
            m_Walk.ids.insert(id);
            if (const OperationRule* rule = RuleFor(m_Script, w, id)) {
                if (rule->ending) m_Walk.endings.insert(rule->ending);
                for (const Move& m : rule->moves) Push(m, n);
            }  // else reported by the rule on operation ids
        }
        if (showGroup) {
            ShowGroup(key, group, w);
        } else if (id.empty()) {
            // A plain line normally moves on to the next number. Here the tap goes to the level
            // instead, so queuing n + 1 would count lines as reachable that a player cannot get
            // to.
            if (w == W::CentreRelay) {
                Report(key,
                       "stalls the centre narration: the panel hands this tap to the level, "
                       "which has nothing to do on a line without an operation id");
                return;
            }
            // The story runs on in the same widget until a line holds an id or a group, so a story
            // that simply runs out of rows ends in a finding for the first absent number.
            m_Todo.push_back({n + 1, w});
        }
    }

    // Follows each choice of the group as if the player had picked it. Choices may lead to
    // different widgets, as their rules decide.
    void ShowGroup(const std::string& key, const std::string& group, Widget w) {
        const Widget panel = PanelOf(w);
        if (panel == W::Any) {
            Report(key,
                   std::string("names a choice group, which ") + WidgetName(w) + " does not show");
            return;
        }
        const long first = NumberAfterLetter(group, 'C');
        // The group cell names only the first choice; the group reaches up to the first absent
        // number. A group starting at L3C5 with rows 5, 6, 7 and 9 has three choices. Short rows
        // and rows without a target line are passed over without ending the group, and a cell
        // without a usable number gives -1, so the loop does not start.
        for (long k = first; first >= 0; ++k) {
            const Row* option = ChoiceRow(std::string(m_Script.level) + "C" + std::to_string(k));
            if (!option) break;
            if (option->size() < 4) continue;
            const long target = NumberAfterLetter((*option)[2], 'W');
            if (target < 0) continue;
            if (panel == W::Phone && !(*option)[3].empty()) {
                if (m_F)
                    m_F->AddRow("Choice", (*option)[0],
                                "the phone never hands a choice's operation id " + (*option)[3] +
                                    " to the level");
            }
            // An id the phone does not hand on still counts as used, and its rule is still
            // followed, so the finding above does not bring further ones about the lines behind
            // the choice.
            m_Walk.ids.insert((*option)[3]);
            const ChoiceRule* rule = ChoiceRuleFor(m_Script, (*option)[3], panel);
            if (!rule) continue;  // reported by the rule on operation ids
            if (rule->ending) m_Walk.endings.insert(rule->ending);
            for (const Move& m : rule->moves) Push(m, target);
        }
    }

    const Table& m_Chat;
    const Table& m_Choice;
    const LevelScript& m_Script;
    // Null for a silent walk; not owned.
    Findings* m_F;
    Walk m_Walk;
    // Used as a stack, so the most recently queued branch is followed first. The order does not
    // change which pairs end up in the result.
    std::vector<std::pair<long, Widget>> m_Todo;
};

// Pass null findings to get the reachable lines without reporting anything. PathsReachWholeLines
// is the caller that passes real ones, which keeps each broken path to one report.
Walk WalkLevel(const ContentPacks& c, const LevelScript& s, Findings* f) {
    return Walker(c, s, f).Run();
}

// Levels without dialogue (first is Any) have no lines to walk.
bool Walked(const LevelScript& s) {
    return s.first != W::Any;
}

// Every component of a template with its object path.
void Components(const Json& node, const std::string& path,
                std::vector<std::pair<std::string, const Json*>>& out) {
    // Also lets callers pass the result of a failed LevelTemplate, for which the list just stays
    // empty. The list points into the JSON tree, so the document must outlive it. Components of
    // the root get an empty path, because the root's own name is left out.
    if (!node.is_object()) return;
    if (node.contains("components") && node["components"].is_array())
        for (const Json& comp : node["components"]) out.emplace_back(path, &comp);
    if (node.contains("children") && node["children"].is_array())
        for (const Json& child : node["children"]) {
            const std::string name = child.is_object() ? child.value("name", "?") : "?";
            Components(child, path.empty() ? name : path + "/" + name, out);
        }
}

// Gives an object only when the pack, the entry, its kind and its JSON are all in order. Otherwise
// the result is null or, as exceptions are switched off for the parse, a discarded value;
// is_object() is false for both, and callers test just that.
Json LevelTemplate(const ContentPacks& c, const std::string& level) {
    auto it = c.packs.find("prefabs");
    if (it == c.packs.end()) return {};
    const PackEntry* e = it->second->Find(level);
    const std::vector<uint8_t>* bytes =
        e && e->kind == "template" ? it->second->Bytes(level) : nullptr;
    if (!bytes) return {};
    return Json::parse(bytes->begin(), bytes->end(), nullptr, false);
}

// Reads a field that may hold one string or a list of them. A single empty string means no entry,
// while empty strings inside a list are kept, so the length of the list still matches lists kept
// beside it, such as the marks of a recipe.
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

// The object test has to come first, because value() throws on JSON that is not an object.
bool IsSceneTarget(const Json& comp) {
    return comp.is_object() && comp.value("type", "") == "OperationGetSet";
}

// The rules on one model.

void PathsReachWholeLines(const ContentPacks& c, const LevelScript& s, Findings& f) {
    if (Walked(s)) WalkLevel(c, s, &f);
}

// Checks lines by what was reached, but choices by the whole table: a choice row of this level is
// tested even when no path shows it.
void OperationIdsKnown(const ContentPacks& c, const LevelScript& s, Findings& f) {
    if (!Walked(s)) return;
    Walk walk = WalkLevel(c, s, nullptr);
    const Table& chat = TableNamed(c, "Chat");
    for (const auto& [n, w] : walk.seen) {
        const Row* row = chat.Find(LineKey(s.level, n));
        if (!row || row->size() != 8 || (*row)[7].empty() || w == W::Timeline) continue;
        // The operation does not act on such a line, so an id without a rule does no harm there.
        if (!(*row)[5].empty() && WhenBoth(w) == Both::Group) continue;
        if (RuleFor(s, w, (*row)[7])) continue;
        std::string how = "stalls " + std::string(WidgetName(w));
        // Drops the seven characters of "stalls " to keep the widget's name, since in this widget
        // an unknown id does not stop the dialogue.
        if (w == W::SceneChat) how = "is handed to the level by the next tap of " + how.substr(7);
        f.AddRow(
            "Chat", (*row)[0],
            "the operation id " + (*row)[7] + " " + how + ": the level does not handle it there");
    }
    // A copy, so that the rows added in play can be appended without touching the loaded table.
    std::vector<Row> choiceRows = TableNamed(c, "Choice").rows;
    choiceRows.insert(choiceRows.end(), s.addedChoices.begin(), s.addedChoices.end());
    for (const Row& row : choiceRows) {
        // The "C" is part of the prefix so that level L1 does not take the rows of L10. An empty
        // id gets no exception: it is known only if the level has a choice rule with an empty id.
        if (row.size() < 4 || row[0].rfind(std::string(s.level) + "C", 0) != 0) continue;
        bool known = false;
        for (const ChoiceRule& r : s.choices) known = known || row[3] == r.id;
        if (!known)
            f.AddRow("Choice", row[0],
                     "the operation id " + row[3] + " is not one the level handles");
    }
}

// The other way round: an id the level handles that no path of its story uses is a branch of
// the script no player ever sees. "*" and the choice without id name no id of their own; an
// ending id counts as used when its ending is reached (every chat level hands the four shared
// ending ids to one idiom, whichever of them its story ends on).
void HandledIdsUsed(const ContentPacks& c, const LevelScript& s, Findings& f) {
    if (!Walked(s)) return;
    const Walk walk = WalkLevel(c, s, nullptr);
    // A set, because the same id is often handled in several widgets; use in one of them is
    // enough, and an unused id is reported once.
    std::set<std::string> handled;
    for (const OperationRule& r : s.operations)
        if (!r.ending || !walk.endings.contains(r.ending)) handled.insert(r.id);
    for (const ChoiceRule& r : s.choices)
        if (!r.ending || !walk.endings.contains(r.ending)) handled.insert(r.id);
    for (const std::string& id : handled) {
        if (id.empty() || id == "*" || walk.ids.contains(id)) continue;
        f.Add("content/tables/levels/" + std::string(s.level) + ".tsv", id,
              std::string(s.level) + " handles the id " + id +
                  ", which no line or choice of its story uses on any path");
    }
}

// A call of a level method that the template makes: a scene target's operation, or a button
// bound to the level's class (the mini-game buttons, a keypad).
struct TemplateCall {
    std::string path;
    std::string method;
    bool button = false;
};

// Results hold copies of the strings, so the document may be a temporary.
std::vector<TemplateCall> LevelCalls(const Json& doc, const std::string& level) {
    std::vector<TemplateCall> out;
    std::vector<std::pair<std::string, const Json*>> comps;
    Components(doc, "", comps);
    // The class name replaces the first character of the level's name with "Level": L3 becomes
    // Level3. LevelTemplatesCarryTheirClass builds it the same way, and the two must stay alike.
    const std::string levelClass = "Level" + level.substr(1);
    for (const auto& [path, comp] : comps) {
        if (IsSceneTarget(*comp)) {
            const std::string method = comp->value("m_OperationName", "");
            if (!method.empty()) out.push_back({path, method});
        } else if (comp->is_object() && comp->value("type", "") == "Button" &&
                   comp->contains("m_OnClick") && (*comp)["m_OnClick"].is_array()) {
            // One button may have several calls. Those bound to other components are left out, as
            // the level need not register them.
            for (const Json& call : (*comp)["m_OnClick"])
                if (call.is_object() && call.value("component", "") == levelClass)
                    out.push_back({path, call.value("method", ""), true});
        }
    }
    return out;
}

// An ending is reached by dialogue, through a rule met on the walk, or by the scene, when the
// template calls the method tied to it. Levels without dialogue have only the second way. A method
// tied to an ending that no target or button calls leaves the ending unreached.
void EndingsReachable(const ContentPacks& c, const LevelScript& s, Findings& f) {
    std::set<std::string> reached;
    if (Walked(s)) reached = WalkLevel(c, s, nullptr).endings;
    if (!s.sceneEndings.empty()) {
        const std::vector<TemplateCall> calls = LevelCalls(LevelTemplate(c, s.level), s.level);
        for (const auto& [method, ending] : s.sceneEndings)
            for (const TemplateCall& call : calls)
                if (call.method == method) reached.insert(ending);
    }
    std::vector<std::string> wanted(s.endings.begin(), s.endings.end());
    for (const auto& [method, ending] : s.sceneEndings) wanted.push_back(ending);
    for (const std::string& ending : wanted)
        if (!reached.contains(ending))
            f.Add("content/tables/levels/" + std::string(s.level) + ".tsv", ending,
                  "no path of the level reaches this ending");
}

// A method counts as registered if it is in the plain list or tied to a scene ending, so the
// ending methods need not be listed twice.
void TargetsCallMethods(const ContentPacks& c, const LevelScript& s, Findings& f) {
    const Json doc = LevelTemplate(c, s.level);
    if (!doc.is_object()) return;  // reported by LevelTemplatesCarryTheirClass
    for (const TemplateCall& call : LevelCalls(doc, s.level)) {
        bool known = false;
        for (const char* m : s.methods) known = known || call.method == m;
        for (const auto& [m, ending] : s.sceneEndings) known = known || call.method == m;
        if (!known)
            f.Add("prefabs.vorpak:" + std::string(s.level), call.path,
                  std::string(call.button ? "the button" : "the scene target") + " calls " +
                      call.method + ", which the level does not register");
    }
}

// Gathers item names from scene targets and from recipes and looks them all up in Items. Recipes
// are searched on components of any type, not only on scene targets.
void ItemsAndRecipes(const ContentPacks& c, const LevelScript& s, Findings& f) {
    const Table& items = TableNamed(c, "Items");
    const Json doc = LevelTemplate(c, s.level);
    std::vector<std::pair<std::string, const Json*>> comps;
    Components(doc, "", comps);
    const std::string where = "prefabs.vorpak:" + std::string(s.level);
    for (const auto& [path, comp] : comps) {
        std::vector<std::string> names;
        if (IsSceneTarget(*comp)) {
            for (const char* field : {"m_SelectItemName", "m_GetItemNames", "m_DeleteItemNames"})
                for (const std::string& n : Texts(*comp, field)) names.push_back(n);
        }
        if (comp->contains("m_Combinations") && (*comp)["m_Combinations"].is_array())
            for (const Json& recipe : (*comp)["m_Combinations"]) {
                const auto ingredients = Texts(recipe, "m_ItemName");
                names.insert(names.end(), ingredients.begin(), ingredients.end());
                for (const std::string& n : Texts(recipe, "m_CombinationItemName"))
                    names.push_back(n);
                const size_t marks = recipe.contains("m_Destroy") && recipe["m_Destroy"].is_array()
                                         ? recipe["m_Destroy"].size()
                                         : 0;
                // Marks are matched to ingredients by count: two ingredients with one mark is a
                // fault, while surplus marks are accepted.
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

// Ending keys count up from A0 and step keys from H0: level L3 with three endings and two steps
// needs L3A0 to L3A2, L3H0 and L3H1. Each key must be both a row of Language and a picture, and
// the two are reported separately.
void NamesAndPictures(const ContentPacks& c, const LevelScript& s, Findings& f) {
    const Table& language = TableNamed(c, "Language");
    std::vector<std::string> keys;
    for (int i = 0; i < s.endingCount; ++i)
        keys.push_back(std::string(s.level) + "A" + std::to_string(i));
    const Json doc = LevelTemplate(c, s.level);
    int steps = 0;
    // The step count comes from the components on the root alone. Without a template or the field
    // it stays 0, and no step keys are asked for.
    if (doc.is_object() && doc.contains("components") && doc["components"].is_array())
        for (const Json& comp : doc["components"])
            if (comp.is_object() && comp.contains("m_StepMax") && comp["m_StepMax"].is_number())
                steps = comp["m_StepMax"].get<int>();
    for (int i = 0; i < steps; ++i) keys.push_back(std::string(s.level) + "H" + std::to_string(i));
    for (const std::string& key : keys) {
        if (!language.Find(key))
            f.AddRow("Language", key, "the text of this ending or step is missing");
        if (!c.HasAsset("textures", key, "picture"))
            f.Add("textures.vorpak", key, "the picture of this ending or step is missing");
    }
}

// The portrait dialogue copies a template per portrait id it shows; the phone shows the
// portrait id's "Head" picture beside each bubble.
void PortraitsAndHeads(const ContentPacks& c, const LevelScript& s, Findings& f) {
    if (!Walked(s)) return;
    const Table& chat = TableNamed(c, "Chat");
    std::set<std::string> reported;
    // The loop binds a member of the temporary walk, which keeps the whole walk alive until the
    // loop ends. Reaching the set through a function that returns a reference would not extend its
    // life in this way.
    for (const auto& [n, w] : WalkLevel(c, s, nullptr).seen) {
        if (w != W::Portrait && w != W::Phone) continue;
        const Row* row = chat.Find(LineKey(s.level, n));
        if (!row || row->size() != 8) continue;
        const std::string& portrait = (*row)[2];
        if (portrait.rfind("Role-", 0) == 0) continue;  // a line without a speaker
        // The insert comes last in the condition, so only a missing asset is remembered and each
        // is reported for one line, not for every line of the speaker. The prefixes "t" and "h"
        // keep the template and the picture of one portrait apart in the same set.
        if (w == W::Portrait && !c.HasAsset("prefabs", portrait, "template") &&
            reported.insert("t" + portrait).second)
            f.AddRow(
                "Chat", (*row)[0],
                "the portrait dialogue shows " + portrait + ", which has no portrait template");
        if (w == W::Phone && !c.HasAsset("textures", portrait + "Head", "picture") &&
            reported.insert("h" + portrait).second)
            f.AddRow(
                "Chat", (*row)[0],
                "the phone shows " + portrait + ", whose picture " + portrait + "Head is missing");
    }
}

// The faces of the in-scene levels name a picture with the whole expression cell ("0": the
// plain eyes).
void FacePictures(const ContentPacks& c, const LevelScript& s, Findings& f) {
    // Only levels that set this flag use the cell as a picture name, so for others its content is
    // not checked. This looks at the level's rows in the table, reached or not.
    if (!s.faceCells) return;
    for (const Row& row : TableNamed(c, "Chat").rows) {
        if (row.size() < 8 || row[3].empty() || row[3] == "0") continue;
        if (row[0].rfind(std::string(s.level) + "W", 0) != 0) continue;
        if (!c.HasAsset("textures", row[3], "picture"))
            f.AddRow("Chat", row[0], "the face picture " + row[3] + " is missing");
    }
}

}  // namespace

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
        case W::Phone:
            return "the phone";
        case W::SceneChat:
        case W::SceneChatAtOnce:
            return "the level's bubble chat";
        case W::MidAside:
            return "the level's mid aside";
        case W::MaskAside:
            return "the level's mask aside";
        case W::Overlay:
            return "the flashback overlay";
        case W::BlackScreenBubble:
            return "the black-screen bubble";
        case W::Timeline:
            return "a timeline of the level";
        case W::ChoicePanel:
            return "the choice panel";
        case W::Any:
            return "any widget";
    }
    return "?";
}

// Ids and ending names are the same here, and the empty move list means the path stops at the
// ending.
std::vector<OperationRule> ChatEndings(Widget w) {
    return {{w, "Success", {}, "Success"},
            {w, "Failed1", {}, "Failed1"},
            {w, "Failed2", {}, "Failed2"},
            {w, "Failed", {}, "Failed"}};
}

// Operations are appended, but the endings and their count are overwritten, so a level that
// differs must set its own after this call. The count of three is that of ending names and
// pictures, which is lower than the number of ending ids.
void AddChatEndings(LevelScript& s, std::initializer_list<Widget> widgets) {
    for (Widget w : widgets)
        for (OperationRule& r : ChatEndings(w)) s.operations.push_back(r);
    s.endings = {"Success", "Failed1", "Failed2", "Failed"};
    s.endingCount = 3;
}

// Includes the same list that declared the model functions above, this time turning each entry
// into a call, so a level added to the list is both declared and built. The models are built once,
// on the first call, and live until the program ends; pointers from FindLevelScript stay valid for
// that reason.
const std::vector<LevelScript>& LevelScripts() {
#define TESSALY_LEVEL_MODEL(name) LevelModel_##name(),
    static const std::vector<LevelScript> scripts = {
#include "tools/check/LevelModelList.inc"
    };
#undef TESSALY_LEVEL_MODEL
    return scripts;
}

const LevelScript* FindLevelScript(const std::string& level) {
    for (const LevelScript& s : LevelScripts())
        if (level == s.level) return &s;
    return nullptr;
}

// Runs the model rules on a single level, in the order of the wrappers below. A new model rule has
// to be added here as well as given a wrapper. The rules on screen fit and on the level's class
// are not part of it.
void CheckLevelScript(const ContentPacks& c, const LevelScript& s, Findings& f) {
    PathsReachWholeLines(c, s, f);
    OperationIdsKnown(c, s, f);
    HandledIdsUsed(c, s, f);
    EndingsReachable(c, s, f);
    TargetsCallMethods(c, s, f);
    ItemsAndRecipes(c, s, f);
    NamesAndPictures(c, s, f);
    PortraitsAndHeads(c, s, f);
    FacePictures(c, s, f);
}

void LevelPathsReachWholeLines(const ContentPacks& c, Findings& f) {
    for (const LevelScript& s : LevelScripts()) PathsReachWholeLines(c, s, f);
}
void OperationIdsAreTheLevels(const ContentPacks& c, Findings& f) {
    for (const LevelScript& s : LevelScripts()) OperationIdsKnown(c, s, f);
}
void HandledIdsAreUsed(const ContentPacks& c, Findings& f) {
    for (const LevelScript& s : LevelScripts()) HandledIdsUsed(c, s, f);
}
void EveryEndingIsReachable(const ContentPacks& c, Findings& f) {
    for (const LevelScript& s : LevelScripts()) EndingsReachable(c, s, f);
}
void SceneTargetsCallLevelMethods(const ContentPacks& c, Findings& f) {
    for (const LevelScript& s : LevelScripts()) TargetsCallMethods(c, s, f);
}
void SceneItemsAndRecipesExist(const ContentPacks& c, Findings& f) {
    for (const LevelScript& s : LevelScripts()) ItemsAndRecipes(c, s, f);
}
void EndingsAndStepsHaveNamesAndPictures(const ContentPacks& c, Findings& f) {
    for (const LevelScript& s : LevelScripts()) NamesAndPictures(c, s, f);
}
void ShownSpeakersHavePortraitsAndHeads(const ContentPacks& c, Findings& f) {
    for (const LevelScript& s : LevelScripts()) PortraitsAndHeads(c, s, f);
}
void FacePicturesExist(const ContentPacks& c, Findings& f) {
    for (const LevelScript& s : LevelScripts()) FacePictures(c, s, f);
}

namespace {

// The reference screen every template is laid out on, and the size of the masks that already
// cover any screen shape.
constexpr double kReferenceWidth = 750, kReferenceHeight = 1334, kCoversAnyShape = 3000;

// Returns the fallback when the field is missing, too short or not a number, so a template may
// leave out values. The fallback of 0.5 for both anchors makes a rect without anchors count as
// fixed.
double Coordinate(const Json& rect, const char* field, int axis, double otherwise) {
    if (!rect.contains(field) || !rect[field].is_array() || rect[field].size() <= size_t(axis) ||
        !rect[field][axis].is_number())
        return otherwise;
    return rect[field][axis].get<double>();
}

// The pieces that cover the reference screen at rest and no more: a fixed rect at the centre,
// at least the reference size, smaller than the masks; found from the root through containers
// stretched to their parent (those follow the screen on their own). Pieces of that size parked
// wholly beside the reference screen (for a slide) and shown go to parked.
void ReferenceSizedPieces(const Json& node, const std::string& path, std::vector<std::string>& out,
                          std::vector<std::string>& parked) {
    if (!node.is_object() || !node.contains("children") || !node["children"].is_array()) return;
    for (const Json& child : node["children"]) {
        if (!child.is_object()) continue;
        const std::string name = child.value("name", "?");
        const std::string at = path.empty() ? name : path + "/" + name;
        const Json rect =
            child.contains("rect") && child["rect"].is_object() ? child["rect"] : Json::object();
        // Anchors that differ on one axis are enough, for instance 0 and 1. Such a container is
        // not judged itself, only searched. A fixed piece is judged but not searched, so pieces
        // inside it are not looked at.
        const bool stretched =
            Coordinate(rect, "anchorMin", 0, 0.5) != Coordinate(rect, "anchorMax", 0, 0.5) ||
            Coordinate(rect, "anchorMin", 1, 0.5) != Coordinate(rect, "anchorMax", 1, 0.5);
        if (stretched) {
            ReferenceSizedPieces(child, at, out, parked);
            continue;
        }
        const double w = Coordinate(rect, "size", 0, 0), h = Coordinate(rect, "size", 1, 0);
        const double x = Coordinate(rect, "pos", 0, 0), y = Coordinate(rect, "pos", 1, 0);
        // Both sides must reach the reference and both must stay below 3000: 750 by 1334 counts,
        // 750 by 1000 and 3000 by 3000 do not.
        const bool referenceSized = w >= kReferenceWidth && h >= kReferenceHeight &&
                                    w < kCoversAnyShape && h < kCoversAnyShape;
        if (!referenceSized) continue;
        // A 750 by 1334 piece at (0, 0) covers the screen; at x = 750 it is parked if active; at x
        // = 400 it is neither and goes unreported. A piece without an active field counts as
        // shown.
        if (x == 0 && y == 0)
            out.push_back(at);
        else if ((std::abs(x) >= kReferenceWidth || std::abs(y) >= kReferenceHeight) &&
                 child.value("active", true))
            parked.push_back(at);
    }
}

void PiecesFitTheScreen(const ContentPacks& c, const std::string& name, Findings& f) {
    const Json doc = LevelTemplate(c, name);
    if (!doc.is_object()) return;
    // Paths the root's components already list for fitting. They are compared as text with the
    // paths built during the search, so both have to leave out the root's name. The list excuses
    // only covering pieces; a parked one is reported even when it is listed.
    std::set<std::string> fitted;
    if (doc.contains("components") && doc["components"].is_array())
        for (const Json& comp : doc["components"])
            for (const char* field : {"m_FullScreenScaleTrans", "m_FullScreenSizeTrans"})
                for (const std::string& piece : Texts(comp, field)) fitted.insert(piece);
    std::vector<std::string> pieces, parked;
    ReferenceSizedPieces(doc, "", pieces, parked);
    for (const std::string& piece : pieces)
        if (!fitted.count(piece))
            f.Add("prefabs.vorpak:" + name, piece,
                  "covers the reference screen only; list it in m_FullScreenScaleTrans so it "
                  "covers every screen shape");
    for (const std::string& piece : parked)
        f.Add("prefabs.vorpak:" + name, piece,
              "waits beside the reference screen but is shown, so a wider screen shows its edge; "
              "keep it hidden until it slides in");
}

}  // namespace

void LevelTemplatesFitTheScreen(const ContentPacks& c, Findings& f) {
    for (const LevelScript& s : LevelScripts()) PiecesFitTheScreen(c, s.level, f);
    // This template has no level model, so the loop does not cover it.
    PiecesFitTheScreen(c, "DormitoryChat", f);
}

// The one rule that reports a template that is missing or cannot be parsed; the others pass over
// it in silence. The class has to sit on the root, as a component deeper in the tree is not
// accepted.
void LevelTemplatesCarryTheirClass(const ContentPacks& c, Findings& f) {
    for (const LevelScript& s : LevelScripts()) {
        const std::string level = s.level;
        const Json doc = LevelTemplate(c, level);
        if (!doc.is_object()) {
            f.Add("prefabs.vorpak", level, "the level has a class but no template");
            continue;
        }
        const std::string type = "Level" + level.substr(1);
        bool carries = false;
        if (doc.contains("components") && doc["components"].is_array())
            for (const Json& comp : doc["components"])
                carries = carries || (comp.is_object() && comp.value("type", "") == type);
        if (!carries)
            f.Add("prefabs.vorpak:" + level, "(root)",
                  "the level template lacks the component " + type);
    }
}

}  // namespace tessaly::tools
