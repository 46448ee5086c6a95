// What the page relies on of the custom scheme, against the embedded fixture page.
#include "shell/asset_serving.h"

#include <gtest/gtest.h>

#include "platform/embedded_front_end.h"

namespace qv {
namespace {

// Names no script-src on purpose for these tests: a page's answer then gains one built from
// default-src's 'self' plus the hashes, while other answers repeat this text as it is.
constexpr std::string_view kPolicy =
    "default-src 'self'; connect-src ipc: http://ipc.localhost; img-src 'self' data: "
    "https://*.mlstatic.com; style-src 'self'";

TEST(AssetServing, PathsResolveWithTheHtmlAndIndexFallbacks) {
  struct Case {
    const char* uri;
    int status;
    // Null for the error answers, which have no stored file to compare with.
    const char* served;  // the stored file whose bytes answer
    const char* type;
  };
  // A path is served as stored if it exists; otherwise "/about" finds "/about.html" and "/docs"
  // finds "/docs/index.html", and what is still unmatched gets the entry page. That holds for a
  // missing script too, which answers 200 with HTML. Query and fragment play no part in the
  // lookup. "%61" decodes to "a", whereas a malformed escape or an encoded NUL gives 400. A
  // different scheme, host or port gives 404, even for a path that exists.
  const Case cases[] = {
      {"quorvane://localhost/", 200, "/index.html", "text/html"},
      {"quorvane://localhost", 200, "/index.html", "text/html"},
      {"quorvane://localhost/index.html", 200, "/index.html", "text/html"},
      {"quorvane://localhost/about", 200, "/about.html", "text/html"},
      {"quorvane://localhost/docs", 200, "/docs/index.html", "text/html"},
      {"quorvane://localhost/docs/", 200, "/docs/index.html", "text/html"},
      {"quorvane://localhost/vendas", 200, "/index.html", "text/html"},
      {"quorvane://localhost/vendas/123?aba=2#topo", 200, "/index.html", "text/html"},
      {"quorvane://localhost/assets/fixture.js", 200, "/assets/fixture.js", "text/javascript"},
      {"quorvane://localhost/assets/fixture.js?v=1#x", 200, "/assets/fixture.js",
       "text/javascript"},
      {"quorvane://localhost/assets/fixture.css", 200, "/assets/fixture.css", "text/css"},
      {"quorvane://localhost/assets/missing.js", 200, "/index.html", "text/html"},
      {"quorvane://localhost/icons/icon-32.png", 200, "/icons/icon-32.png", "image/png"},
      {"quorvane://localhost/manifest.webmanifest", 200, "/manifest.webmanifest",
       "application/manifest+json"},
      {"quorvane://localhost/%61bout.html", 200, "/about.html", "text/html"},
      {"quorvane://localhost/%zz", 400, nullptr, "text/plain"},
      {"quorvane://localhost/a%00b", 400, nullptr, "text/plain"},
      {"quorvane://other/index.html", 404, nullptr, "text/plain"},
      {"quorvane://localhost:8080/index.html", 404, nullptr, "text/plain"},
      {"quorvane://localhost.evil/index.html", 404, nullptr, "text/plain"},
      {"https://localhost/index.html", 404, nullptr, "text/plain"},
  };
  const EmbeddedAssetSet set = embedded_front_end();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    const AssetResponse response = serve_asset_request(set, kPolicy, c.uri);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.content_type, c.type);
    // Every answer, errors included, is under the policy.
    if (c.status != 200) {
      // Compared exactly for errors only, since a page answered with 200 may carry the policy
      // extended by its hashes.
      EXPECT_EQ(response.content_security_policy, kPolicy);
    }
    EXPECT_FALSE(response.content_security_policy.empty());
    if (c.served != nullptr) {
      // Comparing bytes shows which file answered, which the status and type alone cannot tell for
      // the HTML fallbacks.
      EXPECT_EQ(response.body, *lookup_asset(set, c.served));
    }
  }
}

TEST(AssetServing, PagesCarryThePolicyWithTheirScriptHashesOtherFilesThePolicyAsConfigured) {
  const EmbeddedAssetSet set = embedded_front_end();
  const auto hashes = script_hashes_for_page(set, "/index.html");
  // The three hashes are indexed below, so the count has to be settled before going on.
  ASSERT_EQ(hashes.size(), 3u);
  // The configured policy stays in front untouched and the new directive follows, with the hashes
  // in the order the lookup returned them.
  const std::string expected = std::string(kPolicy) + "; script-src 'self' " +
                               std::string(hashes[0]) + " " + std::string(hashes[1]) + " " +
                               std::string(hashes[2]);
  EXPECT_EQ(serve_asset_request(set, kPolicy, "quorvane://localhost/").content_security_policy,
            expected);
  // The fallback answers with the entry page, so it carries the entry page's hashes.
  EXPECT_EQ(
      serve_asset_request(set, kPolicy, "quorvane://localhost/vendas").content_security_policy,
      expected);
  // A script file is not a page, so its answer gains no script-src.
  EXPECT_EQ(serve_asset_request(set, kPolicy, "quorvane://localhost/assets/fixture.js")
                .content_security_policy,
            kPolicy);
  const std::string about =
      serve_asset_request(set, kPolicy, "quorvane://localhost/about.html").content_security_policy;
  // This page carries only the first two of the entry page's hashes. The third is absent, so the
  // hashes are chosen for the page served and not pooled over the whole set.
  EXPECT_EQ(about, std::string(kPolicy) + "; script-src 'self' " + std::string(hashes[0]) + " " +
                       std::string(hashes[1]));
}

TEST(AssetServing, HashesJoinTheScriptSourcesAndLeaveEveryOtherDirectiveAsWritten) {
  const std::string_view hashes[] = {"'sha256-A'", "'sha256-B'"};
  struct Case {
    const char* name;
    const char* policy;
    const char* expected;
  };
  // Browsers use default-src for scripts only while script-src is absent, so a new script-src has
  // to repeat default-src's sources or 'self' would be lost. An existing one is extended where it
  // stands, and the directives after it keep their place. With neither present scripts are
  // unrestricted, and adding a list of hashes would start to restrict them, so the policy is left
  // alone.
  const Case cases[] = {
      {"no script-src: default-src's sources",
       "default-src 'self'; connect-src ipc: http://ipc.localhost",
       "default-src 'self'; connect-src ipc: http://ipc.localhost; script-src 'self' 'sha256-A' "
       "'sha256-B'"},
      {"script-src extended in place", "default-src 'self'; script-src 'self' blob:; img-src data:",
       "default-src 'self'; script-src 'self' blob: 'sha256-A' 'sha256-B'; img-src data:"},
      {"nothing limits scripts", "img-src 'self'", "img-src 'self'"},
      {"empty policy", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(page_security_policy(c.policy, hashes), c.expected);
  }
  // Without hashes there is nothing to allow, so no script-src is added although default-src is
  // there.
  EXPECT_EQ(page_security_policy(kPolicy, {}), kPolicy);
}

TEST(AssetServing, ContentTypesFollowTheExtension) {
  struct Case {
    const char* path;
    const char* type;
  };
  // The extension is matched without regard to case, as "/a.PNG" shows. Only the last path segment
  // counts: in "/dir.v2/file" the dot belongs to the directory, so the file has no extension and
  // gets the general binary type, like an unknown one.
  const Case cases[] = {
      {"/a.html", "text/html"},
      {"/a.js", "text/javascript"},
      {"/a.mjs", "text/javascript"},
      {"/a.css", "text/css"},
      {"/a.json", "application/json"},
      {"/a.svg", "image/svg+xml"},
      {"/a.PNG", "image/png"},
      {"/a.woff2", "font/woff2"},
      {"/a.ico", "image/vnd.microsoft.icon"},
      {"/a.webmanifest", "application/manifest+json"},
      {"/a", "application/octet-stream"},
      {"/a.unknown", "application/octet-stream"},
      {"/dir.v2/file", "application/octet-stream"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(content_type_for(c.path), c.type);
  }
}

}  // namespace
}  // namespace qv
