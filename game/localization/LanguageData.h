#pragma once
// One language data file: an XML document whose root is <data>, one <text id="key">value</text>
// per entry. A lookup yields the content of the first <text> with that id, or nothing.
// Resources are named "<Language>/<fileName>" ("English/Data") and live in
// <data root>/localization/<name>.xml.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pugi {
class xml_document;
}

namespace game {

class LanguageData {
public:
    // Larger files are refused rather than read (a language file is a few kilobytes).
    static constexpr size_t kMaxFileBytes = 8u << 20;

    LanguageData();
    ~LanguageData();
    LanguageData(LanguageData&&) noexcept;
    LanguageData& operator=(LanguageData&&) noexcept;

    // Never throws: malformed XML or a root other than <data> gives nothing, with `error`
    // naming `label`, the problem and its byte offset.
    static std::optional<LanguageData> Parse(std::string_view xml, const std::string& label,
                                             std::string& error);
    // Reads and parses a resource. Missing is nothing without a message (the caller decides);
    // an unreadable, oversized or malformed file is nothing with `error` set.
    static std::optional<LanguageData> LoadResource(const std::string& resourceName,
                                                    std::string& error);
    // Plain path segments of letters, digits, '_', '-' and ' ' joined by '/'; never "..".
    static bool IsResourceName(std::string_view name);
    static std::filesystem::path ResourcePath(const std::string& resourceName);

    std::optional<std::string> Find(std::string_view id) const;
    // Every id in document order, repeats included.
    std::vector<std::string> Ids() const;

    // Authoring: set (the first entry, or a new one at the end) and remove entries.
    void Set(const std::string& id, const std::string& value);
    bool Remove(const std::string& id);
    // The document as text: the XML declaration, then <data> with its entries.
    std::string Serialize() const;

private:
    void Index();
    std::unique_ptr<pugi::xml_document> doc_;
    std::unordered_map<std::string, std::string> first_;  // id -> content of its first entry
};

}  // namespace game
