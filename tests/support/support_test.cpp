// The test support itself: what it saves comes back, what it makes goes away, a
// fixture that cannot be made says why, fresh state is fresh.
#include "tests/support/test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "tests/support/json.h"
#include "tests/support/xml.h"
#include "toolkit/screen.h"

namespace test_support {
namespace {

namespace fs = std::filesystem;

// A "=" prefix keeps a variable set to "" ("=") apart from an unset one ("(unset)").
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string("=") + v : "(unset)";
}

TEST(SavedEnvironment, PutsBackChangedRemovedAndAddedVariablesAndTheDirectory) {
  setenv("KVTEST_CHANGED", "before", 1);
  setenv("KVTEST_REMOVED", "kept", 1);
  unsetenv("KVTEST_ADDED");
  const std::string cwd = HostCwd();
  {
    // Everything changed inside this scope must be undone when saved is destroyed.
    SavedEnvironment saved;
    setenv("KVTEST_CHANGED", "after", 1);
    unsetenv("KVTEST_REMOVED");
    setenv("KVTEST_ADDED", "new", 1);
    ASSERT_EQ(chdir("/"), 0);
  }
  EXPECT_EQ(Env("KVTEST_CHANGED"), "=before");
  EXPECT_EQ(Env("KVTEST_REMOVED"), "=kept");
  EXPECT_EQ(Env("KVTEST_ADDED"), "(unset)");
  EXPECT_EQ(HostCwd(), cwd);
  // These two variables were set by the test itself, so it removes them.
  unsetenv("KVTEST_CHANGED");
  unsetenv("KVTEST_REMOVED");
}

// File permissions hold for the checks, root or not; what they return comes back.
TEST(AsUnprivilegedUser, RunsTheChecksWhereFilePermissionsHold) {
  const TempDir tree("kvtest-user");
  const std::string locked = tree.Write("sub/locked.txt", "x"), writable = tree.Write("sub/open.txt", "y");
  // Mode 0444 forbids writing only for a non-root user, which is why the checks below run through
  // AsUnprivilegedUser.
  chmod(locked.c_str(), 0444);
  EXPECT_EQ(AsUnprivilegedUser(tree.root, [&] {
              std::string out;
              // Problems are collected as text, so an expected "" means both access checks came
              // out as permissions dictate.
              if (access(locked.c_str(), W_OK) == 0) out += "the locked file is writable; ";
              if (access(writable.c_str(), W_OK) != 0) out += "the open file is not writable";
              return out;
            }),
            "");
  // The lambda's result must pass through unchanged.
  EXPECT_EQ(AsUnprivilegedUser(tree.root, [] { return std::string("told"); }), "told");
}

TEST(TempDrives, MapsTheDrivesAndLeavesNothingBehind) {
  // A value set beforehand, so the test can see it restored after the scope ends.
  setenv("KAVIRON_DRIVES", "C=/nowhere", 1);
  const std::string cwd = HostCwd();
  std::string root;
  {
    TempDrives drives(DrivesCAndD());
    root = drives.root;
    // The map lists each drive as letter=directory, separated by ';'.
    EXPECT_EQ(Env("KAVIRON_DRIVES"), "=C=" + root + "/c;D=" + root + "/d");
    EXPECT_EQ(HostCwd(), root + "/c");
    EXPECT_TRUE(fs::is_directory(root + "/d"));
    EXPECT_EQ(drives.Write("c/SUB/A.TXT", "abc"), root + "/c/SUB/A.TXT");
    EXPECT_EQ(drives.Read("c/SUB/A.TXT"), "abc");
    // A read-only directory with a file in it is removed as well.
    drives.Write("d/RO/B.TXT", "b");
    // The root must still vanish at scope end even though this directory forbids removing its
    // entry.
    ASSERT_EQ(chmod(drives.Path("d/RO").c_str(), 0555), 0);
  }
  EXPECT_FALSE(fs::exists(root));
  EXPECT_EQ(Env("KAVIRON_DRIVES"), "=C=/nowhere");
  EXPECT_EQ(HostCwd(), cwd);
  unsetenv("KAVIRON_DRIVES");
}

TEST(TempDrives, WorkingDirectoryBelowTheRoot) {
  // An empty path maps drive E to the root itself, and the working directory is nested below it.
  TempDrives drives({.drives = {{'E', ""}}, .cwd = "KAV/SRC"});
  EXPECT_EQ(Env("KAVIRON_DRIVES"), "=E=" + drives.root);
  EXPECT_EQ(HostCwd(), drives.root + "/KAV/SRC");
}

// A fixture that cannot be made throws saying why (gtest shows the message and
// skips the test body), and leaves nothing changed.
TEST(TempDrives, FailuresSayWhyAndChangeNothing) {
  const std::string cwd = HostCwd();
  const std::string drivesBefore = Env("KAVIRON_DRIVES");
  // saved puts TMPDIR back at the end, and scratch holds everything the failing fixtures try to
  // make.
  SavedEnvironment saved;
  TempDir scratch;

  // Pointing TMPDIR at a directory that does not exist makes creating any temporary directory
  // fail. The message must name the template path and the system error.
  setenv("TMPDIR", scratch.Path("missing").c_str(), 1);
  try {
    TempDir dir;
    ADD_FAILURE() << "made " << dir.root;
  } catch (const FixtureError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot make a temporary directory " + scratch.Path("missing") +
                                         "/kvtest-XXXXXX: No such file or directory");
  }
  EXPECT_THROW(TempDrives drives, FixtureError);

  setenv("TMPDIR", scratch.root.c_str(), 1);
  // A 300-character name, longer than one path component may commonly be, makes creating drive D
  // fail after C was made.
  const std::string tooLong(300, 'N');
  try {
    TempDrives drives({.drives = {{'C', ""}, {'D', tooLong}}, .cwd = ""});
    ADD_FAILURE() << "made " << drives.root;
  } catch (const FixtureError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot make the drive directory "), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(tooLong + ": "), std::string::npos) << e.what();
  }
  // An empty drive list is rejected as well.
  EXPECT_THROW(TempDrives({.drives = {}, .cwd = ""}), FixtureError);
  // An empty scratch proves each failed fixture removed its partly made tree.
  EXPECT_TRUE(fs::is_empty(scratch.root));  // the half-made trees are gone
  EXPECT_EQ(Env("KAVIRON_DRIVES"), drivesBefore);
  EXPECT_EQ(HostCwd(), cwd);
}

using FreshStateTest = ToolkitDriveTest;

TEST_F(FreshStateTest, ResetsPlatformDosAndToolkitState) {
  // Dirties the screen, keyboard queue, toolkit state and drive map, so the reset can be seen to
  // clear each of them.
  toolkit::PrintAt("dirty", 5, 10, 0x4E);
  h->PressKey('x');
  toolkit::Toolkit().keyboard.initialised = true;
  ASSERT_TRUE(platform::dos::DriveExists('C'));
  Write("SUB/X.TXT");
  setenv("KAVIRON_DRIVES", (drives.DriveMap() + ";E=" + Path("SUB")).c_str(), 1);
  ASSERT_FALSE(platform::dos::DriveExists('E'));  // the map was read before

  platform::HeadlessBackend& fresh = FreshState();
  // FreshState must install a new back end and make it the one platform::Host() returns.
  EXPECT_NE(&fresh, h);
  EXPECT_EQ(&platform::Host(), &fresh);
  EXPECT_TRUE(fresh.ScriptEmpty());
  EXPECT_EQ(ScreenText(5, 10, 5), "     ");
  // 0x07 is the attribute of a blank cell after the reset.
  EXPECT_EQ(Attr(5, 10), 0x07);
  EXPECT_FALSE(toolkit::Toolkit().keyboard.initialised);
  // The file layer reads the drive map again.
  EXPECT_TRUE(platform::dos::DriveExists('E'));
  EXPECT_EQ(platform::dos::CurrentDrive(), 'C');
}

TEST(ScreenReaders, TextCellsAndFramesShown) {
  RecordingBackend& h = FreshState<RecordingBackend>();
  // "Hello" at column 76 ends exactly at column 80, the last column.
  toolkit::PrintAt("Hello", 3, 76, 0x1F);
  platform::Video().at(3, 1) = {0xC9, 0x70};
  EXPECT_EQ(Text(3, 76), "Hello");
  EXPECT_EQ(Text(3, 77, 78), "el");
  EXPECT_EQ(ScreenText(3, 76, 3), "Hel");
  EXPECT_EQ(ScreenText(3, 76, 0), "");
  EXPECT_EQ(Attr(3, 80), 0x1F);
  EXPECT_EQ(Char(3, 1), 0xC9);
  EXPECT_EQ(Attr(3, 1), 0x70);
  EXPECT_EQ(Text(3).size(), 80u);

  // Nothing has been presented yet, so no frame exists to match.
  EXPECT_FALSE(EverShown(h, 3, 76, "Hello"));
  h.Present();
  toolkit::PrintAt("World", 3, 76, 0x1F);
  h.Present();
  // Each Present adds exactly one frame, and frame 0 keeps "Hello" although the screen now shows
  // "World".
  ASSERT_EQ(h.shown.size(), 2u);
  EXPECT_EQ(Text(h.shown[0], 3, 76), "Hello");
  EXPECT_TRUE(EverShown(h, 3, 76, "Hello"));
  // A match may start inside a word: "orld" begins at column 77.
  EXPECT_TRUE(EverShown(h, 3, 77, "orld"));
  EXPECT_FALSE(EverShown(h, 3, 76, "Help"));

  FillPattern();
  for (int col = 1; col < 80; ++col) {
    EXPECT_NE(Char(1, col), Char(1, col + 1)) << col;
    EXPECT_NE(Char(1, col), Char(2, col)) << col;
    EXPECT_NE(Attr(1, col), Attr(1, col + 1)) << col;
  }
}

TEST(ParseXml, TellsWellFormedFromBroken) {
  const char* const good[] = {
      "<a/>",
      "<?xml version=\"1.0\"?>\n<!-- c -->\n<a x='1' y=\"&amp;&#65;&#x42;\"><b>t &lt; u</b><![CDATA[<>]]></a>\n",
      "<a>\xE2\x98\xBC</a>",  // a sun in UTF-8
  };
  // An empty problem means well-formed.
  for (const char* text : good) EXPECT_EQ(ParseXml(text).problem, "") << text;
  const char* const bad[] = {
      "", "text", "<a>", "<a></b>", "<a/><b/>", "<a x=1/>", "<a x='1' x='2'/>", "<a x='<'/>",
      "<a>&nbsp;</a>", "<a>&amp</a>", "<a>\x01</a>", "<a>\xFF</a>", "<a>\xE2\x98</a>",
      "<!DOCTYPE a><a/>", "<a><!-- -- --></a>", "<a>]]></a>", "<1a/>", "<a b='1'c='2'/>",
  };
  for (const char* text : bad) EXPECT_NE(ParseXml(text).problem, "") << text;
}

TEST(ParseXml, ElementsWithTheirParentsAttributesAndText) {
  // The &quot; in an attribute and the &amp; in text must come back resolved.
  const XmlDocument doc = ParseXml("<svg><g class=\"o\" d=\"a&quot;b\"><text>x &amp; y</text></g></svg>");
  ASSERT_EQ(doc.problem, "");
  ASSERT_EQ(doc.elements.size(), 3u);
  EXPECT_EQ(doc.elements[1].name, "g");
  // Parents are element indices: g sits in svg (0) and text sits in g (1).
  EXPECT_EQ(doc.elements[1].parent, 0);
  EXPECT_EQ(doc.elements[1].attributes.at("d"), "a\"b");
  EXPECT_EQ(doc.elements[2].parent, 1);
  EXPECT_EQ(doc.elements[2].text, "x & y");
}

TEST(ParseJson, TellsValidFromBroken) {
  const char* const good[] = {
      "{}", " [1, -2.5e3, 0, true, false, null] ", "\"\\u00e9\\ud83d\\ude00\\n\"",
      "{\"a\":{\"b\":[]},\"c\":\"\xE2\x98\xBC\"}",
  };
  for (const char* text : good) EXPECT_EQ(ParseJson(text).problem, "") << text;
  const char* const bad[] = {
      "", "{", "[1,]", "{\"a\":1,}", "{\"a\":1,\"a\":2}", "01", "1.", "-", ".5", "+1",
      "\"\x1b\"", "\"\\x1b\"", "\"\xFF\"", "\"\\ud800\"", "'a'", "[1] 2", "nul", "{a:1}",
  };
  for (const char* text : bad) EXPECT_NE(ParseJson(text).problem, "") << text;
}

TEST(ParseJson, ValuesAndMembers) {
  const JsonDocument doc =
      ParseJson("{\"type\":\"Point\",\"coordinates\":[-87.6,41.9],\"name\":\"\\u00c4\\\"\"}");
  ASSERT_EQ(doc.problem, "");
  EXPECT_EQ(doc.root["type"].text, "Point");
  ASSERT_EQ(doc.root["coordinates"].items.size(), 2u);
  EXPECT_EQ(doc.root["coordinates"][0].number, -87.6);
  EXPECT_EQ(doc.root["name"].text, "\xC3\x84\"");
  // A missing member reads as null; Has is what tells it apart from a present null.
  EXPECT_EQ(doc.root["none"].type, JsonValue::kNull);
  EXPECT_FALSE(doc.root.Has("none"));
}

}  // namespace
}  // namespace test_support
