#pragma once
// What the content of each scripted level must agree with: a model of the level script (which
// widget shows a line, what each operation id there does to the chat number, which ids end the
// level), the methods its class registers for scene targets, and its endings. The rules walk
// every path a player can take through the level's lines.

#include <string>
#include <vector>

#include "tools/check/ContentCheck.h"

namespace tessaly::tools {

// Where a line is shown.
// CentreRelay: the centre narration after the level moved it on itself; the panel still holds
// the id of its own last line and so hands every tap to the level, which reads the line.
enum class Widget { Opening, Portrait, Centre, CentreRelay, Bottom, BlackMask };

// Where a line's operation id leads: lines shown next (in a widget, at the line's number plus
// `offset` or at `absolute`), or an ending.
struct Move {
    Widget widget;
    int offset = 1;
    int absolute = -1;  // a fixed line number instead of the offset
};
struct OperationRule {
    Widget widget;
    const char* id;
    std::vector<Move> moves = {};  // none for an ending
    const char* ending = nullptr;
};
// A choice's operation id: the line it leads to is its goto plus offset, in widget.
struct ChoiceRule {
    const char* id;
    Widget widget;
    int offset = 0;
};

struct LevelScript {
    const char* level;                           // "L0"
    Widget first;                                // the widget that shows line 1000
    std::vector<OperationRule> operations = {};  // ids of chat lines, by widget
    std::vector<ChoiceRule> choices = {};        // ids of choice rows
    std::vector<const char*> methods = {};       // called by name by scene targets and bindings
    std::vector<const char*> endings = {};       // every one must be reachable
    // Endings reached through scene targets (puzzle levels): method, ending.
    std::vector<std::pair<const char*, const char*>> sceneEndings = {};
    int endingCount = 0;  // achievements L<n>A0 ... that exist
};

const std::vector<LevelScript>& LevelScripts();
const LevelScript* FindLevelScript(const std::string& level);

// The rules (also listed in Rules()).
void LevelPathsReachWholeLines(const ContentPacks& c, Findings& f);
void OperationIdsAreTheLevels(const ContentPacks& c, Findings& f);
void EveryEndingIsReachable(const ContentPacks& c, Findings& f);
void SceneTargetsCallLevelMethods(const ContentPacks& c, Findings& f);
void SceneItemsAndRecipesExist(const ContentPacks& c, Findings& f);
void EndingsAndStepsHaveNamesAndPictures(const ContentPacks& c, Findings& f);

}  // namespace tessaly::tools
