#pragma once
// Graphics quality levels: named presets, the current one, and the values the front end and
// the cull distances read from it. Process-wide, as the player's choice is.
#include <string>
#include <vector>

namespace engine {

struct QualityLevel {
    std::string name;
    float lodBias = 1.0f;          // scales level-of-detail and cull distances
    float shadowDistance = 50.0f;  // metres
    int pixelLightCount = 2;
    int antiAliasing = 0;  // samples: 0, 2, 4, 8
};

class QualitySettings {
public:
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int GetQualityLevel();
    // Clamped into the defined levels; takes that level's values (lodBias included).
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // The current values, adjustable on their own until the next level change.
    static float lodBias();
    static void SetLodBias(float bias);
    static float shadowDistance();
    static int pixelLightCount();
    static int antiAliasing();

    // Replaces the presets (a front end with its own list); an empty list is ignored.
    static void SetLevels(std::vector<QualityLevel> levels, int current);
    // The built-in presets ("Very Low" … "Ultra"), level "High".
    static void ResetToDefaults();
};

}  // namespace engine
