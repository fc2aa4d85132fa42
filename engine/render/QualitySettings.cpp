/*
 * Keeps the presets, the chosen index and a working copy of that preset's values in one
 * process-wide state, built on first use. SetQualityLevel refreshes the copy and the value getters
 * read it, so SetLodBias can change it without altering the preset. SetLevels goes through the
 * same step after replacing the list.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::vector<QualityLevel> DefaultLevels() {
    return {{"Very Low", 0.3f, 15.0f, 0, 0},  {"Low", 0.4f, 20.0f, 0, 0},
            {"Medium", 0.7f, 20.0f, 1, 0},    {"High", 1.0f, 40.0f, 2, 2},
            {"Very High", 1.5f, 70.0f, 3, 4}, {"Ultra", 2.0f, 150.0f, 4, 8}};
}
constexpr int kDefaultLevel = 3;

struct State {
    std::vector<QualityLevel> levels = DefaultLevels();
    int current = kDefaultLevel;
    // Must stay declared after levels, which it copies from: members initialise in declaration
    // order.
    QualityLevel values = levels[kDefaultLevel];
};
State& S() {
    static State state;
    return state;
}

}  // namespace

const std::vector<QualityLevel>& QualitySettings::levels() {
    return S().levels;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (auto& l : S().levels) out.push_back(l.name);
    return out;
}

int QualitySettings::GetQualityLevel() {
    return S().current;
}

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    State& s = S();
    // With six levels, 9 becomes 5 and -1 becomes 0. Choosing the same level again also discards a
    // bias set on its own.
    s.current = std::clamp(index, 0, static_cast<int>(s.levels.size()) - 1);
    s.values = s.levels[static_cast<size_t>(s.current)];
}

float QualitySettings::lodBias() {
    return S().values.lodBias;
}
void QualitySettings::SetLodBias(float bias) {
    if (std::isfinite(bias) && bias > 0) S().values.lodBias = bias;
}
float QualitySettings::shadowDistance() {
    return S().values.shadowDistance;
}
int QualitySettings::pixelLightCount() {
    return S().values.pixelLightCount;
}
int QualitySettings::antiAliasing() {
    return S().values.antiAliasing;
}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels, int current) {
    // An empty list would leave the clamp with an upper bound of -1 and no level to copy.
    if (levels.empty()) return;
    S().levels = std::move(levels);
    SetQualityLevel(current);
}

void QualitySettings::ResetToDefaults() {
    SetLevels(DefaultLevels(), kDefaultLevel);
}

}  // namespace engine
