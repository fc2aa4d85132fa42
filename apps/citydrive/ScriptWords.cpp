/*
 * Splits a script line into words while remembering where each lies in the raw text, then parses
 * find, select, set and call from them. The offsets matter because paths and values may hold
 * spaces and are recovered as written, not glued together from words. Types and members are looked
 * up in the TypeRegistry, so they must be registered before a script is parsed. ParseProbeCommand
 * reads the first word unchecked and therefore needs a line with at least one word.
 */
#include "apps/citydrive/ScriptWords.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/scene/TypeRegistry.h"

namespace app {

// On an error the words read so far stay in place, so check error() before using them.
ScriptLine::ScriptLine(const std::string& raw) : text_(raw) {
    size_t i = 0;
    const size_t n = text_.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(text_[i]))) ++i;
        // Tested only where a word begins, so a '#' inside a word, as in a#b, is kept.
        if (i >= n || text_[i] == '#') break;
        size_t start = i;
        std::string word;
        bool quoted = text_[i] == '"';
        if (quoted) {
            // There is no escape for a quote: the next one closes the word. An empty pair of
            // quotes still adds an empty word.
            size_t close = text_.find('"', i + 1);
            if (close == std::string::npos) {
                error_ = "a quote is not closed";
                return;
            }
            word = text_.substr(i + 1, close - i - 1);
            i = close + 1;
            if (i < n && !std::isspace(static_cast<unsigned char>(text_[i]))) {
                error_ = "a quoted word must end at a blank";
                return;
            }
        } else {
            while (i < n && !std::isspace(static_cast<unsigned char>(text_[i]))) ++i;
            word = text_.substr(start, i - start);
        }
        words_.push_back(word);
        // The offsets include the quotes. In call "A B" T Op, the second word is A B with begin 5
        // and end 10.
        begin_.push_back(start);
        end_.push_back(i);
        quoted_.push_back(quoted);
    }
}

// Quotes are dropped only when the quoted word is the last one. With more words after it, the raw
// text is returned with its quotes and inner spacing; trailing blanks and a comment are left out
// either way.
std::string ScriptLine::RestFrom(size_t first) const {
    if (first >= words_.size()) return "";
    if (first + 1 == words_.size() && quoted_[first]) return words_[first];
    return Span(first, words_.size());
}

std::string ScriptLine::Span(size_t first, size_t last) const {
    if (first >= last || last > words_.size()) return "";
    return text_.substr(begin_[first], end_[last - 1] - begin_[first]);
}

namespace {

using engine::TypeInfo;
using engine::TypeRegistry;
using nlohmann::json;

// A type that is registered but is not a component counts as unknown.
const TypeInfo* ComponentType(const std::string& name) {
    const TypeInfo* info = TypeRegistry::Get().Find(name);
    return info && info->isComponent ? info : nullptr;
}

std::string Names(const TypeInfo& info, bool fields) {
    std::string out;
    if (fields)
        for (const auto& f : info.fields) out += (out.empty() ? "" : ", ") + f.name;
    else
        for (const auto& o : info.operations) out += (out.empty() ? "" : ", ") + o.name;
    return out.empty() ? "none" : out;
}

bool HasMember(const TypeInfo& info, const std::string& name, bool field) {
    return field ? info.FindField(name) != nullptr : info.FindOperation(name) != nullptr;
}

// Splits "PATH TYPE MEMBER ..." where PATH may hold spaces: the path ends before the first word
// that is a registered component type followed by one of its members. Returns the index of the
// TYPE word, or 0 with `error` set.
size_t SplitAtType(const ScriptLine& line, bool field, std::string& error) {
    const auto& w = line.words();
    const char* what = field ? "field" : "operation";
    // Too short for command, path, type and member. error stays empty here, and the caller fills
    // in the usage text.
    if (w.size() < 4) return 0;
    const TypeInfo* firstType = nullptr;
    size_t firstAt = 0;
    // For an unquoted path the search stops one word before the end, so that w[k + 1] exists.
    size_t last = line.Quoted(1) ? 2 : w.size() - 2;  // a quoted path is one word
    for (size_t k = 2; k <= last; ++k) {
        const TypeInfo* info = ComponentType(w[k]);
        if (!info) continue;
        // Needing a member after the type lets a path contain a type name. If Camera is a type
        // with a field fov, then in "set Main Camera Camera fov 60" word 2 is followed by Camera,
        // which is no field, so the search goes on and returns 3.
        if (HasMember(*info, w[k + 1], field)) return k;
        // Kept only for the error message, which then lists the members of the first type found.
        if (!firstType) {
            firstType = info;
            firstAt = k;
        }
    }
    if (firstType)
        error = firstType->name + " has no " + what + " '" + w[firstAt + 1] + "' (its " + what +
                "s: " + Names(*firstType, field) + ")";
    else
        error = "no registered component type named after the path";
    return 0;
}

bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// The whole text must be used up: 12x fails, and so does a number too large for long long.
bool ParseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseArg(const std::string& kind, const std::string& text, json& out, std::string& error) {
    if (kind == "string") {
        out = text;
        return true;
    }
    if (kind == "bool") {
        if (text != "true" && text != "false") {
            error = "the argument is true or false, not '" + text + "'";
            return false;
        }
        out = text == "true";
        return true;
    }
    if (kind == "int") {
        long long v = 0;
        if (!ParseInt(text, v)) {
            error = "the argument is a whole number, not '" + text + "'";
            return false;
        }
        out = v;
        return true;
    }
    // Kinds other than string, bool and int are read as a floating-point number. from_chars
    // accepts inf and nan, which JSON cannot hold, hence the isfinite test.
    double d = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(d)) {
        error = "the argument is a number, not '" + text + "'";
        return false;
    }
    out = d;
    return true;
}

}  // namespace

bool ParseProbeCommand(const ScriptLine& line, ScriptCommand& c, std::string& error) {
    const auto& w = line.words();
    const std::string& cmd = w[0];
    if (cmd == "find") {
        if (w.size() != 2) return Fail(error, "find needs one component TYPE");
        if (!ComponentType(w[1])) return Fail(error, "unknown component type '" + w[1] + "'");
        c.kind = ScriptCommand::Kind::Find;
        c.text = w[1];
        return true;
    }
    if (cmd == "select") {
        long long index = -1;
        if (w.size() < 3 || !ParseInt(w.back(), index) || index < 0)
            return Fail(error, "select needs PATH INDEX (INDEX 0 or more)");
        c.kind = ScriptCommand::Kind::Select;
        // In "select Shop Panel 2" the last word is the index, and the words between give the path
        // Shop Panel.
        c.text = w.size() == 3 && line.Quoted(1) ? w[1] : line.Span(1, w.size() - 1);
        c.numbers = {static_cast<double>(index)};
        return true;
    }
    const bool isSet = cmd == "set";
    size_t k = SplitAtType(line, isSet, error);
    if (k == 0) {
        if (error.empty())
            error =
                isSet ? "set needs PATH TYPE FIELD VALUE" : "call needs PATH TYPE OPERATION [ARG]";
        return false;
    }
    // Safe to dereference, as are the member lookups below: SplitAtType returns a non-zero index
    // only for a component type that has this member.
    const TypeInfo& info = *ComponentType(w[k]);
    c.text = line.Quoted(1) ? w[1] : line.Span(1, k);
    c.type = w[k];
    c.member = w[k + 1];
    std::string rest = line.RestFrom(k + 2);
    if (isSet) {
        if (rest.empty()) return Fail(error, "set needs a VALUE after the field");
        const engine::FieldInfo& field = *info.FindField(c.member);
        c.kind = ScriptCommand::Kind::Set;
        // JSON as in scene data; anything else is text (an object path, an enum name, a label).
        json value = json::parse(rest, nullptr, false);
        // Parsing runs with exceptions off, so text that is not JSON comes back as discarded. For
        // a string field, 42 or true would parse as a number or a boolean; the written text is
        // stored instead.
        if (value.is_discarded() || (field.typeName == "string" && !value.is_string()))
            value = rest;
        c.value = std::move(value);
        return true;
    }
    const engine::OperationInfo& op = *info.FindOperation(c.member);
    c.kind = ScriptCommand::Kind::Call;
    if (op.argType.empty()) {
        if (!rest.empty()) return Fail(error, c.type + "." + c.member + " takes no argument");
        c.value = nullptr;
        return true;
    }
    if (rest.empty())
        return Fail(error, c.type + "." + c.member + " needs a " + op.argType + " argument");
    return ParseArg(op.argType, rest, c.value, error);
}

}  // namespace app
