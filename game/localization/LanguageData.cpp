/*
 * Reads, edits and writes a table of texts kept as XML. The document in doc_ is what edits and
 * Serialize work on, while first_ is an index from id to text that Find reads. Whatever changes
 * the document must therefore call Index afterwards, or lookups return old values. LoadResource
 * checks the name and the file before handing the bytes to Parse, which accepts only a single
 * <data> root.
 */
#include "game/localization/LanguageData.h"

#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "engine/scene/SceneManager.h"

namespace game {

// A new object starts with an empty root, so Set has an element to append to even when nothing was
// parsed.
LanguageData::LanguageData() : doc_(std::make_unique<pugi::xml_document>()) {
    doc_->append_child("data");
}
// Defined here, where xml_document is a complete type, as destroying it through the unique_ptr
// requires.
LanguageData::~LanguageData() = default;
LanguageData::LanguageData(LanguageData&&) noexcept = default;
LanguageData& LanguageData::operator=(LanguageData&&) noexcept = default;

std::optional<LanguageData> LanguageData::Parse(std::string_view xml, const std::string& label,
                                                std::string& error) {
    LanguageData data;
    data.doc_->reset();
    pugi::xml_parse_result result =
        data.doc_->load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        error = label + ": malformed XML (" + result.description() + " at byte " +
                std::to_string(result.offset) + ")";
        return std::nullopt;
    }
    pugi::xml_node root = data.doc_->document_element();
    if (std::string_view(root.name()) != "data") {
        error = label + ": the root element is <" + std::string(root.name()) + ">, not <data>";
        return std::nullopt;
    }
    // A second top-level element would be silently ignored by lookups: refuse it instead.
    for (pugi::xml_node n = root.next_sibling(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) {
            error = label + ": more than one root element";
            return std::nullopt;
        }
    data.Index();
    return data;
}

bool LanguageData::IsResourceName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    size_t start = 0;
    // The comparison includes equality so that a trailing slash is seen: for "a/" the second pass
    // starts at 2, finds an empty segment and refuses the name.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view segment =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (segment.empty() || segment.front() == ' ' || segment.back() == ' ') return false;
        // Dots, backslashes and colons are not in the set, so "../x", a drive prefix or a name
        // with an extension is refused, while "English/Data" passes.
        for (char c : segment)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == ' '))
                return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::filesystem::path LanguageData::ResourcePath(const std::string& resourceName) {
    return engine::SceneManager::Get().dataRoot() / "localization" / (resourceName + ".xml");
}

std::optional<LanguageData> LanguageData::LoadResource(const std::string& resourceName,
                                                       std::string& error) {
    // Cleared first because an empty error has a meaning on return: no data and no error says that
    // the file is missing.
    error.clear();
    if (!IsResourceName(resourceName)) {
        error = "language data '" + resourceName + "': not a plain resource name";
        return std::nullopt;
    }
    std::filesystem::path path = ResourcePath(resourceName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    auto size = std::filesystem::file_size(path, ec);
    // The size is checked before reading, so an oversized file is never brought into memory.
    if (ec || size > kMaxFileBytes) {
        error = "language data " + path.string() + ": " +
                (ec ? ec.message() : "larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the stream failed without end-of-file and is reported
    // here.
    if (!in && !in.eof()) {
        error = "language data " + path.string() + ": cannot read";
        return std::nullopt;
    }
    return Parse(text.str(), "language data " + path.string(), error);
}

void LanguageData::Index() {
    // emplace keeps the first entry of an id, as a lookup in document order would find it.
    first_.clear();
    // Entries without an id are skipped; one with an id but no text is stored as an empty string,
    // so Find returns an empty value and not nothing.
    for (pugi::xml_node n : doc_->document_element().children("text"))
        if (pugi::xml_attribute id = n.attribute("id")) first_.emplace(id.value(), n.text().get());
}

std::optional<std::string> LanguageData::Find(std::string_view id) const {
    auto it = first_.find(std::string(id));
    if (it == first_.end()) return std::nullopt;
    return it->second;
}

// Walks the document instead of the index, so ids come in document order and a repeated id appears
// as often as it occurs.
std::vector<std::string> LanguageData::Ids() const {
    std::vector<std::string> ids;
    for (pugi::xml_node n : doc_->document_element().children("text"))
        if (pugi::xml_attribute id = n.attribute("id")) ids.emplace_back(id.value());
    return ids;
}

void LanguageData::Set(const std::string& id, const std::string& value) {
    pugi::xml_node root = doc_->document_element();
    // Finds the first entry with the id, the same one that Index keeps, so the new value is what
    // Find returns even when the id is repeated.
    pugi::xml_node node = root.find_child_by_attribute("text", "id", id.c_str());
    if (!node) {
        node = root.append_child("text");
        node.append_attribute("id") = id.c_str();
    }
    node.text().set(value.c_str());
    Index();
}

bool LanguageData::Remove(const std::string& id) {
    pugi::xml_node root = doc_->document_element();
    pugi::xml_node node = root.find_child_by_attribute("text", "id", id.c_str());
    if (!node) return false;
    // Takes out only the first match. If the id occurs twice, the second entry becomes the one
    // Find returns after indexing.
    root.remove_child(node);
    Index();
    return true;
}

std::string LanguageData::Serialize() const {
    std::ostringstream out;
    // Built in a separate document so that doc_ is left unchanged; only the root element is
    // copied, so nothing outside it is written.
    pugi::xml_document copy;
    copy.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
    copy.first_child().append_attribute("encoding") = "utf-8";
    copy.append_copy(doc_->document_element());
    // The flag stops pugixml from adding its own default declaration; the one appended above,
    // which names the encoding, is a node of the document and is still written.
    copy.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

}  // namespace game
