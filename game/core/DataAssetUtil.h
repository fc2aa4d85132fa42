#pragma once
// Named data assets ("Cars", "AdsSettings", localisation settings): JSON files under the data
// root, read into registered record types. A missing or malformed asset logs one clear message
// and gives none.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

struct DataAssetUtil {
    // The file of an asset: "<data root>/assets/<name>.json".
    static std::string PathOf(const std::string& fileName);

    template <typename T>
    static std::optional<T> Get(const std::string& fileName) {
        std::string text;
        if (!ReadText(fileName, text)) return std::nullopt;
        nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded()) {
            engine::Log::Error("data asset '" + fileName + "': not valid JSON (" +
                               PathOf(fileName) + ")");
            return std::nullopt;
        }
        engine::SceneReadContext ctx;
        ctx.file = "assets/" + fileName + ".json";
        ctx.objectPath = fileName;
        T value{};
        std::string error;
        engine::SceneError failure;
        if (!engine::FieldCodec<T>::Read(value, json, ctx, error) || !ctx.RunDeferred(failure)) {
            if (error.empty()) error = failure.message;
            engine::Log::Error("data asset '" + fileName + "': " +
                               (ctx.failedField.empty() ? "" : ctx.failedField + ": ") + error);
            return std::nullopt;
        }
        return value;
    }

private:
    static bool ReadText(const std::string& fileName, std::string& out);
};

}  // namespace game
