#pragma once

#include <gtest/gtest.h>

#include <string>

#include "interpreter_fixture.h"

namespace netzwach::cmd {

/// A copy that fails leaves every file as it was, whatever the message.
struct FailureCase {
  std::string line;
  std::string message;
};

class CopyFailure : public InterpreterTest, public ::testing::WithParamInterface<FailureCase> {};

}  // namespace netzwach::cmd
