// citydrive-tool tuning: a car's stored tuning state, and the canonical text of any tuning text.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "apps/citydrive-tool/ToolCommand.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "game/core/HashedPrefsTag.h"
#include "game/service/TuningController.h"
#include "game/service/TuningState.h"

namespace {

using engine::PlayerPrefs;
using Args = std::vector<std::string>;

constexpr const char* kUsage =
    "  tuning show CAR_ID              the car's stored tuning state as text (the default for a\n"
    "                                  car never tuned); read only\n"
    "  tuning normalize TEXT           the text form of the state read from TEXT (the default\n"
    "                                  state, with a warning, when TEXT cannot be read)";

// The game's own warning for an unreadable text, as the tool's message.
void PrintWarnings(engine::LogCapture& capture) {
    for (const auto& e : capture.Entries())
        if (e.level >= engine::LogLevel::Warning) std::cerr << "citydrive-tool: " << e.text << "\n";
    capture.Clear();
}

int Show(const tool::ToolOptions& options, const std::string& carId) {
    engine::LogCapture capture(true);
    // Read only: where there is no data directory nothing is stored, and none is made.
    std::filesystem::path dir = engine::DataDirectory::Resolve(options.dataDir);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::cout << game::TuningController::GetTuningState(carId).Serialize() << '\n';
        return 0;
    }
    // The game may hold the write lock for a frame's commit: wait for it.
    bool opened = PlayerPrefs::Open(dir, engine::PrefsStore::Options{5000});
    PrintWarnings(capture);
    if (!opened) return tool::Fail("cannot use the preferences in " + dir.string());

    std::string text = game::TuningController::GetTuningState(carId).Serialize();
    PrintWarnings(capture);
    std::cout << text << '\n';
    PlayerPrefs::Close();
    return 0;
}

int RunTuning(const tool::ToolOptions& options, const Args& args) {
    if (args.size() == 2 && args[0] == "show") return Show(options, args[1]);
    if (args.size() == 2 && args[0] == "normalize") {
        engine::LogCapture capture(true);
        std::string text = game::TuningState::CreateOrWarn(args[1], "the text").Serialize();
        PrintWarnings(capture);
        std::cout << text << '\n';
        return 0;
    }
    return tool::Fail("usage: citydrive-tool tuning show CAR_ID | tuning normalize TEXT");
}

CD_TOOL_COMMAND(tool::CommandInfo{"tuning", kUsage, RunTuning});

}  // namespace
