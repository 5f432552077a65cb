#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "faulty_file_system.h"

namespace netzwach::testing {

/// Files by absolute name, with their content.
using DiskImage = std::map<std::string, std::string>;

/// What a power cut may leave on disk, worked out from the journal of a faulty file layer.
///
/// How it works: the journal is replayed over the files as they stood when it began, in a
/// model of a file system with a page cache. A file's content is durable only as far as its
/// last sync; a create, rename or remove is durable only once its directory is synced, and
/// until then it may or may not have happened (in order: a later one never without an
/// earlier one of the same directory). The power goes just before change number `cut`; when
/// that change is a write, it may have landed whole, not at all, or torn at a sector's
/// boundary of the file (platform::kSectorBytes, what the program assumes lands whole); a truncate,
/// whole or not at all; a sync, with all that was pending written out or none of it.
///
/// Returns every distinct state the disk may be left in.
std::vector<DiskImage> states_after_cut(const DiskImage& start,
                                        const std::vector<FileChange>& journal, std::size_t cut);

/// Every regular file below `directory` (which must exist), by absolute name.
DiskImage image_of(const std::string& directory);
/// Makes the regular files below `directory` those of `image`, and no others.
void restore(const std::string& directory, const DiskImage& image);

}  // namespace netzwach::testing
