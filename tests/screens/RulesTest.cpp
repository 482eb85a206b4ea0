// The pure rules behind the level list, the battery and the bag's recipes.

#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <set>

#include "screens/BatteryClock.h"
#include "screens/Combination.h"
#include "screens/LevelPages.h"

namespace tessaly {
namespace {

// A point takes 90 seconds, so the wait is 1.5 minutes per missing point, rounded up: at 41, 59
// points are 88.5 minutes and read as 89. A full or overfull battery gives 0. At -5 the answer is
// the 150 of an empty battery, where an unclamped sum would give 158.
TEST(BatteryClockTest, MinutesToFullRoundUp) {
    struct Case {
        int battery, minutes;
    };
    for (Case c : {Case{99, 2}, {90, 15}, {0, 150}, {41, 89}, {100, 0}, {101, 0}, {-5, 150}})
        EXPECT_EQ(BatteryClock::MinutesToFull(c.battery), c.minutes) << c.battery;
}

TEST(BatteryClockTest, RefillSteps) {
    const int64_t t0 = 1'700'000'000'000;
    // The row's lastTime is compared only when write is true. Rows that expect no write hold 0
    // there as a filler.
    struct Case {
        const char* name;
        std::optional<std::string> last;
        int64_t now;
        int battery;
        bool write;
        int64_t lastTime;
        int points;
    };
    // The clock advances by the whole intervals that have passed, not by the points granted, so
    // time spent full is not banked. Three weeks are 1,814,400 seconds, exactly 20,160 intervals,
    // yet a battery at 3 gains only 97. The rows with INT32_MIN and INT64_MIN are there because a
    // plain subtraction with them overflows.
    const Case cases[] = {
        {"absent starts the clock", std::nullopt, t0, 50, true, t0, 0},
        {"unreadable starts afresh", std::string("soon"), t0, 50, true, t0, 0},
        {"under one interval", std::to_string(t0), t0 + 89'999, 50, false, 0, 0},
        {"clock behind the saved time", std::to_string(t0), t0 - 500'000, 50, false, 0, 0},
        // 100 s: one point, and the clock moves by exactly 90 s, not to now.
        {"one point keeps the remainder", std::to_string(t0), t0 + 100'000, 40, true, t0 + 90'000,
         1},
        // Ten minutes at 95: six intervals due, five granted.
        {"capped at full", std::to_string(t0), t0 + 600'000, 95, true, t0 + 540'000, 5},
        {"weeks away", std::to_string(t0), t0 + 21LL * 24 * 3600 * 1000, 3, true,
         t0 + 20160 * 90'000LL, 97},
        // Hand-edited times past the plausible ones overflowed the difference.
        {"the earliest 64-bit time", std::string("-9223372036854775808"), t0, 50, true, t0, 0},
        {"the latest 64-bit time", std::string("9223372036854775807"), t0, 50, true, t0, 0},
        {"before 2000", std::string("0"), t0, 50, true, t0, 0},
        {"a battery far below empty", std::to_string(t0), t0 + 180'000, INT32_MIN, true,
         t0 + 180'000, 2},
        {"a clock that does not fit", std::to_string(t0), INT64_MIN, 50, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Collect gets the saved text, the time and the battery as arguments, so each row sets its
        // own clock and no real time passes.
        BatteryClock::Step s = BatteryClock::Collect(c.last, c.now, c.battery);
        EXPECT_EQ(s.writeLastTime, c.write) << c.name;
        if (c.write) {
            EXPECT_EQ(s.lastTime, c.lastTime) << c.name;
        }
        // Points are checked in every row, since a step that writes nothing must also grant
        // nothing.
        EXPECT_EQ(s.points, c.points) << c.name;
    }
}

TEST(BatteryClockTest, SavedBatteriesOutOfRangeReadAsEmptyAndSumsStayInRange) {
    // Text may carry spaces and a plus sign. The limit is inclusive: 1000000 is kept, while
    // 1000001 becomes 0 rather than being cut back to the limit.
    const std::pair<std::string, int> reads[] = {
        {"100", 100},       {" +75 ", 75},     {"1000000", 1000000}, {"1000001", 0}, {"-1", 0},
        {"-2147483648", 0}, {"2147483647", 0}, {"many", 0},          {"", 0},
    };
    for (const auto& [text, battery] : reads)
        EXPECT_EQ(BatteryClock::ReadBattery(text), battery) << text;
    // Add clamps where ReadBattery rejects: a sum past one million stays at one million. It also
    // keeps negative results, down to minus one million, whereas reading "-1" gives 0.
    EXPECT_EQ(BatteryClock::Add(1000000, 60), 1000000);
    EXPECT_EQ(BatteryClock::Add(5, -10), -5);
    EXPECT_EQ(BatteryClock::Add(0, INT32_MIN), -1000000);
}

TEST(LevelPagesTest, PagesAndButtonsByProgress) {
    struct Case {
        int levelNow, pageNow, pageNowMax, page0, page1;
    };
    // Levels count from 0 and a page holds 20 buttons, so level 36 means 37 open levels: 20 on
    // page 0 and 17 on page 1. Level 19 fills page 0 and already moves to page 1, which has no
    // active button until level 20.
    for (Case c : {Case{0, 0, 0, 1, 0},
                   {18, 0, 0, 19, 0},
                   {19, 1, 1, 20, 0},
                   {20, 1, 1, 20, 1},
                   {36, 1, 2, 20, 17},
                   {39, 1, 2, 20, 20}}) {
        EXPECT_EQ(LevelPages::PageNow(c.levelNow), c.pageNow) << c.levelNow;
        EXPECT_EQ(LevelPages::PageNowMax(c.levelNow), c.pageNowMax) << c.levelNow;
        EXPECT_EQ(LevelPages::ActiveButtons(0, c.levelNow), c.page0) << c.levelNow;
        EXPECT_EQ(LevelPages::ActiveButtons(1, c.levelNow), c.page1) << c.levelNow;
        EXPECT_EQ(LevelPages::ActiveButtons(2, c.levelNow), 0) << c.levelNow;
    }
    // Level numbers are held within 0 to 39, the last button of page 1.
    EXPECT_EQ(LevelPages::ClampLevelNow(-3), 0);
    EXPECT_EQ(LevelPages::ClampLevelNow(57), 39);
}

TEST(LevelPagesTest, GroupNeedsEveryEndingOfEveryLevel) {
    std::set<std::string> won;
    for (const char* level : {"L1", "L4", "L9", "L13", "L17", "L19", "L26", "L30", "L33", "L36"})
        for (const char* e : {"A0", "A1", "A2"}) won.insert(std::string(level) + e);
    std::vector<std::string> asked;
    auto isWon = [&](const std::string& k) {
        // Each key is noted before it is answered, so the last entry is the key at which a failed
        // check stopped.
        asked.push_back(k);
        return won.contains(k);
    };
    EXPECT_TRUE(LevelPages::GroupComplete(0, isWon));
    EXPECT_FALSE(LevelPages::GroupComplete(1, isWon));
    // Group 1 stops at its first level's first key.
    EXPECT_EQ(asked.back(), "L0A0");

    // One ending missing in the middle of the list is enough to fail the group, and the check ends
    // there without going on to L26 and later levels.
    won.erase("L19A1");
    asked.clear();
    EXPECT_FALSE(LevelPages::GroupComplete(0, isWon));
    EXPECT_EQ(asked.back(), "L19A1");
}

// A bag of names that runs the scan for each combined result, like the real one.
class FakeBag : public CombinationBag {
public:
    explicit FakeBag(std::vector<CombinationInfo> recipes) : m_Recipes(std::move(recipes)) {}
    void Get(const std::string& name) {
        items.push_back(name);
        // The item is added before the scan runs, so HasItem already finds the newcomer. A match
        // calls AddCombined, which comes back here, so runs nest on the same scan object.
        m_Scan.Run(m_Recipes, name, *this);
    }
    bool HasItem(const std::string& n) const override {
        return std::find(items.begin(), items.end(), n) != items.end();
    }
    void DeleteItem(const std::string& n) override {
        // Only the first copy goes, so duplicates survive one deletion. The log line is written
        // even when nothing was found, which would expose a needless delete.
        auto it = std::find(items.begin(), items.end(), n);
        if (it != items.end()) items.erase(it);
        log.push_back("-" + n);
    }
    void AddCombined(const std::string& n) override {
        // The result is logged before Get starts the nested scan, so a chain's entries follow the
        // result that caused them.
        log.push_back("+" + n);
        Get(n);
    }
    void OnCombined() override { log.push_back("sound"); }

    std::vector<std::string> items;
    std::vector<std::string> log;

private:
    std::vector<CombinationInfo> m_Recipes;
    CombinationScan m_Scan;
};

// The destroy flags match the ingredients by position, and the list may be shorter than the
// ingredient list.
CombinationInfo Recipe(std::vector<std::string> in, std::vector<bool> destroy, std::string out) {
    return CombinationInfo{std::move(in), std::move(destroy), std::move(out)};
}

using Names = std::vector<std::string>;

TEST(CombinationTest, RecipesDestroyKeepAndChain) {
    struct Case {
        const char* name;
        std::vector<CombinationInfo> recipes;
        Names gets;
        Names items;
        Names log;
    };
    // In the chain row, B completes the first recipe: A and B go and C arrives. The nested scan
    // then finds C with D, removes C, keeps D and adds E. Its sound comes first, then the outer
    // one. In the last row A makes B and B makes a second A, and there it ends.
    const Case cases[] = {
        {"destroys both",
         {Recipe({"A", "B"}, {true, true}, "C")},
         {"A", "B"},
         {"C"},
         {"-A", "-B", "+C", "sound"}},
        {"keeps both",
         {Recipe({"A", "B"}, {false, false}, "C")},
         {"A", "B"},
         {"A", "B", "C"},
         {"+C", "sound"}},
        {"missing ingredient", {Recipe({"A", "B"}, {true, true}, "C")}, {"A", "A"}, {"A", "A"}, {}},
        // Only recipes naming the newcomer are tested.
        {"does not name the newcomer",
         {Recipe({"A", "B"}, {true, true}, "C")},
         {"A", "B", "X"},
         {"C", "X"},
         {"-A", "-B", "+C", "sound"}},
        // The chain's result is in before the first recipe's sound.
        {"chain depth first",
         {Recipe({"A", "B"}, {true, true}, "C"), Recipe({"C", "D"}, {true, false}, "E")},
         {"D", "A", "B"},
         {"D", "E"},
         {"-A", "-B", "+C", "-C", "+E", "sound", "sound"}},
        {"short destroy list keeps the rest",
         {Recipe({"A", "B"}, {true}, "C")},
         {"A", "B"},
         {"B", "C"},
         {"-A", "+C", "sound"}},
        // A kept ingredient as its own result fires once, not for ever.
        {"result is a kept ingredient",
         {Recipe({"A", "B"}, {false, false}, "A")},
         {"A", "B"},
         {"A", "B", "A"},
         {"+A", "sound"}},
        {"two recipes feeding each other",
         {Recipe({"A", "K"}, {false, false}, "B"), Recipe({"B", "K"}, {false, false}, "A")},
         {"K", "A"},
         {"K", "A", "B", "A"},
         {"+B", "+A", "sound", "sound"}},
    };
    for (const Case& c : cases) {
        // A fresh bag for each row keeps items, log and scan state from leaking into the next.
        FakeBag bag(c.recipes);
        for (const auto& g : c.gets) bag.Get(g);
        // Both comparisons are order-sensitive: items in order of arrival, log entries in order of
        // the calls.
        EXPECT_EQ(bag.items, c.items) << c.name;
        EXPECT_EQ(bag.log, c.log) << c.name;
    }
}

}  // namespace
}  // namespace tessaly
