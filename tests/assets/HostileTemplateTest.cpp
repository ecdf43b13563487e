// Templates and scenes an attacker or a broken tool could write: each is refused or read with
// one line naming the file, and nothing aborts or runs out of stack.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/assets/Json.h"
#include "engine/assets/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// Each level opens an object and an array, and the leaf adds one more object, so the bracket depth
// is 2 * levels + 1: 100 levels give 201.
std::string Nested(int levels) {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += R"({"name": "n", "children": [)";
    close += "]}";
  }
  return open + R"({"name": "leaf"})" + close;
}

// Gives each test an empty assets folder of its own under a fresh temporary root, leaving room
// beside it for files that lie outside the assets folder.
class HostileTemplateTest : public testing_support::SceneTest {
 protected:
  HostileTemplateTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "crossway-assets-XXXXXX").string();
    // mkdtemp fills in the X's in place, so it needs the writable string. A constructor cannot use
    // a fatal assertion, hence the abort.
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    std::filesystem::create_directories(root / "assets" / "Things");
    Paths::SetAssetsDir(root / "assets");
    // Templates and lookups remembered from an earlier test would otherwise answer for names in
    // the new folder.
    Assets::Clear();
  }
  ~HostileTemplateTest() override {
    Assets::Clear();
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load that follows.
    std::ofstream(root / "assets" / "Things" / (name + ".prefab.json")) << text;
  }
  std::filesystem::path root;
};

// The name is both the file's stem and the text looked for in every logged line.
struct Case {
  const char* name;
  std::string text;
};

TEST_F(HostileTemplateTest, EachIsRefusedInOneLineNamingTheFile) {
  // The inputs cover wrong types, numbers and depth. 1e400 is past the largest double, about
  // 1.8e308, so the number itself cannot be held; Nested(3000) reaches a depth of 6001.
  const Case cases[] = {
      {"NameNotAString", R"({"name": 5})"},
      {"NameAnObject", R"({"name": {"a": 1}})"},
      {"NotAnObject", R"([1, 2, 3])"},
      {"BeyondDouble", R"({"name": "x", "position": [0, 1e400, 0]})"},
      {"NegativeBeyondDouble", R"({"name": "x", "components": [{"type": "Nope", "v": -1e400}]})"},
      {"DeepChildren", Nested(3000)},
      {"DeepArrays", std::string(100000, '[') + std::string(100000, ']')},
      {"TagNotAString", R"({"name": "x", "tag": 7})"},
      {"ActiveNotABoolean", R"({"name": "x", "active": "yes"})"},
  };
  for (const auto& c : cases) Write(c.name, c.text);
  // Both numbers fit a double, but -1e300 is far past the float limit of about 3.4e38, so it tests
  // narrowing and not parsing.
  Write("Good", R"({"name": "Good", "position": [1e38, -1e300, 3]})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    const GameObject* t = Assets::LoadTemplate(std::string("Things/") + c.name);
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    // A bad file may cost two error lines at the most, and each line must name that file.
    EXPECT_LE(log.Count(LogLevel::Error), 2);
    for (const auto& line : log.lines())
      EXPECT_NE(line.text.find(std::string(c.name) + ".prefab.json"), std::string::npos) << line.text;
    // A file that is read in spite of its bad part must also survive being copied; a refused one
    // gives null and is passed over.
    if (t) Object::Instantiate(t);
  }
  LogCapture log;
  const GameObject* good = Assets::LoadTemplate("Things/Good");
  ASSERT_NE(good, nullptr) << "the rest keeps loading";
  // Numbers past the float range clamp rather than overflow.
  EXPECT_FLOAT_EQ(good->transform()->localPosition().y, -std::numeric_limits<float>::max());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(HostileTemplateTest, NestingIsBoundedJustPastWhatAssetsUse) {
  Write("Shallow", Nested(100));
  Write("Deep", Nested(150));
  // The accepted file has depth 201 and the refused one 2 * 150 + 1 = 301, so the limit lies
  // between them.
  EXPECT_EQ(JsonNestingDepth(Nested(100)), 201u);
  EXPECT_EQ(JsonNestingDepth(R"({"a": "[[[[", "b": "\"{{"})"), 1u) << "brackets in strings do not count";
  EXPECT_EQ(JsonNestingDepth("12"), 0u);
  LogCapture log;
  const GameObject* shallow = Assets::LoadTemplate("Things/Shallow");
  ASSERT_NE(shallow, nullptr);
  EXPECT_NE(Object::Instantiate(shallow), nullptr);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(Assets::LoadTemplate("Things/Deep"), nullptr);
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "nested deeper than"));
}

TEST_F(HostileTemplateTest, ATemplateThatIncludesItselfIsNamedWithItsCycle) {
  // Makes a template whose component field refers to another template as an asset, so loading the
  // first one has to load the second.
  auto including = [](const char* other) {
    return std::string(R"({"name": "x", "components": [{"type": "Wheels", "self": {"asset": "Things/)") + other +
           R"("}}]})";
  };
  Write("Loop", including("Loop"));
  Write("A", including("B"));
  Write("B", including("A"));
  struct Cycle {
    const char* load;
    const char* line;
  };
  // The chain starts at the template asked for and ends at the first name that comes round again:
  // A needs B, B needs A, giving A -> B -> A. The whole line is compared, so the path must start
  // at "assets/" and not at the temporary root.
  const Cycle cycles[] = {
      {"Things/Loop", "assets/Things/Loop.prefab.json: includes itself (Things/Loop -> Things/Loop)"},
      {"Things/A", "assets/Things/A.prefab.json: includes itself (Things/A -> Things/B -> Things/A)"},
  };
  for (const auto& c : cycles) {
    SCOPED_TRACE(c.load);
    LogCapture log;
    Assets::LoadTemplate(c.load);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.lines().front().text, c.line);
  }
}

TEST_F(HostileTemplateTest, ALinkLeadingOutOfTheAssetsFolderIsRefusedInOneLine) {
  std::filesystem::create_directories(root / "outside");
  std::ofstream(root / "outside" / "Secret.prefab.json") << R"({"name": "Secret"})";
  Write("Inner", R"({"name": "Inner"})");
  namespace fs = std::filesystem;
  fs::create_symlink(root / "outside" / "Secret.prefab.json", root / "assets" / "Things" / "FileLink.prefab.json");
  // Here the link is the folder and the file inside it is an ordinary one, so looking at the last
  // part of the path alone would not notice it.
  fs::create_directory_symlink(root / "outside", root / "assets" / "FolderLink");
  // A relative target is resolved from the link's own folder, so this one leads to
  // Things/Inner.prefab.json, inside the assets folder.
  fs::create_symlink("Inner.prefab.json", root / "assets" / "Things" / "InnerLink.prefab.json");
  for (const char* path : {"Things/FileLink", "FolderLink/Secret"}) {
    SCOPED_TRACE(path);
    LogCapture log;
    // Three template loads and one text read of the same path must together log a single line.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Assets::LoadTemplate(path), nullptr);
    EXPECT_EQ(Assets::TryLoadText(path), std::nullopt);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.lines().front().text.find("outside the assets folder; refused"), std::string::npos);
  }
  // A folder of a few files of its own linking to the rest of the shipped assets is fine.
  fs::create_symlink(Paths::ShippedAssetsDir() / "Config" / "Shop.json", root / "assets" / "Things" / "Shop.json");
  LogCapture log;
  EXPECT_NE(Assets::LoadTemplate("Things/InnerLink"), nullptr) << "a link that stays inside is followed";
  EXPECT_TRUE(Assets::TryLoadText("Things/Shop"));
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
