/*
 * Opens, closes and reopens windows made from small templates and checks how the manager, the
 * window base class and the UI root work together. A counting window tells first-time set-up apart
 * from later openings, and the templates cover a window that pops through a child, one that pops
 * whole and one that does not pop. The fixture has to fill in templates and texts before it
 * starts, as they are written into packs and loaded from there. Stepping frames moves the pop
 * animation, while text and parent changes are checked directly after the call.
 */
#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "tests/framework/ScreenFixture.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

// A window that counts its calls.
class CountingWindow : public WindowBase {
    // Gives the class the type name by which the templates below refer to it.
    TESSALY_COMPONENT(CountingWindow, WindowBase)

public:
    // The base runs first, so the window gets its usual set-up and the override adds only the
    // count.
    void Init() override {
        WindowBase::Init();
        ++inits;
    }
    void OnOpen() override {
        WindowBase::OnOpen();
        ++opens;
    }
    // A window kept between openings stays at one init while its opens go up.
    int inits = 0;
    int opens = 0;
};

// A popping window with a "Root" child and a label whose text has a typed line break.
constexpr const char* kSettingTemplate = R"({
  "name": "Window_Setting",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
  "components": [{"type": "CountingWindow", "m_Depth": "Mid", "m_PopOpen": true,
                  "m_FullScreenSizeTrans": ["Cover"], "m_LnaguageTexts": ["Root/Label"],
                  "m_LanguageTextID": ["500"]}],
  "children": [
    {"name": "Cover", "rect": {"size": [10, 10]}},
    {"name": "Root", "children": [{"name": "Label", "rect": {"size": [600, 400]},
                                   "components": [{"type": "Text", "m_FontSize": 30}]}]}
  ]
})";

// A popping window without "Root": it pops as a whole.
constexpr const char* kResultTemplate = R"({
  "name": "Window_Result",
  "components": [{"type": "CountingWindow", "m_Depth": "Mid", "m_PopOpen": true}]
})";

// A window of another panel, not popping.
constexpr const char* kTopTemplate = R"({
  "name": "Window_Top",
  "components": [{"type": "CountingWindow", "m_Depth": "Top"}]
})";

class WindowManagerTest : public testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The type must be known before a template naming it is instantiated.
        RegisterType<CountingWindow>();
        // These maps are read by Start, so entries added after it would not reach the packs.
        m_Templates = {{"Window_Setting", kSettingTemplate},
                       {"Window_Result", kResultTemplate},
                       {"Window_Top", kTopTemplate}};
        // In the source this is a backslash followed by the letter n, two characters and not a
        // line break; the window has to turn them into one.
        m_Texts["500"] = "Line one\\nLine two";
        // The row becomes "501", "Music", "Musik", "Musique", so languages 1 to 3 read
        // differently, unlike the rows of m_Texts, which repeat one text.
        m_TextColumns["501"] = {"Music", "Musik", "Musique"};
        Start();
    }
    static float ScaleOf(RectTransform* t) { return t->LocalScale().x; }
    WindowManager& Windows() { return *WindowManager::Instance(); }
};

TEST_F(WindowManagerTest, OpeningTwiceInitsOnceOpensTwiceAndComesToTheFront) {
    auto* setting = Windows().OpenWindow<CountingWindow>(WindowName::Window_Setting);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->GetGameObject()->Name(), "Window_Setting(Clone)");
    EXPECT_EQ(setting->m_WindowName, WindowName::Window_Setting);
    // The depth value serves as an index into the panels, so the order of the panels has to follow
    // the enum.
    GameObject* mid = m_Root->m_WindowPanels[static_cast<size_t>(Depth::Mid)]->GetGameObject();
    EXPECT_EQ(setting->GetGameObject()->Parent(), mid);
    // Half a second lets the first pop finish. The scale of 1 reached here makes the 0 after
    // reopening proof of a restart.
    Frames(30);
    RectTransform* pop = setting->m_RootTrans.Get();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->GetGameObject()->Name(), "Root");
    EXPECT_FLOAT_EQ(ScaleOf(pop), 1);

    auto* result = Windows().OpenWindow<CountingWindow>(WindowName::Window_Result);
    ASSERT_NE(result, nullptr);
    // The new window comes after the first one, at index 1; closing the first only deactivates it
    // and leaves it under the panel.
    EXPECT_EQ(result->GetGameObject()->SiblingIndex(), 1);
    Windows().CloseWindow(WindowName::Window_Setting);
    EXPECT_FALSE(setting->GetGameObject()->ActiveSelf());

    // The same object comes back, moved behind its sibling in the child order and so drawn in
    // front; the panel still has two children.
    EXPECT_EQ(Windows().OpenWindow<CountingWindow>(WindowName::Window_Setting), setting);
    EXPECT_EQ(setting->inits, 1);
    EXPECT_EQ(setting->opens, 2);
    EXPECT_TRUE(setting->GetGameObject()->ActiveSelf());
    EXPECT_EQ(setting->GetGameObject()->SiblingIndex(), 1);
    EXPECT_EQ(mid->ChildCount(), 2u);
    // The pop-open animation plays again from nothing.
    EXPECT_FLOAT_EQ(ScaleOf(pop), 0);
    Frames(2);
    EXPECT_GT(ScaleOf(pop), 0);
    Frames(30);
    EXPECT_FLOAT_EQ(ScaleOf(pop), 1);
}

TEST_F(WindowManagerTest, PopOpenRunsToItsEndWhileTimeStands) {
    Time::SetTimeScale(0);
    // Kept to show at the end that the game clock stood still while the animation ran.
    double gameTime = Time::GameTime();
    auto* result = Windows().OpenWindow<CountingWindow>(WindowName::Window_Result);
    ASSERT_NE(result, nullptr);
    // No "Root" child: the window itself pops.
    EXPECT_EQ(result->m_RootTrans.Get(), &result->Transform());
    EXPECT_FLOAT_EQ(ScaleOf(&result->Transform()), 0);
    // After five frames the scale has only to have left 0; by 15 frames, a quarter of a second, it
    // must have settled at 1.
    Frames(5);
    float midway = ScaleOf(&result->Transform());
    EXPECT_GT(midway, 0);
    Frames(10);
    EXPECT_FLOAT_EQ(ScaleOf(&result->Transform()), 1);
    EXPECT_EQ(Time::GameTime(), gameTime);
    // The time scale is global, so it is put back for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(WindowManagerTest, LabelsAreTranslatedWithLineBreaksAndRectsFitTheScreen) {
    auto* setting = Windows().OpenWindow<CountingWindow>(WindowName::Window_Setting);
    ASSERT_NE(setting, nullptr);
    Text* label = setting->m_LnaguageTexts[0].Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Line one\nLine two");
    // Wide enough for either line at font size 30, so the two lines counted next come from the
    // break and not from wrapping.
    label->Transform().SetSize({600, 400});
    EXPECT_EQ(label->CurrentLayout().lines.size(), 2u);
    // The window notes the language its labels were last translated for; just after opening it
    // agrees with the manager.
    EXPECT_EQ(setting->m_LanguageNow, LanguageManager::Instance()->m_LanguageNow);

    RectTransform* cover = setting->m_FullScreenSizeTrans[0].Get();
    ASSERT_NE(cover, nullptr);
    // The template makes the cover 10 by 10, so matching the root's size shows that opening
    // resized it.
    EXPECT_FLOAT_EQ(cover->Size().x, m_Root->m_FullScreenSize.x);
    EXPECT_FLOAT_EQ(cover->Size().y, m_Root->m_FullScreenSize.y);
}

// A window open while the language changes keeps its texts; opened again, or told to, it
// retranslates them.
TEST_F(WindowManagerTest, AnOpenWindowRetranslatesOnItsNextOpening) {
    auto* setting = Windows().OpenWindow<CountingWindow>(WindowName::Window_Setting);
    ASSERT_NE(setting, nullptr);
    Text* label = setting->m_LnaguageTexts[0].Get();
    // The id is swapped on the open window, and the refresh then looks up the new row for the same
    // label.
    setting->m_LanguageTextID[0] = "501";
    setting->RefreshLanguage();
    EXPECT_EQ(label->GetText(), "Music");

    // Moves from language 1 to 2, that is from "Music" to "Musik" in this row.
    LanguageManager::Instance()->ChangeLanguage();
    ASSERT_EQ(LanguageManager::Instance()->m_LanguageNow, 2);
    EXPECT_EQ(label->GetText(), "Music") << "an open window keeps its texts";
    Windows().OpenWindow<CountingWindow>(WindowName::Window_Setting);
    EXPECT_EQ(label->GetText(), "Musik") << "opened again, it retranslates";
    EXPECT_EQ(setting->m_LanguageNow, 2);

    // Language 3 is reached while the window stays open, so only the explicit refresh can bring in
    // "Musique".
    LanguageManager::Instance()->ChangeLanguage();
    setting->RefreshLanguage();
    EXPECT_EQ(label->GetText(), "Musique");
}

TEST_F(WindowManagerTest, WindowsOfOtherDepthsGoToTheirPanel) {
    auto* top = Windows().OpenWindow<CountingWindow>(WindowName::Window_Top);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetGameObject()->Parent(),
              m_Root->m_WindowPanels[static_cast<size_t>(Depth::Top)]->GetGameObject());
    // Not popping: shown at its own scale at once.
    EXPECT_FLOAT_EQ(ScaleOf(&top->Transform()), 1);
}

// The fixture has no template for Window_Pause, which serves both cases: a window not yet opened
// and one that cannot be.
TEST_F(WindowManagerTest, WindowsNeverOpenedOrWithoutTemplateGiveNothing) {
    EXPECT_EQ(Windows().GetWindow<WindowBase>(WindowName::Window_Pause), nullptr);
    Windows().CloseWindow(WindowName::Window_Pause);  // nothing happens
    // Capturing starts here, so the error found below belongs to the failed opening and not to the
    // lookup or the close before it.
    testing::LogCapture log;
    EXPECT_EQ(Windows().OpenWindow<WindowBase>(WindowName::Window_Pause), nullptr);
    EXPECT_TRUE(log.Has(LogKind::Error, "Window_Pause"));
    // The failed opening must leave behind no window that a later lookup could return.
    EXPECT_EQ(Windows().GetWindow<WindowBase>(WindowName::Window_Pause), nullptr);
}

TEST_F(WindowManagerTest, CloseButtonPlaysTheClickAndHides) {
    // The screen fixture does not initialise the sound manager, and the close button plays its
    // click through it.
    SoundManager::Instance()->Init();
    auto* setting = Windows().OpenWindow<CountingWindow>(WindowName::Window_Setting);
    ASSERT_NE(setting, nullptr);
    m_Audio->ClearRecords();
    // Calls the handler by name, as a button would; a true result shows that some component took
    // the message.
    ASSERT_TRUE(setting->GetGameObject()->SendMessage("Btn_CloseWindow"));
    EXPECT_FALSE(setting->GetGameObject()->ActiveSelf());
    AudioChannel effect = SoundManager::Instance()->EffectSource()->Channel();
    // Must stop the test on an empty list, because back() on it is undefined.
    ASSERT_FALSE(m_Audio->Records().empty());
    EXPECT_EQ(m_Audio->Records().back().kind, AudioRecord::Kind::OneShot);
    EXPECT_EQ(m_Audio->Records().back().channel, effect);
    EXPECT_EQ(m_Audio->Records().back().clip, "effect_uiclick");
    // Closing hides the window but keeps it registered, ready for the next opening.
    EXPECT_EQ(Windows().GetWindow<CountingWindow>(WindowName::Window_Setting), setting);
}

}  // namespace
}  // namespace tessaly
