#pragma once
// Start-up: the process entry runs the application entry, which runs `run`: state, facilities,
// dispatcher, the embedded front end, the context built on its own thread, then the shell's event
// loop on the main thread. Every failure of start-up ends the process with exit code 101.

#include "config/app_context.h"
#include "shell/shell_setup.h"

namespace qv {

inline constexpr int STARTUP_FATAL_EXIT_CODE = 101;
// Followed by ": " and the shell's description of what failed.
inline constexpr char SHELL_START_FAILED_TEXT[] =
    "Não foi possível iniciar o shell do Quorvane Desktop";
inline constexpr char RESTART_FAILED_TEXT[] = "Não foi possível reiniciar o Quorvane Desktop";

// Only test builds pass anything here: a context builder that fails, or WebKit's automation.
struct StartupOptions {
  ContextThreadEntry context_entry = context_thread_entry;
  const ShellTestHooks* test_hooks = nullptr;
};

// Runs the program until its window closes. A restart asked for by the page starts the program
// again in this process and does not return.
void run(const StartupOptions& options = {});

// The application entry: calls run.
void app_main();

// The start routine the process entry hands the application entry to: 0 after a normal end.
int start_routine(void (*entry)());

// Writes the text and a line break to standard error and ends the process with exit code 101.
[[noreturn]] void fatal_stop(std::string_view text);

}  // namespace qv
