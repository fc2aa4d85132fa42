#pragma once
// Scene data names clips by name ("horn", or a name given to AudioClip::Register); null is none.
// Include this (it needs engine/scene) wherever a component registers a clip field or list.
#include "engine/audio/AudioClip.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

template <>
struct FieldCodec<AudioClipPtr> {
    static std::string TypeName() { return "AudioClip"; }
    static bool Read(AudioClipPtr& out, const nlohmann::json& v, SceneReadContext& ctx,
                     std::string& error) {
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        if (!v.is_string())
            return ctx.Fail(error, "expected a clip name or null, got " + detail::JsonKind(v));
        out = AudioClip::Find(v.get<std::string>());
        if (!out) return ctx.Fail(error, "unknown audio clip '" + v.get<std::string>() + "'");
        return true;
    }
    static nlohmann::json Write(const AudioClipPtr& clip) {
        return clip ? nlohmann::json(clip->name()) : nlohmann::json(nullptr);
    }
};

}  // namespace engine
