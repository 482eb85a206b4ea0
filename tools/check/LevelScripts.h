#pragma once
// What the content of each scripted level must agree with: a model of the level script (which
// widget shows a line, what each operation id there does to the chat number, which ids end the
// level), the methods its class registers for scene targets, and its endings. The rules walk
// every path a player can take through the level's lines.
//
// Each level's model is one file, tools/check/levels/L<n>.cpp, defining
//     LevelScript LevelModel_L<n>()
// which the build finds by itself (see levels/README.md).

#include <initializer_list>
#include <string>
#include <vector>

#include "tools/check/ContentCheck.h"

namespace tessaly::tools {

// Where a line is shown, or who reads it.
enum class Widget {
    Opening,   // the dormitory opening; "-1" ends it
    Portrait,  // the portrait dialogue
    Centre,    // the centre narration
    // The centre narration after the level moved it on itself; the panel still holds the id of
    // its own last line and so hands every tap to the level, which reads the line.
    CentreRelay,
    Bottom,           // the bottom narration
    BlackMask,        // a narration on the level's black mask driven from the scene (Level0)
    Phone,            // the phone chat: the other party's lines, the player's messages, its choices
    SceneChat,        // the level's in-scene bubble chat: an operation id acts on the next tap; a
                      // line with both an id and a choice group shows the choices
    SceneChatAtOnce,  // the same, the operation id acting on the tap that shows its line
    MidAside,         // the mid or system aside on the level's own tap area (at once)
    MaskAside,        // narration lines on the level's darkening mask (Level5)
    Overlay,          // a flashback overlay: the tap after a line with any id ends it
    BlackScreenBubble,  // one bubble on the black screen (Level12)
    Timeline,           // read by one of the level's timelines into a label: nothing follows
    ChoicePanel,        // the stand-alone choice panel (only as the panel of a ChoiceRule)
    Any,                // in a ChoiceRule: any panel
};
const char* WidgetName(Widget w);

// Where a line's operation id (or a choice) leads: lines shown next (in a widget, at the line's
// number plus `offset` or at `absolute`; for a choice, offset counts from its goto line), or
// the rows of a choice group (rowsFrom: the group's first number, rowCount rows) whose goto
// lines (plus offset) a contact list opens in `widget`.
struct Move {
    Widget widget;
    int offset = 1;
    int absolute = -1;  // a fixed line number instead of the offset
    int rowsFrom = -1;
    int rowCount = 0;
};
// The operation id "*" stands for any id (the flashback overlay ends on whichever it finds).
struct OperationRule {
    Widget widget;
    const char* id;
    std::vector<Move> moves = {};  // none for an ending
    const char* ending = nullptr;
};
// A choice's operation id ("" for none) on the panel that shows it: the lines it leads to,
// counted from its goto line, or an ending.
struct ChoiceRule {
    const char* id;
    std::vector<Move> moves = {};
    const char* ending = nullptr;
    Widget panel = Widget::Any;  // Portrait (also for the bottom narration), Phone, ChoicePanel
};

struct LevelScript {
    const char* level;                           // "L0"
    Widget first;                                // shows the first line; Any: no dialogue
    int firstLine = 1000;                        // the line it shows first
    std::vector<OperationRule> operations = {};  // ids of chat lines, by widget
    std::vector<ChoiceRule> choices = {};        // ids of choice rows, by panel
    // Choice rows the level adds in play (number, hint mark, goto line, operation id), shown
    // with the group they follow.
    std::vector<Row> addedChoices = {};
    std::vector<const char*> methods = {};       // called by name by scene targets and bindings
    std::vector<const char*> endings = {};       // every one must be reachable
    // Endings reached through scene targets (puzzle levels): method, ending.
    std::vector<std::pair<const char*, const char*>> sceneEndings = {};
    int endingCount = 0;  // achievements L<n>A0 ... that exist
    // The in-scene levels' faces (Levels 16, 21, 24): the expression cell names a picture
    // whole ("0" the plain eyes), not a speaker's expression and a mark.
    bool faceCells = false;
};

const std::vector<LevelScript>& LevelScripts();
const LevelScript* FindLevelScript(const std::string& level);

// The shared ending ids ("Success", "Failed1", "Failed2", "Failed") on a widget.
std::vector<OperationRule> ChatEndings(Widget w);
// A chat level's endings as its script plays them (RunChatEnding): the shared ids on each of
// the widgets that show an ending line, all four endings reachable, three achievements.
void AddChatEndings(LevelScript& s, std::initializer_list<Widget> widgets);

// The rules (also listed in Rules()), over every model.
void LevelPathsReachWholeLines(const ContentPacks& c, Findings& f);
void OperationIdsAreTheLevels(const ContentPacks& c, Findings& f);
void HandledIdsAreUsed(const ContentPacks& c, Findings& f);
void EveryEndingIsReachable(const ContentPacks& c, Findings& f);
void SceneTargetsCallLevelMethods(const ContentPacks& c, Findings& f);
void SceneItemsAndRecipesExist(const ContentPacks& c, Findings& f);
void EndingsAndStepsHaveNamesAndPictures(const ContentPacks& c, Findings& f);
void ShownSpeakersHavePortraitsAndHeads(const ContentPacks& c, Findings& f);
void FacePicturesExist(const ContentPacks& c, Findings& f);
void LevelTemplatesCarryTheirClass(const ContentPacks& c, Findings& f);
void LevelTemplatesFitTheScreen(const ContentPacks& c, Findings& f);

// Every level rule over one model (the checker's own tests plant faults in fixture models).
void CheckLevelScript(const ContentPacks& c, const LevelScript& s, Findings& f);

}  // namespace tessaly::tools
