#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace netzwach::report {

/// A fixed set of threads, started once, that run one job at a time on all of them: a file
/// read in many rounds would otherwise start and join threads in every round.
class ThreadTeam {
 public:
  using Job = std::function<void(std::size_t member)>;

  explicit ThreadTeam(std::size_t members);
  ~ThreadTeam();
  ThreadTeam(const ThreadTeam&) = delete;
  ThreadTeam& operator=(const ThreadTeam&) = delete;

  std::size_t size() const { return threads_.size(); }
  /// Has job(0) .. job(size() - 1) run, each on a member of its own; returns at once. The job
  /// must live until wait() returns.
  void start(const Job& job);
  /// Returns when the job last started is done on every member.
  void wait();
  void run(const Job& job) {
    start(job);
    wait();
  }

 private:
  void serve(std::size_t member);

  std::mutex lock_;
  std::condition_variable job_ready_;
  std::condition_variable job_done_;
  const Job* job_ = nullptr;
  std::uint64_t round_ = 0;
  std::size_t busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace netzwach::report
