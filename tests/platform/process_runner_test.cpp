#include "platform/process_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <thread>

#include "support/no_new_threads.h"
#include "support/stand_in.h"

namespace qv {
namespace {

using testing::StandIn;
using testing::TempDir;
using Kind = ProcessEvent::Kind;
using namespace std::chrono_literals;

// Returns only once next() gives an empty optional, so it waits for as long as the run lasts. A
// child that waits for its input to end must have had its handle dropped first, or this would wait
// along with it.
std::vector<ProcessEvent> drain(ProcessEvents& events) {
  std::vector<ProcessEvent> all;
  while (auto event = events.next()) all.push_back(std::move(*event));
  return all;
}

// Keeps the order within one stream but loses how stdout and stderr were interleaved, so the tests
// make no claim about that.
std::vector<std::string> pieces(const std::vector<ProcessEvent>& events, Kind kind) {
  std::vector<std::string> found;
  for (const auto& event : events)
    if (event.kind == kind) found.push_back(event.data);
  return found;
}

class ProcessRunnerTest : public ::testing::Test {
 protected:
  StandIn stand_in(const std::string& name, const Json& script) {
    StandIn copy(dir_.path() / name);
    copy.script(script);
    return copy;
  }
  // The result carries two separate handles: child for writing input and events for reading
  // output. Tests drop them independently to see what each one keeps open.
  SpawnedProcess spawn(const StandIn& stand_in, std::vector<std::string> arguments = {},
                       std::vector<std::pair<std::string, std::string>> environment = {}) {
    auto spawned = runner_->spawn({stand_in.path(), std::move(arguments), std::move(environment)});
    if (!spawned) ADD_FAILURE() << spawned.error();
    return std::move(*spawned);
  }

  // Declared before runner_ and therefore destroyed after it, so the directory with the programs
  // outlives the runner.
  TempDir dir_;
  std::unique_ptr<ProcessRunner> runner_ = make_process_runner();
};

TEST_F(ProcessRunnerTest, PiecesEndAtLineBreaksAndTerminationComesLast) {
  // Mixes CRLF, LF and lone CR, and ends in text without a break. That tail is completed by the
  // later one-byte write, so "fim sem quebra\n" has to come out as one piece although stderr was
  // written in between.
  const std::string out = "a\r\nb\nprogresso 1\rprogresso 2\rfim sem quebra";
  // The pause after "x\r" gives the reader time to stop waiting for an LF. The last line of 300000
  // bytes is larger than a default Linux pipe holds, so it cannot arrive in one read and still
  // must be a single piece.
  auto copy = stand_in("pieces", {{"steps",
                                   {{{"out", out}},
                                    {{"err", "aviso\r\n"}},
                                    {{"out", "\n"}},
                                    {{"err", "x\r"}},
                                    {{"sleep_ms", 150}},
                                    {{"err", "y\n"}},
                                    {{"out", std::string(300000, 'z') + "\n"}}}},
                                  {"exit", 3}});
  auto run = spawn(copy);
  const auto events = drain(*run.events);

  const std::vector<std::string> expected_out = {"a\r\n",
                                                 "b\n",
                                                 "progresso 1\r",
                                                 "progresso 2\r",
                                                 "fim sem quebra\n",
                                                 std::string(300000, 'z') + "\n"};
  // The stream is cut where it broke, whatever the writes were.
  EXPECT_EQ(pieces(events, Kind::Stdout), expected_out);
  std::string joined;
  // Joining the pieces shows that no byte was lost, added or moved within the stream,
  // independently of where the cuts fell.
  for (const auto& piece : pieces(events, Kind::Stdout)) joined += piece;
  EXPECT_EQ(joined, out + "\n" + std::string(300000, 'z') + "\n");
  for (const auto& piece : pieces(events, Kind::Stdout)) {
    // The first break in a piece must also be its end. For "b\n" it is at 1, which is size 2 minus
    // 1; for "a\r\n" it is at 1, which is size 3 minus 2.
    const auto first_break = piece.find_first_of("\r\n");
    EXPECT_TRUE(first_break == piece.size() - 1 ||
                (piece.ends_with("\r\n") && first_break == piece.size() - 2))
        << piece;
  }
  // A CR that waited for an LF and got none is passed on alone.
  EXPECT_EQ(pieces(events, Kind::Stderr), (std::vector<std::string>{"aviso\r\n", "x\r", "y\n"}));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, Kind::Terminated);
  EXPECT_EQ(events.back().exit_code, 3);
  // Looking at the last event alone would miss an earlier, duplicate termination.
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const auto& e) { return e.kind == Kind::Terminated; }),
            1);
  // Reading past the end gives an empty result again instead of waiting.
  EXPECT_FALSE(run.events->next().has_value());
}

TEST_F(ProcessRunnerTest, SameBytesWhenTheLineIsSplitOverWrites) {
  // The pause falls inside the JSON text, and the CR and LF travel in separate writes with no
  // pause between them.
  auto copy = stand_in(
      "split",
      {{"steps", {{{"out", "{\"a\":"}}, {{"sleep_ms", 30}}, {{"out", "1}\r"}}, {{"out", "\n"}}}}});
  auto run = spawn(copy);
  const auto out = pieces(drain(*run.events), Kind::Stdout);
  std::string joined;
  for (const auto& piece : out) joined += piece;
  EXPECT_EQ(joined, "{\"a\":1}\r\n");
  ASSERT_FALSE(out.empty());
  // Both cuts are allowed, since the LF may or may not be there when the CR is handled. In either
  // case the first piece must hold the text from both sides of the pause.
  EXPECT_TRUE(out.front().ends_with("1}\r") || out.front().ends_with("1}\r\n")) << out.front();
}

TEST_F(ProcessRunnerTest, ExitCodeOrNoneWhenKilledBySignal) {
  struct Case {
    const char* name;
    Json script;
    std::optional<int> code;
  };
  const Case cases[] = {
      {"zero", {{"exit", 0}}, 0},
      {"seven", {{"exit", 7}}, 7},
      {"killed", {{"signal", SIGKILL}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = spawn(stand_in(c.name, c.script));
    const auto events = drain(*run.events);
    // A child that prints nothing yields no empty output pieces, just its termination.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Terminated);
    EXPECT_EQ(events[0].exit_code, c.code);
  }
}

TEST_F(ProcessRunnerTest, ChildGetsTheEnvironmentPlusItsVariableAndOnlyItsStreams) {
  // Both variables are set in this process: the first must reach the child unchanged, the second
  // must be replaced by the value passed to spawn.
  setenv("QV_RUNNER_TEST_INHERITED", "herdado", 1);
  setenv("QUORVANE_CREDENTIAL_BRIDGE_PATH", "/antigo", 1);
  // Opened without close-on-exec, as a careless library might: it must still stay out.
  const int stray = open("/dev/null", O_RDONLY);
  ASSERT_GE(stray, 0);
  auto copy = stand_in("env", Json::object());
  // The arguments hold a space, a non-ASCII letter and an empty string. Each must arrive as one
  // argument, the empty one included.
  auto run = spawn(copy, {"um", "dois três", ""}, {{"QUORVANE_CREDENTIAL_BRIDGE_PATH", "/novo"}});
  // The stray descriptor and the variables stay in place until the child has ended, so they are
  // there for its whole run.
  drain(*run.events);
  close(stray);
  unsetenv("QV_RUNNER_TEST_INHERITED");
  unsetenv("QUORVANE_CREDENTIAL_BRIDGE_PATH");

  const Json record = copy.only_run();
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record["args"], Json({"um", "dois três", ""}));
  EXPECT_EQ(record["bridge"], "/novo");
  // Entries are counted because an environment can hold the same name twice. A lookup of the value
  // alone would not reveal "/antigo" left beside "/novo".
  int bridge_entries = 0;
  bool inherited = false;
  for (const auto& entry : record["environment"]) {
    const auto text = entry.get<std::string>();
    bridge_entries += text.starts_with("QUORVANE_CREDENTIAL_BRIDGE_PATH=");
    inherited |= text == "QV_RUNNER_TEST_INHERITED=herdado";
  }
  EXPECT_EQ(bridge_entries, 1);
  EXPECT_TRUE(inherited);
  EXPECT_EQ(record["fds"], Json({0, 1, 2}));
}

TEST_F(ProcessRunnerTest, StandardInputStaysOpenUntilTheHandleIsDropped) {
  // Reads one line and then watches its input for 300 ms. The handle in run is still alive during
  // that time, so the state must be "open".
  auto reader = stand_in("reader", {{"stdin_lines", 1}, {"stdin_peek_ms", 300}});
  auto run = spawn(reader);
  ASSERT_TRUE(run.child->write("segredo\n"));
  drain(*run.events);
  EXPECT_EQ(reader.only_run()["stdin"], "segredo\n");
  EXPECT_EQ(reader.only_run()["stdin_state"], "open");

  auto waiter = stand_in("waiter", {{"stdin_peek_ms", 20000}});
  auto dropped = spawn(waiter);
  // Has to come before the drain: the child is waiting for its input to end, and the drain waits
  // for the child.
  dropped.child.reset();
  drain(*dropped.events);
  EXPECT_EQ(waiter.only_run()["stdin_state"], "eof");
}

TEST_F(ProcessRunnerTest, WritingToAChildThatIsGoneFailsWithoutEndingUs) {
  auto run = spawn(stand_in("gone", {{"exit", 0}}));
  drain(*run.events);
  // The drain above has seen the child end, so nobody reads this pipe any more. Such a write
  // raises SIGPIPE, which by default ends the process; here it must come back as an ordinary
  // error.
  auto wrote = run.child->write(std::string(200000, 'x'));
  ASSERT_FALSE(wrote);
  EXPECT_EQ(wrote.error(), "Broken pipe (os error 32)");
}

TEST_F(ProcessRunnerTest, AStartWithoutThreadsForItsPipesLeavesNoChildBehind) {
  auto copy = stand_in("sem-threads", {{"steps", {{{"out", "ok\n"}}}}});
  {
    // Limited to this block, so that the same runner and program can be tried again below with
    // threads available.
    testing::NoNewThreads no_threads;
    auto refused = runner_->spawn({copy.path(), {}, {}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Resource temporarily unavailable (os error 11)");
  }
  // Nobody could have drained or reaped it: it was ended and reaped before the answer.
  int status = 0;
  // With WNOHANG, 0 would mean a child still running and a positive pid one that had ended
  // unreaped. Only -1 with ECHILD shows that this process has no child left.
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);

  auto run = spawn(copy);
  const auto events = drain(*run.events);
  EXPECT_EQ(pieces(events, Kind::Stdout), std::vector<std::string>{"ok\n"});
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, Kind::Terminated);
}

TEST_F(ProcessRunnerTest, StartFailuresAreDescribed) {
  auto missing = runner_->spawn({dir_.path() / "nao-existe", {}, {}});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");

  // Written as a plain file without execute permission, so the file is found but cannot be
  // started.
  testing::write_file(dir_.path() / "sem-permissao", "#!/bin/sh\n");
  auto refused = runner_->spawn({dir_.path() / "sem-permissao", {}, {}});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Permission denied (os error 13)");

  // A NUL would cut the text short in the child: refused, and nothing is started.
  auto copy = stand_in("nul", Json::object());
  using namespace std::string_literals;
  // The s suffix keeps the bytes after the NUL; a plain literal turned into a string would end at
  // "loja". The cases put the NUL in an argument, in a variable's value and in a variable's name.
  const std::vector<ProcessCommand> with_nul{
      {copy.path(), {"--workspace"s, "loja\0--outra"s}, {}},
      {copy.path(), {}, {{"QV_VAR"s, "a\0b"s}}},
      {copy.path(), {}, {{"QV\0VAR"s, "b"s}}},
  };
  for (const auto& command : with_nul) {
    auto spawned = runner_->spawn(command);
    ASSERT_FALSE(spawned);
    EXPECT_EQ(spawned.error(), "Invalid argument (os error 22)");
  }
  EXPECT_TRUE(copy.runs().empty());
}

// Another run's child must not hold this run's pipes: a lingering one would keep the other's
// input or output from ending (and could read what was written to it).
TEST_F(ProcessRunnerTest, OneChildLingeringDoesNotHoldUpAnother) {
  const auto release = dir_.path() / "solta";
  auto lingering =
      stand_in("lingering", {{"steps", {{{"out", "esperando\n"}}, {{"wait_for_file", release}}}}});
  // Ends only once its standard input has been closed.
  auto quick = stand_in("quick", {{"stdin_peek_ms", 30000}, {"steps", {{{"out", "pronto\n"}}}}});

  auto first = spawn(quick);  // its pipes exist while the lingering child starts
  auto linger = spawn(lingering);
  auto second = spawn(quick);  // started while the lingering child holds its own pipes
  // Closes this side's end of both inputs. The quick children see the end only if the lingering
  // child holds no copy of those ends.
  first.child.reset();
  second.child.reset();
  // Drained on other threads so that a run that hangs costs this test a bounded wait instead of
  // blocking it.
  auto first_done = std::async(std::launch::async, [&] { return drain(*first.events); });
  auto second_done = std::async(std::launch::async, [&] { return drain(*second.events); });
  const bool first_ended = first_done.wait_for(20s) == std::future_status::ready;
  const bool second_ended = second_done.wait_for(20s) == std::future_status::ready;
  // Signal 0 delivers nothing and only checks that the process exists. It proves that both results
  // above were taken while the other child was alive.
  EXPECT_EQ(kill(linger.child->pid(), 0), 0) << "the lingering child should still run";
  // Must precede the assertions that can leave the test. The futures from std::async wait for
  // their threads when destroyed, and a drain held up by the lingering child could finish only
  // after its release.
  testing::write_file(release, "");
  ASSERT_TRUE(first_ended);
  ASSERT_TRUE(second_ended);
  EXPECT_EQ(pieces(first_done.get(), Kind::Stdout), std::vector<std::string>{"pronto\n"});
  EXPECT_EQ(pieces(second_done.get(), Kind::Stdout), std::vector<std::string>{"pronto\n"});
  for (const auto& record : quick.runs()) EXPECT_EQ(record["stdin_state"], "eof");
  const auto lingered = drain(*linger.events);
  EXPECT_EQ(pieces(lingered, Kind::Stdout), std::vector<std::string>{"esperando\n"});
  EXPECT_EQ(lingered.back().exit_code, 0);
}

// A run that gives up its events leaves the child to go on alone: its output is still drained
// and it is still reaped.
TEST_F(ProcessRunnerTest, AChildWhoseEventsAreDroppedRunsToItsEnd) {
  // 4 << 20 is 4194304 bytes, far more than a pipe holds by default, so the child can reach its
  // end only if someone keeps reading.
  auto copy = stand_in("talkative", {{"steps", {{{"out", std::string(4 << 20, 'x')}}}}});
  auto run = spawn(copy);
  // Taken now because the handle is dropped two lines further on.
  const int pid = run.child->pid();
  run.events.reset();
  run.child.reset();
  const auto limit = std::chrono::steady_clock::now() + 20s;
  // kill also succeeds for a child that has ended but was not reaped, so the loop ends early only
  // once it has been reaped.
  while (kill(pid, 0) == 0 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(5ms);
  EXPECT_NE(kill(pid, 0), 0) << "the child never ended or was never reaped";
}

}  // namespace
}  // namespace qv
