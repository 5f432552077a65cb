#pragma once

#include <cstddef>
#include <thread>
#include <vector>

namespace netzwach::report {

/// Runs job(0) .. job(count - 1) at once, each on a thread of its own but the first, which runs
/// on the calling thread; returns when all are done.
template <typename Job>
void run_on_threads(std::size_t count, const Job& job) {
  std::vector<std::jthread> threads;
  threads.reserve(count > 0 ? count - 1 : 0);
  for (std::size_t i = 1; i < count; ++i) {
    threads.emplace_back([&job, i] { job(i); });
  }
  if (count > 0) {
    job(0);
  }
}

}  // namespace netzwach::report
