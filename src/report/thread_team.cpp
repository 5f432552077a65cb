#include "report/thread_team.h"

namespace netzwach::report {

ThreadTeam::ThreadTeam(std::size_t members) {
  threads_.reserve(members);
  for (std::size_t i = 0; i < members; ++i) {
    threads_.emplace_back([this, i] { serve(i); });
  }
}

ThreadTeam::~ThreadTeam() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  job_ready_.notify_all();
  for (std::thread& thread : threads_) {
    thread.join();
  }
}

void ThreadTeam::start(const Job& job) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    job_ = &job;
    busy_ = threads_.size();
    ++round_;
  }
  job_ready_.notify_all();
}

void ThreadTeam::wait() {
  std::unique_lock<std::mutex> hold(lock_);
  job_done_.wait(hold, [this] { return busy_ == 0; });
  job_ = nullptr;
}

void ThreadTeam::serve(std::size_t member) {
  std::uint64_t seen = 0;
  for (;;) {
    const Job* job = nullptr;
    {
      std::unique_lock<std::mutex> hold(lock_);
      job_ready_.wait(hold, [&] { return stopping_ || round_ != seen; });
      if (stopping_) {
        return;
      }
      seen = round_;
      job = job_;
    }
    (*job)(member);
    bool last = false;
    {
      const std::lock_guard<std::mutex> hold(lock_);
      last = --busy_ == 0;
    }
    if (last) {
      job_done_.notify_one();
    }
  }
}

}  // namespace netzwach::report
