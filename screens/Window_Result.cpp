/*
 * Builds the eight wave texts once in Init and afterwards just plays and rewinds them. A showing
 * takes two calls in order: OnOpen, then ShowResult, which closes the level, picks panel, role
 * animation and text from its four numbers and remembers the animation. OnClose switches these off
 * again, because ShowResult itself hides nothing left over. The buttons act on Window_Game through
 * the level index, which is still used after the level is closed.
 */
#include "screens/Window_Result.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/AppConst.h"
#include "framework/MyUtility.h"
#include "framework/UIRoot.h"
#include "screens/ScreenCommon.h"
#include "screens/Window_Game.h"
#include "services/AdManager.h"

namespace tessaly {

using namespace screens;

void Window_Result::Describe(TypeBuilder<Window_Result>& t) {
    t.Field("m_SampleText", &Window_Result::m_SampleText);
    t.Field("m_TextRoot", &Window_Result::m_TextRoot);
    t.Field("role0AnimGos", &Window_Result::role0AnimGos);
    t.Field("role1AnimGos", &Window_Result::role1AnimGos);
    t.Field("role2AnimGos", &Window_Result::role2AnimGos);
    t.Field("role3AnimGos", &Window_Result::role3AnimGos);
    t.Field("m_FailSuccessGos", &Window_Result::m_FailSuccessGos);
    t.Field("m_NextGo", &Window_Result::m_NextGo);
    t.Method("Btn_Next", &Window_Result::Btn_Next);
    t.Method("Btn_Restart", &Window_Result::Btn_Restart);
    t.Method("Btn_Other", &Window_Result::Btn_Other);
    t.Method("Btn_GetHint", &Window_Result::Btn_GetHint);
    t.Method("Btn_Share", &Window_Result::Btn_Share);
}

void Window_Result::Init() {
    WindowBase::Init();
    roleAnimGos[0] = role0AnimGos;
    roleAnimGos[1] = role1AnimGos;
    roleAnimGos[2] = role2AnimGos;
    roleAnimGos[3] = role3AnimGos;
    m_WindowGame = GetWindow<Window_Game>(WindowName::Window_Game);
    std::array<Sequence, 2>* byType[4] = {&role0TextTweeners, &role1TextTweeners,
                                          &role2TextTweeners, &role3TextTweeners};
    // For i = 5 the text is 405, the type 5 / 2 = 2 and the slot 5 % 2 = 1.
    for (int i = 0; i < 8; ++i)
        (*byType[i / 2])[static_cast<size_t>(i % 2)] =
            CreateTxtSequence(Lang(std::to_string(400 + i)));
    for (int type = 0; type < 4; ++type) textTweeners[type] = *byType[type];
    // Letters are cloned from the sample, so it may go only after all eight sequences are built.
    if (m_SampleText) GameObject::Destroy(m_SampleText->GetGameObject());
}

// Puts one clone of the sample per letter into a clone of the text root. The intro drops the
// letters in one after another; the wave, nested at its end, then ripples them. Without a sample
// or root the result still is a sequence, but it moves nothing.
Sequence Window_Result::CreateTxtSequence(const std::string& txt) {
    Sequence intro = Tweens::NewSequence();
    Sequence wave = Tweens::NewSequence();
    Text* sample = m_SampleText.Get();
    RectTransform* model = m_TextRoot.Get();
    if (sample && model) {
        GameObject* copy = GameObject::Instantiate(model->GetGameObject(), GetGameObject(), false);
        copy->SetActive(true);
        RectTransform& root = copy->Transform();
        sample->SetText(txt);
        std::vector<std::string> letters;
        for (size_t i = 0; i < txt.size();) {
            // One UTF-8 code point per letter.
            unsigned char c = static_cast<unsigned char>(txt[i]);
            // The first byte tells the length: 0xE4 >> 4 is 0xE, so 3 bytes. If the last letter is
            // cut short, substr stops at the end.
            size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
            letters.push_back(txt.substr(i, n));
            i += n;
        }
        std::vector<RectTransform*> placed;
        float total = 0;
        for (const std::string& one : letters) {
            GameObject* letterGo = GameObject::Instantiate(sample->GetGameObject(), copy, false);
            letterGo->SetActive(true);
            Text* letter = letterGo->GetComponent<Text>();
            letter->SetText(one);
            RectTransform& lt = letterGo->Transform();
            lt.SetSizeDelta({letter->PreferredWidth(), letter->PreferredHeight()});
            total += lt.SizeDelta().x;
            placed.push_back(&lt);
        }
        // Letters measured one by one come out a little wider than the text measured whole:
        // the copy holds them all, or its mask would cut the last ones off.
        root.SetSizeDelta({std::max(sample->PreferredWidth(), total), sample->PreferredHeight()});
        // A text wider than the model's room is shrunk as a whole, so every letter shows.
        const float room = model->Size().x;
        // A room of 600 and a width of 800 give a scale of 0.75; a room of 0 would shrink the text
        // to nothing, so it is skipped.
        if (room > 0 && root.SizeDelta().x > room) {
            const float fit = room / root.SizeDelta().x;
            root.SetLocalScale({fit, fit, 1});
        }
        // t is one letter's fall and h the gap between two starts. With a constant of 4 and 4
        // letters, t is 2.5 and h 1.25: the last letter starts at 3.75 and lands at 6.25.
        double t = letters.empty() ? 0 : AppConst::ResultTweenerTime / letters.size() * 2.5;
        double h = t / 2;
        float x = -root.SizeDelta().x / 2;
        for (size_t i = 0; i < placed.size(); ++i) {
            RectTransform& lt = *placed[i];
            const float w = lt.SizeDelta().x;
            // x runs along the left edges and the letter is placed by its centre: widths 20 and 30
            // in a root of 50 give -15 and 10.
            lt.SetAnchoredPosition({x + w / 2, 500});
            x += w;
            double at = h * static_cast<double>(i);
            intro.Insert(at, TweenMoveY(lt, 0, t).SetEase(Ease::OutBack));
            // Two Yoyo loops of h go up and back in 2h = t, so the dip inserted t later begins
            // just as the rise ends.
            wave.Insert(at,
                        TweenMoveY(lt, 30, h).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo));
            wave.Insert(t + at,
                        TweenMoveY(lt, -30, h).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo));
        }
    }
    wave.AppendInterval(1).SetLoops(2147483647, LoopType::Restart);
    intro.Append(wave);
    // Real time keeps the letters moving while game time is stopped; without auto-kill the
    // sequence can be restarted at the next result.
    intro.SetRealTime().SetAutoKill(false).SetOwner(this);
    intro.Pause();
    return intro;
}

void Window_Result::OnOpen() {
    WindowBase::OnOpen();
    if (UIRoot* root = UIRoot::Instance())
        if (Image* mask = root->m_LoadingBG.Get()) mask->SetRaycastTarget(false);
    AdManager::Instance()->ShowBannerMed();
}

void Window_Result::ShowResult(int panelType, int levelType, int animType, int textType) {
    Window_Game* game = m_WindowGame.Get();
    if (!game) game = GetWindow<Window_Game>(WindowName::Window_Game);
    if (game) game->CloseLevelNow();
    SoundManager::Instance()->StopEffect();
    // Any panelType other than 1 counts as failure, for the sound as well as the panel.
    size_t outcome = panelType == 1 ? 1 : 0;
    SoundManager::Instance()->PlayEffect(m_MusicName[outcome], 1.0f, false);
    if (outcome < m_FailSuccessGos.size() && m_FailSuccessGos[outcome])
        m_FailSuccessGos[outcome]->SetActive(true);
    auto anims = roleAnimGos.find(levelType);
    // An unknown type or an animType past the list shows no role animation, and the rest of the
    // screen still appears.
    if (anims != roleAnimGos.end() && animType >= 0 &&
        static_cast<size_t>(animType) < anims->second.size()) {
        showAnim = anims->second[static_cast<size_t>(animType)];
        if (showAnim) showAnim->SetActive(true);
    }
    auto texts = textTweeners.find(levelType);
    if (texts != textTweeners.end() && (textType == 0 || textType == 1))
        texts->second[static_cast<size_t>(textType)].Restart();
    // At the last level, say index 20 of 20, there is nothing to go on to, so the button is
    // hidden.
    if (m_NextGo) m_NextGo->SetActive(game && game->m_LevelNowIndex < game->m_LevelMax);
}

void Window_Result::OnClose() {
    WindowBase::OnClose();
    AdManager::Instance()->HideBannerMed();
    for (const Ref<GameObject>& panel : m_FailSuccessGos)
        if (panel) panel->SetActive(false);
    if (showAnim) showAnim->SetActive(false);
    showAnim = nullptr;
    // Which text was played is not remembered, so all of them go back to their start.
    for (auto& [type, pair] : textTweeners)
        for (Sequence& s : pair) s.Rewind();
}

void Window_Result::Btn_Next() {
    PlayClick();
    // No limit is tested here: ShowResult has hidden the button when no further level exists.
    if (Window_Game* game = GetWindow<Window_Game>(WindowName::Window_Game))
        game->OpenLevel(game->m_LevelNowIndex + 1);
    OnClose();
}

void Window_Result::Btn_Restart() {
    PlayClick();
    if (Window_Game* game = GetWindow<Window_Game>(WindowName::Window_Game))
        game->OpenLevel(game->m_LevelNowIndex);
    OnClose();
}

void Window_Result::Btn_Other() {
    PlayClick();
    if (Window_Game* game = GetWindow<Window_Game>(WindowName::Window_Game)) game->BackMain();
    OnClose();
}

void Window_Result::Btn_GetHint() {
    PlayClick();
    AdManager::Instance()->HideBannerMed();
    // The result window is not closed, so it is still there after the hint.
    OpenWindow<WindowBase>(WindowName::Window_Hint);
}

void Window_Result::Btn_Share() {
    PlayClick();
    MyUtility::Share();
}

}  // namespace tessaly
