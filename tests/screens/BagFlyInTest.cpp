// An item that flies into the bag: its recipes wait for the picture to land (game time), and a
// landing on a slot that was freed, reused or closed away meanwhile belongs to nothing.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/screens/ShellFixture.h"

namespace tessaly::testing {
namespace {

class BagFlyInTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        level = Open(9);
        ASSERT_NE(level, nullptr);
        level->m_Combinations = {CombinationInfo{{"Rope", "Hook"}, {true, true}, "Grapple"}};
        bag->OnOpen();
        bag->GetItem("Rope", false);
        Input::FeedPointer({375, 900}, false);  // where the pictures fly from
        Frames(1);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // The fly-in pictures showing now.
    int FlyingPictures() const {
        int n = 0;
        RectTransform& root = bag->Transform();
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            GameObject* go = root.GetChild(i)->GetGameObject();
            auto* image = go->GetComponent<Image>();
            n += go->Name() == "Floating" && image && image->Enabled() && go->ActiveInHierarchy();
        }
        return n;
    }
    bool IconShown(const std::string& item) const {
        for (const Ref<BagItem>& s : bag->m_BusyItems)
            if (s && s->Info().m_ItemName == item) return s->m_Icon->Enabled();
        return false;
    }

    ShellLevel* level = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(BagFlyInTest, TheRecipeWaitsForTheLanding) {
    bag->GetItem("Hook", true);
    EXPECT_EQ(bag->ItemNames(), (Names{"Rope", "Hook"}));
    EXPECT_FALSE(IconShown("Hook"));
    EXPECT_EQ(FlyingPictures(), 1);
    Seconds(0.4);
    EXPECT_EQ(bag->ItemNames(), (Names{"Rope", "Hook"}));
    // Game time: a window that stops time holds the picture in the air.
    Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_EQ(bag->ItemNames(), (Names{"Rope", "Hook"}));
    Time::SetTimeScale(1);
    Seconds(0.2);
    EXPECT_EQ(bag->ItemNames(), Names{"Grapple"});
    EXPECT_TRUE(IconShown("Grapple"));
    EXPECT_EQ(FlyingPictures(), 0);
    EXPECT_EQ(bag->m_Floating.size(), 1u) << "the picture is back in the pool";
}

TEST_F(BagFlyInTest, ALandingOnAFreedOrReusedSlotBelongsToNothing) {
    struct Case {
        const char* name;
        bool refill;  // another item takes the freed slot at once
        Names items;
    };
    for (Case c : {Case{"freed", false, {"Rope"}}, {"reused", true, {"Rope", "Lamp"}}}) {
        SCOPED_TRACE(c.name);
        bag->GetItem("Hook", true);
        Seconds(0.2);
        bag->DeleteItem("Hook");
        if (c.refill) bag->GetItem("Lamp", false);
        Seconds(0.5);
        EXPECT_EQ(bag->ItemNames(), c.items);
        if (c.refill) {
            EXPECT_TRUE(IconShown("Lamp"));
        }
        EXPECT_EQ(FlyingPictures(), 0);
        bag->DeleteItem("Lamp");
    }
}

// A level that ends while a picture is in the air closes the bag; the next level's bag must not
// show that picture hanging where it stopped.
TEST_F(BagFlyInTest, ClosingTheBagMidFlightLeavesNoPictureBehind) {
    bag->GetItem("Hook", true);
    Seconds(0.2);
    ASSERT_EQ(FlyingPictures(), 1);
    ASSERT_NE(Open(6), nullptr);  // closes the bag
    EXPECT_FALSE(Shown(bag));
    bag->OnOpen();
    EXPECT_TRUE(bag->ItemNames().empty());
    Seconds(1);
    EXPECT_EQ(FlyingPictures(), 0);
    EXPECT_TRUE(bag->ItemNames().empty());
    // The pool still serves the next fly-in.
    bag->GetItem("Rope", true);
    Seconds(0.6);
    EXPECT_EQ(FlyingPictures(), 0);
    EXPECT_TRUE(IconShown("Rope"));
}

}  // namespace
}  // namespace tessaly::testing
