/*
 * Checks the shell's menu table from ShellMenu. BuildMenuText turns it into rows of text indexed
 * [menu][entry], with entry 0 as the title. MenuEntryFor finds an entry by its menu and entry
 * numbers, and MenuEntryForKey finds one by scan code. The second test pins exactly which entries
 * carry flags.
 */
#include "scenery/menu.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "scenery/operations.h"
#include "shell/commandloop.h"

namespace scenery {
namespace {

using shell::MenuEntry;

TEST(ShellMenuTest, TextsAndOperations) {
  const shell::MenuEntries menu = ShellMenu();
  const shell::MenuTable t = shell::BuildMenuText(menu);
  // There are nine rows: row 0 is menu 0, whose key-only entries are not on the bar, and rows 1-8
  // are the bar's titles.
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[1][9], "Quit");
  EXPECT_EQ(t[5][3], "A&SD Memory Management");
  EXPECT_EQ(t[7][3], "Heading 0-360\xF8");
  // A menu without entries has an empty first entry, so choosing its title returns entry 0.
  EXPECT_EQ(t[4][1], "");  // Library has no entries
  EXPECT_EQ(shell::MenuEntryFor(menu, 4, 0)->operation, &SelectLibrary);
  EXPECT_EQ(shell::MenuEntryFor(menu, 1, 1)->operation, &SelectScenery);
  EXPECT_EQ(shell::MenuEntryFor(menu, 8, 2)->operation, &RunGuide);
  // Quit has no operation; its kQuits flag alone ends the loop.
  EXPECT_EQ(shell::MenuEntryFor(menu, 1, 9)->operation, nullptr);
  // F5 at the main screen starts the map; no menu shows it.
  ASSERT_NE(shell::MenuEntryForKey(menu, platform::keys::kScanF5), nullptr);
  EXPECT_EQ(shell::MenuEntryForKey(menu, platform::keys::kScanF5)->operation, &RunMap);
  EXPECT_EQ(shell::MenuEntryForKey(menu, platform::keys::kScanF5)->menu, 0);
  // Every entry text has its operation; titles of menus with entries have none.
  for (const MenuEntry& e : menu) {
    SCOPED_TRACE(e.text);
    const bool hasEntries = !t[e.menu][1].empty();
    // An entry has an operation exactly when it is not kQuits and is either a real entry or the
    // title of a menu with no entries. For example, (1,0) Files has entries, so it has none, while
    // (4,0) Library gets SelectLibrary.
    EXPECT_EQ(e.operation != nullptr, !(e.flags & shell::kQuits) && (e.entry > 0 || !hasEntries));
  }
}

TEST(ShellMenuTest, FlagsSitOnTheEntriesThatNeedThem) {
  struct Flagged {
    int menu, entry;
    unsigned flags;
    bool operator==(const Flagged&) const = default;
  };
  std::vector<Flagged> flagged;
  for (const MenuEntry& e : ShellMenu())
    if (e.flags != shell::kNoFlags) flagged.push_back({e.menu, e.entry, e.flags});
  const std::vector<Flagged> expected = {{1, 1, shell::kHidesPointer},
                                         {1, 9, shell::kQuits},
                                         {2, 3, shell::kRestarts},
                                         {2, 5, shell::kRestarts}};
  EXPECT_EQ(flagged, expected);
  EXPECT_STREQ(shell::MenuEntryFor(ShellMenu(), 1, 9)->text, "Quit");
  // No menu 9 exists, so the lookup gives nullptr.
  EXPECT_EQ(shell::MenuEntryFor(ShellMenu(), 9, 1), nullptr);
}

}  // namespace
}  // namespace scenery
