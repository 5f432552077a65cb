#pragma once

#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace netzwach::e2e {

using namespace std::chrono_literals;

/// How long a test waits for what it expects before it gives up. Generous, as the machine
/// may be busy with other tests; a wait ends as soon as its condition holds.
inline constexpr std::chrono::milliseconds kPatience = 10s;

/// The binaries under test, as built.
inline constexpr const char* kNetzwachProgram = NETZWACH_PROGRAM;
inline constexpr const char* kNetzwachCmdProgram = NETZWACH_CMD_PROGRAM;
/// netzwach linked dynamically, which a session with a faked clock starts in its place.
inline constexpr const char* kNetzwachDynamicProgram = NETZWACH_DYNAMIC_PROGRAM;

/// How a program is started in its pseudo-terminal.
struct SessionOptions {
  std::string program;
  std::vector<std::string> arguments;
  /// The child's current directory; the test's own when empty.
  std::filesystem::path directory;
  /// Variables set (or overridden) in the child's environment; no value removes one. The
  /// environment starts as the test's own, less every NETZWACH_ variable, COMSPEC, the
  /// libfaketime variables and LINES/COLUMNS, with TERM=xterm.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  /// A FAKETIME value such as "@2005-01-10 07:58:00": the clock starts there and runs on.
  /// Sets TZ=UTC, and netzwach, in the program or among the arguments, is started as
  /// kNetzwachDynamicProgram (libfaketime is a preloaded library).
  std::optional<std::string> fake_time;
  /// A file holding the FAKETIME value, read anew at every clock request, so that a test
  /// can set the clock while the program runs by rewriting it. Sets TZ=UTC.
  std::optional<std::filesystem::path> fake_time_file;
  bool stdin_from_null = false;
  std::optional<std::filesystem::path> stdout_to_file;
  /// Bytes put on the emulated screen before the program starts, as a previous program
  /// left it.
  std::string screen_before;
  int columns = 80;
  int rows = 25;
  /// Runs the program as a job of its own below a session leader that waits for it, as a
  /// shell does, so that SIGTSTP stops it (an orphaned process group is never stopped).
  bool as_job = false;
};

/// Netzwach started in `directory`, drive A: mapped to `drive_a`, the clock its own.
inline SessionOptions netzwach_in(const std::filesystem::path& directory,
                                  const std::filesystem::path& drive_a) {
  SessionOptions options;
  options.program = kNetzwachProgram;
  options.directory = directory;
  options.environment = {{"NETZWACH_DRIVE_A", drive_a.string()}};
  return options;
}

/// The first-start record of a start at 01-10-2005 07:58, where most tests' clocks begin.
inline const std::string kFirstStartRecord =
    "Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\n";

struct ScreenPosition {
  int row = 0;  ///< from 1
  int column = 0;
  friend bool operator==(const ScreenPosition&, const ScreenPosition&) = default;
};

/// A program running in a pseudo-terminal of a fixed size, its screen read back through a
/// terminal emulator (libvterm), which also answers the program's cursor position requests.
/// The emulator sees the program's output only while the session waits (any wait_ call), so
/// a test waits for what it expects rather than sleeping.
class PtySession {
 public:
  /// Starts the program; throws std::runtime_error when that fails.
  explicit PtySession(const SessionOptions& options);
  /// Kills and reaps a program still running.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  /// Types `bytes` on the terminal: 0x03 is Ctrl+C (SIGINT from the line discipline), 0x13
  /// Ctrl+S.
  void send(std::string_view bytes);
  /// Sends `signal_number` to the program.
  void signal(int signal_number);
  /// Power cut: SIGKILL, and the program reaped.
  void kill_hard();
  /// The terminal window takes a new size: the emulator follows, the program gets SIGWINCH.
  void resize(int columns, int rows);
  /// Waits, without taking any output, until the program sleeps in a call that waits; the
  /// output it wrote meanwhile stays unread (and a cursor query unanswered).
  bool wait_until_asleep(std::chrono::milliseconds timeout = kPatience);

  /// Feeds the program's output to the emulator until `condition` holds (true) or `timeout`
  /// passes (false). The condition is tried again after every output and every 10 ms, so it
  /// may look at files too.
  bool wait_until(const std::function<bool()>& condition,
                  std::chrono::milliseconds timeout = kPatience);
  /// Waits until `text` stands on the screen.
  bool wait_for_text(std::string_view text, std::chrono::milliseconds timeout = kPatience);
  /// Waits until the program has taken every byte sent (and every answer of the emulator),
  /// has woken since, sleeps again waiting for input, and all it wrote is on the screen.
  /// After it, what a key or a signal did is on the screen. Linux: it reads the program's
  /// /proc/PID/status and /proc/PID/syscall.
  bool wait_until_settled(std::chrono::milliseconds timeout = kPatience);
  /// Waits until the program has ended and its output is on the screen; its exit code, or
  /// minus the number of the signal that ended it. Nothing when it still runs at `timeout`.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = kPatience);

  /// Row `row` (from 1) as UTF-8, trailing blanks cut; std::out_of_range past the screen.
  std::string row(int row) const;
  /// All rows, each ended by a newline.
  std::string screen_text() const;
  /// The first row that holds `text`, if any.
  std::optional<int> find_row(std::string_view text) const;
  /// The last row that is not blank; 0 when the screen is blank.
  int last_used_row() const;
  ScreenPosition cursor() const;

  /// True when the terminal is in the mode it had before the program started (canonical
  /// input and echo on, among the rest).
  bool terminal_mode_restored() const;
  /// True when a line feed on the bottom row scrolls the whole screen, as it does without a
  /// scroll region. Writes on the emulated screen.
  bool whole_screen_scrolls();
  /// The program's process id (with `as_job`, the job's, not the session leader's).
  int pid() const;
  /// Every byte the program wrote to the terminal so far.
  const std::string& output_bytes() const { return output_bytes_; }
  /// True when the terminal reads keys one by one (no canonical input), as the program sets it.
  bool keys_one_by_one() const;
  /// Puts the terminal in the mode it had before the program started, as a shell does when
  /// it takes the terminal back from a stopped job.
  void reset_terminal_mode();
  /// The state letter of the program in /proc (R, S, T, ...).
  char process_state() const;
  bool ended() const { return reaped_; }

 private:
  /// Waits at most `timeout_ms` for output or the program's end and takes what came; false
  /// when neither can come any more.
  bool pump(int timeout_ms);
  /// Feeds what the program wrote to the emulator; true when there was anything.
  bool take_output();
  void reap();
  void release_slave();
  bool settled() const;
  long voluntary_switches() const;

  int pid_ = -1;
  int master_ = -1;
  int slave_ = -1;  // kept while the program runs, to see its unread input
  int pidfd_ = -1;
  bool master_open_ = false;
  bool reaped_ = false;
  int status_ = 0;
  long switches_at_send_ = -1;
  termios mode_at_start_{};
  termios mode_at_end_{};
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_ = 0;
  int columns_ = 0;
  std::string replies_;  // what the emulator answers, on its way back to the program
  std::string output_bytes_;
  bool as_job_ = false;
  mutable int job_pid_ = -1;
};

/// Starts Netzwach with `with` and waits until the stamp line `stamp` is shown and the program
/// has settled (the stamp is shown last in its pass: temp and backup file are done by then).
/// A wait that runs out fails the test.
std::unique_ptr<PtySession> start_until_stamp(const SessionOptions& with, const std::string& stamp);

}  // namespace netzwach::e2e
