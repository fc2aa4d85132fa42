#pragma once
// The words of one script line, and the parsing of the commands that name objects, component
// types and their members (find, call, set, select).
#include <string>
#include <vector>

#include "apps/citydrive/Script.h"

namespace app {

class ScriptLine {
public:
    // Splits at blanks; "double quotes" keep a word with spaces together; '#' at the start or
    // after a blank (outside quotes) ends the line.
    explicit ScriptLine(const std::string& raw);

    const std::vector<std::string>& words() const { return words_; }
    // Why the line cannot be split (an unclosed quote), else empty.
    const std::string& error() const { return error_; }
    // The text from word `first` to the end, as written (a single quoted word loses its quotes).
    std::string RestFrom(size_t first) const;
    // The text of words [first, last) as written.
    std::string Span(size_t first, size_t last) const;
    bool Quoted(size_t word) const { return quoted_[word]; }

private:
    std::string text_;
    std::vector<std::string> words_;
    std::vector<size_t> begin_, end_;  // offsets in text_ (quotes included)
    std::vector<bool> quoted_;
    std::string error_;
};

// Fills `c` from a find, call, set or select line, checking the names against the component
// registry; false with `error` set when the line is wrong.
bool ParseProbeCommand(const ScriptLine& line, ScriptCommand& c, std::string& error);

}  // namespace app
