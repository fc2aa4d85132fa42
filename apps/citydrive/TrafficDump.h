#pragma once
// The traffic part of the `dump` line: each active traffic car (its path, position, heading,
// speed in km/h, whether it is knocked out, its horn blasts) and the AI-driven cars.
#include <nlohmann/json.hpp>

namespace app {

nlohmann::json TrafficJson();

}  // namespace app
