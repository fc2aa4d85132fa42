/*
 * Turns a press of a category's selector button into the static onServiceCategoryChanged event,
 * which carries the category itself; the button is listened to between OnEnable and OnDisable.
 */
#include "game/service/CarServiceCategory.h"

namespace game {

engine::Event<CarServiceCategory*> CarServiceCategory::onServiceCategoryChanged;

void CarServiceCategoryUI::SetVisible(bool visible) {
    if (ui) ui->SetVisible(visible);
}

void CarServiceCategory::OnEnable() {
    if (ui && ui->button)
        clickListener_ = ui->button->onClick.AddListener(this, [this] { SetCategoryVisible(); });
}

void CarServiceCategory::OnDisable() {
    if (ui && ui->button && clickListener_) ui->button->onClick.RemoveListener(clickListener_);
    // Zero stands for no listener, so a repeated disable removes nothing.
    clickListener_ = 0;
}

}  // namespace game
