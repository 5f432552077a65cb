// The power-cut model that the simulation rests on: what it keeps and what it may drop.
#include "power_cut_model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bytes_of.h"
#include "faulty_file_system.h"
#include "native_platform.h"
#include "temp_dir.h"

namespace netzwach::testing {
namespace {

using Kind = FileChange::Kind;

const std::string kFile = "/d/f";
const std::string kOther = "/d/g";

bool has(const std::vector<DiskImage>& states, const DiskImage& image) {
  return std::find(states.begin(), states.end(), image) != states.end();
}

TEST(PowerCutModel, KeepsWhatWasSyncedAndDropsTheRest) {
  const std::vector<FileChange> journal = {{Kind::Write, kFile, {}, 0, "new"},
                                           {Kind::Sync, kFile, {}, 0, {}},
                                           {Kind::Write, kFile, {}, 3, "er"}};
  // Before the sync: the old content, or the write under way landed.
  EXPECT_EQ(states_after_cut({{kFile, "old"}}, journal, 1),
            (std::vector<DiskImage>{{{kFile, "new"}}, {{kFile, "old"}}}));
  // After it, the unsynced write is gone unless it is the one under way.
  EXPECT_EQ(states_after_cut({{kFile, "old"}}, journal, 3),
            (std::vector<DiskImage>{{{kFile, "new"}}}));
  EXPECT_EQ(states_after_cut({{kFile, "old"}}, journal, 2),
            (std::vector<DiskImage>{{{kFile, "new"}}, {{kFile, "newer"}}}));
}

TEST(PowerCutModel, TearsAWriteAtSectorBoundaries) {
  const std::string bytes(1100, 'x');
  const auto states = states_after_cut({{kFile, ""}}, {{Kind::Write, kFile, {}, 0, bytes}}, 0);
  EXPECT_EQ(states.size(), 4U);  // nothing, 512, 1024 or all 1100 bytes
  EXPECT_TRUE(has(states, {{kFile, std::string(512, 'x')}}));
  EXPECT_TRUE(has(states, {{kFile, std::string(1024, 'x')}}));
}

TEST(PowerCutModel, ARenameIsDurableOnlyWithItsDirectory) {
  const std::vector<FileChange> journal = {{Kind::Create, kOther, {}, 0, {}},
                                           {Kind::Write, kOther, {}, 0, "neu"},
                                           {Kind::Sync, kOther, {}, 0, {}},
                                           {Kind::Rename, kOther, kFile, 0, {}},
                                           {Kind::SyncDirectory, "/d", {}, 0, {}}};
  const DiskImage start = {{kFile, "alt"}};
  const auto before_sync = states_after_cut(start, journal, 4);
  EXPECT_TRUE(has(before_sync, {{kFile, "alt"}}));                   // neither happened
  EXPECT_TRUE(has(before_sync, {{kFile, "alt"}, {kOther, "neu"}}));  // the create alone
  EXPECT_TRUE(has(before_sync, {{kFile, "neu"}}));                   // both
  EXPECT_EQ(before_sync.size(), 3U);  // never the rename without the create before it
  EXPECT_EQ(states_after_cut(start, journal, 5), (std::vector<DiskImage>{{{kFile, "neu"}}}));
}

TEST(FaultyFileSystemJournal, RecordsEveryChangeWithItsPlace) {
  TempDir dir;
  NativeFileSystem real;
  FaultyFileSystem files(real);
  files.start_journal();
  const std::string name = (dir / "f").string();
  const auto created = files.create(name, 0600);
  ASSERT_TRUE(created.ok());
  const std::string text = "abcdef";
  files.write(created.value, bytes_of(text));
  files.truncate(created.value, 2);
  files.sync(created.value);
  files.close(created.value);
  files.rename(name, (dir / "g").string());
  files.sync_directory(dir.path().string());

  std::vector<Kind> kinds;
  for (const FileChange& change : files.journal()) {
    kinds.push_back(change.kind);
  }
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Create, Kind::Write, Kind::Truncate, Kind::Sync,
                                      Kind::Rename, Kind::SyncDirectory}));
  EXPECT_EQ(files.journal()[1].bytes, text);
  EXPECT_EQ(files.journal()[2].offset, 2U);
  EXPECT_EQ(files.journal()[4].to, (dir / "g").string());
  EXPECT_EQ(files.journal()[5].path, dir.path().string());
}

}  // namespace
}  // namespace netzwach::testing
