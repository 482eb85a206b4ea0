// The checker's model of Level33: the dormitory opening, then the library, whose targets call
// the four item uses and the tap on Dot's book.

#include "tools/check/LevelScripts.h"

namespace tessaly::tools {

LevelScript LevelModel_L33() {
    LevelScript s{.level = "L33", .first = Widget::Opening};
    s.operations = {{Widget::Opening, "-1"}};  // the opening's end: the library, no more lines
    s.methods = {"Init", "SetL33ReferenceBook", "ClickBook"};
    s.sceneEndings = {{"SetL33BookWithPaper", "Success"},
                      {"SetL33Stool2", "Failed1"},
                      {"SetL33Stool1", "Failed2"}};
    s.endingCount = 3;
    return s;
}

}  // namespace tessaly::tools
