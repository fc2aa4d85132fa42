#pragma once
// A template named in scene data; the name resolves to "templates/<name>.json" under the data root.
#include <string>

namespace engine {

struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

}  // namespace engine
