/*
 * Runs a program as the child of a pseudo-terminal and keeps its screen in a libvterm emulator, so
 * that tests can type, send signals and read rows. The constructor builds the environment and
 * argument arrays, opens the terminal and forks. From then on pump and take_output carry bytes
 * from the master to the emulator, and the emulator's answers back. The wait functions built on
 * wait_until drive that loop, while the row functions only read what the emulator already holds.
 * Whether the program has reacted is judged from its context switch count, noted before each
 * stimulus, together with its current system call in /proc.
 */
#include "pty_session.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace netzwach::e2e {
namespace {

// How often a condition is tried again when no output comes; conditions on files or on the
// program's state have nothing to wake the wait.
constexpr int kRecheckMs = 10;

// Calls that mean "sleeping until input, a signal or a timer comes".
constexpr std::array kWaitCalls{static_cast<long>(SYS_read),
#ifdef SYS_poll
                                static_cast<long>(SYS_poll),
#endif
#ifdef SYS_select
                                static_cast<long>(SYS_select),
#endif
#ifdef SYS_epoll_wait
                                static_cast<long>(SYS_epoll_wait),
#endif
                                static_cast<long>(SYS_ppoll),      static_cast<long>(SYS_pselect6),
                                static_cast<long>(SYS_epoll_pwait)};

// Reads errno, so it has to be called straight after the call that failed, before another one can
// overwrite it.
std::runtime_error failure(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

bool is_dropped(std::string_view entry) {
  // FAKETIME stands without an equals sign so that it also matches names that merely begin with
  // it, such as FAKETIME_NO_CACHE; the other entries match one exact name.
  static constexpr std::array<std::string_view, 5> kDropped{
      "COMSPEC=", "LINES=", "COLUMNS=", "FAKETIME", "LD_PRELOAD="};
  if (entry.starts_with("NETZWACH_")) {
    return true;
  }
  return std::any_of(kDropped.begin(), kDropped.end(),
                     [&](std::string_view prefix) { return entry.starts_with(prefix); });
}

void set_variable(std::vector<std::string>& entries, const std::string& name,
                  const std::optional<std::string>& value) {
  // The equals sign belongs to the prefix, so setting TERM leaves TERMINFO alone. Old entries are
  // erased first, which keeps a name from appearing twice and makes an empty optional a plain
  // removal.
  const std::string prefix = name + "=";
  std::erase_if(entries, [&](const std::string& entry) { return entry.starts_with(prefix); });
  if (value) {
    entries.push_back(prefix + *value);
  }
}

// The test's environment made predictable, then what the options ask for.
std::vector<std::string> child_environment(const SessionOptions& options) {
  std::vector<std::string> entries;
  std::string asan_options;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    // The inherited value is held back rather than copied, as it is joined with one more option
    // below: "a=1" becomes "a=1:verify_asan_link_order=0", and an empty value gets no colon in
    // front.
    if (text.starts_with("ASAN_OPTIONS=")) {
      asan_options = text.substr(std::string_view("ASAN_OPTIONS=").size());
    } else if (!is_dropped(text)) {
      entries.emplace_back(text);
    }
  }
  set_variable(entries, "TERM", "xterm");
  // ASan refuses to start behind a preloaded libfaketime without this; later options win.
  set_variable(entries, "ASAN_OPTIONS",
               asan_options + (asan_options.empty() ? "" : ":") + "verify_asan_link_order=0");
  if (options.fake_time || options.fake_time_file) {
    set_variable(entries, "LD_PRELOAD", NETZWACH_FAKETIME_LIBRARY);
    set_variable(entries, "TZ", "UTC");
    set_variable(entries, "FAKETIME_NO_CACHE", "1");
  }
  if (options.fake_time) {
    set_variable(entries, "FAKETIME", *options.fake_time);
  }
  if (options.fake_time_file) {
    set_variable(entries, "FAKETIME_TIMESTAMP_FILE", options.fake_time_file->string());
  }
  // Applied last, so a test can override or remove anything set above, TERM and the clock
  // variables included.
  for (const auto& [name, value] : options.environment) {
    set_variable(entries, name, value);
  }
  return entries;
}

// The result points into the given strings and ends with the null pointer execve expects. The
// strings must outlive it and stay unchanged. It is built before the fork because the child must
// not allocate memory.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& text : strings) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// In the child, between fork and exec: async-signal-safe calls only.
[[noreturn]] void become_program(int slave, const char* directory, const char* stdout_file,
                                 bool stdin_from_null, bool as_job, char* const* argv,
                                 char* const* envp) {
  // Starts a new session with the slave as its controlling terminal and as standard input, output
  // and error. Exit code 126 stands for a failed preparation, 127 for a failed exec.
  if (login_tty(slave) != 0) {
    _exit(126);
  }
  if (as_job) {
    const pid_t job = fork();
    if (job > 0) {
      // The session leader, as a shell: it waits and ends as the job ended.
      int status = 0;
      while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
      }
      if (WIFSIGNALED(status)) {
        // The leader dies by the same signal as the job, so the test's waitpid sees a death by
        // signal and wait_exit reports it as if there were no leader in between.
        signal(WTERMSIG(status), SIG_DFL);
        kill(getpid(), WTERMSIG(status));
      }
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
    }
    // The job gets its own process group and makes it the terminal's foreground group. At that
    // moment it is still a background group, so tcsetpgrp would raise SIGTTOU and stop it if the
    // signal were not ignored; the loop below puts the default back.
    setpgid(0, 0);
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, getpid());
  }
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  // Ignored signals and the blocked mask survive an exec, so what the test runner had set would
  // otherwise reach the program. The calls for SIGKILL and SIGSTOP fail, which does no harm.
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    sigaction(signal_number, &defaults, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (directory[0] != '\0' && chdir(directory) != 0) {
    _exit(126);
  }
  // Comes after tcsetpgrp, which needs standard input to be the terminal still. The terminal stays
  // the controlling one, so Ctrl+C typed on it continues to raise SIGINT.
  if (stdin_from_null) {
    const int null = open("/dev/null", O_RDONLY);
    if (null < 0 || dup2(null, STDIN_FILENO) < 0) {
      _exit(126);
    }
    close(null);
  }
  if (stdout_file[0] != '\0') {
    // Opened after the chdir, so a relative path counts from the program's directory.
    const int file = open(stdout_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || dup2(file, STDOUT_FILENO) < 0) {
      _exit(126);
    }
    close(file);
  }
  // execve searches no PATH: argv[0] must be a path, and a relative one is also taken from the new
  // directory.
  execve(argv[0], argv, envp);
  _exit(127);
}

// Called by libvterm from within vterm_input_write. It only collects the bytes in replies_;
// take_output sends them once the output is read.
void take_reply(const char* bytes, size_t length, void* user) {
  static_cast<std::string*>(user)->append(bytes, length);
}

}  // namespace

PtySession::PtySession(const SessionOptions& options)
    : rows_(options.rows), columns_(options.columns), as_job_(options.as_job) {
  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, take_reply, &replies_);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_reset(screen_, 1);
  vterm_input_write(vterm_, options.screen_before.data(), options.screen_before.size());
  // Answers to queries contained in screen_before are discarded, as the new program never asked
  // for them.
  replies_.clear();

  std::vector<std::string> arguments{options.program};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  // libfaketime is preloaded, and a statically linked program loads no library at all.
  if (options.fake_time || options.fake_time_file) {
    // Replaces only arguments equal to the whole path. The program itself is the first element, so
    // it is covered along with a path handed to another program to start.
    std::replace(arguments.begin(), arguments.end(), std::string(kNetzwachProgram),
                 std::string(kNetzwachDynamicProgram));
  }
  std::vector<std::string> environment = child_environment(options);
  const std::vector<char*> argv = pointers_to(arguments);
  const std::vector<char*> envp = pointers_to(environment);
  const std::string directory = options.directory.string();
  const std::string stdout_file = options.stdout_to_file ? options.stdout_to_file->string() : "";

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    throw failure("openpty");
  }
  // Keeps these descriptors out of the program; login_tty has by then made its own copies of the
  // slave as 0, 1 and 2, which stay open across the exec.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // take_output reads until nothing is left, so the master must report EAGAIN instead of blocking
  // there.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Taken before the fork, so that the program cannot have changed the mode yet.
  tcgetattr(slave_, &mode_at_start_);

  pid_ = fork();
  if (pid_ < 0) {
    throw failure("fork");
  }
  if (pid_ == 0) {
    become_program(slave_, directory.c_str(), stdout_file.c_str(), options.stdin_from_null,
                   options.as_job, argv.data(), envp.data());
  }
  master_open_ = true;
  // The end of the program as a descriptor, so that one poll waits for output and end alike.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd_ < 0) {
    throw failure("pidfd_open");
  }
}

PtySession::~PtySession() {
  if (!reaped_) {
    kill_hard();
  }
  // After a reap slave_ is already -1, so it is not closed a second time.
  for (const int fd : {master_, slave_, pidfd_}) {
    if (fd >= 0) {
      close(fd);
    }
  }
  vterm_free(vterm_);
}

void PtySession::send(std::string_view bytes) {
  // Noted before the write: the program may wake as soon as the first byte arrives, and a count
  // taken afterwards would include that wake, leaving settled() waiting for another one.
  switches_at_send_ = voluntary_switches();
  while (!bytes.empty()) {
    const ssize_t count = write(master_, bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
    } else if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
      pump(kRecheckMs);  // the program may be waiting for its output to be taken
    } else {
      throw failure("write to the terminal");
    }
  }
}

void PtySession::signal(int signal_number) {
  switches_at_send_ = voluntary_switches();
  if (!reaped_) {
    kill(pid(), signal_number);
  }
}

int PtySession::pid() const {
  if (!as_job_) {
    return pid_;
  }
  // The leader forks some time after it was started, so its list of children may still be empty;
  // the lookup is repeated for about a second at 1 ms steps. A found id is kept in job_pid_, and
  // -1 is returned when none turns up.
  for (int attempt = 0; job_pid_ < 0 && attempt < 1000; ++attempt) {
    std::ifstream children("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) +
                           "/children");
    if (!(children >> job_pid_)) {
      job_pid_ = -1;
      poll(nullptr, 0, 1);
    }
  }
  return job_pid_;
}

bool PtySession::keys_one_by_one() const {
  termios now{};
  return slave_ >= 0 && tcgetattr(slave_, &now) == 0 && (now.c_lflag & ICANON) == 0;
}

void PtySession::reset_terminal_mode() {
  if (slave_ < 0 || tcsetattr(slave_, TCSANOW, &mode_at_start_) != 0) {
    throw failure("tcsetattr");
  }
}

char PtySession::process_state() const {
  std::ifstream stat("/proc/" + std::to_string(pid()) + "/stat");
  std::string text;
  std::getline(stat, text);
  // The command name stands in parentheses and may itself hold blanks or parentheses, so the last
  // closing one counts. In "42 (a b) S 1" it is at index 7 and the state letter at 9. An
  // unreadable file gives '?'.
  const auto close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

void PtySession::kill_hard() {
  if (reaped_) {
    return;
  }
  kill(pid_, SIGKILL);
  while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
  release_slave();
}

void PtySession::resize(int columns, int rows) {
  // Output already waiting was written for the old size, so the emulator takes it before its size
  // changes.
  take_output();
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(vterm_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  switches_at_send_ = voluntary_switches();
  // The kernel sends SIGWINCH to the terminal's foreground process group.
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) {
    throw failure("TIOCSWINSZ");
  }
}

bool PtySession::wait_until_asleep(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream syscall_file("/proc/" + std::to_string(pid()) + "/syscall");
    long number = -1;
    // The first field is the number of the current system call; a running process shows a word
    // there instead, and the extraction fails. Unlike settled(), this looks neither at unread
    // input nor at the switch count.
    if (syscall_file >> number &&
        std::find(kWaitCalls.begin(), kWaitCalls.end(), number) != kWaitCalls.end()) {
      return true;
    }
    poll(nullptr, 0, 1);
  }
  return false;
}

bool PtySession::whole_screen_scrolls() {
  const std::string first = row(1);
  const std::string second = row(2);
  // Moves the cursor to the bottom row, as "\033[25;1H" on 25 rows, and feeds a line there. With a
  // full scroll the old second row is now the first. Two equal rows that are not blank could not
  // show the difference, so they give false.
  const std::string probe = "\033[" + std::to_string(rows_) + ";1H\n";
  vterm_input_write(vterm_, probe.data(), probe.size());
  return row(1) == second && (first != second || second.empty());
}

bool PtySession::pump(int timeout_ms) {
  std::array<pollfd, 2> watched{};
  nfds_t count = 0;
  if (master_open_) {
    watched[count++] = {master_, POLLIN, 0};
  }
  if (!reaped_) {
    // Added last, so that watched[count - 1] is the program's end whenever it has not been reaped.
    watched[count++] = {pidfd_, POLLIN, 0};
  }
  if (count == 0) {
    return false;
  }
  // A timeout or an interrupted poll also gives true: false is reserved for a session where
  // nothing can happen any more.
  if (poll(watched.data(), count, timeout_ms) <= 0) {
    return true;
  }
  // Output is taken before the reap. The reap closes this side's slave end, and a later round then
  // finds the end of the output.
  if (master_open_) {
    take_output();
  }
  if (!reaped_ && watched[count - 1].revents != 0) {
    reap();
  }
  return true;
}

bool PtySession::take_output() {
  bool took = false;
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t count = read(master_, buffer.data(), buffer.size());
    if (count > 0) {
      vterm_input_write(vterm_, buffer.data(), static_cast<size_t>(count));
      output_bytes_.append(buffer.data(), static_cast<std::size_t>(count));
      took = true;
      continue;
    }
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count == 0 || errno != EAGAIN) {
      master_open_ = false;  // EIO: every slave end is closed and all output is read
    }
    break;
  }
  // The emulator's answers (cursor position reports) go back to the program as typed input,
  // which it has to take before it counts as settled.
  if (!replies_.empty()) {
    switches_at_send_ = voluntary_switches();
  }
  std::string_view left = replies_;
  while (!left.empty() && master_open_) {
    const ssize_t count = write(master_, left.data(), left.size());
    if (count > 0) {
      left.remove_prefix(static_cast<std::size_t>(count));
    } else if (count < 0 && errno != EAGAIN && errno != EINTR) {
      break;
    }
  }
  replies_.clear();
  return took;
}

void PtySession::reap() {
  // WNOHANG keeps this from blocking should the program not be ready to be collected; the next
  // pump then tries again.
  if (waitpid(pid_, &status_, WNOHANG) == pid_) {
    reaped_ = true;
    release_slave();
  }
}

void PtySession::release_slave() {
  // The mode the program left is kept; closing the last slave end lets the master report the
  // end of the output.
  tcgetattr(slave_, &mode_at_end_);
  close(slave_);
  slave_ = -1;
}

bool PtySession::wait_until(const std::function<bool()>& condition,
                            std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Tested before the clock is looked at, so even a timeout of zero gives the condition one try.
    if (condition()) {
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    if (!pump(
            static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), kRecheckMs)))) {
      return condition();  // the program has ended and all its output is in: nothing changes
    }
  }
}

bool PtySession::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) {
  return wait_until([&] { return find_row(text).has_value(); }, timeout);
}

bool PtySession::wait_until_settled(std::chrono::milliseconds timeout) {
  return wait_until(
      [&] {
        // What it wrote before it went to sleep may still be on its way: a read of the
        // master that finds nothing waits for the terminal's pending transfers first. Output
        // found then may ask for an answer (a cursor report) that wakes it again.
        return settled() && !(master_open_ && take_output());
      },
      timeout);
}

std::optional<int> PtySession::wait_exit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  if (!wait_until([&] { return reaped_; }, timeout)) {
    return std::nullopt;
  }
  // What the program wrote last may still be on its way through the terminal.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // At least 100 ms are granted even if the first wait used up the timeout. The result is not
  // looked at, since another process may hold the terminal open and the exit status is known
  // anyway.
  wait_until([&] { return !master_open_; }, std::max(left, std::chrono::milliseconds(100)));
  // An exit with code 3 gives 3, an end by SIGKILL (signal 9) gives -9.
  if (WIFSIGNALED(status_)) {
    return -WTERMSIG(status_);
  }
  return WEXITSTATUS(status_);
}

long PtySession::voluntary_switches() const {
  std::ifstream status("/proc/" + std::to_string(pid()) + "/status");
  std::string line;
  constexpr std::string_view kKey = "voluntary_ctxt_switches:";
  while (std::getline(status, line)) {
    // Matching from the start of the line keeps the nonvoluntary_ctxt_switches line out.
    if (line.starts_with(kKey)) {
      return std::stol(line.substr(kKey.size()));
    }
  }
  // Also the starting value of switches_at_send_, so an unreadable file does not count as a wake,
  // while before the first stimulus any real count does.
  return -1;
}

// Input must be used up, the program must have blocked since the last stimulus, and it must now be
// in a waiting call. The call alone would not do, as a program that has not yet noticed its input
// sleeps in the same one.
bool PtySession::settled() const {
  if (reaped_ || slave_ < 0) {
    return false;
  }
  int unread = 0;
  if (ioctl(slave_, FIONREAD, &unread) != 0 || unread != 0) {
    return false;
  }
  if (voluntary_switches() <= switches_at_send_) {
    return false;  // it has not woken for what was sent yet
  }
  std::ifstream syscall_file("/proc/" + std::to_string(pid()) + "/syscall");
  long number = -1;
  if (!(syscall_file >> number)) {
    return false;  // "running"
  }
  return std::find(kWaitCalls.begin(), kWaitCalls.end(), number) != kWaitCalls.end();
}

std::string PtySession::row(int row) const {
  if (row < 1 || row > rows_) {
    throw std::out_of_range("no row " + std::to_string(row) + " on the screen");
  }
  // libvterm counts from 0 and leaves out the end row and column, so row 1 is the range 0 to 1.
  // The buffer allows four UTF-8 bytes a column: 321 bytes for 80 columns.
  const VTermRect rect{row - 1, row, 0, columns_};
  std::string text(static_cast<std::size_t>(columns_) * 4 + 1, '\0');
  text.resize(vterm_screen_get_text(screen_, text.data(), text.size(), rect));
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

std::string PtySession::screen_text() const {
  std::string text;
  for (int r = 1; r <= rows_; ++r) {
    text += row(r);
    text += '\n';
  }
  return text;
}

std::optional<int> PtySession::find_row(std::string_view text) const {
  for (int r = 1; r <= rows_; ++r) {
    // Rows are searched singly and without their trailing blanks, so text that wraps onto the next
    // row, or that ends in a blank at the end of a row, is not found.
    if (row(r).find(text) != std::string::npos) {
      return r;
    }
  }
  return std::nullopt;
}

int PtySession::last_used_row() const {
  for (int r = rows_; r >= 1; --r) {
    if (!row(r).empty()) {
      return r;
    }
  }
  return 0;
}

ScreenPosition PtySession::cursor() const {
  VTermPos at{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &at);
  return {at.row + 1, at.col + 1};
}

bool PtySession::terminal_mode_restored() const {
  // After the reap the slave is closed, so the mode saved by release_slave is compared; before it,
  // the live one.
  termios now = mode_at_end_;
  if (!reaped_ && tcgetattr(slave_, &now) != 0) {
    return false;
  }
  return now.c_iflag == mode_at_start_.c_iflag && now.c_oflag == mode_at_start_.c_oflag &&
         now.c_lflag == mode_at_start_.c_lflag && now.c_cflag == mode_at_start_.c_cflag &&
         std::equal(std::begin(now.c_cc), std::end(now.c_cc), std::begin(mode_at_start_.c_cc));
}

std::unique_ptr<PtySession> start_until_stamp(const SessionOptions& with,
                                              const std::string& stamp) {
  auto session = std::make_unique<PtySession>(with);
  // EXPECT records a failure and carries on, so the caller gets the session in either case; the
  // screen is added to the message to show what stood there instead.
  EXPECT_TRUE(session->wait_until([&] { return session->find_row(stamp).has_value(); }))
      << session->screen_text();
  EXPECT_TRUE(session->wait_until_settled());
  return session;
}

}  // namespace netzwach::e2e
