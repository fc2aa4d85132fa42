#pragma once
// The first city as the game starts it, headless: a fresh world, a memory-only preference store,
// the repository's layer table, data root and build list, and optionally the navigation hook on
// a cache directory. One session at a time (the world is a singleton).
#include <functional>
#include <string>

#include "engine/runtime/Math.h"

namespace engine {
class Scene;
}

namespace citybench {

class CitySession {
public:
    // navCacheDir empty: no navigation mesh is built on load.
    explicit CitySession(const std::string& navCacheDir);
    ~CitySession();
    CitySession(const CitySession&) = delete;
    CitySession& operator=(const CitySession&) = delete;

    // Loads scenes/city.json through the build list; aborts the program on failure, since
    // every figure after it would be meaningless.
    engine::Scene* LoadCity();

    // Puts the player into his car (as the enter button does) and holds throttle and steer.
    void DriveOff(float throttle, float steer);
    float CarSpeedKmh() const;
    // Called every frame while measured: a car that stopped against something (or wandered off
    // the map) is put back where it drove off, so the figures are of a car that drives.
    void KeepDriving();

private:
    int cityIndex_ = -1;
    engine::Vector3 startPosition_;
    engine::Quaternion startRotation_;
    int frames_ = 0;
};

// A session kept alive between calls of one benchmark (its setup is dear): `release` ends it,
// and runs before any other session starts (or from ReleaseKeptSession).
void KeepUntilNextSession(std::function<void()> release);
void ReleaseKeptSession();

// The physics layer table, loaded from the repository's data/layers.json.
void LoadLayers();
void UnloadLayers();

// A temporary directory, removed on destruction.
class TempDir {
public:
    explicit TempDir(const std::string& tag);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    void Empty();  // removes every file in it, keeping the directory

private:
    std::string path_;
};

}  // namespace citybench
