/*
 * Checks how error texts and a companion's standard error turn into JSON error values. Results are
 * compared as serialised text, so key order and escaping are held fixed along with the content.
 * The standard error cases go through one table with "Padrão." as the default, which appears only
 * when the output holds nothing but blanks. The last test carries the same values through
 * tl::expected into command results.
 */
#include "dispatch/error_value.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(ErrorValue, MessageValueKeepsTextUnchanged) {
  // Leading blanks and the final break stay in the message here, unlike the standard error cases
  // below, where a trailing break is dropped.
  EXPECT_EQ(write_json(error_message_value("  Falhou.\n").value), "{\"message\":\"  Falhou.\\n\"}");
  EXPECT_EQ(write_json(error_message_value("").value), "{\"message\":\"\"}");
}

TEST(ErrorValue, FromCompanionStandardError) {
  struct Case {
    const char* name;
    std::string stderr_bytes;
    const char* expected;
  };
  // A line qualifies when, apart from surrounding blanks, it is one whole JSON object whose
  // message is a string; 42 as message or text after the brace rules it out. With no qualifying
  // line, the whole text becomes the message and its inner breaks are kept.
  const Case cases[] = {
      {"progress line then an error object: type removed, keys sorted",
       "baixando...\n{\"type\":\"error\",\"message\":\"Sessão expirada.\",\"code\":\"expired\"}\n",
       R"({"code":"expired","message":"Sessão expirada."})"},
      {"first qualifying line wins", "{\"message\":\"um\"}\n{\"message\":\"dois\"}\n",
       R"({"message":"um"})"},
      {"numeric message does not qualify: whole text", "{\"message\":42}\n",
       R"({"message":"{\"message\":42}"})"},
      {"indented and ending in CR LF still qualifies", "   {\"message\":\"x\"}  \r\n",
       R"({"message":"x"})"},
      {"object followed by text does not qualify", "{\"message\":\"x\"} depois",
       R"({"message":"{\"message\":\"x\"} depois"})"},
      {"only spaces and breaks gives the default", "  \n\r\n \t", R"({"message":"Padrão."})"},
      {"empty gives the default", "", R"({"message":"Padrão."})"},
      {"invalid UTF-8 shows as replacement", "falha \xFF aqui\n",
       "{\"message\":\"falha \xEF\xBF\xBD aqui\"}"},
      {"object without type unchanged, details kept",
       "{\"message\":\"m\",\"details\":{\"b\":1,\"a\":2}}",
       R"({"details":{"a":2,"b":1},"message":"m"})"},
      {"empty message string qualifies", "{\"message\":\"\"}", R"({"message":""})"},
      {"array, string and message-less object are skipped; lines joined in message",
       "[1]\n\"s\"\n{\"code\":1}\n", "{\"message\":\"[1]\\n\\\"s\\\"\\n{\\\"code\\\":1}\"}"},
      {"last line without LF is read", "aviso\n{\"message\":\"fim\"}", R"({"message":"fim"})"},
      {"lone CR does not split lines", "a\r{\"message\":\"x\"}\n",
       "{\"message\":\"a\\r{\\\"message\\\":\\\"x\\\"}\"}"},
      {"one word with CR LF", "quebrou\r\n", R"({"message":"quebrou"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(write_json(stderr_error_value(c.stderr_bytes, "Padrão.").value), c.expected);
  }
}

TEST(ErrorValue, TextErrorsBecomeCommandErrors) {
  // map_error calls the function only on the error side, so 7 passes through untouched while the
  // error type changes.
  CommandResult<int> ok = tl::expected<int, std::string>(7).map_error(error_message_value);
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(*ok, 7);
  CommandResult<int> failed =
      tl::expected<int, std::string>(tl::unexpect, "No such file or directory (os error 2)")
          .map_error(error_message_value);
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(write_json(failed.error().value),
            R"j({"message":"No such file or directory (os error 2)"})j");
  CommandResult<std::string> refused = command_error("Senha inválida.");
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), error_message_value("Senha inválida."));
}

}  // namespace
}  // namespace qv
