/*
 * Checks the text that passes between the page and the program in both directions. Incoming text
 * is parsed into a call with an id, a command and arguments; it may instead yield no call, or a
 * call that carries a refusal to be sent to its id. Outgoing answers and channel messages are
 * built as JSON text and then wrapped as string literals in a script for the page. Base64 coding
 * is covered at the end, with strict decoding and a round trip.
 */
#include "shell/bridge_protocol.h"

#include <gtest/gtest.h>

#include "shell/base64.h"

namespace qv {
namespace {

TEST(BridgeProtocol, ReadsCallsAndRejectsWhatIsNotOne) {
  auto call = parse_bridge_call(
      R"({"id":7,"cmd":"desktop_api","args":{"path":"/x","onEvent":{"__channel":2}}})");
  ASSERT_TRUE(call.has_value());
  EXPECT_EQ(call->id, 7u);
  EXPECT_EQ(call->cmd, "desktop_api");
  EXPECT_EQ(call->args["path"], "/x");
  EXPECT_EQ(channel_reference(call->args["onEvent"]), 2u);

  // An id written as 1.0 is a whole number and is accepted, while 1.5 in the list below is not.
  // Absent args read as an empty object, so a handler can look up names without checking first.
  auto without_args = parse_bridge_call(R"({"id":1.0,"cmd":"x"})");
  ASSERT_TRUE(without_args.has_value());
  EXPECT_EQ(without_args->args, Json::object());
  // Null counts as absent, but an array is handed on as it came.
  EXPECT_EQ(parse_bridge_call(R"({"id":1,"cmd":"x","args":null})")->args, Json::object());
  EXPECT_EQ(parse_bridge_call(R"({"id":1,"cmd":"x","args":[1]})")->args, Json::array({1}));

  // Covers empty text, a root that is no object, missing fields, an id that is text, negative or
  // fractional, a command that is not text, and extra text after a complete call.
  for (const char* bad :
       {"", "[]", "{}", R"({"id":1})", R"({"cmd":"x"})", R"({"id":"1","cmd":"x"})",
        R"({"id":-1,"cmd":"x"})", R"({"id":1.5,"cmd":"x"})", R"({"id":1,"cmd":2})",
        R"({"id":1,"cmd":"x"} trailing)"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parse_bridge_call(bad).has_value());
  }
}

TEST(BridgeProtocol, LoneSurrogatesReadAsTheReplacementCharacter) {
  // Texts as the page's JSON.stringify writes them: a lone surrogate travels as its escape.
  struct Case {
    const char* name;
    // JSON text including its quotes, placed into the call as it stands; read is the UTF-8
    // expected after parsing.
    const char* written;
    const char* read;
  };
  const Case cases[] = {
      {"cut emoji at the end", R"("ol\ud83d")", "ol\xEF\xBF\xBD"},
      {"upper-case escape", R"("\uD83D!")", "\xEF\xBF\xBD!"},
      {"lone low half", R"("\ude00b")",
       "\xEF\xBF\xBD"
       "b"},
      {"high half before another escape", R"("\ud83d\u0041")",
       "\xEF\xBF\xBD"
       "A"},
      {"high half before a whole pair", R"("\ud83d\ud83d\ude00")", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {"two low halves", R"("\ude00\ude00")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a whole pair stays", R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {"an escaped backslash is no escape", R"("\\ud83d")", "\\ud83d"},
      {"other escapes untouched", R"("\"\n\u00e9")", "\"\n\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text =
        std::string(R"({"id":9,"cmd":"chat_folder_scan","args":{"path":)") + c.written + "}}";
    auto call = parse_bridge_call(text);
    ASSERT_TRUE(call.has_value()) << text;
    EXPECT_EQ(call->id, 9u);
    EXPECT_EQ(call->args["path"], c.read);
  }
  // In a key as well.
  auto keyed = parse_bridge_call(R"({"id":1,"cmd":"x","args":{"k\udc00":1}})");
  ASSERT_TRUE(keyed.has_value());
  EXPECT_EQ(keyed->args, (Json{{"k\xEF\xBF\xBD", 1}}));
}

TEST(BridgeProtocol, ACallNestedTooDeepIsRefusedByItsIdWithoutBeingRead) {
  // 50,000 levels against a limit of 256, so the depth is far beyond it and reading the value by
  // plain recursion would be risky.
  const std::string deep = std::string(50'000, '[') + std::string(50'000, ']');
  const auto call = parse_bridge_call(
      R"({"id":9,"cmd":"chat_folder_scan","args":{"other":1,"path":)" + deep + "}}");
  ASSERT_TRUE(call.has_value());
  EXPECT_EQ(call->id, 9u);
  EXPECT_EQ(call->cmd, "chat_folder_scan");
  EXPECT_EQ(call->args, Json::object());
  // The refusal names the argument that was too deep, "path", and not "other", which stands before
  // it.
  EXPECT_EQ(call->refusal,
            Json("invalid args `path` for command `chat_folder_scan`: nested deeper than 256 "
                 "levels"));

  // The id may come last.
  const auto id_last = parse_bridge_call(R"({"cmd":"x","args":)" + deep + R"(,"id":4})");
  ASSERT_TRUE(id_last.has_value());
  EXPECT_EQ(id_last->id, 4u);
  // Here args itself is the deep value, so there is no argument name to give and the message
  // speaks of args alone.
  EXPECT_EQ(id_last->refusal, Json("invalid args for command `x`: nested deeper than 256 levels"));

  // Without an id or a command there is no one to answer; a broken text is no call.
  EXPECT_FALSE(parse_bridge_call(R"({"cmd":"x","args":)" + deep + "}").has_value());
  EXPECT_FALSE(parse_bridge_call(R"({"id":1,"args":)" + deep + "}").has_value());
  EXPECT_FALSE(parse_bridge_call(deep).has_value());
  // The closing brace is missing. Excess depth does not excuse broken text, even though the id and
  // command were readable.
  EXPECT_FALSE(parse_bridge_call(R"({"id":1,"cmd":"x","args":)" + deep).has_value());

  // Within the limit the call is read as always.
  const auto fine = parse_bridge_call(R"({"id":2,"cmd":"x","args":{"a":[[[1]]]}})");
  ASSERT_TRUE(fine.has_value());
  EXPECT_FALSE(fine->refusal.has_value());
}

TEST(BridgeProtocol, ChannelReferencesAreExactlyOneKey) {
  EXPECT_EQ(channel_reference(Json{{"__channel", 3}}), 3u);
  EXPECT_FALSE(channel_reference(Json{{"__channel", "3"}}).has_value());
  // A second key makes it an ordinary object that happens to contain the name, not a reference.
  EXPECT_FALSE(channel_reference(Json{{"__channel", 3}, {"x", 1}}).has_value());
  EXPECT_FALSE(channel_reference(Json(3)).has_value());
}

TEST(BridgeProtocol, DeliveryScriptsCarryEachMessageAsAStringLiteral) {
  EXPECT_EQ(answer_message(4, false, Json("Command x not found")),
            R"({"id":4,"ok":false,"value":"Command x not found"})");
  // A record keeps the order it was built in.
  OrderedJson record;
  record["type"] = "Started";
  record["contentLength"] = 10;
  // The record keeps "type" before "contentLength", though sorting would swap them. The plain Json
  // below does come out sorted, with "a" before "b" although "b" was given first.
  EXPECT_EQ(answer_message(5, true, WireJson::record(record)),
            R"({"id":5,"ok":true,"value":{"type":"Started","contentLength":10}})");
  EXPECT_EQ(channel_message(2, Json{{"b", 1}, {"a", "</script>\u2028"}}),
            "{\"channel\":2,\"message\":{\"a\":\"</script>\u2028\",\"b\":1}}");
  // Each message becomes one call with its quotes and backslashes escaped once more, and the calls
  // follow in the order given. The second message shows that the text need not be an object.
  EXPECT_EQ(delivery_script({R"({"id":1})", "\"q\"\\"}),
            R"(__quorvaneDeliver("{\"id\":1}");__quorvaneDeliver("\"q\"\\");)");
}

TEST(Base64, DecodesTheStandardAlphabetOnly) {
  struct Case {
    const char* text;
    std::optional<std::string> bytes;
  };
  // Padding may be left out entirely, so "YQ" reads as "a", but "YQ=" with half of it is refused.
  // The URL-safe letters "-" and "_" and embedded spaces are refused as well. In "YR==" the R is
  // 17, binary 010001, whose low four bits belong to no byte and must be zero; Q is 16 and passes.
  const Case cases[] = {
      {"", ""},
      {"YQ==", "a"},
      {"YQ", "a"},
      {"YWI=", "ab"},
      {"YWJj", "abc"},
      {"+/8=", "\xfb\xff"},
      {"AA==", std::string("\0", 1)},
      {"Y", std::nullopt},
      {"YQ=", std::nullopt},
      {"Y===", std::nullopt},
      {"-_8=", std::nullopt},
      {"YW I=", std::nullopt},
      {"YR==", std::nullopt},  // leftover bits set: not made from whole bytes
      {"=YWI", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decode_base64(c.text), c.bytes);
  }
}

TEST(Base64, EncodesWithPaddingAndReadsBack) {
  struct Case {
    std::string bytes;
    const char* text;
  };
  // The NUL case gives its length explicitly, because a string made from the literal alone would
  // be empty.
  const Case cases[] = {
      {"", ""},
      {"a", "YQ=="},
      {"ab", "YWI="},
      {"abc", "YWJj"},
      {"\xfb\xff", "+/8="},
      {std::string("\0", 1), "AA=="},
      {"pauta: pre\xc3\xa7os\n", "cGF1dGE6IHByZcOnb3MK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(encode_base64(c.bytes), c.text);
    // Reading the text back ties the encoder to the strict decoder above: padding or leftover bits
    // it would refuse would show here.
    EXPECT_EQ(decode_base64(c.text), c.bytes);
  }
}

}  // namespace
}  // namespace qv
