/*
 * Routes pointers and typed text to controls, and answers draw order, hit tests and presses by
 * name. One UiSystem adds itself to the current World on demand. Its pass hit-tests new presses,
 * remembers the pressed control by pointer id, sends it drags and the release, then feeds the
 * focused field. Hit tests walk the draw list backwards, so what is drawn last is hit first.
 * Pressing by name checks the control's state instead of hit testing, so a control covered by
 * another can still be pressed.
 */
#include "engine/ui/UI.h"

#include "engine/render/Screen.h"

#include <algorithm>
#include <map>

#include "engine/input/Input.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

bool CanUse(const Selectable* s) {
    return s && s->isActiveAndEnabled() && s->IsInteractable();
}

// Pointer presses and the focused text field, handled after LateUpdate so that controls see
// the same frame of input as the game code did.
class UiSystem final : public System {
public:
    void UiPass() override;
    void Clear() {
        pressed.clear();
        focused.Reset();
    }

    std::map<int, Ref<Selectable>> pressed;  // by pointer id
    Ref<InputField> focused;
};

UiSystem& TheSystem() {
    static UiSystem* system = new UiSystem();  // never freed: the World may still list it at exit
    return *system;
}

constexpr int kUiSystemOrder = 1000;

// Looks for the system in the current World on each call instead of remembering an earlier
// install, so a replaced World gets it again with empty state.
UiSystem& State() {
    UiSystem& system = TheSystem();
    World& world = World::Get();
    const auto& list = world.systems();
    if (std::find(list.begin(), list.end(), &system) == list.end()) {
        system.Clear();  // a fresh World: nothing pressed or focused in it
        world.AddSystem(&system, kUiSystemOrder);
        Input::Install();
    }
    return system;
}

void UiSystem::UiPass() {
    InputState& in = Input::State();
    for (const Pointer& p : in.pointers()) {
        if (p.pressedThisFrame) {
            Selectable* target = UI::SelectableAt(p.position);
            // A press anywhere else ends editing, also on empty space, where target is null.
            if (InputField* f = focused.Get(); f && f != target) f->DeactivateInputField();
            if (CanUse(target)) {
                pressed[p.id] = target;
                target->OnPointerDown(p.position);
            } else {
                // A press on nothing usable also forgets this pointer's earlier control, so later
                // drags and the release cannot reach it.
                pressed.erase(p.id);
            }
        }
        auto it = pressed.find(p.id);
        if (it == pressed.end()) continue;
        Selectable* s = it->second.Get();
        // Checked again in each pass: a control that became unusable while held is dropped without
        // a release or a click.
        if (!CanUse(s)) {
            pressed.erase(it);
            continue;
        }
        // The frame of the press sends only OnPointerDown. A press and release within one frame
        // still gives down, up and click in this one pass.
        if (p.held && !p.pressedThisFrame) s->OnPointerDrag(p.position);
        if (p.releasedThisFrame) {
            // The entry goes first, so nothing is recorded for this pointer while the release and
            // click hooks run.
            pressed.erase(it);
            s->OnPointerUp(p.position);
            // OnPointerUp may itself have disabled the control, hence the second CanUse. A
            // canceled pointer, or a release over something else, gets the up without the click.
            if (!p.canceled && CanUse(s) && UI::SelectableAt(p.position) == s) s->OnPointerClick();
        }
    }

    if (InputField* f = focused.Get()) {
        if (!CanUse(f)) {
            f->DeactivateInputField();
            return;
        }
        // Text goes in before the keys are read, so characters typed in the same frame as Return
        // still reach the field.
        f->Append(in.inputString());
        if (in.GetKeyDown("Backspace")) f->Backspace();
        if (in.GetKeyDown("Return") || in.GetKeyDown("KeypadEnter") || in.GetKeyDown("Escape"))
            f->DeactivateInputField();
    }
}

// Where an object comes in the hierarchy walk: its scene, then the sibling index of each
// transform from the root down.
std::vector<size_t> HierarchyPlace(const GameObject* go) {
    // Collected from the object upwards, then reversed: the first child of the second root in
    // scene 0 gives {0, 1, 0}. Vectors compare element by element, so a parent {0, 1} sorts before
    // its children, and earlier siblings before later ones.
    std::vector<size_t> place;
    for (const Transform* t = go->transform(); t; t = t->parent())
        place.push_back(static_cast<size_t>(t->GetSiblingIndex()));
    const auto& scenes = World::Get().scenes();
    // A scene that is not in the list leaves the index at scenes.size(), which sorts after all
    // listed scenes.
    size_t scene = 0;
    while (scene < scenes.size() && scenes[scene].get() != go->scene()) ++scene;
    place.push_back(scene);
    std::reverse(place.begin(), place.end());
    return place;
}

// Found among the enabled canvases, not by a walk of the whole scene each frame.
std::vector<Canvas*> RootCanvasesInDrawOrder() {
    std::vector<std::pair<Canvas*, std::vector<size_t>>> found;
    for (Canvas* c : Canvas::Enabled())
        if (c->isActiveAndEnabled() && !c->gameObject()->IsDestroyed() && c->isRootCanvas())
            found.emplace_back(c, HierarchyPlace(c->gameObject()));
    // Each place was worked out once above, so comparing does not climb the hierarchy again.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder)
            return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    std::vector<Canvas*> canvases;
    for (auto& entry : found) canvases.push_back(entry.first);
    return canvases;
}

// A parent's graphics are added before its children's, so children draw on top. An inactive object
// cuts off its whole subtree, while a disabled graphic hides only itself. A nested canvas gets no
// order of its own here: its graphics follow the hierarchy under the root.
void CollectGraphics(Transform* t, std::vector<Graphic*>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroyed()) return;
    for (Graphic* g : go->GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back(g);
    for (size_t i = 0; i < t->children().size(); ++i) CollectGraphics(t->children()[i], out);
}

// Unique by path first, then by name (inactive objects included, so the reason can say so).
GameObject* FindControlObject(const std::string& key, std::string& reason) {
    for (const auto& scene : World::Get().scenes())
        if (GameObject* go = scene->FindByPath(key)) return go;
    // All matches are gathered instead of stopping at the first, so that an ambiguous name is
    // refused with its count.
    std::vector<GameObject*> named;
    World::Get().ForEachObject([&](GameObject* go) {
        if (go->name() == key) named.push_back(go);
    });
    if (named.size() == 1) return named[0];
    reason = named.empty() ? "no object \"" + key + "\""
                           : "\"" + key + "\" names " + std::to_string(named.size()) +
                                 " objects; use its path";
    return nullptr;
}

// The Button or Toggle on an object and why it cannot be pressed now ("" when it can).
std::string WhyNotPressable(GameObject* go, Selectable*& control) {
    // A button is looked for before a toggle, so an object carrying both acts as a button. The
    // checks below run in order and the first to fail gives the reason.
    control = go->GetComponent<Button>();
    if (!control) control = go->GetComponent<Toggle>();
    std::string path = go->transform()->Path();
    if (!control) return path + " has no button or toggle";
    if (!go->activeInHierarchy()) return path + " is inactive";
    if (!control->enabled()) return path + ": its " + control->TypeName() + " is disabled";
    if (!control->IsInteractable()) return path + " is not interactable";
    Canvas* canvas = go->GetComponentInParent<Canvas>();
    if (!canvas || !canvas->rootCanvas()->isActiveAndEnabled())
        return path + " is hidden (not on an enabled canvas)";
    if (GroupStateOf(go).alpha <= 0) return path + " is hidden (alpha 0)";
    if (Rect visible = VisibleRectOf(go); visible.width <= 0 || visible.height <= 0)
        return path + " is hidden (clipped away by a mask)";
    return {};
}

}  // namespace

void UI::Install() {
    State();
}

// The UI lays out on the one screen the renderer's cameras project onto.
Vector2 UI::ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void UI::SetScreenSize(Vector2 pixels) {
    // The comparison also turns NaN away, and fractions are cut off: 1280.9 becomes 1280.
    if (pixels.x >= 1 && pixels.y >= 1)
        Screen::SetResolution(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
}

std::vector<Selectable*> UI::ControlsOnCanvases() {
    std::vector<Selectable*> out;
    for (Canvas* c : Canvas::Enabled()) {
        // Only roots are searched, since their children include what lies under nested canvases;
        // searching those too would list controls twice.
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        std::vector<Selectable*> below = c->GetComponentsInChildren<Selectable>();
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

std::vector<Graphic*> UI::DrawList() {
    std::vector<Graphic*> out;
    for (Canvas* c : RootCanvasesInDrawOrder()) CollectGraphics(c->transform(), out);
    return out;
}

std::vector<Graphic*> UI::RaycastAll(Vector2 point) {
    std::vector<Graphic*> hits;
    std::vector<Graphic*> all = DrawList();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget) continue;
        GroupState s = GroupStateOf(g->gameObject());
        if (!s.blocksRaycasts || s.alpha <= 0) continue;
        if (!ScreenRectOf(g->gameObject()).Contains(point)) continue;
        // A part clipped away by a mask above is not there for the pointer either.
        if (std::optional<Rect> clip = ClipRectOf(g->gameObject()); clip && !clip->Contains(point))
            continue;
        hits.push_back(g);
    }
    return hits;
}

Selectable* UI::SelectableAt(Vector2 point) {
    std::vector<Graphic*> hits = RaycastAll(point);
    if (hits.empty()) return nullptr;
    // Only the topmost hit counts: a plain picture lying over a button blocks it, while a label
    // inside the button leads up to the button.
    return hits.front()->GetComponentInParent<Selectable>();
}

PressResult UI::Press(const std::string& pathOrName) {
    PressResult result;
    GameObject* go = FindControlObject(pathOrName, result.reason);
    if (!go) return result;
    Selectable* control = nullptr;
    // An empty reason is the go-ahead, and control is then set to the button or toggle found.
    result.reason = WhyNotPressable(go, control);
    if (!result.reason.empty()) return result;
    if (auto* button = dynamic_cast<Button*>(control))
        button->Press();
    else if (auto* toggle = dynamic_cast<Toggle*>(control))
        toggle->Press();
    result.pressed = true;
    return result;
}

std::vector<std::string> UI::ListPressable() {
    std::vector<std::string> out;
    for (Canvas* c : RootCanvasesInDrawOrder()) {
        std::vector<GameObject*> objects;
        std::vector<Selectable*> controls = c->GetComponentsInChildren<Selectable>();
        for (Selectable* s : controls) {
            GameObject* go = s->gameObject();
            // An object with several Selectables is listed once, because its path names the object
            // and not the component.
            if (std::find(objects.begin(), objects.end(), go) != objects.end()) continue;
            objects.push_back(go);
            Selectable* control = nullptr;
            if (WhyNotPressable(go, control).empty()) out.push_back(go->transform()->Path());
        }
    }
    return out;
}

InputField* UI::Focused() {
    return State().focused.Get();
}

void UI::Focus(InputField* field) {
    UiSystem& s = State();
    InputField* previous = s.focused.Get();
    if (previous == field) return;
    // Cleared before the old field is deactivated, so a nested Focus(nullptr) would find nothing
    // focused and return at once. The new field is stored last and so wins over changes made in
    // between.
    s.focused.Reset();
    if (previous) previous->DeactivateInputField();
    s.focused.Reset(field);
}

}  // namespace engine
