#include "power_cut_model.h"

#include <filesystem>
#include <set>

#include "temp_dir.h"

namespace netzwach::testing {
namespace {

using Kind = FileChange::Kind;

std::string directory_of(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

std::string written(std::string content, uint64_t offset, std::string_view bytes) {
  const auto at = static_cast<std::size_t>(offset);
  if (content.size() < at + bytes.size()) {
    content.resize(at + bytes.size(), '\0');  // a hole reads as zeros
  }
  content.replace(at, bytes.size(), bytes);
  return content;
}

/// A create, rename or remove that is not yet durable.
struct NameChange {
  Kind kind;
  std::string path;
  std::string to;
  std::size_t node;
};

void commit(std::map<std::string, std::size_t>& names, const NameChange& change) {
  switch (change.kind) {
    case Kind::Create:
      names[change.path] = change.node;
      break;
    case Kind::Rename:
      names.erase(change.path);
      names[change.to] = change.node;
      break;
    case Kind::Remove:
      names.erase(change.path);
      break;
    default:
      break;
  }
}

struct Node {
  std::string data;     ///< what a read sees now
  std::string durable;  ///< what the disk holds
};

class Model {
 public:
  explicit Model(const DiskImage& start) {
    for (const auto& [path, content] : start) {
      names_[path] = durable_names_[path] = nodes_.size();
      nodes_.push_back({content, content});
    }
  }

  void apply(const FileChange& change) {
    const auto found = names_.find(change.path);
    const bool known = found != names_.end();
    switch (change.kind) {
      case Kind::Write:
        if (known) {
          Node& node = nodes_[found->second];
          node.data = written(node.data, change.offset, change.bytes);
        }
        break;
      case Kind::Truncate:
        if (known) {
          nodes_[found->second].data.resize(static_cast<std::size_t>(change.offset), '\0');
        }
        break;
      case Kind::Sync:
        if (known) {
          nodes_[found->second].durable = nodes_[found->second].data;
        }
        break;
      case Kind::Create:
        names_[change.path] = nodes_.size();
        pending_[directory_of(change.path)].push_back(
            {Kind::Create, change.path, {}, nodes_.size()});
        nodes_.push_back({});
        break;
      case Kind::Rename:
        if (known) {
          const std::size_t node = found->second;
          names_.erase(found);
          names_[change.to] = node;
          pending_[directory_of(change.path)].push_back(
              {Kind::Rename, change.path, change.to, node});
        }
        break;
      case Kind::Remove:
        if (known) {
          pending_[directory_of(change.path)].push_back(
              {Kind::Remove, change.path, {}, found->second});
          names_.erase(found);
        }
        break;
      case Kind::SyncDirectory:
        for (const NameChange& pending : pending_[change.path]) {
          commit(durable_names_, pending);
        }
        pending_.erase(change.path);
        break;
    }
  }

  /// The node a name stands for now, if any.
  std::optional<std::size_t> node_of(const std::string& path) const {
    const auto found = names_.find(path);
    return found == names_.end() ? std::nullopt : std::optional(found->second);
  }
  const Node& node(std::size_t id) const { return nodes_[id]; }

  /// Every state of the disk, with node `changed` holding `content` where it is given.
  void images(std::optional<std::size_t> changed, const std::string& content,
              std::set<DiskImage>& into) const {
    std::vector<const std::vector<NameChange>*> lists;
    for (const auto& [directory, changes] : pending_) {
      lists.push_back(&changes);
    }
    std::vector<std::size_t> taken(lists.size(), 0);
    for (;;) {
      auto names = durable_names_;
      for (std::size_t i = 0; i < lists.size(); ++i) {
        for (std::size_t n = 0; n < taken[i]; ++n) {
          commit(names, (*lists[i])[n]);
        }
      }
      DiskImage image;
      for (const auto& [path, id] : names) {
        image[path] = changed && *changed == id ? content : nodes_[id].durable;
      }
      into.insert(std::move(image));
      // The next combination of how many of each directory's changes happened.
      std::size_t i = 0;
      while (i < lists.size() && taken[i] == lists[i]->size()) {
        taken[i++] = 0;
      }
      if (i == lists.size()) {
        return;
      }
      ++taken[i];
    }
  }

 private:
  std::vector<Node> nodes_;
  std::map<std::string, std::size_t> names_;
  std::map<std::string, std::size_t> durable_names_;
  std::map<std::string, std::vector<NameChange>> pending_;
};

}  // namespace

std::vector<DiskImage> states_after_cut(const DiskImage& start,
                                        const std::vector<FileChange>& journal, std::size_t cut) {
  Model model(start);
  for (std::size_t i = 0; i < cut && i < journal.size(); ++i) {
    model.apply(journal[i]);
  }
  std::set<DiskImage> states;
  model.images(std::nullopt, {}, states);
  if (cut < journal.size()) {
    const FileChange& under_way = journal[cut];
    const auto id = model.node_of(under_way.path);
    if (under_way.kind == Kind::Write && id) {
      const std::string& durable = model.node(*id).durable;
      model.images(id, written(durable, under_way.offset, under_way.bytes), states);
      const uint64_t end = under_way.offset + under_way.bytes.size();
      for (uint64_t boundary =
               (under_way.offset / platform::kSectorBytes + 1) * platform::kSectorBytes;
           boundary < end; boundary += platform::kSectorBytes) {
        const auto through = static_cast<std::size_t>(boundary - under_way.offset);
        model.images(id,
                     written(durable, under_way.offset,
                             std::string_view(under_way.bytes).substr(0, through)),
                     states);
      }
    } else if (under_way.kind == Kind::Sync && id) {
      // A sync under way may have written out all that was pending.
      model.images(id, model.node(*id).data, states);
    } else if (under_way.kind == Kind::Truncate && id) {
      std::string cut_content = model.node(*id).durable;
      cut_content.resize(static_cast<std::size_t>(under_way.offset), '\0');
      model.images(id, cut_content, states);
    } else if (under_way.kind == Kind::Create || under_way.kind == Kind::Rename ||
               under_way.kind == Kind::Remove) {
      // Under way, it may or may not have happened, like the other changes not yet durable.
      model.apply(under_way);
      model.images(std::nullopt, {}, states);
    }
  }
  return {states.begin(), states.end()};
}

DiskImage image_of(const std::string& directory) {
  DiskImage image;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    if (entry.is_regular_file() && !entry.is_symlink()) {
      image[entry.path().string()] = read_file(entry.path());
    }
  }
  return image;
}

void restore(const std::string& directory, const DiskImage& image) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    if (!entry.is_directory()) {
      files.push_back(entry.path());
    }
  }
  for (const auto& file : files) {
    std::filesystem::remove(file);
  }
  for (const auto& [path, content] : image) {
    write_file(path, content);
  }
}

}  // namespace netzwach::testing
