/*
 * Numbers objects from one atomic counter and ties each shared handle to its object's lifetime.
 */
#include "engine/runtime/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> gNextId{1};
}

Object::Object() : id_(gNextId++), handle_(std::make_shared<ObjectHandle>()) {
    handle_->object = this;
}

Object::~Object() {
    handle_->object = nullptr;
}

}  // namespace engine
