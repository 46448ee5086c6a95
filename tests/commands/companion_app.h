#pragma once
// Commands whose companions are stand-ins: a test App, a companion manager built from a manifest
// that names the stand-in by its real size and digest, and the real dispatcher with the commands
// that run companions connected.

#include <gtest/gtest.h>

#include <string>

#include "commands/api_relay.h"
#include "commands/brain_commands.h"
#include "commands/chat_stream.h"
#include "commands/companion_commands.h"
#include "commands/import_references.h"
#include "commands/session_commands.h"
#include "companions/companion_manager.h"
#include "dispatch/dispatcher.h"
#include "support/companion_fixture.h"
#include "support/recording_call.h"
#include "support/test_app.h"

namespace qv::testing {

class CompanionAppTest : public ::testing::Test {
 protected:
  CompanionAppTest() {
    app().companions = &manager_;
    app().version = "5.10.1";  // the program's, which the companions are told
    app().identifier = kIdentifier;
    app().paths.dev_credential_helper.reset();
    connect_companion_commands(dispatcher_);
    connect_session_commands(dispatcher_);
    connect_api_relay_commands(dispatcher_);
    connect_chat_stream_commands(dispatcher_);
    connect_import_commands(dispatcher_);
    connect_brain_commands(dispatcher_);
  }

  App& app() { return services_.app(); }

  // The importer stand-in beside the program, playing this script.
  StandIn importer(const Json& script) {
    StandIn stand_in = fixture_.install("importer");
    stand_in.script(script);
    return stand_in;
  }

  Answer call(const std::string& name, Json args = Json::object()) {
    auto recorder = std::make_shared<Recorder>();
    EXPECT_TRUE(dispatcher_.invoke_handler(make_call(name, std::move(args), recorder)));
    auto answer = recorder->wait();
    EXPECT_TRUE(answer.has_value()) << name << " was never answered";
    return answer.value_or(Answer{});
  }

  CompanionFixture fixture_;
  TestApp services_{fixture_.paths()};
  CompanionManager manager_{stand_in_manifest_text()};
  Dispatcher dispatcher_{services_.app()};
};

// A secret must reach the child on standard input only.
inline void expect_secret_kept_off(const Json& record, const std::string& secret) {
  ASSERT_TRUE(record.is_object()) << "the companion did not run exactly once";
  for (const auto& arg : record["args"])
    EXPECT_EQ(arg.get<std::string>().find(secret), std::string::npos) << "argument: " << arg;
  for (const auto& entry : record["environment"])
    EXPECT_EQ(entry.get<std::string>().find(secret), std::string::npos) << "environment: " << entry;
}

inline Json error_json(const char* message) { return Json{{"message", message}}; }

}  // namespace qv::testing
