#include "commands/panel_url_check.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

constexpr char kNotAUrl[] = "URL do painel inválida.";
constexpr char kNotAnOrigin[] =
    "Use somente a origem HTTPS do painel, sem caminho, usuário, query ou fragmento.";

TEST(CheckPanelUrl, AcceptsBareHttpsOrigins) {
  struct Case {
    const char* name;
    const char* input;
    const char* origin;
  };
  const Case cases[] = {
      {"upper case scheme and host, default port", "HTTPS://App.Quorvane.COM.BR:443/",
       "https://app.quorvane.com.br"},
      {"other port is kept", "https://app.quorvane.com.br:8443/",
       "https://app.quorvane.com.br:8443"},
      {"no slash at all", "https://app.quorvane.com.br", "https://app.quorvane.com.br"},
      {"white space around, Unicode included", " \t\xC2\xA0https://painel.exemplo/\n ",
       "https://painel.exemplo"},
      {"internationalised host in ASCII form", "https://café.com.br/",
       "https://xn--caf-dma.com.br"},
      {"port with leading zeros", "https://h.example:0443/", "https://h.example"},
      {"IPv4 in hex", "https://0x7f.1/", "https://127.0.0.1"},
      {"IPv6 loopback", "https://[0:0::1]:9443", "https://[::1]:9443"},
      {"backslashes read as slashes", "https:\\\\h.example\\", "https://h.example"},
      {"tab inside is dropped", "https://h.ex\tample/", "https://h.example"},
      {"dot segment that leaves the root", "https://h.example/a/..", "https://h.example"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = check_panel_url(c.input);
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_EQ(*result, c.origin);
  }
}

TEST(CheckPanelUrl, RefusesWithTheRightText) {
  struct Case {
    const char* name;
    const char* input;
    const char* error;
  };
  const Case cases[] = {
      {"empty", "", kNotAUrl},
      {"only white space", "  \xE3\x80\x80", kNotAUrl},
      {"no scheme", "app.quorvane.com.br", kNotAUrl},
      {"port out of range", "https://h.example:65536/", kNotAUrl},
      {"host with a space", "https://h example/", kNotAUrl},
      {"empty host", "https:///", kNotAUrl},
      {"bad IPv4", "https://1.2.3.256/", kNotAUrl},
      {"invalid punycode", "https://xn--a.com/", kNotAUrl},
      {"credentials without host", "https://user@/", kNotAUrl},
      {"path", "https://h.example/login", kNotAnOrigin},
      {"double slash path", "https://h.example//", kNotAnOrigin},
      {"user name", "https://user@h.example/", kNotAnOrigin},
      {"password only", "https://:secret@h.example/", kNotAnOrigin},
      {"lone question mark", "https://h.example/?", kNotAnOrigin},
      {"lone hash", "https://h.example#", kNotAnOrigin},
      {"query", "https://h.example/?a=b", kNotAnOrigin},
      {"http", "http://h.example/", kNotAnOrigin},
      {"other scheme", "wss://h.example/", kNotAnOrigin},
      {"opaque path", "mailto:someone@h.example", kNotAnOrigin},
      {"file", "file:///", kNotAnOrigin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = check_panel_url(c.input);
    ASSERT_FALSE(result.has_value()) << *result;
    EXPECT_EQ(result.error(), c.error);
  }
}

}  // namespace
}  // namespace qv
