/*
 * Turns scene and template JSON into live objects in three phases that share one read context, one
 * template cache and the first error met. Parsing checks the shape of the whole tree and loads the
 * templates it uses; Begin then queues the top-level nodes, and Step creates one object for each
 * queued job, adding that object's children to the queue. Finish applies the template overrides
 * and, last, the references that had to wait for their targets. Jobs and overrides hold pointers
 * into the parsed JSON, so those documents must stay unchanged until Finish has run. After a
 * failure the objects already created remain, and the caller removes them through roots().
 */
#include "engine/scene/SceneBuilder.h"

#include <fstream>
#include <sstream>

#include "engine/runtime/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

using nlohmann::json;

namespace {

// Turns the parser's exceptions into a false result with a message, so callers can report bad JSON
// like other load errors. An empty text is an error too.
bool ParseJson(std::string_view text, json& out, std::string& error) {
    try {
        out = json::parse(text.begin(), text.end());
        return true;
    } catch (const json::exception& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
        return false;
    }
}

// Stops at the first key not in the list and hands it back in `bad`, so that a misspelt key is
// reported rather than ignored. The node must be an object, because it.key() throws for arrays; an
// empty object passes.
bool OnlyKeys(const json& node, std::initializer_list<const char*> allowed, std::string& bad) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok |= it.key() == a;
        if (!ok) {
            bad = it.key();
            return false;
        }
    }
    return true;
}

// Null means the key is absent. A key whose value is JSON null still gives a pointer, so it goes
// on to the caller's type check and is refused there.
const json* Member(const json& node, const char* key) {
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

}  // namespace

bool ReadTextFile(const std::filesystem::path& path, std::string& out, std::string& error) {
    std::error_code ec;
    // The error_code overload keeps a bad path from throwing. A directory is reported as not found
    // as well.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "file not found";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // Streaming from rdbuf() leaves the flags of `in` alone, so this catches a file that exists
    // but could not be opened. An empty file gets through and gives an empty string; `out` is
    // written only on success.
    if (!in && !in.eof()) {
        error = "cannot read the file";
        return false;
    }
    out = ss.str();
    return true;
}

// --- templates

bool TemplateLibrary::IsSafeName(const std::string& name) {
    // Names become paths under the data root, so an absolute path is refused at once and the loop
    // below checks the name segment by segment.
    if (name.empty() || name.size() > 200 || name.front() == '/') return false;
    std::string segment;
    for (size_t i = 0; i <= name.size(); ++i) {
        // One step past the end acts as a closing '/', so the last segment goes through the same
        // check as the others. For "a/" that extra step finds an empty segment, and the name is
        // refused.
        char c = i < name.size() ? name[i] : '/';
        if (c == '/') {
            // Refuses "a//b" as well as "a/../b", so a name cannot climb out of the folder by its
            // segments.
            if (segment.empty() || segment == "." || segment == "..") return false;
            segment.clear();
            continue;
        }
        // Only these characters may appear; a backslash or a colon, which some platforms treat as
        // part of a path, ends the check.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == ' ' || c == '.';
        if (!ok) return false;
        segment += c;
    }
    return true;
}

const json* TemplateLibrary::Load(const std::string& name, std::string& error) {
    // Only names that passed the checks below are ever stored, so a hit needs no second check.
    // Failures are not stored, and a later call tries the file again.
    if (auto it = loaded_.find(name); it != loaded_.end()) return &it->second;
    if (!IsSafeName(name)) {
        error = "'" + name + "' is not a valid template name";
        return nullptr;
    }
    std::string text, why;
    if (!ReadTextFile(root_ / FileOf(name), text, why)) {
        error = "unknown template '" + name + "' (" + FileOf(name) + ": " + why + ")";
        return nullptr;
    }
    json parsed;
    if (!ParseJson(text, parsed, why)) {
        error = "template '" + name + "': " + FileOf(name) + " is " + why;
        return nullptr;
    }
    if (!parsed.is_object()) {
        error = "template '" + name + "': " + FileOf(name) + " must hold one object";
        return nullptr;
    }
    // The returned pointer leads into the cache, and queued jobs keep such pointers, so loaded_
    // must hold its entries at fixed addresses while more templates are added.
    return &loaded_.emplace(name, std::move(parsed)).first->second;
}

// --- phase 1

SceneBuilder::SceneBuilder(std::filesystem::path dataRoot)
    : dataRoot_(std::move(dataRoot)), templates_(dataRoot_) {
    // Field readers ask about templates through the builder's own cache. The hook captures `this`,
    // so the builder must stay at the same address while ctx_ is in use.
    ctx_.templateExists = [this](const std::string& name, std::string& error) {
        return templates_.Load(name, error) != nullptr;
    };
}

bool SceneBuilder::Fail(SceneError error) {
    // Only the first error is kept, since later ones tend to follow from it. Clearing the queue
    // stops further creation, and the constant false lets callers write `return Fail(...)`.
    if (!failed_) {
        failed_ = true;
        error_ = std::move(error);
    }
    queue_.clear();
    return false;
}

bool SceneBuilder::FailAt(const std::string& file, const std::string& where,
                          const std::string& message) {
    // For errors located by their place in a file; the object path stays empty because there may
    // be no object yet.
    return Fail({file, "", where, message});
}

bool SceneBuilder::ParseFile(const std::string& file) {
    std::string text, why;
    if (!ReadTextFile(dataRoot_ / file, text, why)) return FailAt(file, "", why);
    return ParseText(file, text);
}

bool SceneBuilder::ParseText(const std::string& fileLabel, std::string_view text) {
    sceneFile_ = fileLabel;
    // The file's stem is the fallback name: "levels/cave.json" gives "cave" unless the data has
    // its own "name".
    sceneName_ = std::filesystem::path(fileLabel).stem().string();
    std::string why;
    if (!ParseJson(text, sceneJson_, why)) return FailAt(fileLabel, "", "the file is " + why);
    if (!sceneJson_.is_object()) return FailAt(fileLabel, "", "a scene file holds one object");
    std::string bad;
    if (!OnlyKeys(sceneJson_, {"name", "objects"}, bad))
        return FailAt(fileLabel, bad, "unknown key");
    if (const json* n = Member(sceneJson_, "name")) {
        if (!n->is_string()) return FailAt(fileLabel, "name", "expected a string");
        sceneName_ = n->get<std::string>();
    }
    // A scene without "objects" is valid and empty, but if the key is there it must be a list,
    // because QueueChildren indexes it without checking.
    const json* objects = Member(sceneJson_, "objects");
    if (objects && !objects->is_array())
        return FailAt(fileLabel, "objects", "expected a list of objects");
    std::vector<std::string> stack;
    if (objects)
        for (size_t i = 0; i < objects->size(); ++i)
            if (!CountTree((*objects)[i], fileLabel, "objects[" + std::to_string(i) + "]", 1,
                           stack))
                return false;
    return true;
}

bool SceneBuilder::ParseTemplate(const std::string& name) {
    sceneFile_ = TemplateLibrary::FileOf(name);
    rootTemplate_ = name;
    // Wraps the template in a scene holding a single instance of it, so templates and scene files
    // go through the same counting and building code.
    sceneJson_ = json{{"objects", json::array({json{{"template", name}}})}};
    std::vector<std::string> stack;
    return CountTree(sceneJson_["objects"][0], sceneFile_, "", 1, stack);
}

// Checks the shape that the object builder relies on (lists are lists), depth and size, and
// loads every template the tree uses, so a load fails before it creates anything.
bool SceneBuilder::CountTree(const json& node, const std::string& file, const std::string& where,
                             int depth, std::vector<std::string>& templateStack) {
    // The creation code relies on this check: it calls OnlyKeys on each node, which needs an
    // object.
    if (!node.is_object()) return FailAt(file, where, "expected an object");
    if (depth > kMaxDepth)
        return FailAt(file, where,
                      "hierarchy deeper than " + std::to_string(kMaxDepth) + " levels");
    // Counts across the whole load, templates included, so a small file that nests templates many
    // times over is stopped before anything is created.
    if (++total_ > kMaxObjects)
        return FailAt(file, where, "more than " + std::to_string(kMaxObjects) + " objects");
    if (const json* t = Member(node, "template")) {
        if (!t->is_string()) return FailAt(file, where + ".template", "expected a template name");
        std::string name = t->get<std::string>(), why;
        // The stack holds the templates open on the way down to this node, not all those used so
        // far. A template holding itself through another is caught, while two instances side by
        // side are fine.
        for (auto& open : templateStack)
            if (open == name)
                return FailAt(file, where + ".template", "template '" + name + "' contains itself");
        const json* root = templates_.Load(name, why);
        if (!root) return FailAt(file, where + ".template", why);
        // RunJob expands one template per job and builds its root as a plain object, so a root
        // that named another template could not be built.
        if (Member(*root, "template"))
            return FailAt(TemplateLibrary::FileOf(name), "template",
                          "a template's root cannot be an instance");
        // The recursive call counts the root again. For an instance of a template with a root and
        // 2 children, total_ goes 1, 0, 1, 2, 3: three objects. The depth is passed on unchanged
        // for the same reason.
        --total_;  // the template's root is this object
        templateStack.push_back(name);
        bool ok = CountTree(*root, TemplateLibrary::FileOf(name), "", depth, templateStack);
        templateStack.pop_back();
        if (!ok) return false;
    }
    // For an instance these are the extra children given in the scene, counted on top of the
    // template's own.
    if (const json* children = Member(node, "children")) {
        if (!children->is_array())
            return FailAt(file, where + ".children", "expected a list of objects");
        for (size_t i = 0; i < children->size(); ++i)
            if (!CountTree(
                    (*children)[i], file,
                    where + (where.empty() ? "" : ".") + "children[" + std::to_string(i) + "]",
                    depth + 1, templateStack))
                return false;
    }
    return true;
}

// --- phase 2

struct SceneBuilder::TemplateScope {
    // Empty until the instance root has been created; before that each lookup gives null.
    Ref<GameObject> root;
    // The name in the template file, not the instance's, so references written in the template
    // still work when an instance is renamed.
    std::string rootName;
    // Looks a path up inside one instance only, so two instances of a template never mix up their
    // references. For "/Lamp/Bulb", start is 1 and slash is 5; "Lamp" must equal rootName, and
    // "Bulb" is then searched for below the root. A different first name gives null.
    GameObject* Resolve(const std::string& path) const {
        size_t start = path.find_first_not_of('/');
        if (start == std::string::npos || !root) return nullptr;
        size_t slash = path.find('/', start);
        std::string first =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (first != rootName) return nullptr;
        if (slash == std::string::npos) return root.Get();
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
};

// Call once after a parse that succeeded. The resolver keeps the raw scene pointer, so the scene
// must live until Finish is done.
void SceneBuilder::Begin(Scene* scene, Transform* parent) {
    scene_ = scene;
    Scene* s = scene;
    PathResolver sceneScope = [s](const std::string& path) { return s->FindByPath(path); };
    QueueChildren(Member(sceneJson_, "objects"), parent, sceneScope, sceneFile_, "objects");
    // Only the top-level jobs are in the queue at this point; jobs added later keep the flag
    // unset, so roots_ holds just the objects a failed load has to remove.
    for (Job& job : queue_) job.topLevel = true;
}

void SceneBuilder::QueueChildren(const json* children, Transform* parent,
                                 const PathResolver& resolver, const std::string& file,
                                 const std::string& where) {
    if (!children) return;
    // hasParent is stored next to the reference so that RunJob can tell a parent destroyed in the
    // meantime from a job that never had one. Jobs join at the back, so parents are created before
    // their children, level by level.
    for (size_t i = 0; i < children->size(); ++i)
        queue_.push_back({&(*children)[i], Ref<Transform>(parent), parent != nullptr, resolver,
                          file, where + "[" + std::to_string(i) + "]"});
}

// Creates at most maxObjects objects, which lets a load be spread over several calls. True means
// only that nothing has failed; jobs may still be queued.
bool SceneBuilder::Step(size_t maxObjects) {
    for (size_t n = 0; n < maxObjects && !queue_.empty() && !failed_; ++n) {
        // The job is moved out before it runs, because RunJob adds to the queue and Fail clears
        // it; a reference to the front element would not survive that.
        Job job = std::move(queue_.front());
        queue_.pop_front();
        if (!RunJob(job)) return false;
    }
    return !failed_;
}

bool SceneBuilder::RunJob(const Job& job) {
    if (job.hasParent && !job.parent)
        return FailAt(job.file, job.where, "the parent object was destroyed while loading");
    const json& node = *job.node;
    if (const json* t = Member(node, "template")) {
        std::string why;
        // Parsing already loaded this template, so this is normally a cache hit.
        const json* tmpl = templates_.Load(t->get<std::string>(), why);
        if (!tmpl) return FailAt(job.file, job.where, why);
        auto scope = std::make_shared<TemplateScope>();
        const json* rootName = Member(*tmpl, "name");
        scope->rootName =
            rootName && rootName->is_string() ? rootName->get<std::string>() : "GameObject";
        PathResolver templateScope = [scope](const std::string& p) { return scope->Resolve(p); };
        Job inner = job;  // keeps topLevel: the instance root is the object this job makes
        inner.file = TemplateLibrary::FileOf(t->get<std::string>());
        inner.where = "";
        inner.resolver = templateScope;
        // The template's root is built with the template's file and scope, so its errors name that
        // file and its references stay inside the instance.
        GameObject* go = CreateObject(*tmpl, inner, &node, templateScope);
        if (!go) return false;
        // References read in CreateObject look through this scope when they are resolved later, so
        // it has to be filled by then.
        scope->root.Reset(go);
        // The instance's own settings win over the template's.
        ctx_.file = job.file;
        ctx_.field.clear();
        // Keys the instance leaves out keep the template's values, because absent keys change
        // nothing. ctx_.file was set back first, so errors here name the file that holds the
        // instance.
        if (!ApplyObjectProperties(go, node, true)) return false;
        // Both lists go under the same object but with different scopes: the template's children
        // see only the instance, while children added by the instance see what the file around it
        // sees.
        QueueChildren(Member(*tmpl, "children"), go->transform(), templateScope, inner.file,
                      "children");
        QueueChildren(Member(node, "children"), go->transform(), job.resolver, job.file,
                      job.where + ".children");
        // Held back until Finish, because an override may name a descendant whose job has not run
        // yet. ApplyObjectProperties has already made sure this is a list.
        if (const json* o = Member(node, "overrides"))
            overrides_.push_back({o, Ref<GameObject>(go), job.resolver, job.file});
        return true;
    }
    GameObject* go = CreateObject(node, job, nullptr, job.resolver);
    if (!go) return false;
    QueueChildren(Member(node, "children"), go->transform(), job.resolver, job.file,
                  job.where + ".children");
    return true;
}

// Creates one object from `node`, which is a plain object or a template's root; `instance` is the
// node that uses the template, or null. A null result means the error is already recorded.
GameObject* SceneBuilder::CreateObject(const json& node, const Job& job, const json* instance,
                                       const PathResolver& fieldScope) {
    std::string bad;
    if (!OnlyKeys(node, {"name", "active", "layer", "tag", "transform", "components", "children"},
                  bad)) {
        FailAt(job.file, job.where + (job.where.empty() ? "" : ".") + bad, "unknown key");
        return nullptr;
    }
    // An instance may not list "components"; it changes the template's components through
    // "overrides".
    if (instance && !OnlyKeys(*instance,
                              {"template", "name", "active", "layer", "tag", "transform",
                               "overrides", "children"},
                              bad)) {
        FailAt(job.file, job.where + "." + bad, "unknown key in a template instance");
        return nullptr;
    }
    std::string name = "GameObject";
    if (const json* n = Member(node, "name")) {
        if (!n->is_string()) {
            FailAt(job.file, job.where + ".name", "expected a string, got " + detail::JsonKind(*n));
            return nullptr;
        }
        name = n->get<std::string>();
    }
    // The instance's name is needed now, since the object is created with it and the paths in
    // error messages use it. A name that is not a string is passed over here and refused when the
    // instance's settings are applied.
    if (instance)
        if (const json* n = Member(*instance, "name"); n && n->is_string())
            name = n->get<std::string>();
    GameObject* go = scene_->CreateGameObject(name, job.parent.Get());
    ++created_;
    // Recorded before anything else can fail, so a root whose properties or components turn out
    // bad can still be found and destroyed.
    if (job.topLevel) roots_.emplace_back(go);
    ctx_.file = job.file;
    ctx_.objectPath = go->transform()->Path();
    ctx_.field.clear();
    ctx_.failedField.clear();
    ctx_.resolver = fieldScope;
    if (!ApplyObjectProperties(go, node, false)) return nullptr;
    if (const json* list = Member(node, "components"); list && !AddComponents(go, *list))
        return nullptr;
    return go;
}

// Runs once for a plain object and twice for a template instance, first with the template's root
// and then with the instance's node. Absent keys are left alone, which is what lets the second
// pass lay its values over the first.
bool SceneBuilder::ApplyObjectProperties(GameObject* go, const json& node, bool isInstance) {
    ctx_.objectPath = go->transform()->Path();
    auto fail = [&](const std::string& field, const std::string& message) {
        ctx_.field = field;
        ctx_.failedField.clear();
        return Fail(ctx_.MakeError(message));
    };
    if (const json* n = Member(node, "name"); n && !n->is_string())
        return fail("name", "expected a string");
    if (const json* tag = Member(node, "tag")) {
        if (!tag->is_string())
            return fail("tag", "expected a string, got " + detail::JsonKind(*tag));
        go->SetTag(tag->get<std::string>());
    }
    if (const json* layer = Member(node, "layer")) {
        int value = -1;
        // The range is tested on 64 bits before narrowing; 4294967299 cut to an int would pass as
        // layer 3. A float such as 3.0 is not an integer here and ends in the error below.
        if (layer->is_number_integer() && layer->get<int64_t>() >= 0 && layer->get<int64_t>() < 32)
            value = layer->get<int>();
        else if (layer->is_string())
            value = LayerNames::Resolve(layer->get<std::string>());
        if (value < 0)
            return fail("layer",
                        "expected a layer number 0-31 or a known layer name, got " + layer->dump());
        go->SetLayer(value);
    }
    if (const json* t = Member(node, "transform"); t && !ApplyTransform(go, *t)) return false;
    if (const json* active = Member(node, "active")) {
        if (!active->is_boolean())
            return fail("active", "expected true or false, got " + detail::JsonKind(*active));
        go->SetActive(active->get<bool>());
    }
    if (isInstance) {
        const json* o = Member(node, "overrides");
        if (o && !o->is_array()) return fail("overrides", "expected a list of overrides");
    }
    return true;
}

bool SceneBuilder::ApplyTransform(GameObject* go, const json& t) {
    auto fail = [&](const std::string& field, const std::string& message) {
        ctx_.field = "transform." + field;
        ctx_.failedField.clear();
        return Fail(ctx_.MakeError(message));
    };
    if (!t.is_object()) return fail("", "expected an object");
    std::string bad;
    if (!OnlyKeys(t, {"position", "rotation", "scale"}, bad)) return fail(bad, "unknown key");
    float v[4];
    Transform* tr = go->transform();
    if (const json* p = Member(t, "position")) {
        if (!detail::ReadFloats(*p, 3, v)) return fail("position", "expected [x, y, z]");
        tr->SetLocalPosition({v[0], v[1], v[2]});
    }
    // Three numbers are Euler angles and four a quaternion. The quaternion is normalized, so
    // rounded values work: [0, 0.7, 0, 0.7] has length about 0.99 and becomes [0, 0.7071, 0,
    // 0.7071].
    if (const json* r = Member(t, "rotation")) {
        if (detail::ReadFloats(*r, 3, v))
            tr->SetLocalRotation(Quaternion::Euler(v[0], v[1], v[2]));
        else if (detail::ReadFloats(*r, 4, v))
            tr->SetLocalRotation(Quaternion{v[0], v[1], v[2], v[3]}.normalized());
        else
            return fail("rotation", "expected [pitch, yaw, roll] or [x, y, z, w]");
    }
    if (const json* s = Member(t, "scale")) {
        if (!detail::ReadFloats(*s, 3, v)) return fail("scale", "expected [x, y, z]");
        tr->SetLocalScale({v[0], v[1], v[2]});
    }
    return true;
}

// Adds the components in list order. On an error the ones already added stay on the object, which
// the caller removes as a whole.
bool SceneBuilder::AddComponents(GameObject* go, const json& list) {
    auto fail = [&](const std::string& field, const std::string& message) {
        ctx_.field = field;
        ctx_.failedField.clear();
        return Fail(ctx_.MakeError(message));
    };
    if (!list.is_array()) return fail("components", "expected a list of components");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        std::string at = "components[" + std::to_string(i) + "]", bad;
        if (!c.is_object()) return fail(at, "expected an object");
        if (!OnlyKeys(c, {"type", "enabled", "fields"}, bad))
            return fail(at + "." + bad, "unknown key");
        const json* type = Member(c, "type");
        if (!type || !type->is_string())
            return fail(at + ".type", "a component needs a \"type\" string");
        const TypeInfo* info = TypeRegistry::Get().Find(type->get<std::string>());
        if (!info || !info->isComponent)
            return fail(at, "unknown component type '" + type->get<std::string>() + "'");
        // A type can be registered without a factory; it is then known by name but cannot be made
        // from data, and gets its own message.
        if (!info->createComponent)
            return fail(info->name,
                        "component type '" + info->name + "' cannot be created from data");
        Component* comp = go->AddComponentInstance(info->createComponent());
        if (const json* enabled = Member(c, "enabled")) {
            if (!enabled->is_boolean())
                return fail(info->name + ".enabled", "expected true or false");
            comp->SetEnabled(enabled->get<bool>());
        }
        if (const json* fields = Member(c, "fields")) {
            if (!fields->is_object()) return fail(info->name + ".fields", "expected an object");
            // The field readers take a void*, so the component must first be cast to its
            // registered type; the address of its Component base may differ.
            if (!ReadFields(info->castFromComponent(comp), *info, *fields)) return false;
        }
    }
    return true;
}

// Used for new components and for overrides alike, so only the fields named in the data change.
// They are read in the JSON object's sorted key order, not in file order, and those before a
// failing one stay changed.
bool SceneBuilder::ReadFields(void* instance, const TypeInfo& type, const json& fields) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        ctx_.field = type.name + "." + it.key();
        ctx_.failedField.clear();
        const FieldInfo* f = type.FindField(it.key());
        if (!f) return Fail(ctx_.MakeError("unknown field of " + type.name));
        std::string why;
        if (!f->read(instance, it.value(), ctx_, why)) return Fail(ctx_.MakeError(why));
    }
    ctx_.field.clear();
    return true;
}

// --- phase 3

bool SceneBuilder::ApplyOverrides(const Override& o) {
    if (!o.root)
        return FailAt(o.file, "overrides", "the template instance was destroyed while loading");
    ctx_.file = o.file;
    // References in an override are resolved in the scope of the file that holds the instance, so
    // they can point at objects outside the template.
    ctx_.resolver = o.resolver;
    for (size_t i = 0; i < o.list->size(); ++i) {
        const json& entry = (*o.list)[i];
        ctx_.objectPath = o.root->transform()->Path();
        ctx_.failedField.clear();
        ctx_.field = "overrides[" + std::to_string(i) + "]";
        std::string bad;
        if (!entry.is_object()) return Fail(ctx_.MakeError("expected an object"));
        if (!OnlyKeys(entry, {"path", "component", "fields"}, bad))
            return Fail(ctx_.MakeError("unknown key '" + bad + "'"));
        const json* path = Member(entry, "path");
        const json* component = Member(entry, "component");
        const json* fields = Member(entry, "fields");
        if ((path && !path->is_string()) || !component || !component->is_string() || !fields ||
            !fields->is_object())
            return Fail(ctx_.MakeError(
                "an override needs \"component\" and \"fields\", and \"path\" is a string"));
        GameObject* target = o.root.Get();
        // The path starts below the instance root; a missing or empty one means the root itself.
        if (path && !path->get<std::string>().empty()) {
            Transform* t = target->transform()->Find(path->get<std::string>());
            if (!t)
                return Fail(ctx_.MakeError("no object '" + path->get<std::string>() +
                                           "' in the template instance"));
            target = t->gameObject();
        }
        ctx_.objectPath = target->transform()->Path();
        const TypeInfo* info = TypeRegistry::Get().Find(component->get<std::string>());
        if (!info || !info->isComponent)
            return Fail(
                ctx_.MakeError("unknown component type '" + component->get<std::string>() + "'"));
        Component* comp = nullptr;
        // Takes the first live component that casts to the named type, so with two of the same
        // type on an object only the first is changed.
        for (auto& c : target->components())
            if (!c->IsDestroyed() && info->castFromComponent(c.get())) {
                comp = c.get();
                break;
            }
        if (!comp) return Fail(ctx_.MakeError("the object has no component '" + info->name + "'"));
        if (!ReadFields(info->castFromComponent(comp), *info, *fields)) return false;
    }
    return true;
}

bool SceneBuilder::Finish() {
    if (failed_) return false;
    if (!queue_.empty()) Step(queue_.size());
    if (failed_) return false;
    for (const Override& o : overrides_)
        if (!ApplyOverrides(o)) return false;
    overrides_.clear();
    SceneError err;
    // Comes last, when the objects exist and the overrides, which can add waiting references of
    // their own, have been read.
    if (!ctx_.RunDeferred(err)) return Fail(err);
    return true;
}

}  // namespace engine
