/*
 * Runs the method and path checks over tables of inputs, comparing either the accepted text or the
 * exact error message.
 */
#include "commands/api_checks.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

struct Case {
  const char* name;
  const char* input;
  bool ok;
  const char* expected;  // the result, or the error text
};

// The assertion leaves only this function, so the caller's loop goes on to the remaining cases. It
// stops a wrong outcome before the texts are compared.
void run(const Case& c, const tl::expected<std::string, std::string>& got) {
  SCOPED_TRACE(c.name);
  ASSERT_EQ(got.has_value(), c.ok) << (got ? *got : got.error());
  EXPECT_EQ(got ? *got : got.error(), c.expected);
}

// Trimming and upper-casing come before the decision, so refusals quote the changed text: " head "
// is reported as 'HEAD'. Only ASCII letters change case.
TEST(ApiChecks, Method) {
  const Case cases[] = {
      {"upper case", "GET", true, "GET"},
      {"trimmed and upper-cased", " patch ", true, "PATCH"},
      {"Unicode white space trimmed", "\u00a0delete\u2003", true, "DELETE"},
      {"mixed case", "pOsT", true, "POST"},
      {"put", "put", true, "PUT"},
      {"head refused, named upper-cased", " head ", false, "Método 'HEAD' não permitido."},
      {"empty", "", false, "Método '' não permitido."},
      {"non-ASCII letters stay as they are", "gét", false, "Método 'GéT' não permitido."},
      {"inner space", "GE T", false, "Método 'GE T' não permitido."},
  };
  for (const auto& c : cases) run(c, check_api_method(c.input));
}

// An accepted path comes back trimmed and otherwise untouched. The prefix is case-sensitive and
// includes its final slash, and refusals quote the trimmed path.
TEST(ApiChecks, Path) {
  const Case cases[] = {
      {"prefix alone", "/api/admin/", true, "/api/admin/"},
      {"trimmed", "  /api/admin/contas?x=1 ", true, "/api/admin/contas?x=1"},
      {"dot segments, slashes and escapes pass", "/api/admin/../x//y\\z%2e", true,
       "/api/admin/../x//y\\z%2e"},
      {"no final slash", "/api/admin", false, "Rota '/api/admin' não permitida."},
      {"other case", "/API/admin/x", false, "Rota '/API/admin/x' não permitida."},
      {"scheme in the query", " /api/admin/x?next=https://mal ", false,
       "Rota '/api/admin/x?next=https://mal' não permitida."},
      {"line feed", "/api/admin/x\ny", false, "Rota '/api/admin/x\ny' não permitida."},
      {"carriage return", "/api/admin/x\ry", false, "Rota '/api/admin/x\ry' não permitida."},
      {"elsewhere", "/api/public/", false, "Rota '/api/public/' não permitida."},
  };
  for (const auto& c : cases) run(c, check_api_path(c.input));
}

}  // namespace
}  // namespace qv
