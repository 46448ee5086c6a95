/*
 * Feeds companion output to parse_brain_status and parse_brain_operation_result and compares what
 * they accept after writing it back as JSON. Both take an object with members in any order or an
 * array with a fixed number of elements, and the nested profile follows the same two forms. The
 * tables hold accepted inputs first and rejected ones after them, marked by an empty expected
 * text. Comparing written text checks reading and writing together, including the fixed member
 * order and the nulls for absent fields. The last test goes the other way, from records to text
 * and back.
 */
#include "commands/brain_records.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/brain_texts.h"

namespace qv {
namespace {

using namespace std::string_literals;

// The same profile with its members shuffled, one name escaped, and members that are not keys.
const std::string kProfileShuffled =
    R"({"channel":"estavel","extra":{"a":1,"a":2},"consultancySlug":"acme",)"
    R"("consultancyName":"Acme Consultoria","displayName":"Ana Souza","username":"ana",)"
    R"("\u0075serId":"u-3","profileId":"p-2","consultancyId":"c-9","installationId":"inst-1",)"
    R"("extra":null})";
// The array form has no names, so position decides: the nine values stand in the order
// installationId, consultancyId, profileId, userId, username, displayName, consultancyName,
// consultancySlug, channel. It must parse to the same profile as the shuffled object.
const std::string kProfileArray =
    R"(["inst-1","c-9","p-2","u-3","ana","Ana Souza","Acme Consultoria","acme","estavel"])";
// The channel is left out. All nine keys are required, so a record holding this profile is
// rejected as a whole.
const std::string kProfileOfEight =
    R"({"installationId":"inst-1","consultancyId":"c-9","profileId":"p-2","userId":"u-3",)"
    R"("username":"ana","displayName":"Ana Souza","consultancyName":"Acme Consultoria",)"
    R"("consultancySlug":"acme"})";
// The channel comes twice with equal values. A known key may appear once only, even when the
// repetition changes nothing; unknown members such as extra may repeat.
const std::string kProfileRepeated =
    R"({"installationId":"inst-1","consultancyId":"c-9","profileId":"p-2","userId":"u-3",)"
    R"("username":"ana","displayName":"Ana Souza","consultancyName":"Acme Consultoria",)"
    R"("consultancySlug":"acme","channel":"estavel","channel":"estavel"})";

// An empty expected text can stand for rejection because a written record always has at least its
// braces and so is never empty.
struct Case {
  std::string name;
  std::string input;
  std::string expected;  // empty: rejected
};

TEST(BrainRecordsTest, Status) {
  // Writing gives all six members even when only installed and root were read; the other four
  // become null.
  const std::string minimal_out =
      R"({"installed":false,"root":"/b","currentVersion":null,"availableVersion":null,)"
      R"("updateAvailable":null,"profile":null})";
  // updateAvailable is false here, which has to stay distinct from null, the sign for a value that
  // was not given.
  const std::string full_out =
      R"({"installed":true,"root":"/home/ana/Documentos/Quorvane/quorvane-brain",)"
      R"("currentVersion":"1.4.0","availableVersion":"1.5.0","updateAvailable":false,"profile":)" +
      testing::kBrainProfile + "}";
  const Case cases[] = {
      {"only installed and root", R"({"installed":false,"root":"/b"})", minimal_out},
      {"every field, members shuffled, unknown members skipped",
       R"({"profile":)" + kProfileShuffled +
           R"(,"updateAvailable":false,"versão":"x","availableVersion":"1.5.0",)"
           R"("currentVersion":"1.4.0","root":"/home/ana/Documentos/Quorvane/quorvane-brain",)"
           R"("installed":true})",
       full_out},
      {"array of six with a profile array",
       R"([true,"/home/ana/Documentos/Quorvane/quorvane-brain","1.4.0","1.5.0",false,)" +
           kProfileArray + "]",
       full_out},
      {"array of six: true, a text, four nulls", R"([false,"/b",null,null,null,null])",
       minimal_out},
      {"nulls for every optional field",
       R"({"installed":false,"root":"/b","currentVersion":null,"availableVersion":null,)"
       R"("updateAvailable":null,"profile":null})",
       minimal_out},
      {"white space around, line feed after",
       " \t\r\n{ \"installed\" : false, \"root\" : \"/b\" }\n", minimal_out},
      {"a key written with an escape", R"({"installed":false,"\u0072oot":"/b"})", minimal_out},
      {"an unknown member given twice, deeply nested",
       R"({"installed":false,"root":"/b","x":[[[{"a":1,"a":[2]}]]],"x":0})", minimal_out},
      {"texts written back with JSON escaping", R"({"installed":false,"root":"C:\\b \"c\"\u00e9"})",
       R"({"installed":false,"root":"C:\\b \"c\"é","currentVersion":null,)"
       R"("availableVersion":null,"updateAvailable":null,"profile":null})"},

      {"root given twice with equal values", R"({"installed":false,"root":"/b","root":"/b"})", ""},
      {"Root is not root", R"({"installed":false,"Root":"/b"})", ""},
      {"installed missing", R"({"root":"/b"})", ""},
      {"installed as the string true", R"({"installed":"true","root":"/b"})", ""},
      {"installed as 1", R"({"installed":1,"root":"/b"})", ""},
      {"installed null", R"({"installed":null,"root":"/b"})", ""},
      {"root as a number", R"({"installed":false,"root":7})", ""},
      {"updateAvailable as a text", R"({"installed":false,"root":"/b","updateAvailable":"no"})",
       ""},
      {"currentVersion as a number", R"({"installed":false,"root":"/b","currentVersion":1})", ""},
      {"array of two", R"([false,"/b"])", ""},
      {"array of seven", R"([false,"/b",null,null,null,null,null])", ""},
      {"array of six with a missing required", R"([null,"/b",null,null,null,null])", ""},
      {"profile of eight keys",
       R"({"installed":true,"root":"/b","profile":)" + kProfileOfEight + "}", ""},
      {"profile with a key twice",
       R"({"installed":true,"root":"/b","profile":)" + kProfileRepeated + "}", ""},
      {"profile as a text", R"({"installed":true,"root":"/b","profile":"ana"})", ""},
      {"profile array of eight",
       R"({"installed":true,"root":"/b","profile":["i","c","p","u","n","d","cn","cs"]})", ""},
      {"profile text field as a number",
       R"({"installed":true,"root":"/b","profile":["i","c","p","u","n","d","cn","cs",1]})", ""},
      {"a further line after the document", "{\"installed\":false,\"root\":\"/b\"}\npronto\n", ""},
      {"a progress line before the document",
       "instalando...\n{\"installed\":false,\"root\":\"/b\"}\n", ""},
      {"two documents", R"({"installed":false,"root":"/b"}{"installed":false,"root":"/b"})", ""},
      {"a NUL and junk after the document", "{\"installed\":false,\"root\":\"/b\"}\0junk"s, ""},
      {"a NUL after the document", "{\"installed\":false,\"root\":\"/b\"}\n\0"s, ""},
      {"a byte-order mark in front", "\xEF\xBB\xBF{\"installed\":false,\"root\":\"/b\"}", ""},
      {"a form feed after the document", "{\"installed\":false,\"root\":\"/b\"}\f", ""},
      {"invalid UTF-8 in a text", "{\"installed\":false,\"root\":\"/b\xff\"}", ""},
      {"empty output", "", ""},
      {"null", "null", ""},
      {"a text", R"("installed")", ""},
      {"true", "true", ""},
      {"a number", "42", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto status = parse_brain_status(c.input);
    if (c.expected.empty()) {
      // The text after << is evaluated only if the expectation fails, which is exactly when status
      // holds a value to write.
      EXPECT_FALSE(status.has_value()) << write_json(brain_status_to_json(*status));
    } else {
      // Stops the whole test if nothing was parsed, because the next line reads the value.
      ASSERT_TRUE(status.has_value());
      EXPECT_EQ(write_json(brain_status_to_json(*status)), c.expected);
    }
  }
}

TEST(BrainRecordsTest, OperationResult) {
  // Ends right after the colon of installedFiles, so a case continues with the count and then the
  // remaining members. For example "{" + base + "12}" is a complete object that lacks only its
  // profile.
  const std::string base =
      R"("command":"provision","root":"/b","coreVersion":"2.0.1","installedFiles":)";
  // Unlike in a status, the profile is required here; backupDirectory and alreadyCurrent are the
  // only members that may be absent.
  const std::string minimal_out =
      R"({"command":"provision","root":"/b","coreVersion":"2.0.1","installedFiles":12,)"
      R"("backupDirectory":null,"alreadyCurrent":null,"profile":)" +
      testing::kBrainProfile + "}";
  // The count must be written as a plain unsigned integer of at most 64 bits:
  // 18446744073709551615, which is 2^64 - 1, is accepted and written back digit for digit, and the
  // next number is rejected. A detour through floating point would lose those last digits. The
  // forms -0, 12.0 and 1e3 are rejected although their values are whole, because the spelling
  // decides. The array has exactly seven elements with the profile last, so the one with six and
  // the one with eight fail even though their profile is complete.
  const Case cases[] = {
      {"without backupDirectory and alreadyCurrent",
       "{" + base + R"(12,"profile":)" + testing::kBrainProfile + "}", minimal_out},
      {"every field, shuffled, with unknown members",
       R"({"profile":)" + kProfileShuffled + R"(,"alreadyCurrent":false,"duração":1.5,)" +
           R"("backupDirectory":"/b/.backup-1",)" + base + "0}",
       R"({"command":"provision","root":"/b","coreVersion":"2.0.1","installedFiles":0,)"
       R"("backupDirectory":"/b/.backup-1","alreadyCurrent":false,"profile":)" +
           testing::kBrainProfile + "}"},
      {"the largest count",
       "{" + base + R"(18446744073709551615,"profile":)" + testing::kBrainProfile + "}",
       R"({"command":"provision","root":"/b","coreVersion":"2.0.1",)"
       R"("installedFiles":18446744073709551615,"backupDirectory":null,"alreadyCurrent":null,)"
       R"("profile":)" +
           testing::kBrainProfile + "}"},
      {"array of seven", R"(["provision","/b","2.0.1",12,null,null,)" + kProfileArray + "]",
       minimal_out},
      {"update already current",
       R"(["update","/b","2.0.1",0,null,true,)" + testing::kBrainProfile + "]\r\n",
       R"({"command":"update","root":"/b","coreVersion":"2.0.1","installedFiles":0,)"
       R"("backupDirectory":null,"alreadyCurrent":true,"profile":)" +
           testing::kBrainProfile + "}"},

      {"installedFiles -1", "{" + base + R"(-1,"profile":)" + testing::kBrainProfile + "}", ""},
      {"installedFiles -0", "{" + base + R"(-0,"profile":)" + testing::kBrainProfile + "}", ""},
      {"installedFiles 12.0", "{" + base + R"(12.0,"profile":)" + testing::kBrainProfile + "}", ""},
      {"installedFiles 1e3", "{" + base + R"(1e3,"profile":)" + testing::kBrainProfile + "}", ""},
      {"installedFiles as the string 12",
       "{" + base + R"("12","profile":)" + testing::kBrainProfile + "}", ""},
      {"installedFiles beyond 64 bits",
       "{" + base + R"(18446744073709551616,"profile":)" + testing::kBrainProfile + "}", ""},
      {"installedFiles null", "{" + base + R"(null,"profile":)" + testing::kBrainProfile + "}", ""},
      {"profile null", "{" + base + R"(12,"profile":null})", ""},
      {"profile missing", "{" + base + R"(12})", ""},
      {"profile of eight keys", "{" + base + R"(12,"profile":)" + kProfileOfEight + "}", ""},
      {"alreadyCurrent as 0",
       "{" + base + R"(12,"alreadyCurrent":0,"profile":)" + testing::kBrainProfile + "}", ""},
      {"backupDirectory as false",
       "{" + base + R"(12,"backupDirectory":false,"profile":)" + testing::kBrainProfile + "}", ""},
      {"coreVersion given twice",
       "{" + base + R"(12,"coreVersion":"2.0.1","profile":)" + testing::kBrainProfile + "}", ""},
      {"array of six", R"(["provision","/b","2.0.1",12,null,)" + kProfileArray + "]", ""},
      {"array of eight", R"(["provision","/b","2.0.1",12,null,null,)" + kProfileArray + ",null]",
       ""},
      {"a status where a result is expected", R"({"installed":true,"root":"/b"})", ""},
      {"a NUL and another document after it",
       "{" + base + R"(12,"profile":)" + testing::kBrainProfile + "}" + "\0{}"s, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This parser must also turn down a well-formed status, or an answer to the wrong command
    // would pass as a confirmation.
    auto result = parse_brain_operation_result(c.input);
    if (c.expected.empty()) {
      EXPECT_FALSE(result.has_value()) << write_json(brain_operation_result_to_json(*result));
    } else {
      ASSERT_TRUE(result.has_value());
      EXPECT_EQ(write_json(brain_operation_result_to_json(*result)), c.expected);
    }
  }
}

TEST(BrainRecordsTest, WrittenRecordsReadBackTheSame) {
  // The nine profile texts are all different, so two fields swapped in reading or writing would
  // show. One optional field is set and the other is empty, which covers a text and a null on the
  // way back.
  BrainOperationResult result{"update",
                              "/b",
                              "2.0.1",
                              7,
                              "/b/.copia",
                              std::nullopt,
                              BrainProfile{"i", "c", "p", "u", "n", "d", "cn", "cs", "ch"}};
  // The parser returns an optional; compared with a plain record, an empty one is unequal, so a
  // failed parse fails here without a separate check.
  EXPECT_EQ(parse_brain_operation_result(write_json(brain_operation_result_to_json(result))),
            result);
  // The empty field is now availableVersion, and updateAvailable is true, the value the table for
  // the status does not cover. The profile comes from the record above.
  BrainStatus status{true, "/b", "1", std::nullopt, true, result.profile};
  EXPECT_EQ(parse_brain_status(write_json(brain_status_to_json(status))), status);
}

}  // namespace
}  // namespace qv
