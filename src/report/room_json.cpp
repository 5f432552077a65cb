/*
 * Adds the room's findings to a JSON object that the caller has begun and has to close: the output
 * starts with a comma and ends after the last array. Small helpers build each array as a string,
 * and machines appear by their printable file name, not by number.
 */
#include "report/room_json.h"

#include "report/cp437_text.h"
#include "report/json_values.h"

namespace netzwach::report {

namespace {

std::string names(const std::vector<std::size_t>& places,
                  const std::vector<const FileReport*>& files) {
  std::string out(1, '[');
  for (const std::size_t place : places) {
    // A length above 1 means that something follows the opening bracket, so a comma is due; an
    // empty list gives "[]".
    if (out.size() > 1) {
      out += ',';
    }
    out += json_string(printable_name(files[place]->name));
  }
  return out + "]";
}

std::string minutes(const std::vector<LocalMinute>& list) {
  std::string out(1, '[');
  for (const LocalMinute& minute : list) {
    if (out.size() > 1) {
      out += ',';
    }
    append_json_minute(out, minute);
  }
  return out + "]";
}

std::string common_json(const CommonSwitchOff& common,
                        const std::vector<const FileReport*>& files) {
  std::string out = "{\"erste_minute\":";
  append_json_minute(out, common.first);
  out += ",\"letzte_minute\":";
  // Written even when it equals the first minute, so the keys are the same for each entry.
  append_json_minute(out, common.last);
  return out + ",\"rechner\":" + names(common.machines, files) +
         ",\"liefen_weiter\":" + names(common.ran_on, files) +
         ",\"waren_aus\":" + names(common.were_off, files) +
         ",\"unbekannt\":" + names(common.unknown, files) + "}";
}

}  // namespace

void write_room_json(const Room& room, const std::vector<const FileReport*>& files, Output& out) {
  out << ",\n\"gemeinsam_ab\":" << std::to_string(room.together)
      << ",\n\"gemeinsame_ausschaltungen\":[";
  for (std::size_t i = 0; i < room.common.size(); ++i) {
    out << (i == 0 ? "\n" : ",\n") << common_json(room.common[i], files);
  }
  out << "],\n\"allein_ausgeschaltet\":[";
  // Every file gets an entry, with an empty array where it had no switch-off of its own.
  for (std::size_t file = 0; file < files.size(); ++file) {
    out << (file == 0 ? "\n" : ",\n")
        << "{\"datei\":" << json_string(printable_name(files[file]->name))
        << ",\"ausschaltungen\":" << minutes(room.alone[file]) << "}";
  }
  out << "]";
}

}  // namespace netzwach::report
