/*
 * Checks that the application context carries the expected values and that it is built on a
 * separate thread of known size and name. The context tests call generate_context directly and
 * inspect the slot it fills. The thread tests give run_context_thread an entry function of their
 * own: one records facts about its thread and then calls the real entry, the others throw or leave
 * the slot empty. Facts travel back through a global, and the failing cases run as death tests
 * because they end the process.
 */
#include "config/app_context.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <array>
#include <stdexcept>

namespace qv {
namespace {

// A tiny asset set over constant arrays: two files, one global hash, one page.
constexpr std::uint8_t INDEX_BYTES[] = {0x1b, 0x03, 0x00};
constexpr std::uint8_t SCRIPT_BYTES[] = {0x0b, 0x01, 0x80, 0x61, 0x03};
constexpr AssetEntry ENTRIES[] = {{"/index.html", INDEX_BYTES}, {"/assets/app.js", SCRIPT_BYTES}};
constexpr std::uint32_t DISPLACEMENTS[] = {0, 1};
constexpr std::string_view GLOBAL_HASHES[] = {"'sha256-global'"};
constexpr std::string_view PAGE_HASHES[] = {"'sha256-page'"};
constexpr PageScriptHashes PAGES[] = {{"/index.html", PAGE_HASHES}};

// The arrays are constants with static storage, so every call describes the same addresses. The
// pointer comparisons between two separate calls depend on that.
EmbeddedAssetSet test_assets() { return {{ENTRIES, DISPLACEMENTS}, GLOBAL_HASHES, PAGES}; }

// Compares addresses and lengths, not contents. A copied set passes only if it still refers to the
// same arrays; duplicated asset bytes would fail even with equal contents.
void expect_same_assets(const EmbeddedAssetSet& a, const EmbeddedAssetSet& b) {
  EXPECT_EQ(a.assets.entries.data(), b.assets.entries.data());
  EXPECT_EQ(a.assets.entries.size(), b.assets.entries.size());
  EXPECT_EQ(a.assets.displacements.data(), b.assets.displacements.data());
  EXPECT_EQ(a.assets.displacements.size(), b.assets.displacements.size());
  EXPECT_EQ(a.global_script_hashes.data(), b.global_script_hashes.data());
  EXPECT_EQ(a.global_script_hashes.size(), b.global_script_hashes.size());
  EXPECT_EQ(a.page_script_hashes.data(), b.page_script_hashes.data());
  EXPECT_EQ(a.page_script_hashes.size(), b.page_script_hashes.size());
}

TEST(AppContext, FreshContext) {
  const EmbeddedAssetSet handed_in = test_assets();
  std::optional<AppContext> slot;
  generate_context(slot, handed_in);
  ASSERT_TRUE(slot.has_value());
  const AppContext& context = *slot;

  ASSERT_EQ(context.config.windows.size(), 1u);
  EXPECT_EQ(context.config.windows[0].label, "main");
  EXPECT_EQ(context.config.app_identifier, APP_IDENTIFIER);

  EXPECT_EQ(context.package.name, "Quorvane Desktop");
  // The outer parentheses are needed: the preprocessor does not treat braces as grouping and would
  // split the initializer at its commas into extra macro arguments.
  EXPECT_EQ(context.package.version, (SemanticVersion{5, 10, 1, "", ""}));
  EXPECT_EQ(context.package.version.text(), context.config.app_version);
  EXPECT_EQ(context.package.authors, "");
  EXPECT_EQ(context.package.description, "");
  EXPECT_EQ(context.package.package_name, "quorvane-desktop-v3");
  // Borrowed, not copied.
  EXPECT_EQ(context.package.package_name.data(), static_cast<const char*>(PACKAGE_NAME));

  EXPECT_FALSE(context.app_icon.has_value());
  EXPECT_FALSE(context.global_scripts.has_value());
  ASSERT_TRUE(context.window_icon.has_value());
  EXPECT_EQ(context.window_icon->width, 32u);
  EXPECT_EQ(context.window_icon->height, 32u);
  // 32 by 32 pixels at four bytes each give 4096. The next check compares addresses, so the
  // context must share the pixels of DEFAULT_WINDOW_ICON and not hold a copy.
  EXPECT_EQ(context.window_icon->bytes().size(), 4096u);
  EXPECT_EQ(context.window_icon->bytes().data(), DEFAULT_WINDOW_ICON.bytes().data());

  EXPECT_EQ(context.authority.grants().size(), 108u);
  EXPECT_EQ(context.authority.catalogue(), build_permission_catalogue());

  // A heap copy of its own that equals the value handed in, which stays as it was.
  ASSERT_NE(context.assets, nullptr);
  EXPECT_NE(context.assets.get(), &handed_in);
  expect_same_assets(*context.assets, handed_in);
  expect_same_assets(handed_in, test_assets());
}

// The artwork is the implementer's; the format is not: opaque inside, transparent corners, and
// straight alpha at the edges.
TEST(AppContext, DefaultIconIsStraightAlphaRgba) {
  const auto pixels = DEFAULT_WINDOW_ICON.bytes();
  // Rows are stored one after another and alpha is the fourth byte of a pixel. For (16, 3) the
  // index is (3 * 32 + 16) * 4 + 3 = 451.
  auto alpha = [&](int x, int y) { return pixels[(y * 32 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(31, 31), 0);
  EXPECT_EQ(alpha(16, 3), 255);
  bool colour_above_alpha = false;
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    const int a = pixels[i + 3];
    // With premultiplied alpha no colour channel can exceed the alpha value: colour 200 at alpha
    // 128 would be stored as about 100. One partly transparent pixel with a channel above its
    // alpha therefore proves the straight form.
    if (a > 0 && a < 255 && (pixels[i] > a || pixels[i + 1] > a || pixels[i + 2] > a)) {
      colour_above_alpha = true;
    }
  }
  EXPECT_TRUE(colour_above_alpha);
}

// What the context thread saw of itself.
struct ThreadFacts {
  std::size_t stack_size = 0;
  std::string name;
  pthread_t thread{};
  int calls = 0;
};
// Global because the entry function receives only the slot and the assets. It is written on the
// context thread and read after run_context_thread has returned.
ThreadFacts facts;

void observing_entry(std::optional<AppContext>& slot, const EmbeddedAssetSet& assets) {
  ++facts.calls;
  facts.thread = pthread_self();
  pthread_attr_t attributes;
  pthread_getattr_np(pthread_self(), &attributes);
  pthread_attr_getstacksize(&attributes, &facts.stack_size);
  pthread_attr_destroy(&attributes);
  // Linux limits a thread name to 15 characters plus the terminator, and pthread_getname_np needs
  // room for all 16 bytes.
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  facts.name = name;
  // Hands over to the real entry, so the run still produces a complete context for the checks that
  // follow.
  context_thread_entry(slot, assets);
}

TEST(ContextThread, BuildsOnceOnAThreadWithAnEightMebibyteStack) {
  // Clears what an earlier run in the same process may have left, so that calls counts from zero.
  facts = {};
  AppContext context = run_context_thread(test_assets(), observing_entry);
  EXPECT_EQ(facts.calls, 1);
  EXPECT_EQ(facts.stack_size, CONTEXT_THREAD_STACK);
  EXPECT_EQ(CONTEXT_THREAD_STACK, 8'388'608u);
  EXPECT_FALSE(pthread_equal(facts.thread, pthread_self()));
  EXPECT_EQ(std::string_view(CONTEXT_THREAD_NAME).size(), 32u);
  // The full name has 32 characters, but the system keeps at most 15, so only that prefix can be
  // read back.
  EXPECT_EQ(facts.name, std::string_view(CONTEXT_THREAD_NAME).substr(0, 15));
  ASSERT_NE(context.assets, nullptr);
  expect_same_assets(*context.assets, test_assets());
  EXPECT_EQ(context.authority.grants().size(), 108u);
}

void failing_conversion(std::optional<AppContext>&, const EmbeddedAssetSet&) {
  throw ContextFailure("invalid semantic version `5.x`: minor number `x` is not a number");
}
// An int is not derived from std::exception, so only a catch-all handler can receive it and there
// is no message to print.
void throwing_anything(std::optional<AppContext>&, const EmbeddedAssetSet&) { throw 42; }
void leaving_no_context(std::optional<AppContext>&, const EmbeddedAssetSet&) {}

// Every failure ends the process with exit code 101 and a line on standard error, never an abort.
TEST(ContextThreadDeathTest, FailuresEndTheProcessWithCode101) {
  // The threadsafe style starts the test binary afresh for each death test instead of continuing
  // in a bare fork, which suits code that creates threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The closing $ ties the pattern to the end of the error output, so nothing may be printed after
  // the last expected line.
  EXPECT_EXIT(run_context_thread(test_assets(), failing_conversion), ::testing::ExitedWithCode(101),
              "failed: invalid semantic version `5.x`.*\n"
              "the generated application context failed during creation\n$");
  EXPECT_EXIT(
      run_context_thread(test_assets(), throwing_anything), ::testing::ExitedWithCode(101),
      "exception of unknown type\nthe generated application context failed during creation\n$");
  EXPECT_EXIT(run_context_thread(test_assets(), leaving_no_context), ::testing::ExitedWithCode(101),
              "ended without leaving a context\n$");
}

}  // namespace
}  // namespace qv
