#pragma once

#include "files/channel_mode.h"
#include "files/file_name.h"
#include "platform/file_system.h"

namespace netzwach {

/// A file opened for a channel.
struct OpenedFile {
  platform::FileHandle handle = -1;
  platform::NodeInfo node;
};

/// Opens the file `name` with the access of `mode`, creating it first where the mode says so
/// (a created file is made durable in its directory, and stays even when the open then
/// fails). Raises the open's run-time error; leaves no handle open when it does.
OpenedFile open_file(platform::FileSystem& files, const AbsoluteName& name, ChannelMode mode);

}  // namespace netzwach
