// The file services against the real file system, each test in a directory of its own.
#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "bytes_of.h"
#include "temp_dir.h"

namespace netzwach::posix {
namespace {

using platform::Access;
using platform::Disposition;
using platform::FileError;
using platform::FileHandle;
using platform::NodeKind;
using platform::SeekFrom;
using testing::bytes_of;
using testing::CurrentDirectory;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// The tests act through files_ and mostly prepare and check through directory_ with
// std::filesystem and the helpers, so that a result is seen by another route than the code under
// test.
class PosixFiles : public ::testing::Test {
 protected:
  std::string name(const std::string& leaf) const { return (directory_ / leaf).string(); }

  // ASSERT_EQ works only in functions that return void, so a failed open is recorded with
  // EXPECT_EQ and its value is returned all the same; the test then goes on with that handle.
  FileHandle open_ok(const std::string& path, Access access, Disposition disposition) {
    const auto opened = files_.open(path, access, disposition);
    EXPECT_EQ(opened.error, FileError::None) << path;
    return opened.value;
  }

  // Reads from the current position to the end and leaves the position there, which later seeks
  // from Current count on. An error ends the loop as 0 bytes do, so a failing read cannot go round
  // forever. With full reads, 22 bytes take rounds of 7, 7, 7 and 1, then one of 0.
  std::string read_all(FileHandle file) {
    std::string content;
    std::array<std::byte, 7> buffer{};  // small, so that reads take several rounds
    for (;;) {
      const auto got = files_.read(file, buffer);
      EXPECT_EQ(got.error, FileError::None);
      if (!got.ok() || got.value == 0) {
        return content;
      }
      content.append(reinterpret_cast<const char*>(buffer.data()), got.value);
    }
  }

  PosixFileSystem files_;
  TempDir directory_;
};

// The program's own files: never a wait on a FIFO, only a regular file, and a handle that
// blocks as usual afterwards.
TEST_F(PosixFiles, OpenRegularRefusesWhatIsNoFileWithoutWaiting) {
  // A plain open of a FIFO for reading or writing only waits until somebody opens the other side.
  // Nobody does here, so an open that waited would hang the test rather than fail it.
  ASSERT_EQ(mkfifo(name("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(directory_ / "dir");
  for (const Access access : {Access::Read, Access::Write, Access::ReadWrite}) {
    EXPECT_EQ(files_.open_regular(name("fifo"), access, Disposition::OpenExisting).error,
              FileError::NotRegularFile);
  }
  EXPECT_EQ(files_.open_regular("/dev/null", Access::Write, Disposition::OpenExisting).error,
            FileError::NotRegularFile);
  EXPECT_EQ(files_.open_regular(name("dir"), Access::Read, Disposition::OpenExisting).error,
            FileError::IsDirectory);

  write_file(directory_ / "f", "abc");
  const auto opened = files_.open_regular(name("f"), Access::ReadWrite, Disposition::OpenExisting);
  ASSERT_EQ(opened.error, FileError::None);
  // O_NONBLOCK is a status flag that stays with an open file until it is cleared, so a flag set to
  // get past a FIFO would still show here.
  EXPECT_EQ(fcntl(opened.value, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(files_.close(opened.value), FileError::None);
}

TEST_F(PosixFiles, CreateTakesThePermissionsLessTheMaskAndSetPermissionsExactly) {
  // The mask belongs to the whole process, so it is put back before the ASSERT, which could
  // otherwise leave the test with the mask changed for those after it. 0666 less 027 is 0640: the
  // group loses its write bit and the others lose everything.
  const mode_t previous = umask(027);
  const auto created = files_.create(name("f"), 0666);
  umask(previous);
  ASSERT_EQ(created.error, FileError::None);
  EXPECT_EQ(files_.info(created.value).value.permissions, 0640U);
  // The write bit for others in 0602 is one that a usual mask such as 022 takes away; finding it
  // set shows that no mask was applied.
  EXPECT_EQ(files_.set_permissions(created.value, 0602), FileError::None);
  EXPECT_EQ(files_.info(created.value).value.permissions, 0602U);
  EXPECT_EQ(files_.look_up(name("f"), true).value.permissions, 0602U);
  EXPECT_EQ(files_.close(created.value), FileError::None);
  EXPECT_EQ(files_.create(name("f"), 0600).error, FileError::Exists);
}

TEST_F(PosixFiles, SetOwnerGivesTheFileAway) {
  const auto created = files_.create(name("f"), 0600);
  ASSERT_EQ(created.error, FileError::None);
  const auto before = files_.info(created.value).value;
  EXPECT_EQ(before.owner, static_cast<uint32_t>(geteuid()));
  // Giving a file to another user takes privilege, so the result depends on who runs the test: an
  // ordinary user is refused, root sees both numbers change. Owner and group get different numbers
  // so that a mix-up of the two would show.
  const FileError given = files_.set_owner(created.value, 4321, 4322);
  if (geteuid() != 0) {
    EXPECT_EQ(given, FileError::AccessDenied);
  } else {
    EXPECT_EQ(given, FileError::None);
    EXPECT_EQ(files_.info(created.value).value.owner, 4321U);
    EXPECT_EQ(files_.info(created.value).value.group, 4322U);
  }
  EXPECT_EQ(files_.close(created.value), FileError::None);
}

// The flags say whether a read or a write through the handle succeeds; the open itself has to
// succeed in each mode.
struct AccessCase {
  Access access;
  bool can_read;
  bool can_write;
};

class PosixFilesAccess : public PosixFiles, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(PosixFilesAccess, OpenExistingGivesJustThatAccess) {
  const AccessCase c = GetParam();
  write_file(directory_ / "f", "alt");
  const FileHandle file = open_ok(name("f"), c.access, Disposition::OpenExisting);
  // The write comes first in each mode. With ReadWrite it leaves the position at 3, the end of the
  // file, so the read after it gets 0 bytes, which still counts as ok: the end of a file is no
  // error.
  EXPECT_EQ(files_.write(file, bytes_of("neu")).ok(), c.can_write);
  std::array<std::byte, 3> buffer{};
  EXPECT_EQ(files_.read(file, buffer).ok(), c.can_read);
  EXPECT_EQ(files_.close(file), FileError::None);
  EXPECT_EQ(read_file(directory_ / "f"), c.can_write ? "neu" : "alt") << "never cut at open";
}

TEST_P(PosixFilesAccess, CreateNewMakesAnEmptyFile) {
  const AccessCase c = GetParam();
  const FileHandle file = open_ok(name("neu"), c.access, Disposition::CreateNew);
  // Asked before the write, which makes the file one byte long in the modes that can write. With
  // Access::Read the file is created as well, though nothing can be put into it through this
  // handle.
  EXPECT_EQ(files_.info(file).value.size, 0u);
  EXPECT_EQ(files_.write(file, bytes_of("x")).ok(), c.can_write);
  EXPECT_EQ(files_.close(file), FileError::None);
  EXPECT_EQ(files_.look_up(name("neu"), true).value.kind, NodeKind::File);
}

TEST_P(PosixFilesAccess, OpenExistingOfAMissingFileIsNotFound) {
  const auto opened = files_.open(name("fehlt"), GetParam().access, Disposition::OpenExisting);
  EXPECT_EQ(opened.error, FileError::NotFound);
  // The failed open must not have created the name. Unlike open, look_up tells of a missing name
  // by its kind and not by an error.
  EXPECT_EQ(files_.look_up(name("fehlt"), false).value.kind, NodeKind::Missing);
}

// The numeric value of the access mode picks the name, so the array has to follow the order of the
// enumerators and grow with them; a value past its end would read outside it.
constexpr auto kPosixFilesAccessModesNames = [](const auto& param_info) {
  constexpr const char* kNames[] = {"Read", "Write", "ReadWrite"};
  return std::string(kNames[static_cast<int>(param_info.param.access)]);
};

INSTANTIATE_TEST_SUITE_P(Modes, PosixFilesAccess,
                         ::testing::Values(AccessCase{Access::Read, true, false},
                                           AccessCase{Access::Write, false, true},
                                           AccessCase{Access::ReadWrite, true, true}),
                         kPosixFilesAccessModesNames);

TEST_F(PosixFiles, CreateNewFindsAnExistingFile) {
  write_file(directory_ / "f", "bleibt");
  EXPECT_EQ(files_.open(name("f"), Access::Write, Disposition::CreateNew).error, FileError::Exists);
  // The refusal has to come before anything is cut, although the file was asked for with write
  // access.
  EXPECT_EQ(read_file(directory_ / "f"), "bleibt");
}

TEST_F(PosixFiles, CreateNewCountsALinkAsThereAndDoesNotFollowIt) {
  write_file(directory_ / "ziel", "bleibt");
  std::filesystem::create_symlink(directory_ / "ziel", directory_ / "link");
  // This link points at nothing. An open that followed it would find no file there and create
  // "nirgends", which the last check of the test would notice.
  std::filesystem::create_symlink(directory_ / "nirgends", directory_ / "lose");
  EXPECT_EQ(files_.open(name("link"), Access::Write, Disposition::CreateNew).error,
            FileError::Exists);
  EXPECT_EQ(files_.open(name("lose"), Access::Write, Disposition::CreateNew).error,
            FileError::Exists);
  EXPECT_EQ(read_file(directory_ / "ziel"), "bleibt");
  EXPECT_FALSE(std::filesystem::exists(directory_ / "nirgends"));
}

TEST_F(PosixFiles, NamesTheReasonOfAFailedOpen) {
  write_file(directory_ / "datei", "");
  std::filesystem::create_directory(directory_ / "ordner");
  struct Case {
    std::string path;
    Access access;
    FileError expected;
  };
  // The directory is tried only with modes that write, because POSIX open refuses a directory with
  // EISDIR only then. The 300 letters exceed the 255 bytes that usual Linux file systems allow for
  // one name, so that row fails by its last part and not by the length of the whole path.
  const Case cases[] = {
      {name("fehlt/f"), Access::Read, FileError::NotFound},
      {name("datei/f"), Access::Read, FileError::NotDirectory},
      {name("ordner"), Access::Write, FileError::IsDirectory},
      {name("ordner"), Access::ReadWrite, FileError::IsDirectory},
      {name(std::string(300, 'n')), Access::Read, FileError::NameTooLong},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files_.open(c.path, c.access, Disposition::OpenExisting).error, c.expected)
        << c.path.substr(0, 80);
  }
}

TEST_F(PosixFiles, ReadsWritesSeeksAndTruncates) {
  const FileHandle file = open_ok(name("f"), Access::ReadWrite, Disposition::CreateNew);
  const auto written = files_.write(file, bytes_of("Stromausfall am Morgen"));
  EXPECT_EQ(written.error, FileError::None);
  EXPECT_EQ(written.value, 22u);
  // Moving by 0 from the current position changes nothing and so tells where the file stands:
  // after the 22 bytes written.
  EXPECT_EQ(files_.seek(file, 0, SeekFrom::Current).value, 22u);
  EXPECT_EQ(files_.seek(file, 0, SeekFrom::Start).value, 0u);
  EXPECT_EQ(read_all(file), "Stromausfall am Morgen");
  // Six back from the end at 22 is 16, where "Morgen" begins. read_all leaves the position at 22
  // again, so three back from there is 19 and "gen" remains.
  EXPECT_EQ(files_.seek(file, -6, SeekFrom::End).value, 16u);
  EXPECT_EQ(read_all(file), "Morgen");
  EXPECT_EQ(files_.seek(file, -3, SeekFrom::Current).value, 19u);
  EXPECT_EQ(read_all(file), "gen");

  // Truncate works in both directions: 5 keeps "Strom", and 7 then lengthens the file by two zero
  // bytes.
  EXPECT_EQ(files_.truncate(file, 5), FileError::None);
  EXPECT_EQ(files_.info(file).value.size, 5u);
  EXPECT_EQ(files_.truncate(file, 7), FileError::None);
  EXPECT_EQ(files_.sync(file), FileError::None);
  EXPECT_EQ(files_.close(file), FileError::None);
  // The length is given because the literal holds zero bytes; built from the pointer alone, the
  // string would stop after "Strom".
  EXPECT_EQ(read_file(directory_ / "f"), std::string("Strom\0\0", 7));
}

// From each file's own position, in rounds of at most `most`, every byte value included;
// a handle that cannot be written is refused, so that the caller reads and writes instead.
TEST_F(PosixFiles, TransfersFromPositionToPositionAndRefusesWhatItCannot) {
  std::string content;
  // 768 bytes, each byte value three times, so that a transfer that treated a zero or a line end
  // specially would show in the comparison at the end.
  for (int i = 0; i < 3 * 256; ++i) {
    content.push_back(static_cast<char>(i));
  }
  write_file(directory_ / "from", content);
  const FileHandle from = open_ok(name("from"), Access::Read, Disposition::OpenExisting);
  const FileHandle to = open_ok(name("to"), Access::Write, Disposition::CreateNew);
  ASSERT_TRUE(files_.write(to, bytes_of("vorn")).ok());
  // Ten bytes read here and four written above move both positions away from 0, so a transfer that
  // began at the start of either file would give a different result.
  std::array<std::byte, 10> skipped{};
  ASSERT_EQ(files_.read(from, skipped).value, 10u);
  std::size_t rounds = 0;
  // 758 of the 768 bytes are left, which makes seven rounds of 100 and one of 58. The round that
  // moves 0 bytes ends the loop and is not counted, hence 8.
  for (auto moved = files_.transfer(from, to, 100); moved.value > 0;
       moved = files_.transfer(from, to, 100)) {
    ASSERT_EQ(moved.error, FileError::None);
    EXPECT_LE(moved.value, 100u);
    ++rounds;
  }
  EXPECT_EQ(rounds, 8u);
  EXPECT_EQ(files_.seek(from, 0, SeekFrom::Current).value, content.size());
  // Back at the start there is content ahead again, so the 0 bytes of the refused transfer cannot
  // mean the end of the file; only the error tells the two apart.
  EXPECT_EQ(files_.seek(from, 0, SeekFrom::Start).value, 0u);
  const auto refused = files_.transfer(from, from, 100);
  EXPECT_NE(refused.error, FileError::None);
  EXPECT_EQ(refused.value, 0u);
  files_.close(from);
  files_.close(to);
  // The four bytes already there come first, then the source without the ten bytes skipped: 762 in
  // all.
  EXPECT_EQ(read_file(directory_ / "to"), "vorn" + content.substr(10));
}

TEST_F(PosixFiles, ASeekBeforeTheStartIsABadPosition) {
  const FileHandle file = open_ok(name("f"), Access::ReadWrite, Disposition::CreateNew);
  EXPECT_EQ(files_.seek(file, -1, SeekFrom::Start).error, FileError::BadPosition);
  EXPECT_EQ(files_.seek(file, 0, SeekFrom::Current).value, 0u) << "the position is kept";
  EXPECT_EQ(files_.close(file), FileError::None);
}

TEST_F(PosixFiles, DescriptorsAreNotInheritedByStartedPrograms) {
  const FileHandle file = open_ok(name("f"), Access::Write, Disposition::CreateNew);
  // FD_CLOEXEC belongs to the descriptor and is read with F_GETFD, not with the F_GETFL that gives
  // the status flags. Without it the file would stay open in a program started by exec.
  EXPECT_NE(fcntl(file, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_EQ(files_.close(file), FileError::None);
}

TEST_F(PosixFiles, RenameReplacesTheTarget) {
  write_file(directory_ / "neu", "neu");
  write_file(directory_ / "alt", "alt");
  EXPECT_EQ(files_.rename(name("neu"), name("alt")), FileError::None);
  EXPECT_EQ(read_file(directory_ / "alt"), "neu");
  EXPECT_FALSE(std::filesystem::exists(directory_ / "neu"));
  // The same call again fails because the first one took the old name away; that the target exists
  // does not help.
  EXPECT_EQ(files_.rename(name("neu"), name("alt")), FileError::NotFound);
}

TEST_F(PosixFiles, RemoveTakesFilesOnly) {
  write_file(directory_ / "f", "x");
  std::filesystem::create_directory(directory_ / "ordner");
  EXPECT_EQ(files_.remove(name("f")), FileError::None);
  EXPECT_FALSE(std::filesystem::exists(directory_ / "f"));
  EXPECT_EQ(files_.remove(name("f")), FileError::NotFound);
  // Linux unlink gives EISDIR for a directory, where POSIX names EPERM. The error table below
  // turns EPERM into AccessDenied, so the two would reach the caller as different reasons.
  EXPECT_EQ(files_.remove(name("ordner")), FileError::IsDirectory);
}

TEST_F(PosixFiles, SyncsDirectoriesOnly) {
  write_file(directory_ / "f", "x");
  // On Linux, syncing a file does not by itself make its directory entry durable; a new or renamed
  // entry needs a sync of the directory as well.
  EXPECT_EQ(files_.sync_directory(directory_.path().string()), FileError::None);
  EXPECT_EQ(files_.sync_directory(name("f")), FileError::NotDirectory);
  EXPECT_EQ(files_.sync_directory(name("fehlt")), FileError::NotFound);
}

TEST_F(PosixFiles, LooksUpWithAndWithoutFollowingALink) {
  write_file(directory_ / "datei", "12345");
  std::filesystem::create_directory(directory_ / "ordner");
  std::filesystem::create_symlink(directory_ / "datei", directory_ / "link");
  std::filesystem::create_symlink(directory_ / "fehlt", directory_ / "lose");
  struct Case {
    std::string leaf;
    bool follow;
    NodeKind kind;
  };
  // With follow a link is judged by its target, without it the link itself is Other, the same kind
  // as a device. "lose" is therefore Missing when followed and Other when not. Missing is a result
  // and no error, which is why each row expects FileError::None.
  const Case cases[] = {
      {"datei", true, NodeKind::File},       {"datei", false, NodeKind::File},
      {"ordner", true, NodeKind::Directory}, {"ordner", false, NodeKind::Directory},
      {"link", true, NodeKind::File},        {"link", false, NodeKind::Other},
      {"lose", true, NodeKind::Missing},     {"lose", false, NodeKind::Other},
      {"fehlt", true, NodeKind::Missing},    {"fehlt", false, NodeKind::Missing},
      {"/dev/null", true, NodeKind::Other},
  };
  for (const Case& c : cases) {
    const std::string path = c.leaf.starts_with('/') ? c.leaf : name(c.leaf);
    const auto found = files_.look_up(path, c.follow);
    EXPECT_EQ(found.error, FileError::None) << c.leaf;
    EXPECT_EQ(found.value.kind, c.kind) << c.leaf << (c.follow ? " followed" : "");
  }
  // 5 is the length of "12345" in the target; a link's own size would be the length of the path it
  // holds.
  EXPECT_EQ(files_.look_up(name("link"), true).value.size, 5u);
  // A path that leads through a file stays an error, unlike a name that is just not there.
  EXPECT_EQ(files_.look_up(name("datei/x"), true).error, FileError::NotDirectory);
}

TEST_F(PosixFiles, TwoNamesOfOneFileHaveOneIdentity) {
  write_file(directory_ / "datei", "x");
  write_file(directory_ / "andere", "x");
  std::filesystem::create_hard_link(directory_ / "datei", directory_ / "zweiter-name");
  const auto first = files_.look_up(name("datei"), true).value;
  const auto second = files_.look_up(name("zweiter-name"), true).value;
  const auto other = files_.look_up(name("andere"), true).value;
  EXPECT_EQ(first.device, second.device);
  EXPECT_EQ(first.inode, second.inode);
  // Same content does not make the same file. The inode is enough to tell them apart here because
  // both lie in one directory; between file systems inode numbers can repeat, so an identity needs
  // the device too.
  EXPECT_NE(first.inode, other.inode);

  const FileHandle file = open_ok(name("zweiter-name"), Access::Read, Disposition::OpenExisting);
  // A lookup by name and a query by handle must give the same number, so that an open file can be
  // compared with a path.
  EXPECT_EQ(files_.info(file).value.inode, first.inode);
  EXPECT_EQ(files_.close(file), FileError::None);
}

TEST_F(PosixFiles, TellsTheCurrentDirectory) {
  const CurrentDirectory inside(directory_.path());
  const auto current = files_.current_directory();
  EXPECT_EQ(current.error, FileError::None);
  // The system reports the current directory with links resolved, while the path of the temporary
  // directory may lead through one; canonical brings both to the same form.
  EXPECT_EQ(current.value, std::filesystem::canonical(directory_.path()).string());
}

TEST_F(PosixFiles, TellsACurrentDirectoryDeeperThanAPathMaxBuffer) {
  const CurrentDirectory inside(directory_.path());
  // 25 levels of 200 letters and a slash make 25 * 201 = 5025 characters, more than the 4096 of
  // PATH_MAX on Linux, so a buffer of that size cannot hold the answer. Each single name stays
  // below the limit for one name.
  const std::string level(200, 'd');
  constexpr int kLevels = 25;
  for (int i = 0; i < kLevels; ++i) {
    ASSERT_EQ(mkdir(level.c_str(), 0755), 0);
    ASSERT_EQ(chdir(level.c_str()), 0);
  }
  const auto current = files_.current_directory();
  EXPECT_EQ(current.error, FileError::None);
  // Strictly greater, because the path of the temporary directory stands in front of the 5025
  // characters.
  EXPECT_GT(current.value.size(), 25u * 201u);
  EXPECT_TRUE(current.value.starts_with(std::filesystem::canonical(directory_.path()).string()));
  EXPECT_TRUE(current.value.ends_with("/" + level));
  // Names this long are beyond what a path may hold, so the levels go one by one.
  for (int i = 0; i < kLevels; ++i) {
    // Starts in the deepest level: step out first, then remove the level just left, which is empty
    // by then. After the last round the process is back in the temporary directory.
    ASSERT_EQ(chdir(".."), 0);
    ASSERT_EQ(rmdir(level.c_str()), 0);
  }
}

TEST_F(PosixFiles, ListsADirectoryWithoutItsDotEntries) {
  write_file(directory_ / "NETZWACH.DAT", "");
  write_file(directory_ / "netzwach.tmp", "");
  std::filesystem::create_directory(directory_ / "ordner");
  auto listed = files_.list_directory(directory_.path().string());
  EXPECT_EQ(listed.error, FileError::None);
  // A directory gives its entries in no promised order, so they are sorted for the comparison. The
  // order is by byte value, which puts capitals before small letters.
  std::sort(listed.value.begin(), listed.value.end());
  EXPECT_EQ(listed.value, (std::vector<std::string>{"NETZWACH.DAT", "netzwach.tmp", "ordner"}));
  EXPECT_EQ(files_.list_directory(name("fehlt")).error, FileError::NotFound);
  EXPECT_EQ(files_.list_directory(name("NETZWACH.DAT")).error, FileError::NotDirectory);
}

struct ErrnoCase {
  int error_number;
  FileError expected;
};

class FileErrorFromErrno : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(FileErrorFromErrno, MapsToTheReasonTheErrorNumbersBuildOn) {
  EXPECT_EQ(file_error_from_errno(GetParam().error_number), GetParam().expected);
}

// gtest wants test names of letters, digits and underscores. strerrorname_np, a GNU extension,
// gives the constant's own name, such as ENOENT, where the text of strerror would have spaces; 0
// is no error and gets a name by hand.
constexpr auto kFileErrorFromErrnoNames = [](const auto& param_info) {
  const int number = param_info.param.error_number;
  return std::string(number == 0 ? "NoError" : strerrorname_np(number));
};

// Several numbers share one reason, such as EACCES with EPERM or ENOSPC with EDQUOT, so the way
// back from a reason to a number is not unique. ECONNRESET has no reason of its own and must come
// out as Other, not as None.
INSTANTIATE_TEST_SUITE_P(
    Table, FileErrorFromErrno,
    ::testing::Values(
        ErrnoCase{0, FileError::None}, ErrnoCase{ENOENT, FileError::NotFound},
        ErrnoCase{ENOTDIR, FileError::NotDirectory}, ErrnoCase{EEXIST, FileError::Exists},
        ErrnoCase{EACCES, FileError::AccessDenied}, ErrnoCase{EPERM, FileError::AccessDenied},
        ErrnoCase{EISDIR, FileError::IsDirectory}, ErrnoCase{EROFS, FileError::ReadOnly},
        ErrnoCase{ENOSPC, FileError::NoSpace}, ErrnoCase{EDQUOT, FileError::NoSpace},
        ErrnoCase{EFBIG, FileError::TooLarge}, ErrnoCase{ENAMETOOLONG, FileError::NameTooLong},
        ErrnoCase{EIO, FileError::DeviceIo}, ErrnoCase{ENXIO, FileError::NoDevice},
        ErrnoCase{ENODEV, FileError::NoDevice}, ErrnoCase{ENOMEDIUM, FileError::NoMedium},
        ErrnoCase{EMEDIUMTYPE, FileError::WrongMedium}, ErrnoCase{EMFILE, FileError::TooManyOpen},
        ErrnoCase{ENFILE, FileError::TooManyOpen}, ErrnoCase{ELOOP, FileError::Loop},
        ErrnoCase{ENOMEM, FileError::NoMemory}, ErrnoCase{ECONNRESET, FileError::Other}),
    kFileErrorFromErrnoNames);

}  // namespace
}  // namespace netzwach::posix
