/*
 * Draws the running advertisement by polling the ads manager rather than being told about it.
 * Build creates a hidden panel and puts the AdScreen component on the manager's own object, where
 * Skip and LateUpdate find the manager with GetComponent. LateUpdate then shows or hides the panel
 * and refreshes its texts, while a click on the button travels through Skip to the manager, which
 * ends the advertisement. The panel closes on a later LateUpdate, once the manager reports that
 * nothing plays.
 */
#include "game/monetization/AdScreen.h"

#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/monetization/AdsManagerV2.h"
#include "game/ui/TextLookup.h"

namespace game {
namespace {

engine::RectTransform* Place(engine::GameObject* go, engine::Vector2 anchorMin,
                             engine::Vector2 anchorMax, engine::Vector2 position,
                             engine::Vector2 size) {
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

engine::Text* Label(engine::GameObject* parent, const char* name, engine::Vector2 position,
                    int size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
    // The layer is copied from the parent, so the parent's layer has to be set before Label is
    // called.
    go->SetLayer(parent->layer());
    Place(go, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {1400, 120});
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = size;
    text->alignment = engine::TextAnchor::MiddleCenter;
    // The text must not catch clicks: the "Skip" label lies over its button.
    text->raycastTarget = false;
    return text;
}

}  // namespace

AdScreen* AdScreen::Build(AdsManagerV2& manager) {
    engine::GameObject* root = manager.gameObject();
    // The component sits on the manager's object, not on the panel, so hiding the panel does not
    // deactivate the component that has to show it again.
    auto* screen = root->AddComponent<AdScreen>();
    engine::GameObject* panel = engine::GameObject::Create("Ad Screen", root->transform());
    panel->SetLayer(5);  // UI
    auto* canvas = panel->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 1000;  // above every screen of every scene
    engine::GameObject* back = engine::GameObject::Create("Back", panel->transform());
    back->SetLayer(5);
    // Anchors from corner to corner with no extra size make the backdrop fill the panel.
    Place(back, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    back->AddComponent<engine::Image>()->color = engine::Color(0.05f, 0.05f, 0.1f, 0.97f);
    back->AddComponent<engine::Button>();  // swallows clicks meant for the game below
    screen->title_ = engine::Ref<engine::Text>(Label(panel, "Title", {0, 160}, 64));
    screen->countdown_ = engine::Ref<engine::Text>(Label(panel, "Countdown", {0, 0}, 48));
    engine::GameObject* skip = engine::GameObject::Create("Skip", panel->transform());
    skip->SetLayer(5);
    // Anchored to the top right corner. With a centred pivot the gap is 40 on both sides: 170 -
    // 260 / 2 and 90 - 100 / 2.
    Place(skip, {1, 1}, {1, 1}, {-170, -90}, {260, 100});
    skip->AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0.8f);
    // The listener holds a Ref and tests it, so a click after the screen is gone does nothing.
    engine::Ref<AdScreen> self(screen);
    skip->AddComponent<engine::Button>()->onClick.AddListener(screen, [self] {
        if (self) self->Skip();
    });
    Label(skip, "Label", {0, 0}, 32)->SetText("Skip");
    // Label makes a box 1400 wide; it is cut down to the button's own size here.
    skip->transform()->GetChild(0)->GetComponent<engine::RectTransform>()->sizeDelta = {260, 100};
    screen->panel_ = engine::Ref<engine::GameObject>(panel);
    panel->SetActive(false);
    return screen;
}

void AdScreen::Skip() {
    if (auto* m = GetComponent<AdsManagerV2>()) m->SkipAd();
}

void AdScreen::LateUpdate() {
    auto* m = GetComponent<AdsManagerV2>();
    bool playing = m && m->AdPlaying();
    // SetActive is called only when the state changes, not on every frame.
    if (panel_ && panel_->activeSelf() != playing) panel_->SetActive(playing);
    if (!playing) {
        // Cleared in a frame with nothing playing, so the next advertisement is logged again.
        logged_ = false;
        return;
    }
    // The network is for the log (support and tests), never the player's screen.
    if (!logged_) engine::Log::Info("advertisement from " + m->AdNetworkName());
    logged_ = true;
    if (title_) {
        // The player's words in his language; which network serves the ad is none of his
        // business.
        const char* key = m->AdRewarded() ? "ad_title_rewarded" : "ad_title";
        // English text for when the lookup finds no entry for the key.
        const std::string fallback =
            m->AdRewarded() ? "Advertisement - watch to the end for the reward" : "Advertisement";
        title_->SetText(TextLookup::Find(TextLookup::FindManager(), key).value_or(fallback));
    }
    // Rounded up, so 4.2 seconds left reads "5 s" and 0.3 still reads "1 s".
    if (countdown_)
        countdown_->SetText(std::to_string(static_cast<int>(std::ceil(m->AdSecondsLeft()))) + " s");
}

}  // namespace game
