/*
 * Keeps one process-wide table of 32 layer names and collision bit masks, filled lazily from a
 * JSON file. Public calls that read or edit the table go through Loaded(), which reads the file
 * when the loaded flag is down; SetPath and Reset only lower that flag, so the next access does
 * the reading. Parsing fills a scratch table that is copied over on success, which keeps half-read
 * data out of the shared one. A reload replaces the masks, so run-time matrix edits do not survive
 * it.
 */
#include "engine/physics/Layers.h"

#include <array>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

struct Table {
    std::array<std::string, Layers::kCount> names;
    std::array<uint32_t, Layers::kCount> masks;
    bool loaded = false;
    std::string path;
    uint32_t version = 1;
};

// A function-local static is built on the first call, so other static initialisers can use the
// table whatever order they run in.
Table& State() {
    static Table t;
    return t;
}

void SetDefaults(Table& t) {
    t.names = {};
    t.names[0] = "Default";
    t.names[1] = "TransparentFX";
    t.names[2] = "Ignore Raycast";
    t.names[4] = "Water";
    t.names[5] = "UI";
    t.masks.fill(0xFFFFFFFFu);
}

std::string DefaultPath() {
    const std::string relative = "data/layers.json";
    if (std::filesystem::exists(relative)) return relative;
#ifdef CD_SOURCE_DATA_DIR
    return std::string(CD_SOURCE_DATA_DIR) + "/layers.json";
#else
    return relative;
#endif
}

// Parses into `t`; returns an empty string on success, else the reason.
std::string Parse(const std::string& path, Table& t) {
    std::ifstream in(path);
    if (!in) return "cannot open the file";
    // With exceptions turned off, a syntax error comes back as a discarded value instead of a
    // throw.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return "not valid JSON";
    if (!doc.is_object()) return "the top level must be an object";
    auto names = doc.find("layers");
    if (names == doc.end() || !names->is_array()) return "\"layers\" must be an array of names";
    if (names->size() > Layers::kCount) return "\"layers\" has more than 32 entries";
    t.names = {};
    t.masks.fill(0xFFFFFFFFu);
    for (size_t i = 0; i < names->size(); ++i) {
        const auto& n = (*names)[i];
        if (!n.is_string()) return "layer " + std::to_string(i) + " is not a string";
        std::string name = n.get<std::string>();
        // A layer's number is its position in the array. Empty names skip the duplicate test, so
        // ["A", "", ""] is accepted while ["A", "B", "A"] fails at i = 2.
        for (size_t j = 0; j < i && !name.empty(); ++j)
            if (t.names[j] == name) return "layer name \"" + name + "\" is used twice";
        t.names[i] = std::move(name);
    }
    auto find = [&](const std::string& name) {
        for (int i = 0; i < Layers::kCount; ++i)
            if (!name.empty() && t.names[i] == name) return i;
        return -1;
    };
    // Without this key the masks stay all ones and the parse still succeeds.
    auto ignore = doc.find("ignoreCollisions");
    if (ignore == doc.end()) return {};
    if (!ignore->is_array()) return "\"ignoreCollisions\" must be an array of name pairs";
    for (const auto& pair : *ignore) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            return "each \"ignoreCollisions\" entry must be a pair of layer names";
        int a = find(pair[0].get<std::string>()), b = find(pair[1].get<std::string>());
        if (a < 0 || b < 0) return "\"ignoreCollisions\" names an unknown layer: " + pair.dump();
        // Both rows are cleared to keep the matrix symmetric: for layers 1 and 3, row 1 becomes
        // 0xFFFFFFF7 and row 3 becomes 0xFFFFFFFD.
        t.masks[a] &= ~(1u << b);
        t.masks[b] &= ~(1u << a);
    }
    return {};
}

Table& Loaded() {
    Table& t = State();
    if (!t.loaded) {
        // Raised before parsing, so a bad file is read and logged once here rather than on each
        // access.
        t.loaded = true;
        SetDefaults(t);
        std::string path = t.path.empty() ? DefaultPath() : t.path;
        Table parsed;
        std::string error = Parse(path, parsed);
        if (error.empty()) {
            t.names = parsed.names;
            t.masks = parsed.masks;
        } else {
            Log::Error("layers: " + path + ": " + error +
                       "; using the built-in layers, all colliding");
        }
        // Bumped after a failed parse too, since falling back to the defaults may also change the
        // masks.
        ++t.version;
    }
    return t;
}

}  // namespace

bool Layers::Load(const std::string& path) {
    Table& t = State();
    t.path = path;
    t.loaded = false;
    Loaded();
    Table probe;
    return Parse(path, probe).empty();
}

void Layers::SetPath(const std::string& path) {
    State().path = path;
    State().loaded = false;
}

void Layers::Reset() {
    State().path.clear();
    State().loaded = false;
}

// The reference points into the shared table, so its text can change with a later reload.
const std::string& Layers::Name(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= kCount) return empty;
    return Loaded().names[layer];
}

int Layers::Find(std::string_view name) {
    if (name.empty()) return -1;
    Table& t = Loaded();
    for (int i = 0; i < kCount; ++i)
        if (t.names[i] == name) return i;
    return -1;
}

bool Layers::Collides(int a, int b) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
    return (Loaded().masks[a] >> b) & 1u;
}

uint32_t Layers::CollisionMask(int layer) {
    if (layer < 0 || layer >= kCount) return 0;
    return Loaded().masks[layer];
}

// The version rises even when the bits already had the wanted value.
void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
    Table& t = Loaded();
    if (ignore) {
        t.masks[a] &= ~(1u << b);
        t.masks[b] &= ~(1u << a);
    } else {
        t.masks[a] |= 1u << b;
        t.masks[b] |= 1u << a;
    }
    ++t.version;
}

// Going through Loaded() makes a pending reload happen first, so the number returned already
// counts it.
uint32_t Layers::version() {
    return Loaded().version;
}

// Scene data and LayerMask::NameToLayer read names through the runtime's hooks.
static const bool layerHooksInstalled = [] {
    LayerNames::SetResolver([](const std::string& name) { return Layers::Find(name); });
    LayerNames::SetNamer([](int layer) { return Layers::Name(layer); });
    return true;
}();

}  // namespace engine
