#include "cmd/interpreter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "copy_failure.h"
#include "interpreter_fixture.h"

namespace netzwach::cmd {
namespace {

TEST_F(InterpreterTest, HeartbeatCopyReplacesTheBackupByteForByte) {
  make("NETZWACH.TMP", kStamp);
  make("NETZWACH.BCK", kOldBackup);
  EXPECT_EQ(run(kHeartbeatCopy), 0);
  EXPECT_EQ(file("NETZWACH.BCK"), kStamp);
  EXPECT_EQ(streams_.out, "");  // >nul
  EXPECT_EQ(streams_.err, "");
  EXPECT_EQ(snapshot(dir_.path()).size(), 3u);  // no temporary file left
}

TEST_F(InterpreterTest, AnEmptySourceEmptiesTheTarget) {
  make("NETZWACH.TMP", "");
  make("NETZWACH.BCK", kOldBackup);
  EXPECT_EQ(run(kHeartbeatCopy), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "NETZWACH.BCK"));
  EXPECT_EQ(file("NETZWACH.BCK"), "");
}

TEST_F(InterpreterTest, EveryDosFormOfTheDriveAGoesToItsDirectory) {
  make("NETZWACH.DAT", kStamp);
  for (const std::string target :
       {"a:\\NETZWACH.DAT", "A:\\NETZWACH.DAT", "a:NETZWACH.DAT", "a:\\", "a:", "a:/"}) {
    make("stick/NETZWACH.DAT", "old copy");
    streams_ = {};
    EXPECT_EQ(run("copy NETZWACH.DAT " + target), 0) << target << streams_.err;
    EXPECT_EQ(streams_.out, kCopied);
    EXPECT_EQ(file("stick/NETZWACH.DAT"), kStamp) << target;
    EXPECT_EQ(snapshot(dir_ / "stick").size(), 1u) << target;
  }
}

TEST_F(InterpreterTest, BackslashesAndADirectoryAsTarget) {
  std::filesystem::create_directories(dir_ / "daten" / "alt");
  make("daten/NETZWACH.DAT", "protokoll");
  EXPECT_EQ(run("copy daten\\NETZWACH.DAT daten\\alt"), 0) << streams_.err;
  EXPECT_EQ(file("daten/alt/NETZWACH.DAT"), "protokoll");
  EXPECT_EQ(run("copy daten\\alt\\NETZWACH.DAT daten\\KOPIE.DAT"), 0) << streams_.err;
  EXPECT_EQ(file("daten/KOPIE.DAT"), "protokoll");
  // Without a target the copy goes to the current directory.
  EXPECT_EQ(run("copy daten\\KOPIE.DAT"), 0) << streams_.err;
  EXPECT_EQ(file("KOPIE.DAT"), "protokoll");
}

TEST_F(InterpreterTest, NamesDifferingOnlyInCaseMatchExistingFiles) {
  std::filesystem::create_directory(dir_ / "Daten");
  make("Daten/netzwach.tmp", "neu");
  make("Daten/Netzwach.Bck", "alt");
  EXPECT_EQ(run("copy DATEN\\NETZWACH.TMP daten\\NETZWACH.BCK"), 0) << streams_.err;
  EXPECT_EQ(file("Daten/Netzwach.Bck"), "neu");
  EXPECT_EQ(snapshot(dir_ / "Daten").size(), 2u);  // no second backup beside the old one
}

TEST_F(InterpreterTest, NullDeviceAsTargetReadsTheSourceAndWritesNothing) {
  make("NETZWACH.TMP", kStamp);
  const auto before = snapshot(dir_.path());
  EXPECT_EQ(run("copy NETZWACH.TMP NUL"), 0) << streams_.err;
  EXPECT_EQ(streams_.out, kCopied);
  EXPECT_EQ(snapshot(dir_.path()), before);
}

TEST_F(InterpreterTest, RedirectionToAFileReplacesOrAppends) {
  make("NETZWACH.TMP", "x");
  make("LOG.TXT", "vorher\r\n");
  EXPECT_EQ(run("copy NETZWACH.TMP NETZWACH.BCK >LOG.TXT"), 0);
  EXPECT_EQ(file("LOG.TXT"), kCopied);
  EXPECT_EQ(run("copy NETZWACH.TMP NETZWACH.BCK >> log.txt"), 0);
  EXPECT_EQ(file("LOG.TXT"), kCopied + kCopied);
  EXPECT_EQ(run("copy NETZWACH.TMP NETZWACH.BCK >a:\\neu.txt"), 0);
  EXPECT_EQ(file("stick/neu.txt"), kCopied);
  EXPECT_EQ(streams_.out, "");
}

TEST_F(InterpreterTest, ErrorsGoToStandardErrorPastTheRedirection) {
  EXPECT_EQ(run("copy NETZWACH.TMP NETZWACH.BCK >LOG.TXT"), 1);
  EXPECT_EQ(streams_.err, "Datei nicht gefunden - NETZWACH.TMP\r\n");
  EXPECT_EQ(file("LOG.TXT"), "");
}

TEST_F(InterpreterTest, NoCommandEndsAtOnce) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{}, {"/C"}, {"/C", ""}, {"/C", "   >nul"}}) {
    EXPECT_EQ(run_arguments(arguments), 0);
  }
  EXPECT_EQ(streams_.out + streams_.err, "");
  EXPECT_EQ(run_arguments({"copy", "a", "b"}), 1);
  EXPECT_EQ(streams_.err, "Aufruf: netzwach-cmd /C BEFEHLSZEILE\r\n");
}

TEST_P(CopyFailure, GivesItsGermanMessageAndTouchesNoFile) {
  make("NETZWACH.BCK", kOldBackup);
  make("NETZWACH.DAT", kStamp);
  make("stick/NETZWACH.DAT", kOldBackup);
  make("Gross.txt", "G");
  make("gross.TXT", "g");
  std::filesystem::create_directory(dir_ / "ordner");
  environment_.push_back("NETZWACH_DRIVE_B=" + (dir_ / "abgezogen").string());
  environment_.push_back("NETZWACH_DRIVE_D=" + (dir_ / "NETZWACH.BCK").string());
  const auto before = snapshot(dir_.path());

  EXPECT_EQ(run(GetParam().line), 1);
  EXPECT_EQ(streams_.err, GetParam().message + "\r\n");
  EXPECT_EQ(streams_.out, "");
  EXPECT_EQ(snapshot(dir_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CopyFailure,
    ::testing::Values(
        FailureCase{kHeartbeatCopy, "Datei nicht gefunden - NETZWACH.TMP"},
        FailureCase{"copy NETZWACH.DAT b:\\NETZWACH.DAT >nul", "Laufwerk nicht bereit - B:"},
        FailureCase{"copy NETZWACH.DAT d:\\NETZWACH.DAT", "Laufwerk nicht bereit - D:"},
        FailureCase{"copy NETZWACH.DAT fehlt\\NETZWACH.BCK",
                    "Pfad nicht gefunden - fehlt\\NETZWACH.BCK"},
        FailureCase{"copy NETZWACH.DAT fehlt\\", "Pfad nicht gefunden - fehlt\\"},
        FailureCase{"copy ordner NETZWACH.BCK",
                    "Verzeichnisse k\u00f6nnen nicht kopiert werden - ordner"},
        FailureCase{"copy NETZWACH.DAT netzwach.dat",
                    "Datei kann nicht auf sich selbst kopiert werden - NETZWACH.DAT"},
        FailureCase{"copy NETZWACH.DAT NETZWACH.BCK >ordner",
                    "Umleitung nicht m\u00f6glich - ordner: ist ein Verzeichnis"},
        // What netzwach-cmd cannot do at all.
        FailureCase{"dir >LISTE.TXT", "Unbekannter Befehl - dir (netzwach-cmd kennt nur COPY)"},
        FailureCase{"del NETZWACH.BCK", "Unbekannter Befehl - del (netzwach-cmd kennt nur COPY)"},
        FailureCase{"copy *.DAT a: >LISTE.TXT",
                    "Platzhalter * und ? werden nicht unterst\u00fctzt - *.DAT"},
        FailureCase{"copy NETZWACH.DA? a:",
                    "Platzhalter * und ? werden nicht unterst\u00fctzt - NETZWACH.DA?"},
        FailureCase{"copy NETZWACH.DAT+NETZWACH.BCK a:",
                    "Zusammenf\u00fcgen mit + wird nicht unterst\u00fctzt - "
                    "NETZWACH.DAT+NETZWACH.BCK"},
        FailureCase{"copy /b NETZWACH.DAT a:", "Schalter werden nicht unterst\u00fctzt - /b"},
        FailureCase{"copy NETZWACH.DAT a: ordner", "Zu viele Parameter - ordner"},
        FailureCase{"copy >LISTE.TXT", "Erforderlicher Parameter fehlt - Quelldatei"},
        FailureCase{"copy NETZWACH.DAT NETZWACH.BCK < LISTE.TXT",
                    "Eingabeumleitung mit < wird nicht unterst\u00fctzt"},
        FailureCase{"copy NETZWACH.DAT NETZWACH.BCK | more",
                    "Pipes mit | werden nicht unterst\u00fctzt"},
        FailureCase{"copy NETZWACH.DAT NETZWACH.BCK >", "Syntaxfehler: Umleitung ohne Dateinamen"}),
    [](const auto& param_info) { return netzwach::testing::bytes_name(param_info.param.line); });

// A fault of the file layer during the copy: the temporary file goes again, the target stays.
struct FaultCase {
  FileOp operation;
  FileError error;
  int nth;
  std::string message;
};

class InjectedFault : public InterpreterTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(InjectedFault, LeavesTheOldTargetAndNoTemporaryFile) {
  make("NETZWACH.TMP", kStamp);
  make("NETZWACH.BCK", kOldBackup);
  const auto before = snapshot(dir_.path());
  files_.fail(GetParam().operation, GetParam().nth, GetParam().error, Times::FromThenOn);

  EXPECT_EQ(run(kHeartbeatCopy), 1);
  EXPECT_EQ(streams_.err, GetParam().message + "\r\n");
  EXPECT_EQ(snapshot(dir_.path()), before);
}

constexpr auto kInjectedFaultNames = [](const auto& param_info) {
  constexpr const char* kOperations[] = {"Open",
                                         "Read",
                                         "Write",
                                         "Seek",
                                         "Truncate",
                                         "Sync",
                                         "Close",
                                         "Info",
                                         "LookUp",
                                         "Rename",
                                         "Remove",
                                         "SyncDirectory",
                                         "CurrentDirectory",
                                         "ListDirectory"};
  return kOperations[static_cast<int>(param_info.param.operation)] +
         std::to_string(param_info.param.nth);
};

INSTANTIATE_TEST_SUITE_P(
    Table, InjectedFault,
    ::testing::Values(
        FaultCase{FileOp::Open, FileError::AccessDenied, 1,
                  "Datei kann nicht gelesen werden - NETZWACH.TMP: Zugriff verweigert"},
        FaultCase{FileOp::Read, FileError::DeviceIo, 2,
                  "Lesefehler - NETZWACH.TMP: Ein-/Ausgabefehler des Ger\u00e4ts"},
        FaultCase{FileOp::Open, FileError::ReadOnly, 2,
                  "Datei kann nicht angelegt werden - NETZWACH.BCK: Datentr\u00e4ger ist "
                  "schreibgesch\u00fctzt"},
        FaultCase{FileOp::Write, FileError::NoSpace, 1,
                  "Schreibfehler - NETZWACH.BCK: Datentr\u00e4ger ist voll"},
        FaultCase{FileOp::Write, FileError::NoSpace, 2,
                  "Schreibfehler - NETZWACH.BCK: Datentr\u00e4ger ist voll"},
        FaultCase{FileOp::Sync, FileError::DeviceIo, 1,
                  "Schreibfehler - NETZWACH.BCK: Ein-/Ausgabefehler des Ger\u00e4ts"},
        FaultCase{FileOp::Close, FileError::DeviceIo, 1,
                  "Schreibfehler - NETZWACH.BCK: Ein-/Ausgabefehler des Ger\u00e4ts"},
        FaultCase{FileOp::Rename, FileError::AccessDenied, 1,
                  "Ziel kann nicht ersetzt werden - NETZWACH.BCK: Zugriff verweigert"}),
    kInjectedFaultNames);

TEST_F(InterpreterTest, TheBytesAreDurableBeforeTheRenameAndTheRenameAfterIt) {
  make("NETZWACH.TMP", kStamp);
  make("NETZWACH.BCK", kOldBackup);
  files_.fail(FileOp::SyncDirectory, 1, FileError::DeviceIo);
  EXPECT_EQ(run(kHeartbeatCopy), 1);
  EXPECT_EQ(files_.calls_of(FileOp::Sync).size(), 1U);
  EXPECT_EQ(files_.calls_of(FileOp::SyncDirectory).size(), 1U);
  // Replaced already, but not known to be durable: that is a failure to report.
  EXPECT_EQ(file("NETZWACH.BCK"), kStamp);
  EXPECT_EQ(streams_.err,
            "Kopie nicht gesichert, Verzeichnis nicht geschrieben - NETZWACH.BCK: "
            "Ein-/Ausgabefehler des Ger\u00e4ts\r\n");
}

// A power cut in the middle of a copy leaves its temporary file; the next copy to the same
// target takes it away first, so that such leftovers never pile up. A link there is removed,
// not followed.
TEST_F(InterpreterTest, WhatACutCopyLeftIsRemovedByTheNextCopy) {
  expect_leftover_removed([&] { make(kLeftover, "liegt noch da"); });
}

// Every copy that a power cut ends half-way uses the same temporary name: after any number
// of them one leftover at most stands beside the target, and the next copy still works.
TEST_F(InterpreterTest, CutCopiesLeaveOneTemporaryFileAtMost) {
  make("NETZWACH.TMP", kStamp);
  make("NETZWACH.BCK", kOldBackup);
  for (int cut = 0; cut < 120; ++cut) {
    // The power goes before the rename: nothing after it reaches the disk, no clean-up.
    files_.fail(FileOp::Rename, 1, FileError::DeviceIo, Times::FromThenOn);
    files_.fail(FileOp::Remove, 1, FileError::DeviceIo, Times::FromThenOn);
    EXPECT_EQ(run(kHeartbeatCopy), 1);
    files_.heal();
  }
  EXPECT_LE(snapshot(dir_.path()).size(), 4u);
  streams_.err.clear();
  EXPECT_EQ(run(kHeartbeatCopy), 0) << streams_.err;
  EXPECT_EQ(file("NETZWACH.BCK"), kStamp);
  EXPECT_EQ(snapshot(dir_.path()).size(), 3u);
}

// A failed overwrite leaves its sector unknown: the replacement by a new file makes it whole.
TEST_F(InterpreterTest, AFailedOverwriteIsMadeGoodByReplacingTheTarget) {
  const std::string stamp = "01-10-2005 07:59\r\n";
  for (const FileOp operation : {FileOp::Write, FileOp::Sync}) {
    SCOPED_TRACE(static_cast<int>(operation));
    make("NETZWACH.TMP", stamp);
    make("NETZWACH.BCK", "01-10-2005 07:58\r\n");
    const std::size_t renames = files_.calls_of(FileOp::Rename).size();
    files_.fail(operation, 1, FileError::DeviceIo);
    EXPECT_EQ(run(kHeartbeatCopy), 0) << streams_.err;
    EXPECT_EQ(file("NETZWACH.BCK"), stamp);
    EXPECT_EQ(files_.calls_of(FileOp::Rename).size(), renames + 1);
    EXPECT_EQ(snapshot(dir_.path()).size(), 3u);  // no temporary file left
    files_.heal();
  }
}

}  // namespace
}  // namespace netzwach::cmd
