#pragma once
// What a field codec needs while a scene or template is read: where it is (for messages), how to
// turn an object path into an object, and a queue of work that has to wait until every object of
// the scene or template exists (references, notification bindings).
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// The one message a failed load reports: "<file>: object '<path>', <field>: <message>".
struct SceneError {
    std::string file;
    std::string objectPath;
    std::string field;
    std::string message;
    std::string ToString() const;
};

// Resolves "Root/Child/Grandchild" within one scene or template instance; null when absent.
using PathResolver = std::function<GameObject*(const std::string& path)>;

class SceneReadContext {
public:
    using Fixup = std::function<bool(SceneReadContext& ctx, std::string& error)>;

    std::string file;        // the data file being read, relative to the data root
    std::string objectPath;  // the object being read
    std::string field;       // "Mover.speed", "Button.onClick[1].target"
    PathResolver resolver;   // the scope of paths in `file`

    // True when a template file of this name can be loaded (set by the loader).
    std::function<bool(const std::string& name, std::string& error)> templateExists;

    GameObject* Resolve(const std::string& path) const {
        return resolver ? resolver(path) : nullptr;
    }

    // Codecs report a bad value through this, so the message names the innermost field
    // ("onClick[1].target") even after the nested scopes have closed.
    bool Fail(std::string& error, const std::string& message) {
        error = message;
        failedField = field;
        return false;
    }
    std::string failedField;

    // Queues `fixup` to run once every object exists; it runs with the location and scope that
    // are current now.
    void Defer(Fixup fixup);
    // Runs every queued fixup in order; stops at the first failure and fills `error`.
    bool RunDeferred(SceneError& error);
    size_t pendingCount() const { return deferred_.size(); }

    SceneError MakeError(const std::string& message) const {
        return {file, objectPath, failedField.empty() ? field : failedField, message};
    }

private:
    struct Deferred {
        std::string file, objectPath, field;
        PathResolver resolver;
        Fixup fixup;
    };
    std::vector<Deferred> deferred_;
};

// Keeps ctx.field extended by `suffix` for as long as it lives (list indices, record fields).
class FieldScope {
public:
    FieldScope(SceneReadContext& ctx, const std::string& suffix) : ctx_(ctx), saved_(ctx.field) {
        ctx.field += suffix;
    }
    ~FieldScope() { ctx_.field = saved_; }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    SceneReadContext& ctx_;
    std::string saved_;
};

}  // namespace engine
