// The XML loader: lookups, refusals of malformed documents, resource names, authoring output.
#include <gtest/gtest.h>

#include "game/localization/LanguageData.h"

namespace game::test {
namespace {

// Exercises the language document on its own, from XML text to lookups and back, without scene or
// files. Parse returns an empty optional and fills the error string on bad input, so this helper
// prints that error when a document that should load does not. Callers still assert the result
// before they dereference it.
std::optional<LanguageData> ParseOk(const std::string& xml) {
    std::string error;
    auto data = LanguageData::Parse(xml, "test", error);
    EXPECT_TRUE(data) << error;
    return data;
}

TEST(LanguageData, LooksUpTheFirstEntryOfAKey) {
    auto data = ParseOk(R"(<?xml version="1.0" encoding="utf-8"?>
<data>
  <text id="hello">Hello</text>
  <text id="hello">Second</text>
  <text id="amp">Fish &amp; chips</text>
  <text id="cdata"><![CDATA[<b>raw</b>]]></text>
  <text id="empty"></text>
  <other id="skip">not a text</other>
  <text>no id</text>
</data>)");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Find("hello"), "Hello");
    EXPECT_EQ(data->Find("amp"), "Fish & chips");
    EXPECT_EQ(data->Find("cdata"), "<b>raw</b>");
    // An empty element is a found entry with empty text, unlike a missing key, which gives
    // nullopt.
    EXPECT_EQ(data->Find("empty"), "");
    EXPECT_EQ(data->Find("skip"), std::nullopt);
    EXPECT_EQ(data->Find("missing"), std::nullopt);
    EXPECT_EQ(data->Find(""), std::nullopt);  // an entry without an id has no key at all
    // Both "hello" entries count, with "amp", "cdata" and "empty"; the other element and the text
    // without an id add nothing.
    EXPECT_EQ(data->Ids().size(), 5u);
}

TEST(LanguageData, RefusesMalformedDocumentsWithoutThrowing) {
    struct Case {
        const char* what;
        std::string xml;
        const char* message;
    };
    // The binary case passes its length because it begins with a zero byte; built from a plain
    // literal, it would shrink to the empty-text case.
    const Case cases[] = {
        {"empty text", "", "malformed XML"},
        {"not XML", "hello", "malformed XML"},
        {"unclosed element", "<data><text id=\"a\">A</data>", "malformed XML"},
        {"unclosed attribute", "<data><text id=\"a>A</text></data>", "malformed XML"},
        {"wrong root", "<root><text id=\"a\">A</text></root>", "not <data>"},
        {"two roots", "<data/><data><text id=\"a\">A</text></data>", "more than one root"},
        {"binary", std::string("\0\xff\xfe<", 4), "malformed XML"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto data = LanguageData::Parse(c.xml, "English/Data", error);
        EXPECT_FALSE(data) << c.what;
        // The message has to carry the name given to Parse, so that a log line points to the
        // document at fault.
        EXPECT_NE(error.find("English/Data"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(LanguageData, ResourceNamesArePlainPaths) {
    for (const char* ok :
         {"English/Data", "German/Data", "ChineseSimplified/Menu Texts", "a-b_c/1"})
        EXPECT_TRUE(LanguageData::IsResourceName(ok)) << ok;
    // Names go without an extension, and empty segments, parent steps, backslashes, a leading
    // slash or space and line breaks are refused.
    for (const char* bad :
         {"", "/etc/passwd", "English/../../secret", "English//Data", "English/", "..",
          "English\\Data", "English/Data.xml", " English/Data", "Eng\nlish"})
        EXPECT_FALSE(LanguageData::IsResourceName(bad)) << bad;
}

TEST(LanguageData, AuthoringWritesADocumentThatReadsBack) {
    LanguageData empty;
    std::string text = empty.Serialize();
    EXPECT_NE(text.find("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), std::string::npos) << text;
    // The tag is searched without its closing bracket, so a self-closing root passes too.
    EXPECT_NE(text.find("<data"), std::string::npos) << text;

    LanguageData data;
    data.Set("a", "A & <b>");
    data.Set("b", "B");
    // Setting an id again must replace its entry: since Find returns the first match, an appended
    // duplicate would leave the old text showing.
    data.Set("a", "A2");
    EXPECT_TRUE(data.Remove("b"));
    EXPECT_FALSE(data.Remove("b"));
    auto back = ParseOk(data.Serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Find("a"), "A2");
    EXPECT_EQ(back->Find("b"), std::nullopt);
}

}  // namespace
}  // namespace game::test
