// citydrive-tool prefs: inspect and edit the preference store (prefs.db in the data directory)
// with the game's own encodings. Reading is safe while the game runs. Writing is refused while
// a game holds the data directory (it would overwrite the change with its own values), and
// otherwise holds the directory's lock itself so no game starts half-way through.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "apps/citydrive-tool/ToolCommand.h"
#include "engine/prefs/DataDirLock.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/Log.h"
#include "game/core/ExtendedPrefs.h"
#include "game/core/HashedPrefsTag.h"
#include "game/core/PlayerMoney.h"

namespace {

using engine::PlayerPrefs;
using game::ExtendedPrefs;
using Args = std::vector<std::string>;

constexpr const char* kUsage =
    "  prefs list                      every key: kind and value, one per line\n"
    "  prefs get KEY                   the value (exit 1 when absent)\n"
    "  prefs set-int|set-float|set-string KEY VALUE\n"
    "  prefs clear                     delete every key\n"
    "  prefs hash NAME                 the hashed key text of NAME\n"
    "  prefs money [--set N]           decoded money; --set stores N\n"
    "  prefs long KEY [--set N]        the 64-bit value of KEY\n"
    "  prefs set-array TYPE KEY [VALUE...]   TYPE: float int bool string vector2 vector3\n"
    "                                        quaternion color; vectors as x,y[,z[,w]]\n"
    "  prefs array TYPE KEY            decoded array, one element per line";

// Thrown for a bad argument; becomes "citydrive-tool: <message>" and exit status 2.
struct UsageError {
    std::string message;
};

// Accepts the text only when all of it is one decimal number in range. "12abc" leaves r.ptr before
// the end, and 2147483648 sets r.ec because it is one above the largest int32_t. from_chars skips
// no spaces and takes no plus sign, so " 5" and "+5" are refused too.
int32_t ParseInt32(const std::string& text) {
    int32_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty())
        throw UsageError{"not a 32-bit integer: '" + text + "'"};
    return v;
}

// Same rules as ParseInt32 with the 64-bit range, for prefs long.
int64_t ParseInt64(const std::string& text) {
    int64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty())
        throw UsageError{"not a 64-bit integer: '" + text + "'"};
    return v;
}

// Same whole-text rule; exponents are allowed, so "1e3" is 1000. The vector, quaternion and colour
// parts come through here as well.
float ParseFloat(const std::string& text) {
    float v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty())
        throw UsageError{"not a number: '" + text + "'"};
    return v;
}

bool ParseBool(const std::string& text) {
    if (text == "true" || text == "True" || text == "1") return true;
    if (text == "false" || text == "False" || text == "0") return false;
    throw UsageError{"not a boolean (true/false): '" + text + "'"};
}

// Splits at commas and parses each part, so "1,2,3" gives three floats. An empty part, as in
// "1,,3", throws in ParseFloat; a wrong number of parts throws after the loop. A returned vector
// thus has exactly count elements, and callers index it without checking.
std::vector<float> ParseComponents(const std::string& text, size_t count) {
    std::vector<float> out;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        // For the last part comma is npos, and the huge length this yields makes substr take the
        // rest of the text.
        out.push_back(ParseFloat(text.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (out.size() != count)
        throw UsageError{"expected " + std::to_string(count) + " comma-separated numbers: '" +
                         text + "'"};
    return out;
}

std::string Join(std::initializer_list<float> parts) {
    std::string out;
    for (float f : parts) {
        if (!out.empty()) out += ',';
        out += engine::FloatToString(f);
    }
    return out;
}

std::string ValueText(const engine::PrefValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return engine::FloatToString(*f);
    // The string is the remaining kind. If PrefValue gains another, std::get throws here until
    // that kind has its own line.
    return std::get<std::string>(v);
}

// One line per key: control characters are escaped so a value cannot break the listing.
std::string Escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        // The backslash is escaped too, so that a value holding a backslash and an n can be told
        // from one holding a line break. Tabs are escaped because prefs list separates its columns
        // with them.
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Checks the number of arguments after the command name; form is the usage text shown when it is
// wrong.
void Expect(const Args& args, size_t minCount, size_t maxCount, const char* form) {
    if (args.size() < minCount || args.size() > maxCount)
        throw UsageError{std::string("usage: citydrive-tool prefs ") + form};
}

// "--set N" or "--set=N" after the fixed arguments.
std::optional<std::string> SetOption(const Args& args, size_t from, const char* form) {
    // Nothing after the fixed arguments means read, not write. from is how many of those there
    // are: 0 for money, 1 for long. So "long KEY --set 7" has three arguments, 1 + 2, and yields
    // "7".
    if (args.size() == from) return std::nullopt;
    if (args.size() == from + 2 && args[from] == "--set") return args[from + 1];
    if (args.size() == from + 1 && args[from].rfind("--set=", 0) == 0) return args[from].substr(6);
    throw UsageError{std::string("usage: citydrive-tool prefs ") + form};
}

// Writes one array from command-line values; false when the encoder refused it (logged).
bool SetArray(const std::string& type, const std::string& key, const Args& values) {
    // Parses every value before the encoder is called, so one bad value throws and leaves the
    // stored array as it was. The element type follows from what parse returns.
    auto each = [&](auto parse) {
        std::vector<decltype(parse(std::string()))> out;
        for (const auto& v : values) out.push_back(parse(v));
        return out;
    };
    if (type == "float") return ExtendedPrefs::SetFloatArray(key, each(ParseFloat));
    if (type == "int") return ExtendedPrefs::SetIntArray(key, each(ParseInt32));
    if (type == "bool") {
        std::vector<bool> bits;
        for (const auto& v : values) bits.push_back(ParseBool(v));
        return ExtendedPrefs::SetBoolArray(key, bits);
    }
    if (type == "string") return ExtendedPrefs::SetStringArray(key, values);
    if (type == "vector2")
        return ExtendedPrefs::SetVector2Array(key, each([](const std::string& s) {
                                                  auto c = ParseComponents(s, 2);
                                                  return engine::Vector2(c[0], c[1]);
                                              }));
    if (type == "vector3")
        return ExtendedPrefs::SetVector3Array(key, each([](const std::string& s) {
                                                  auto c = ParseComponents(s, 3);
                                                  return engine::Vector3(c[0], c[1], c[2]);
                                              }));
    if (type == "quaternion")
        return ExtendedPrefs::SetQuaternionArray(key, each([](const std::string& s) {
                                                     auto c = ParseComponents(s, 4);
                                                     // Components are x,y,z,w, the order ReadArray prints
                                                     // them in.
                                                     return engine::Quaternion(c[0], c[1], c[2],
                                                                               c[3]);
                                                 }));
    if (type == "color")
        return ExtendedPrefs::SetColorArray(key, each([](const std::string& s) {
                                                auto c = ParseComponents(s, 4);
                                                return engine::Color(c[0], c[1], c[2], c[3]);
                                            }));
    // The type names are matched here and again in ReadArray, so a new type needs a branch in
    // both.
    throw UsageError{"unknown array type '" + type + "'"};
}

// Reads an array and turns each element into text in the form SetArray accepts, for example
// "1,2,3" for a vector3. It prints nothing itself, so the caller can first check whether decoding
// logged an error.
std::vector<std::string> ReadArray(const std::string& type, const std::string& key) {
    std::vector<std::string> lines;
    // Takes the decoded array and a function that makes text of one element, so the branches below
    // differ only in getter and format.
    auto add = [&](const auto& array, auto text) {
        for (const auto& e : array) lines.push_back(text(e));
    };
    if (type == "float")
        add(ExtendedPrefs::GetFloatArray(key), [](float f) { return engine::FloatToString(f); });
    else if (type == "int")
        add(ExtendedPrefs::GetIntArray(key), [](int32_t i) { return std::to_string(i); });
    else if (type == "bool")
        add(ExtendedPrefs::GetBoolArray(key),
            [](bool b) { return std::string(b ? "true" : "false"); });
    else if (type == "string")
        add(ExtendedPrefs::GetStringArray(key), [](const std::string& s) { return s; });
    else if (type == "vector2")
        add(ExtendedPrefs::GetVector2Array(key), [](auto v) { return Join({v.x, v.y}); });
    else if (type == "vector3")
        add(ExtendedPrefs::GetVector3Array(key), [](auto v) { return Join({v.x, v.y, v.z}); });
    else if (type == "quaternion")
        add(ExtendedPrefs::GetQuaternionArray(key), [](auto q) {
            return Join({q.x, q.y, q.z, q.w});
        });
    else if (type == "color")
        add(ExtendedPrefs::GetColorArray(key), [](auto c) { return Join({c.r, c.g, c.b, c.a}); });
    else
        throw UsageError{"unknown array type '" + type + "'"};
    return lines;
}

// Prints what the store and the encoders logged at warning level or above, as the tool's own
// messages; returns how many were errors.
size_t ReportLogged(engine::LogCapture& capture) {
    size_t errors = 0;
    for (const auto& e : capture.Entries()) {
        if (e.level < engine::LogLevel::Warning) continue;
        std::cerr << "citydrive-tool: " << e.text << "\n";
        if (e.level == engine::LogLevel::Error) ++errors;
    }
    // Cleared so that a message is printed once and the next call counts only what was logged
    // since.
    capture.Clear();
    return errors;
}

// Runs one command on the store that RunPrefs has set up and returns the exit status: 0 for
// success, 1 when the key is absent, 2 when stored data can't be decoded or an array is refused.
// Bad arguments throw UsageError, which RunPrefs turns into a message. A command added here that
// changes the save must be added to Writes as well, or it would run without the directory lock.
int RunOnStore(const std::string& command, const Args& a, engine::LogCapture& capture) {
    if (command == "list") {
        Expect(a, 0, 0, "list");
        for (const std::string& key : PlayerPrefs::Store().Keys()) {
            // The key was just listed by the same store, so the result is dereferenced without a
            // test.
            auto v = PlayerPrefs::Store().Find(key);
            std::cout << Escaped(key) << '\t' << engine::PrefKindName(engine::KindOf(*v)) << '\t'
                      << Escaped(ValueText(*v)) << '\n';
        }
        return 0;
    }
    if (command == "get") {
        Expect(a, 1, 1, "get KEY");
        auto v = PlayerPrefs::Store().Find(a[0]);
        // No message, just the status: a script can tell an absent key from an empty string, which
        // prints a blank line and returns 0.
        if (!v) return 1;
        std::cout << ValueText(*v) << '\n';
        return 0;
    }
    if (command == "set-int" || command == "set-float" || command == "set-string") {
        // The joined text is a temporary, but it lives until Expect returns, and Expect copies it
        // when it throws.
        Expect(a, 2, 2, (command + " KEY VALUE").c_str());
        // The number is parsed before SetInt is called, so a bad one throws with the store
        // untouched.
        if (command == "set-int") PlayerPrefs::SetInt(a[0], ParseInt32(a[1]));
        if (command == "set-float") PlayerPrefs::SetFloat(a[0], ParseFloat(a[1]));
        if (command == "set-string") PlayerPrefs::SetString(a[0], a[1]);
        return 0;
    }
    if (command == "clear") {
        Expect(a, 0, 0, "clear");
        PlayerPrefs::DeleteAll();
        return 0;
    }
    if (command == "money") {
        const std::string& tag = game::PlayerMoney::PREFS_TAG();
        // Tests whether --set was given, not its value, so "--set 0" does store 0.
        if (auto n = SetOption(a, 0, "money [--set N]")) {
            PlayerPrefs::SetString(tag, game::PlayerMoney::EncodeMoney(ParseInt32(*n)));
            return 0;
        }
        // Checked first so that money never stored gives status 1 rather than a decoding error.
        if (!PlayerPrefs::HasKey(tag)) return 1;
        std::string text = PlayerPrefs::GetString(tag);
        auto money = game::PlayerMoney::DecodeMoney(text);
        if (!money) return tool::Fail("stored money '" + text + "' is not base64 of four bytes");
        std::cout << *money << '\n';
        return 0;
    }
    if (command == "long") {
        if (a.empty()) throw UsageError{"usage: citydrive-tool prefs long KEY [--set N]"};
        if (auto n = SetOption(a, 1, "long KEY [--set N]")) {
            ExtendedPrefs::SetLong(a[0], ParseInt64(*n));
            return 0;
        }
        // The 64-bit value lives under two keys made from KEY, not under KEY itself. One half is
        // enough to count as present.
        if (!PlayerPrefs::HasKey(a[0] + "_lowBits") && !PlayerPrefs::HasKey(a[0] + "_highBits"))
            return 1;
        std::cout << ExtendedPrefs::GetLong(a[0]) << '\n';
        return 0;
    }
    if (command == "set-array") {
        if (a.size() < 2)
            throw UsageError{"usage: citydrive-tool prefs set-array TYPE KEY [VALUE...]"};
        // The values start at the third argument. With none given, an empty array goes to the
        // encoder.
        if (!SetArray(a[0], a[1], Args(a.begin() + 2, a.end()))) {
            ReportLogged(capture);
            return 2;
        }
        return 0;
    }
    if (command == "array") {
        Expect(a, 2, 2, "array TYPE KEY");
        // An absent key gives status 1 before the type is looked at, so an unknown TYPE is
        // reported only for a key that exists.
        if (!PlayerPrefs::HasKey(a[1])) return 1;
        std::vector<std::string> lines = ReadArray(a[0], a[1]);
        // Checked before printing, so an array that fails to decode leaves nothing on standard
        // output for a script to pick up. Warnings are shown but don't stop the listing.
        if (ReportLogged(capture) > 0) return 2;
        for (const auto& line : lines) std::cout << line << '\n';
        return 0;
    }
    throw UsageError{"unknown prefs command '" + command + "' (see --help)"};
}

// Commands that change the save.
bool Writes(const std::string& command, const Args& a) {
    if (command == "set-int" || command == "set-float" || command == "set-string" ||
        command == "clear" || command == "set-array")
        return true;
    // These two read or write depending on --set, so their arguments decide. Both spellings that
    // SetOption accepts must be recognised here.
    if (command == "money" || command == "long")
        for (const std::string& arg : a)
            if (arg == "--set" || arg.rfind("--set=", 0) == 0) return true;
    return false;
}

// Decides whether the command writes, prepares or merely checks the data directory, opens the
// store, runs the command, then flushes and closes. Status 0 from the command can still become 2
// through a failed flush, a logged error or a save that was in trouble on opening; a status of 1
// or 2 is kept as it is.
int RunPrefs(const tool::ToolOptions& options, const Args& args) {
    try {
        if (args.empty()) throw UsageError{"usage: citydrive-tool prefs COMMAND ... (see --help)"};
        const std::string& command = args[0];
        Args rest(args.begin() + 1, args.end());
        // Hashing needs no save, so it is done before any directory is looked for or created.
        if (command == "hash") {
            Expect(rest, 1, 1, "hash NAME");
            std::cout << game::HashedPrefsTag(rest[0]) << '\n';
            return 0;
        }

        // Starts before the directory and store are touched, so that what they log is captured for
        // ReportLogged.
        engine::LogCapture capture(true);
        const bool writes = Writes(command, rest);
        std::filesystem::path dir = engine::DataDirectory::Resolve(options.dataDir);
        std::error_code ec;
        // Declared outside the writing branch so that it is still held while the command runs and
        // the store is flushed and closed. Inside the branch it would be gone before the store
        // opens.
        engine::DataDirLock lock;
        std::string error;
        if (!writes) {
            // Reading never creates anything: a mistyped --data-dir is an error, not a new save.
            if (!std::filesystem::is_directory(dir, ec))
                return tool::Fail("no data directory " + dir.string());
            // Open is skipped when there is no file, so a read leaves the directory as it found
            // it.
            if (!std::filesystem::exists(dir / engine::PrefsStore::kFileName, ec))
                return RunOnStore(command, rest, capture);  // no save yet: nothing stored
        } else {
            // The directory must exist before Acquire can lock it. Prepare also sets dir, which
            // replaces the path resolved above.
            if (!engine::DataDirectory::Prepare(options.dataDir, dir, error))
                return tool::Fail(error);
            if (!lock.Acquire(dir, error))
                return tool::Fail(error + "; close the game to change its save");
        }
        // The game may hold the write lock for a frame's commit: wait for it.
        bool opened = PlayerPrefs::Open(dir, engine::PrefsStore::Options{5000});
        // A save that had to be moved aside is an error for the tool, even when the command
        // itself worked on the fresh one; one that can only be read is fine for reading.
        const bool troubled =
            !PlayerPrefs::Store().Problem().empty() && !PlayerPrefs::Store().IsReadOnly();
        // The count is ignored because opened and troubled already decide the outcome. The call
        // also empties the capture, so the count after Close covers only the command, the flush
        // and the closing.
        ReportLogged(capture);
        if (!opened) return tool::Fail("cannot use the preferences in " + dir.string());
        // Refused before the command runs, so a change is never reported as done on a store that
        // can't keep it. Reading goes on.
        if (writes && PlayerPrefs::Store().IsReadOnly()) {
            PlayerPrefs::Close();
            return tool::Fail("the save in " + dir.string() + " cannot be written");
        }

        int status = RunOnStore(command, rest, capture);
        // Flush is tried only after success; when it fails, the status says so even though the
        // command itself worked.
        if (status == 0 && !PlayerPrefs::Flush()) status = 2;
        PlayerPrefs::Close();
        // Comes after Close so that errors logged by Flush or Close count too. The status test
        // keeps a 1 for an absent key from turning into 2.
        if (ReportLogged(capture) > 0 && status == 0) status = 2;
        if (troubled && status == 0) status = 2;
        return status;
    } catch (const UsageError& e) {
        // Most argument checks run inside RunOnStore, with the store already open, so it is closed
        // here. The same handler serves errors thrown before Open, such as a missing command, so
        // Close must cope with a store that was never opened.
        PlayerPrefs::Close();
        return tool::Fail(e.message);
    }
}

CD_TOOL_COMMAND(tool::CommandInfo{"prefs", kUsage, RunPrefs});

}  // namespace
