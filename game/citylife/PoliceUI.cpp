/*
 * Runs two panels, the speed panel and the stop dialog, from the post held in `post`. AttachPost
 * stores that post and fills the speed panel, Update then measures the car against its limit frame
 * by frame, and OnCarStopped or OnPolicemanHit swaps the panel for the dialog. DetachPost clears
 * the post, after which Update and the pay button do nothing.
 */
#include "game/citylife/PoliceUI.h"

#include "engine/runtime/Format.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "game/citylife/PolicePost.h"
#include "game/core/GlobalEvents.h"
#include "game/ui/TextLookup.h"
#include "game/vehicles/GameController.h"

namespace game {

// Hide is called only on a group whose object is active, so callers may hide both panels without
// checking which one is up. A null group is ignored.
void PoliceUI::Show(GUIGroup* g, bool visible) {
    if (!g) return;
    if (visible)
        g->Show();
    else if (g->gameObject()->activeSelf())
        g->Hide();
}

void PoliceUI::Awake() {
    if (ui) ui->gameObject()->SetActive(false);
    if (stopUI) stopUI->gameObject()->SetActive(false);
    texts_.Reset(TextLookup::FindManager());
    game_.Reset(engine::FindFirstObjectOfType<GameController>(true));
}

void PoliceUI::OnEnable() {
    GlobalEvents::onPlayerInCarStateChanged.Add(this, &PoliceUI::OnPlayerInCar);
}

void PoliceUI::OnDisable() {
    GlobalEvents::onPlayerInCarStateChanged.Remove(this, &PoliceUI::OnPlayerInCar);
}

// Leaving the car hides the speed panel but keeps the post, so getting back in shows the panel
// again with the same limit.
void PoliceUI::OnPlayerInCar(bool inCar, EnterExitCar* /*car*/) {
    if (post) Show(ui.Get(), inCar);
}

// Without a text manager, or when it has no entry for the id, the id itself is shown.
std::string PoliceUI::Localized(const std::string& id) const {
    if (!texts_) return id;
    return TextLookup::Find(texts_.Get(), id).value_or(id);
}

void PoliceUI::AttachPost(PolicePost* p) {
    if (!p) return;
    if (log) engine::Log::Info(engine::Format("Attach post : {0}", p->gameObject()->name()));
    post.Reset(p);
    Show(ui.Get(), true);
    if (priceText) priceText->SetText(std::to_string(p->speedLimitTicket));
    if (speedText) speedText->SetText(engine::Format("{0}", p->limitSpeed));
}

void PoliceUI::DetachPost() {
    // The name is logged before the Reset below, while the post can still be reached.
    if (log && post)
        engine::Log::Info(engine::Format("Detach post : {0}", post->gameObject()->name()));
    post.Reset();
    Show(ui.Get(), false);
    Show(stopUI.Get(), false);
}

void PoliceUI::OnCarStopped() {
    if (priceText && post) priceText->SetText(std::to_string(post->speedLimitTicket));
    Show(ui.Get(), false);
    Show(stopUI.Get(), true);
    if (reasonText) reasonText->SetText(Localized(speedLimitReasonTextId));
}

void PoliceUI::OnPolicemanHit(PolicePost* reporter) {
    // The post is replaced first, because the price on the next line is read from it.
    if (reporter) post.Reset(reporter);
    if (priceText && post) priceText->SetText(std::to_string(post->hitPolicemanTicket));
    Show(ui.Get(), false);
    Show(stopUI.Get(), true);
    if (reasonText) reasonText->SetText(Localized(hitPolicemanReasonTextId));
}

void PoliceUI::HideStopDialog() {
    Show(stopUI.Get(), false);
}

void PoliceUI::OnPayButtonPressed() {
    if (post) post->PayAndGo();
}

void PoliceUI::OnSurrenderButtonPressed() {
    GlobalEvents::OnRestartPressed();
}

void PoliceUI::Update() {
    if (!post || !post->Car || post->IsCarStopped) return;
    if (game_ && !game_->IsPlayerInCar) return;
    const float limit = post->limitSpeed;
    const float speed = post->Car->speed();
    // With a limit of 90, a speed of 45 samples the gradient at 0.5 and a speed of 90 at 1. A
    // limit of zero or less takes 1 and avoids the division.
    if (image) image->color = speedColorGradient.Evaluate(limit > 0 ? speed / limit : 1.0f);
    if (speedLimitText) {
        const bool over = speed > limit;
        if (speedLimitText->gameObject()->activeSelf() != over)
            speedLimitText->gameObject()->SetActive(over);
    }
}

}  // namespace game
