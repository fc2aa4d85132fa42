#pragma once
// The city's own synthesised sounds, registered by name with the clip library when the library
// loads, so scene data can name them: the three "city_theme_N" pieces of the ambient playlist,
// "ambience_square", "ambience_harbour", "ambience_traffic", and "civilian_cry".
namespace game::CityLifeSounds {

// The base note of each theme (Hz): a test can tell the pieces apart by it.
inline constexpr float kThemeBase[3] = {220.0f, 294.0f, 370.0f};
inline constexpr float kThemeSeconds = 6.0f;

// Registers the clips (again after a library reset); done once at load already.
void RegisterAll();

}  // namespace game::CityLifeSounds
