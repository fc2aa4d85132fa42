#pragma once
// The tuning text travels as player properties of at most 255 UTF-16 code units each, under
// "tuning_state_part0", "tuning_state_part1", ... Readers join pieces up to the first gap.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/NetValue.h"

namespace game {

inline constexpr size_t kTuningPieceLength = 255;  // UTF-16 code units

// "{0}_part{1}" of "tuning_state" and the index.
std::string TuningPieceKey(size_t index);

// Cuts the text into pieces of 255 code units; a piece that would end between the halves of a
// surrogate pair ends one unit early, so every piece is valid text on its own. Empty: no piece.
std::vector<std::pair<std::string, std::string>> SplitTuningState(const std::string& text);

// Joins the string pieces 0, 1, 2, ... of a property table, stopping at the first missing one.
std::string JoinTuningState(const engine::net::Properties& properties);

// Null entries (deletions) for published pieces at or beyond `keptCount`, so a shorter text
// leaves no stale tail behind.
engine::net::Properties StaleTuningPieces(const engine::net::Properties& published,
                                          size_t keptCount);

}  // namespace game
