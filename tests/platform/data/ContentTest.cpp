/*
 * These tests cover loading JSON content and reading typed fields from it. The file tests write
 * into a temporary assets folder, which the fixture makes current through the override, and load
 * from there by name. The reader tests need no files: they wrap JSON values built in memory. The
 * contract throughout is that bad content does not throw. The caller gets nothing, a default or an
 * invalid reader, and the log says which file and field was wrong, so most tests check the
 * returned value and the captured message together.
 */
#include "platform/data/Content.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/base/Log.h"

namespace eng::content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A fresh assets folder for each test, removed afterwards.
class ContentTest : public ::testing::Test {
 protected:
  // The process id and test name keep tests that run at the same time out of each other's folders.
  // The folder is deleted first because an earlier process with the same id may have left one
  // behind.
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("castle-content-" + std::to_string(::getpid()) + "-" + test->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    SetAssetsDir(dir_);
  }
  // An empty path lifts the override, so later tests don't look for assets in a folder that is
  // gone.
  void TearDown() override {
    SetAssetsDir({});
    fs::remove_all(dir_);
  }
  // The name is relative to the test's folder and may hold subfolders, which are made as needed.
  // Binary mode keeps the bytes as given, which the byte position and UTF-8 tests rely on. The
  // stream is a temporary, so the file is closed and complete when this returns.
  void Write(const std::string& name, std::string_view text) {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  fs::path dir_;
};

TEST_F(ContentTest, LoadsRelativeToTheAssetsFolderOrFromAnAbsolutePath) {
  Write("waves/one.json", R"({"Count": 3})");
  log::Capture capture;
  const auto relative = LoadJson("waves/one.json");
  // The same file by its full path. Equal results and an empty log show that the assets folder
  // isn't put in front of an absolute path.
  const auto absolute = LoadJson((dir_ / "waves/one.json").string());
  ASSERT_TRUE(relative && absolute);
  EXPECT_EQ((*relative)["Count"], 3);
  EXPECT_EQ(*relative, *absolute);
  EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(ContentTest, MissingOrUnreadableFileLogsItsPath) {
  log::Capture capture;
  EXPECT_EQ(LoadJson("nowhere.json"), std::nullopt);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "nowhere.json is missing"));
  // A folder with the file's name exists but has no content to read, so it takes the second
  // message, not the one for a missing file.
  fs::create_directories(dir_ / "folder.json");
  EXPECT_EQ(LoadJson("folder.json"), std::nullopt);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "folder.json could not be read"));
}

TEST_F(ContentTest, BadJsonNamesTheFileAndWhereParsingStopped) {
  Write("broken.json", "{\"Count\": 3,\n \"Name\": }");
  log::Capture capture;
  EXPECT_EQ(LoadJson("broken.json"), std::nullopt);
  // An ASSERT, because the next line takes the first entry, which must exist.
  ASSERT_EQ(capture.Count(log::Level::Error), 1);
  const std::string& text = capture.Entries()[0].text;
  EXPECT_NE(text.find((dir_ / "broken.json").string()), std::string::npos) << text;
  // The position runs through the whole text, not line by line: the first line is 12 bytes, the
  // newline is the 13th, and ten more bytes lead to 23.
  EXPECT_NE(text.find("byte 23"), std::string::npos) << text;  // the stray "}", counting from 1

  // Empty text is an error, not an empty document, and so is anything that follows a complete
  // value. The second argument is only the name to show in the message.
  EXPECT_EQ(ParseJson("", "empty.json"), std::nullopt);
  EXPECT_EQ(ParseJson("[1, 2] 3", "tail.json"), std::nullopt);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "empty.json"));
  EXPECT_TRUE(capture.Contains(log::Level::Error, "tail.json"));
}

TEST_F(ContentTest, Utf8StringsKeepTrailingSpacesExactly) {
  // Holds characters of two, three and four bytes and ends in two spaces, so trimming or
  // re-encoding would show. When editing it, note that a hex escape swallows any hex digits after
  // it: a letter from a to f straight after one needs a split literal.
  const std::string name = "K\xC3\xB6nigsburg \xE2\x80\x93 Tor \xF0\x9F\x8F\xB0  ";
  Write("names.json", "\xEF\xBB\xBF{\"Name\": \"" + name + "\"}");  // a byte-order mark is allowed
  const auto file = LoadJson("names.json");
  ASSERT_TRUE(file);
  const Reader reader(*file, "names.json");
  EXPECT_EQ(reader.String("Name", ""), name);
  EXPECT_EQ(reader.Get<std::string>("Name", ""), name);
}

TEST(ContentAssetsDir, OverrideBeatsTheEnvironmentWhichBeatsTheBuildFolder) {
  const char* saved = std::getenv("CASTLE_ASSETS");
  // The text is copied because the pointer from getenv may stop being valid once the variable is
  // changed below.
  const std::optional<std::string> savedValue = saved ? std::optional<std::string>(saved) : std::nullopt;
  ::unsetenv("CASTLE_ASSETS");
  // Taken with neither an override nor the variable set, so this is the last fallback, and the end
  // of the test compares against it.
  const fs::path built = AssetsDir();
  EXPECT_FALSE(built.empty());
  ::setenv("CASTLE_ASSETS", "/from/env", 1);
  EXPECT_EQ(AssetsDir(), fs::path("/from/env"));
  SetAssetsDir("/from/test");
  EXPECT_EQ(AssetsDir(), fs::path("/from/test"));
  SetAssetsDir({});
  EXPECT_EQ(AssetsDir(), fs::path("/from/env"));
  ::unsetenv("CASTLE_ASSETS");
  EXPECT_EQ(AssetsDir(), built);
  // If the variable was not set at the start, the unsetenv above has already left things as they
  // were.
  if (savedValue) ::setenv("CASTLE_ASSETS", savedValue->c_str(), 1);
}

// Shared by the reader tests, with at least one value to trip each typed read. Huge and Tiny are
// whole numbers outside the 32-bit range, and Vast is too large for a float.
const json kUnit = json::parse(R"({
  "Count": 7, "Negative": -3, "Half": 2.5, "Huge": 5000000000, "Tiny": -5000000000,
  "Speed": 2, "Scale": 0.5, "Flying": true, "Name": "Archer",
  "Text": "fast", "Vast": 1e300, "One": 1, "Null": null, "List": [1]
})");

TEST(ContentReader, ReadsFieldsOfTheRightTypeSilently) {
  log::Capture capture;
  const Reader unit(kUnit, "assets/units.json");
  EXPECT_EQ(unit.Int("Count", 0), 7);
  EXPECT_EQ(unit.Int("Negative", 0), -3);
  EXPECT_EQ(unit.Float("Speed", 0), 2.0f);  // an integer is a fine float
  EXPECT_EQ(unit.Float("Scale", 0), 0.5f);
  EXPECT_TRUE(unit.Bool("Flying", false));
  EXPECT_EQ(unit.String("Name", ""), "Archer");
  EXPECT_EQ(unit.Get<int>("Count", 0), 7);
  EXPECT_EQ(unit.Get<float>("Scale", 0), 0.5f);
  EXPECT_TRUE(unit.Get<bool>("Flying", false));
  // Missing fields give the default without a word.
  EXPECT_EQ(unit.Int("Absent", 11), 11);
  EXPECT_EQ(unit.String("Absent", "x"), "x");
  // An absent object gives an invalid reader and an absent list an empty one, both silent. The
  // same calls on a field of the wrong type log an error, as a later test shows.
  EXPECT_FALSE(unit.Object("Absent").Valid());
  EXPECT_TRUE(unit.Objects("Absent").empty());
  EXPECT_TRUE(unit.List<int>("Absent").empty());
  EXPECT_TRUE(capture.Entries().empty());
}

TEST(ContentReader, WrongTypeLogsFileAndFieldAndGivesTheDefault) {
  // Each read returns true when it got the caller's default back.
  using Read = bool (*)(const Reader&, const char*);
  // These lambdas capture nothing, so they convert to the plain function pointers the table holds.
  // The default must differ from what a lenient conversion would give: a boolean read of 1 would
  // be true, so false is the default there.
  const Read asInt = [](const Reader& r, const char* key) { return r.Int(key, -1) == -1; };
  const Read asFloat = [](const Reader& r, const char* key) { return r.Float(key, -1.0f) == -1.0f; };
  const Read asBool = [](const Reader& r, const char* key) { return !r.Bool(key, false); };
  const Read asString = [](const Reader& r, const char* key) { return r.String(key, "def") == "def"; };
  struct Case {
    const char* key;
    Read read;
    const char* message;
  };
  // The text is compared whole, so wording changes must be made here too. Numbers are quoted with
  // their value, while strings and arrays are named by type only. 2.5 is refused as an integer,
  // not cut to 2.
  const Case cases[] = {
      {"Half", asInt, "assets/units.json: field \"Half\" should be an integer but is number 2.5"},
      {"Huge", asInt,
       "assets/units.json: field \"Huge\" should be a 32-bit integer but is number 5000000000"},
      {"Tiny", asInt,
       "assets/units.json: field \"Tiny\" should be a 32-bit integer but is number -5000000000"},
      {"Null", asInt, "assets/units.json: field \"Null\" should be an integer but is null"},
      {"Text", asFloat, "assets/units.json: field \"Text\" should be a number but is string"},
      {"Vast", asFloat, "assets/units.json: field \"Vast\" should be a 32-bit number but is number 1e+300"},
      {"List", asFloat, "assets/units.json: field \"List\" should be a number but is array"},
      {"One", asBool, "assets/units.json: field \"One\" should be a boolean but is number 1"},
      {"Count", asString, "assets/units.json: field \"Count\" should be a string but is number 7"},
  };
  const Reader unit(kUnit, "assets/units.json");
  for (const Case& c : cases) {
    // A new capture for each case keeps the count at one and puts that case's message first.
    log::Capture capture;
    EXPECT_TRUE(c.read(unit, c.key)) << c.key;
    ASSERT_EQ(capture.Count(log::Level::Error), 1) << c.key;
    EXPECT_EQ(capture.Entries()[0].text, c.message);
  }
  // The reader carries on with the other fields.
  EXPECT_EQ(unit.Int("Count", 0), 7);
}

TEST(ContentReader, NonObjectWhereAnObjectIsNeededIsAnError) {
  log::Capture capture;
  const json list = json::array({1, 2});
  // The error comes when the reader is made, not at the first read. The reader can still be used
  // afterwards and answers with defaults.
  const Reader root(list, "assets/units.json");
  EXPECT_TRUE(capture.Contains(log::Level::Error, "assets/units.json should be an object but is array"));
  EXPECT_FALSE(root.Valid());
  EXPECT_EQ(root.Int("Count", 4), 4);

  const Reader unit(kUnit, "assets/units.json");
  // Drops the error from the list above, so what is found below comes from these two reads.
  capture.Clear();
  EXPECT_FALSE(unit.Object("Name").Valid());
  EXPECT_TRUE(unit.Objects("Count").empty());
  EXPECT_TRUE(capture.Contains(log::Level::Error, "field \"Name\" should be an object but is string"));
  EXPECT_TRUE(capture.Contains(log::Level::Error, "field \"Count\" should be an array but is number 7"));
}

TEST(ContentReader, NestedObjectsAndArraysNameTheirPath) {
  const json waves = json::parse(R"({
    "Waves": [
      {"Spawn": {"Count": 4}},
      {"Spawn": {"Count": "many"}},
      12
    ],
    "Costs": [10, "x", 30],
    "Names": ["a", "b"]
  })");
  const Reader file(waves, "assets/waves.json");
  log::Capture capture;
  const std::vector<Reader> list = file.Objects("Waves");
  // The size must be right before the elements are indexed below.
  ASSERT_EQ(list.size(), 3u);  // the bad element keeps its place
  EXPECT_EQ(list[0].Object("Spawn").Int("Count", 0), 4);
  // Each step down adds to the path, so the message can name Waves[1].Spawn although only the
  // innermost reader meets the bad field. The default, 1, differs from the 4 in the element before
  // it.
  EXPECT_EQ(list[1].Object("Spawn").Int("Count", 1), 1);
  EXPECT_FALSE(list[2].Valid());
  EXPECT_EQ(list[2].Int("Count", 5), 5);
  EXPECT_TRUE(capture.Contains(log::Level::Error,
                               "assets/waves.json: Waves[1].Spawn: field \"Count\" should be an integer"));
  EXPECT_TRUE(
      capture.Contains(log::Level::Error, "assets/waves.json: Waves[2] should be an object but is number"));

  capture.Clear();
  // A bad element becomes 0 and is not dropped, so 30 stays at index 2 and positions still match
  // the file. The index is part of the field name in the message.
  EXPECT_EQ(file.List<int>("Costs"), (std::vector<int>{10, 0, 30}));
  EXPECT_EQ(file.List<std::string>("Names"), (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(capture.Count(log::Level::Error), 1);
  EXPECT_EQ(capture.Entries()[0].text,
            "assets/waves.json: field \"Costs[1]\" should be an integer but is string");
}

}  // namespace
}  // namespace eng::content
