/*
 * Shows the thumbs that depend on a car part only while it is open, updating them when an
 * interaction finishes and when a thumb is attached.
 */
#include "game/ui/InteractiveTransform.h"

#include "game/ui/InteractiveThumb.h"

namespace game {

void InteractiveCarPart::FinishInteraction() {
    RaiseInteractionStateChanged(false);
    const bool opened = IsOpened();
    auto thumbs = dependedObjects;  // a handler may attach or detach thumbs
    for (auto& thumb : thumbs)
        if (thumb) thumb->SetVisible(opened);
}

void InteractiveCarPart::AttachDependedThumb(DependedInteractiveThumb* thumb) {
    DependableInteractiveObject::AttachDependedThumb(thumb);
    if (thumb) thumb->SetVisible(IsOpened());
}

}  // namespace game
