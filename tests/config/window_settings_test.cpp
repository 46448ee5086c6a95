/*
 * Holds the JSON form of the window settings against a table with one row per setting. The main
 * window's settings are walked by position, so a key out of order fails as surely as a wrong
 * value, while the defaults of a plain WindowSettings are looked up by the row's key. Both objects
 * come from window_settings_json, so a new setting needs a row at the matching place and new
 * totals.
 */
#include "config/window_settings.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Every setting in the reader's order: the value the program stores and the reader's default.
TEST(WindowSettings, MainWindowAgainstTheReaderDefaults) {
  using J = nlohmann::ordered_json;
  struct Row {
    const char* key;
    J stored;
    J reader_default;
  };
  const J null = nullptr;
  // The nested braces of "url" build an object with the one key "app", not an array. Numbers
  // compare by value, so 1280 and 1280.0 would be equal here.
  const Row rows[] = {
      {"label", "main", "main"},
      {"create", true, true},
      {"url", J{{"app", "index.html"}}, J{{"app", "index.html"}}},
      {"userAgent", null, null},
      {"dragDropEnabled", false, true},
      {"center", true, false},
      {"x", null, null},
      {"y", null, null},
      {"width", 1280.0, 800.0},
      {"height", 840.0, 600.0},
      {"minWidth", 1280.0, null},
      {"minHeight", 820.0, null},
      {"maxWidth", null, null},
      {"maxHeight", null, null},
      {"preventOverflow", null, null},
      {"resizable", true, true},
      {"maximizable", true, true},
      {"minimizable", true, true},
      {"closable", true, true},
      {"title", "Quorvane Desktop", ""},
      {"fullscreen", false, false},
      {"focus", true, true},
      {"focusable", true, true},
      {"transparent", false, false},
      {"maximized", false, false},
      {"visible", true, true},
      {"decorations", false, true},
      {"alwaysOnBottom", false, false},
      {"alwaysOnTop", false, false},
      {"visibleOnAllWorkspaces", false, false},
      {"contentProtected", false, false},
      {"skipTaskbar", false, false},
      {"windowClassname", null, null},
      {"theme", null, null},
      {"titleBarStyle", "visible", "visible"},
      {"trafficLightPosition", null, null},
      {"hiddenTitle", false, false},
      {"acceptFirstMouse", false, false},
      {"tabbingIdentifier", null, null},
      {"additionalBrowserArgs", null, null},
      {"shadow", true, true},
      {"windowEffects", null, null},
      {"incognito", false, false},
      {"parent", null, null},
      {"proxyUrl", null, null},
      {"zoomHotkeysEnabled", false, false},
      {"browserExtensionsEnabled", false, false},
      {"useHttpsScheme", false, false},
      {"devtools", null, null},
      {"backgroundColor", null, null},
      {"backgroundThrottling", null, null},
      {"javascriptDisabled", false, false},
      {"allowLinkPreview", true, true},
      {"disableInputAccessoryView", false, false},
      {"dataDirectory", null, null},
      {"dataStoreIdentifier", null, null},
      {"scrollBarStyle", "default", "default"},
      {"activityName", null, null},
      {"createdByActivityName", null, null},
      {"requestedBySceneIdentifier", null, null},
      {"generalAutofillEnabled", true, true},
  };
  // This and the size check on the stored object below must stop the test on a mismatch: the loop
  // indexes rows by the position in stored and would otherwise read past the table.
  ASSERT_EQ(std::size(rows), 61u);

  // J is ordered_json, which iterates in insertion order. The default json type sorts its keys and
  // would break the match by position.
  const J stored = window_settings_json(main_window_settings("Quorvane Desktop"));
  const J defaults = window_settings_json(WindowSettings{});
  ASSERT_EQ(stored.size(), 61u);
  std::size_t index = 0;
  int departures = 0;
  for (auto it = stored.begin(); it != stored.end(); ++it, ++index) {
    const Row& row = rows[index];
    SCOPED_TRACE(row.key);
    EXPECT_EQ(it.key(), row.key) << "setting number " << index;
    EXPECT_EQ(it.value(), row.stored);
    // at() throws when the key is missing, so a setting absent from the defaults fails the test
    // too.
    EXPECT_EQ(defaults.at(row.key), row.reader_default);
    if (row.stored != row.reader_default) ++departures;
  }
  // The eight are dragDropEnabled, center, width, height, minWidth, minHeight, title and
  // decorations. Changing a stored value to or from its default changes this count.
  EXPECT_EQ(departures, 8);
}

}  // namespace
}  // namespace qv
