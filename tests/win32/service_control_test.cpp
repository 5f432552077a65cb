// The service's control handler, driven as the service control manager drives it: from a
// thread of its own, with the controls Windows sends (wine delivers only the stop, so the
// shutdown and the pre-shutdown are sent here).
#include "platform/win32/console/service_control.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <thread>
#include <vector>

#include "case_name.h"
#include "console_test_support.h"
#include "platform/win32/console/console_keyboard.h"
#include "platform/win32/console/ctrl_route.h"
#include "platform/win32/win32_clock.h"

namespace netzwach::win32 {
namespace {

using platform::Key;
using testing::RecordingSink;

class RecordedStatus final : public ServiceStatusSink {
 public:
  void report(const ServiceStatus& status) override { reports.push_back(status); }
  std::vector<ServiceStatus> reports;
};

int finish_requests = 0;
void count_finish() {
  ++finish_requests;
}

class ServiceControlTest : public ::testing::Test {
 protected:
  void SetUp() override { finish_requests = 0; }

  RecordedStatus status_;
  ServiceControl control_{status_, count_finish};
};

TEST_F(ServiceControlTest, StartsPendingThenRunsTakingStopShutdownAndPreShutdown) {
  control_.starting();
  control_.running();
  ASSERT_EQ(status_.reports.size(), 2U);
  EXPECT_EQ(status_.reports[0].state, ServiceState::StartPending);
  EXPECT_GT(status_.reports[0].wait_hint, 0U);
  EXPECT_EQ(status_.reports[1].state, ServiceState::Running);
  EXPECT_EQ(status_.reports[1].accepted,
            static_cast<uint32_t>(SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN |
                                  SERVICE_ACCEPT_PRESHUTDOWN));
  EXPECT_EQ(status_.reports[1].checkpoint, 0U);
  EXPECT_EQ(status_.reports[1].wait_hint, 0U);
}

struct EndingControl {
  const char* what;
  DWORD control;
};

class EndingControlTest : public ServiceControlTest,
                          public ::testing::WithParamInterface<EndingControl> {};

TEST_P(EndingControlTest, AsksForTheQuietEndOnceAndStaysStopPendingWithWaitHints) {
  control_.starting();
  control_.running();
  EXPECT_EQ(control_.handle(GetParam().control), static_cast<uint32_t>(NO_ERROR));
  // Windows repeats a control when the end takes long: the end is under way already.
  EXPECT_EQ(control_.handle(GetParam().control), static_cast<uint32_t>(NO_ERROR));
  EXPECT_EQ(finish_requests, 1);
  ASSERT_EQ(status_.reports.size(), 4U);
  const ServiceStatus& first = status_.reports[2];
  const ServiceStatus& second = status_.reports[3];
  EXPECT_EQ(first.state, ServiceState::StopPending);
  EXPECT_EQ(second.state, ServiceState::StopPending);
  EXPECT_EQ(first.accepted, 0U);  // no further stop while it ends
  EXPECT_GE(first.wait_hint, 1000U);
  EXPECT_GT(second.checkpoint, first.checkpoint);
  control_.ended(0);
  EXPECT_EQ(status_.reports.back().state, ServiceState::Stopped);
  EXPECT_EQ(status_.reports.back().win32_exit_code, static_cast<uint32_t>(NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Controls, EndingControlTest,
                         ::testing::Values(EndingControl{"Stop", SERVICE_CONTROL_STOP},
                                           EndingControl{"Shutdown", SERVICE_CONTROL_SHUTDOWN},
                                           EndingControl{"PreShutdown",
                                                         SERVICE_CONTROL_PRESHUTDOWN}),
                         ::netzwach::testing::NameByWhat());

TEST_F(ServiceControlTest, OtherControlsEndNothing) {
  control_.running();
  EXPECT_EQ(control_.handle(SERVICE_CONTROL_INTERROGATE), static_cast<uint32_t>(NO_ERROR));
  EXPECT_EQ(control_.handle(SERVICE_CONTROL_PAUSE),
            static_cast<uint32_t>(ERROR_CALL_NOT_IMPLEMENTED));
  EXPECT_EQ(control_.handle(SERVICE_CONTROL_PARAMCHANGE),
            static_cast<uint32_t>(ERROR_CALL_NOT_IMPLEMENTED));
  EXPECT_EQ(finish_requests, 0);
  EXPECT_EQ(status_.reports.back().state, ServiceState::Running);
}

TEST_F(ServiceControlTest, AStopWhileStartingIsNotUndoneByTheStart) {
  control_.starting();
  control_.handle(SERVICE_CONTROL_STOP);
  control_.running();
  EXPECT_EQ(status_.reports.back().state, ServiceState::StopPending);
  EXPECT_EQ(finish_requests, 1);
}

TEST_F(ServiceControlTest, TheProgramsExitCodeIsTheServicesOwn) {
  control_.ended(99);
  EXPECT_EQ(status_.reports.back().state, ServiceState::Stopped);
  EXPECT_EQ(status_.reports.back().win32_exit_code,
            static_cast<uint32_t>(ERROR_SERVICE_SPECIFIC_ERROR));
  EXPECT_EQ(status_.reports.back().service_exit_code, 99U);
}

TEST_F(ServiceControlTest, AStartThatFailedShowsWindowsError) {
  control_.starting();
  control_.failed(ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(status_.reports.back().state, ServiceState::Stopped);
  EXPECT_EQ(status_.reports.back().win32_exit_code, static_cast<uint32_t>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(status_.reports.back().service_exit_code, 0U);
}

// With the real route to the headless machine's keyboard: no console, so the wait has only
// the route and the clock.
class HeadlessStopTest : public ::testing::Test {
 protected:
  void SetUp() override { ctrl_route::drain(); }
  void TearDown() override { keyboard_.stop(); }

  Win32Clock clock_;
  ConsoleKeyboard keyboard_{nullptr, clock_};
  RecordingSink sink_;
  RecordedStatus status_;
  ServiceControl control_{status_, ctrl_route::request_finish};
};

TEST_F(HeadlessStopTest, APreShutdownFromWindowsThreadWakesTheWaitWithFinish) {
  keyboard_.start(sink_);
  control_.running();
  std::optional<uint32_t> answer;
  std::thread windows([&] { answer = control_.handle(SERVICE_CONTROL_PRESHUTDOWN); });
  // A deadline far off: only the control can end the wait.
  const platform::Instant later = clock_.now() + 3600 * platform::kInstantsPerSecond;
  EXPECT_EQ(keyboard_.wait(later), platform::Wake::Signal);
  windows.join();
  EXPECT_EQ(answer, static_cast<uint32_t>(NO_ERROR));
  EXPECT_EQ(sink_.keys(), std::vector<Key>{Key::Finish});
  // The handler did not wait for the end: Windows would not send it the next control.
  EXPECT_EQ(status_.reports.back().state, ServiceState::StopPending);
}

TEST_F(HeadlessStopTest, AStopBeforeTheKeyboardStartedIsDeliveredAtItsStart) {
  control_.handle(SERVICE_CONTROL_STOP);
  keyboard_.start(sink_);
  EXPECT_EQ(sink_.keys(), std::vector<Key>{Key::Finish});
  EXPECT_EQ(keyboard_.wait_for_key(), Key::Finish);
}

}  // namespace
}  // namespace netzwach::win32
