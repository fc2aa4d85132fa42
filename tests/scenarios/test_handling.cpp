// citydrive-tool handling drives each catalogue car's own template on the flat test track: the
// figures a player feels are there and plausible, and every car reaches its design top speed.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "ProcessRunner.h"

#ifdef CD_TOOL_BINARY

using nlohmann::json;

namespace {

std::vector<std::string> CatalogueIds() {
    std::ifstream in(CD_SOURCE_DIR "/data/assets/Cars.json");
    json catalogue = json::parse(in, nullptr, false);
    std::vector<std::string> ids;
    if (catalogue.is_object() && catalogue["cars"].is_array())
        for (const json& car : catalogue["cars"]) ids.push_back(car.value("id", ""));
    return ids;
}

}  // namespace

TEST(Handling, EveryCatalogueCarReachesItsDesignTopSpeed) {
    const std::vector<std::string> ids = CatalogueIds();
    ASSERT_FALSE(ids.empty());
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        auto r = scenario::Run(CD_TOOL_BINARY, {"handling", id}, 120);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        json h = json::parse(r.out, nullptr, false);
        ASSERT_TRUE(h.is_object()) << r.out;
        for (const char* key :
             {"zeroTo100", "topSpeed", "designTopSpeed", "brake100To0", "lateralG"})
            ASSERT_TRUE(h[key].is_number()) << key << " in " << r.out;
        const double design = h["designTopSpeed"].get<double>();
        ASSERT_GT(design, 100);
        EXPECT_NEAR(h["topSpeed"].get<double>(), design, design * 0.05);
        // Road-car figures: 0-100 in a few seconds, stopping from 100 in tens of metres, and
        // cornering with the grip of road tyres.
        EXPECT_GT(h["zeroTo100"].get<double>(), 2.5);
        EXPECT_LT(h["zeroTo100"].get<double>(), 15);
        EXPECT_GT(h["brake100To0"].get<double>(), 25);
        EXPECT_LT(h["brake100To0"].get<double>(), 70);
        EXPECT_GT(h["lateralG"].get<double>(), 0.6);
        EXPECT_LT(h["lateralG"].get<double>(), 2.5);
    }
}

TEST(Handling, AnUnknownCarOrMissingIdIsAnError) {
    auto unknown = scenario::Run(CD_TOOL_BINARY, {"handling", "spaceship"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("no car 'spaceship' in the catalogue (hatchback"), std::string::npos)
        << unknown.err;
    auto missing = scenario::Run(CD_TOOL_BINARY, {"handling"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("usage: citydrive-tool handling CAR_ID"), std::string::npos)
        << missing.err;
}

#endif
