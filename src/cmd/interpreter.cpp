/*
 * Carries a command line through to an exit code in a fixed order: parse it, refuse unsupported
 * words, open the redirected output, copy, then write the confirmation. Nothing is copied until
 * the earlier steps have succeeded. The helpers hand back an optional message in which an empty
 * value means success, and run_interpreter alone reports it on the error stream and picks the exit
 * code. The confirmation goes through CommandOutput, so it follows a redirection while the error
 * messages do not.
 */
#include "cmd/interpreter.h"

#include <optional>

#include "cmd/command_line.h"
#include "cmd/command_output.h"
#include "cmd/copy_file.h"
#include "cmd/dos_names.h"
#include "cmd/messages.h"
#include "platform/drive_map.h"

namespace netzwach::cmd {
namespace {

using platform::NodeKind;

constexpr std::string_view kLineEnd = "\r\n";

// DOS switches are a slash and a letter or two ("/B", "/-Y"); longer words with a leading
// slash are taken as Linux paths.
bool is_switch(std::string_view word) {
  // "/B" and "/-Y" pass; "/tmp" is too long, and "/a/" has a second slash, so both count as paths.
  // A two-letter root entry such as "/ab" is taken for a switch.
  return word.size() >= 2 && word.size() <= 3 && word.front() == '/' &&
         word.find('/', 1) == std::string_view::npos;
}

// What netzwach-cmd cannot do is refused before any file is touched.
std::optional<std::string> refusal(const std::vector<std::string>& words) {
  // The list must not be empty here; run_interpreter returns before this call when there are no
  // words.
  if (!same_ignoring_case(words.front(), "copy")) {
    return "Unbekannter Befehl - " + words.front() + " (netzwach-cmd kennt nur COPY)";
  }
  // The words are checked before their number, so "copy a b /y" is refused for the switch and not
  // for having too many parameters.
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (is_switch(word)) {
      return "Schalter werden nicht unterst\u00fctzt - " + word;
    }
    if (word.find_first_of("*?") != std::string::npos) {
      return "Platzhalter * und ? werden nicht unterst\u00fctzt - " + word;
    }
    if (word.find('+') != std::string::npos) {
      return "Zusammenf\u00fcgen mit + wird nicht unterst\u00fctzt - " + word;
    }
  }
  if (words.size() < 2) {
    return std::string("Erforderlicher Parameter fehlt - Quelldatei");
  }
  if (words.size() > 3) {
    return "Zu viele Parameter - " + words[3];
  }
  return std::nullopt;
}

platform::NodeInfo look_up(platform::FileSystem& files, const std::string& path) {
  const auto found = files.look_up(path, true);
  // A failed look-up becomes a default NodeInfo, which lets the callers decide by kind alone; the
  // error itself is lost here.
  return found.ok() ? found.value : platform::NodeInfo{};
}

// `copy SOURCE [TARGET]`: the message of the failure, or nothing when the file was copied.
std::optional<std::string> copy(const std::string& source_name, const std::string& target_name,
                                const platform::DriveMap& drives, const platform::PathStyle& paths,
                                platform::FileSystem& files) {
  const MatchedName source = resolve_dos_name(source_name, drives, paths, files);
  if (source.fault != NameFault::None) {
    return name_fault_message(source, source_name);
  }
  const platform::NodeInfo source_info = look_up(files, source.path);
  // directory_form counts even when the path leads to a file, so "brief.txt\" is refused as a
  // source.
  if (source.directory_form || source_info.kind == NodeKind::Directory) {
    return "Verzeichnisse k\u00f6nnen nicht kopiert werden - " + source_name;
  }
  if (source_info.kind == NodeKind::Missing) {
    return "Datei nicht gefunden - " + source_name;
  }
  if (source_info.kind != NodeKind::File) {
    return "Keine gew\u00f6hnliche Datei - " + source_name;
  }

  // This stands after the source checks, so a missing source is still reported, and before the
  // target is resolved, so NUL is never matched against existing names.
  if (is_null_device(target_name)) {
    const CopyResult result = read_through(source.path, files);
    return result.ok() ? std::nullopt
                       : std::optional(copy_failure_message(result, source_name, target_name));
  }
  // Without a target the file goes to the current directory.
  const MatchedName target =
      resolve_dos_name(target_name.empty() ? "." : target_name, drives, paths, files);
  if (target.fault != NameFault::None) {
    return name_fault_message(target, target_name);
  }
  std::string target_path = target.path;
  platform::NodeInfo target_info = look_up(files, target_path);
  if (target.directory_form || target_info.kind == NodeKind::Directory) {
    // "neu\" without such a directory is an error; the copy does not create a file called "neu"
    // instead.
    if (target_info.kind != NodeKind::Directory) {
      return "Pfad nicht gefunden - " + target_name;
    }
    // A directory as target takes the source's name.
    bool ambiguous = false;
    // The source's name is matched against the target directory too, so copying "BRIEF.TXT" to
    // where only "brief.txt" exists replaces that file and adds no second one.
    const std::string name =
        resolve_part(target_path, paths.last_part_of(source.path), paths, files, ambiguous);
    if (ambiguous) {
      MatchedName clash;
      clash.fault = NameFault::Ambiguous;
      return name_fault_message(clash, target_name);
    }
    target_path = paths.join(target_path, name);
    // Up to here target_info described the directory; the checks below need the entry inside it,
    // which may itself be a directory.
    target_info = look_up(files, target_path);
  }
  if (target_info.kind == NodeKind::Directory) {
    return "Ziel ist ein Verzeichnis - " + target_name;
  }
  if (target_info.kind == NodeKind::Other) {
    return "Ziel ist keine gew\u00f6hnliche Datei - " + target_name;
  }
  // Device and inode identify the file whatever its spelling, so links to it are caught as well.
  // With a.txt in the current directory, "copy a.txt" gets "." as target, arrives at the same
  // a.txt and is refused.
  if (target_info.kind == NodeKind::File && target_info.device == source_info.device &&
      target_info.inode == source_info.inode) {
    return "Datei kann nicht auf sich selbst kopiert werden - " + source_name;
  }
  const CopyResult result = copy_file(source.path, target_path, paths, files);
  if (!result.ok()) {
    return copy_failure_message(result, source_name, target_name);
  }
  return std::nullopt;
}

void report(platform::OutputStreams& streams, std::string_view message) {
  std::string line(message);
  line += kLineEnd;
  streams.write_error(line);
}

}  // namespace

int run_interpreter(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, platform::FileSystem& files,
                    const platform::PathStyle& paths, platform::OutputStreams& streams) {
  std::string line;
  if (!command_line_of(arguments, line)) {
    report(streams, "Aufruf: netzwach-cmd /C BEFEHLSZEILE");
    return 1;
  }
  const ParsedLine parsed = parse_command_line(line);
  if (!parsed.problem.empty()) {
    report(streams, parsed.problem);
    return 1;
  }
  // An empty command succeeds at once, before any redirection is opened.
  if (parsed.words.empty()) {
    return 0;
  }
  if (const auto refused = refusal(parsed.words)) {
    report(streams, *refused);
    return 1;
  }

  const platform::DriveMap drives(environment);
  CommandOutput output(files, streams);
  // Opening the output ahead of the copy means that a redirection that fails leaves the copy's
  // target untouched.
  if (const auto failed = output.open(parsed.output, drives, paths)) {
    report(streams, *failed);
    return 1;
  }
  const std::string target = parsed.words.size() > 2 ? parsed.words[2] : std::string();
  if (const auto failed = copy(parsed.words[1], target, drives, paths, files)) {
    report(streams, *failed);
    // The exit code is already 1, so a failure to close is not reported on top of the copy's
    // message.
    output.close();
    return 1;
  }
  std::string done(kOneFileCopied);
  done += kLineEnd;
  auto failed = output.write(done);
  // The output is closed whether or not the write succeeded, but its failure counts only when the
  // write had none: the first failure is the one reported. The command then ends with 1 although
  // the file has been copied.
  if (auto closing = output.close(); !failed) {
    failed = std::move(closing);
  }
  if (failed) {
    report(streams, *failed);
    return 1;
  }
  return 0;
}

}  // namespace netzwach::cmd
