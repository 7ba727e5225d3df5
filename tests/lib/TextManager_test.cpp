/*
 * Checks how data files become clean text. TextLoader::normalize unifies line breaks and trims the
 * edges, and TextManager keeps the result per registered name along with the line it began on or
 * the reason it failed. Registering a name reads the file at once, so text exists only after
 * addFile, and a failed read gives empty text plus an error message.
 */
#include "lib/TextManager.h"
#include "asset_dir.h"

#include <gtest/gtest.h>

#include "LibTestSupport.h"

namespace {

struct NormalizeCase {
  // Becomes the suffix of the test name, so it has to be unique and may hold only letters, digits
  // and underscores.
  const char* name;
  std::string raw;
  std::string expected;
};

class TextNormalize : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(TextNormalize, HandsOverSingleLfAndNoBlankEdges) {
  EXPECT_EQ(TextLoader::normalize(GetParam().raw), GetParam().expected);
}

// Tabs at the edges stay because they separate cells: trimming a leading one would shift the row
// by a column. The ideographic space literal is split before the a, as a hex escape would
// otherwise swallow that letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    TextLoader, TextNormalize,
    ::testing::Values(NormalizeCase{"Lf", "a\tb\nc", "a\tb\nc"}, NormalizeCase{"Cr", "a\tb\rc", "a\tb\nc"},
                      NormalizeCase{"CrLf", "a\tb\r\nc", "a\tb\nc"},
                      NormalizeCase{"CrLfCrIsOneBreak", "a\r\n\rb", "a\nb"},
                      NormalizeCase{"TrailingSpacesAndBreaks", "a\nb \r\n\r\n  \n", "a\nb"},
                      NormalizeCase{"IdeographicSpaceAtTheEdges", "\xE3\x80\x80" "a\xE3\x80\x80", "a"},
                      NormalizeCase{"LeadingTabStays", "\tno\ttag\n1", "\tno\ttag\n1"},
                      NormalizeCase{"TrailingTabStays", "a\t\n", "a\t"},
                      NormalizeCase{"EmptyLineBetweenRowsStays", "a\n\nb", "a\n\nb"},
                      NormalizeCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextManager, GivesTheTextOfEachRegisteredFile) {
  auto dir = libtest::freshFolder("text-manager");
  libtest::writeFile(dir / "a.txt", "\r\n\r\nx\ty\r\nz\r\n");
  TextManager text(dir.string());
  EXPECT_EQ(text.getLoadText("a.txt"), "");  // not registered yet
  text.addFile("a.txt");
  EXPECT_TRUE(text.isLoaded("a.txt"));
  EXPECT_EQ(text.getLoadText("a.txt"), "x\ty\nz");
  EXPECT_EQ(text.getFirstLine("a.txt"), 3);  // the two blank lines at the top are not part of the text
  EXPECT_EQ(text.getLoadError("a.txt"), "");

  libtest::writeFile(dir / "a.txt", "new");
  text.addFile("a.txt");  // registering again reads again
  EXPECT_EQ(text.getLoadText("a.txt"), "new");

  text.clearAllText();
  EXPECT_EQ(text.getLoadText("a.txt"), "");
  // Clearing drops the text but not the registration.
  EXPECT_TRUE(text.isRegistered("a.txt"));
}

TEST(TextManager, AByteOrderMarkDoesNotBecomePartOfTheFirstCell) {
  auto dir = libtest::freshFolder("text-bom");
  libtest::writeFile(dir / "b.txt", "\xEF\xBB\xBFno\ttag");
  TextManager text(dir.string());
  text.addFile("b.txt");
  EXPECT_EQ(text.getLoadText("b.txt"), "no\ttag");
}

TEST(TextManager, AFileThatCannotBeReadHasNoTextAndANamedError) {
  auto dir = libtest::freshFolder("text-missing");
  // A lone E9 byte followed by nothing is not valid UTF-8.
  libtest::writeFile(dir / "latin1.txt", "caf\xE9");
  // A directory that carries a file's name has to fail like an unreadable file.
  std::filesystem::create_directories(dir / "folder.txt");
  TextManager text(dir.string());
  for (const char* name : {"missing.txt", "latin1.txt", "folder.txt"}) {
    SCOPED_TRACE(name);
    text.addFile(name);
    EXPECT_FALSE(text.isLoaded(name));
    EXPECT_EQ(text.getLoadText(name), "");
    EXPECT_FALSE(text.getLoadError(name).empty());
  }
  EXPECT_NE(text.getLoadError("missing.txt").find("cannot be read"), std::string::npos);
  EXPECT_NE(text.getLoadError("latin1.txt").find("not UTF-8"), std::string::npos);
}

TEST(TextManager, DataFolderCanBeSetFromTheEnvironment) {
  ::setenv("PIPO_ASSET_DIR", "/somewhere/assets", 1);
  EXPECT_EQ(TextManager::defaultFolder(), "/somewhere/assets/textfile/");
  ::unsetenv("PIPO_ASSET_DIR");
  // The folder is worked out on each call, so removing the variable brings the built-in one back.
  EXPECT_EQ(TextManager::defaultFolder(), libtest::shippedFolder());
}

}  // namespace
