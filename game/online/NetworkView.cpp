/*
 * Ties scene objects to the room through views. A view registers with its service's scene list on
 * waking, and incoming network events find their object by looking up the view's id there. On each
 * serialization tick the views this machine owns gather values from their observed components and
 * send them as one record; on other machines the same list of components reads that record back.
 * Cars announced by the room are built from the catalogue, bound to the service that announced
 * them, and then introduced to their own components.
 */
#include "game/online/NetworkView.h"

#include <algorithm>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "game/online/OnlineService.h"
#include "game/vehicles/CarState.h"

namespace game {

using engine::net::NetPlayer;
using engine::net::ViewId;

// --- NetworkView

void NetworkView::Observe(engine::Component* component) {
    // OnSerialize and OnStream call through this same cast without testing it, so nothing else may
    // enter the list. A component listed twice would also write its values twice.
    if (!component || !dynamic_cast<NetworkObserved*>(component)) return;
    for (auto& r : observed)
        if (r == component) return;
    observed.emplace_back(component);
}

// A view not bound to a service, or whose service has gone, uses the default one.
OnlineService* NetworkView::Service() const {
    if (auto s = service_.lock()) return s.get();
    return OnlineService::Default().get();
}

bool NetworkView::Connected() const {
    return Service()->client().IsConnected();
}

uint32_t NetworkView::Owner() const {
    return IsSceneView() ? Service()->client().MasterClientId() : id.owner;
}

// False outside a room, even for a view this player created. For a scene view the answer follows
// the master client, so it can change while the room runs.
bool NetworkView::IsMine() const {
    const auto& client = Service()->client();
    return Assigned() && client.InRoom() && Owner() == client.LocalPlayerId();
}

bool NetworkView::Call(const std::string& method, engine::net::RpcTarget target,
                       const engine::net::Values& args) {
    auto& client = Service()->client();
    if (!client.InRoom()) return false;
    return client.Call(id, method, target, args);
}

void NetworkView::Awake() {
    // The id is set before registering, so the view can be found by it from the start.
    if (sceneViewId > 0) id = ViewId{0, static_cast<uint32_t>(sceneViewId), 0};
    Service()->Views().Add(this);
}

void NetworkView::OnDestroy() {
    if (auto s = service_.lock())
        s->Views().Remove(this);
    else
        OnlineService::Default()->Views().Remove(this);
}

// --- NetworkScene

engine::Event<engine::GameObject*, const NetPlayer&>& NetworkScene::onCarSpawned() {
    static engine::Event<engine::GameObject*, const NetPlayer&> event;
    return event;
}

void NetworkScene::Add(NetworkView* view) {
    std::erase_if(views_, [](const auto& r) { return !r; });
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.emplace_back(view);
}

void NetworkScene::Remove(NetworkView* view) {
    std::erase_if(views_, [&](const auto& r) { return !r || r == view; });
}

NetworkView* NetworkScene::Find(const ViewId& id) const {
    for (const auto& r : views_)
        if (NetworkView* v = r.Get(); v && v->Assigned() && v->id == id) return v;
    return nullptr;
}

bool NetworkScene::InstantiateCar(const std::string& templateName, engine::Vector3 position,
                                  engine::Quaternion rotation) {
    auto& client = service_.client();
    if (!client.InRoom()) return false;
    return client.Instantiate(templateName, position, rotation, 0, 1).has_value();
}

// The local object goes away even when the room isn't told; the result says only whether the
// removal was sent. Another player's copy, for example, is destroyed here but returns false. Scene
// views are refused.
bool NetworkScene::Destroy(engine::GameObject* object) {
    if (!object) return false;
    auto* view = object->GetComponent<NetworkView>();
    if (!view || view->IsSceneView()) return false;
    auto& client = service_.client();
    const bool sent = view->id.owner == client.LocalPlayerId() && client.InRoom() &&
                      client.Destroy(view->id.object);
    engine::World::Get().Destroy(object);
    return sent;
}

void NetworkScene::OnInstantiated(const engine::net::NetObject& object) {
    // Only catalogue cars are created over the network, and only by their catalogue name: a
    // peer never makes this machine load an arbitrary template.
    const CarState* entry = nullptr;
    for (const auto& car : CarSettings::Instance().cars)
        if (!car.networkModelName.empty() && car.networkModelName == object.templateName) {
            entry = &car;
            break;
        }
    const NetPlayer* creator = service_.client().FindPlayer(object.owner);
    if (!entry || !creator) {
        engine::Log::Warning("Ignored network object '" + object.templateName + "' of player " +
                             std::to_string(object.owner) +
                             (entry ? ": not in the room" : ": not a catalogue car"));
        return;
    }
    // A repeated announcement must not build a second car under the same id.
    if (Find(ViewId{object.owner, object.object, 0})) return;  // already here
    engine::GameObject* go =
        entry->InstantiateModel(entry->gameModel, object.position, object.rotation);
    if (!go) return;
    auto* view = go->GetComponent<NetworkView>();
    if (!view) view = go->AddComponent<NetworkView>();
    Remove(view);  // it registered with the default service on creation
    // Service and id are set before the components are told, because their handlers receive this
    // view and ownership checks need both. Removal on destruction also goes to the service set
    // here.
    view->UseService(service_.shared_from_this());
    view->id = ViewId{object.owner, object.object, 0};
    view->SetEnabled(true);
    Add(view);
    engine::Log::Info("Instantiate " + go->name());
    // Handlers get a copy, so a change to the room's player list while they run can't leave them
    // with a dangling reference.
    const NetPlayer owner = *creator;
    const bool mine = object.owner == service_.client().LocalPlayerId();
    // The car root's own components first (body, wheels), then everything below it.
    for (auto& c : go->components())
        if (auto* created = dynamic_cast<NetworkCreated*>(c.get()))
            created->OnNetworkCreated(*view, owner, mine);
    // Walks each child separately: a search from the root would include the root's own components
    // and tell them twice.
    for (auto* t : go->transform()->children())
        for (auto* c : t->gameObject()->GetComponentsInChildren<engine::Component>(true))
            if (auto* created = dynamic_cast<NetworkCreated*>(c))
                created->OnNetworkCreated(*view, owner, mine);
    // Raised last, so listeners see a car whose components have already been set up.
    onCarSpawned().Invoke(go, owner);
}

void NetworkScene::OnDestroyed(const engine::net::NetObject& object) {
    if (NetworkView* v = Find(ViewId{object.owner, object.object, 0})) {
        engine::Log::Info("Removed " + v->gameObject()->name());
        engine::World::Get().Destroy(v->gameObject());
    }
}

// Leaves scene views, unassigned views and this player's own cars in place; only other players'
// objects go.
void NetworkScene::DropRemoteObjects() {
    const uint32_t me = service_.client().LocalPlayerId();
    for (const auto& r : views_)
        if (NetworkView* v = r.Get(); v && v->Assigned() && !v->IsSceneView() && v->id.owner != me)
            engine::World::Get().Destroy(v->gameObject());
}

void NetworkScene::RenumberSceneViews() {
    for (const auto& r : views_)
        if (NetworkView* v = r.Get(); v && v->sceneViewId > 0)
            v->id = ViewId{0, static_cast<uint32_t>(v->sceneViewId), 0};
}

void NetworkScene::OnSerialize() {
    // Iterates over a copy, since a component that adds or removes a view while writing would
    // invalidate the loop over the live list.
    const auto snapshot = views_;
    for (const auto& r : snapshot) {
        NetworkView* v = r.Get();
        if (!v || !v->isActiveAndEnabled() || !v->IsMine() || v->observed.empty()) continue;
        // All components of a view append to one flat list with no markers between them, so the
        // order of the observed list is part of the format and must match on every machine.
        engine::net::Values values;
        for (const auto& o : v->observed)
            if (engine::Component* c = o.Get(); c && c->isActiveAndEnabled())
                dynamic_cast<NetworkObserved*>(c)->OnNetworkWrite(values);
        if (!values.empty()) service_.client().SendStream(v->id, values);
    }
}

void NetworkScene::OnStream(const ViewId& id, uint32_t sender, const engine::net::Values& values) {
    NetworkView* v = Find(id);
    // The owner's state is the source, so a record for a view this machine writes is never read
    // back into it.
    if (!v || v->IsMine()) return;
    // Records come only from the view's owner (the master for scene views), whatever a server
    // lets through.
    if (sender != v->Owner()) {
        engine::Log::Warning("Ignored a record for view " + std::to_string(id.owner) + ":" +
                             std::to_string(id.object) + " from player " + std::to_string(sender) +
                             ", not its owner");
        return;
    }
    // A shared cursor: if the first component takes two values, it moves from 0 to 2 and the next
    // component starts reading there.
    size_t at = 0;
    for (const auto& o : v->observed) {
        engine::Component* c = o.Get();
        if (!c) continue;
        // After a failed read the cursor no longer marks where the next component's values begin,
        // so the rest is dropped. Components already read keep their new values.
        if (!dynamic_cast<NetworkObserved*>(c)->OnNetworkRead(values, at)) {
            engine::Log::Warning("Ignored a malformed record for " + v->gameObject()->name());
            return;
        }
    }
}

void NetworkScene::OnRemoteCall(const ViewId& id, uint32_t sender, const std::string& method,
                                const engine::net::Values& args) {
    NetworkView* v = Find(id);
    const NetPlayer* from = service_.client().FindPlayer(sender);
    if (!v || !from) return;
    const NetPlayer copy = *from;
    // Reaches only components on the view's own object, not its children. Ownership isn't checked
    // here; each receiver gets the sender and decides for itself.
    for (auto& c : v->gameObject()->components())
        if (auto* receiver = dynamic_cast<NetworkCallReceiver*>(c.get()))
            receiver->OnNetworkCall(*v, copy, method, args);
}

}  // namespace game
