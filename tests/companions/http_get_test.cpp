// The GET edge on its own: what reaches the handlers, and a handler that throws.

#include <gtest/gtest.h>

#include <stdexcept>

#include "companions/http_download.h"
#include "download_fixture.h"

namespace qv {
namespace {

TEST(HttpGet, HandsOverTheBodyAsSentAndSurvivesAThrowingHandler) {
  testing::Release release;
  // At 300 KiB the body may arrive in several pieces, so the handler appends and the comparison is
  // made on the joined result.
  const std::string body = testing::companion_bytes(300 * 1024, 5);
  release.publish("corpo.bin", body);
  release.start();
  HttpGetOptions options;
  options.extra_ca_file = testing::test_certificates().ca;
  const std::string url = release.base_url() + "corpo.bin";

  std::string received;
  int heads = 0;
  // The comma expression counts the call and then yields true. Expecting exactly one call shows
  // that the head is announced once, however many pieces follow.
  HttpGetHandlers collect{[&] { return ++heads, true; },
                          [&](const char* data, std::size_t size) {
                            received.append(data, size);
                            return true;
                          }};
  ASSERT_TRUE(http_get(url, options, collect));
  EXPECT_EQ(heads, 1);
  EXPECT_EQ(received, body);

  // The exception has to come out of http_get with its own type, not as a failure value. The
  // request after it shows that the program can go on downloading.
  HttpGetHandlers throwing{
      [] { return true; },
      [](const char*, std::size_t) -> bool { throw std::runtime_error("handler fault"); }};
  EXPECT_THROW((void)http_get(url, options, throwing), std::runtime_error);

  // Refused statuses never reach the handlers.
  heads = 0;
  received.clear();
  auto missing = http_get(release.base_url() + "sumiu.bin", options, collect);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), HttpGetFailure::refused_status);
  EXPECT_EQ(heads, 0);
  EXPECT_TRUE(received.empty());
}

}  // namespace
}  // namespace qv
