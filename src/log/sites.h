#pragma once

#include "services/code_location.h"

namespace netzwach::site {

// Every step of the main sequence has a number of its own; an error report names the step
// by it. Numbers are never reused, so that a report means the same in every build. The
// steps of one part of the sequence share a block: 0x00xx the banner, 0x01xx the start-up
// decision and the first start, 0x02xx the switch-off recovery, 0x03xx the floppy copy and
// the heartbeat loop.
inline constexpr Site kClearScreen = 0x0010;
inline constexpr Site kSetVersion = 0x0014;
inline constexpr Site kTitleLine = 0x0018;
inline constexpr Site kNoticeLine = 0x001C;
inline constexpr Site kReferenceLine = 0x0020;

inline constexpr Site kOpenProtocolForDecision = 0x0100;
inline constexpr Site kSetSwitchOnLine = 0x0104;
inline constexpr Site kProtocolLength = 0x0108;
inline constexpr Site kCompareProtocolLength = 0x010C;
inline constexpr Site kIntroductionEmptyLineBefore = 0x0110;
/// The introduction's lines take one site each from here, four apart.
inline constexpr Site kIntroductionFirstLine = 0x0114;
inline constexpr Site kIntroductionEmptyLineAfter = 0x0148;
inline constexpr Site kCloseProtocolAfterDecision = 0x014C;
inline constexpr Site kOpenProtocolForOutput = 0x0150;
inline constexpr Site kWriteHeaderLine = 0x0154;
inline constexpr Site kWriteEmptyLineAfterHeader = 0x0158;
inline constexpr Site kWriteFirstSwitchOnLine = 0x015C;
inline constexpr Site kCloseProtocolAfterFirstStart = 0x0160;
inline constexpr Site kOpenTempForFirstStamp = 0x0164;
inline constexpr Site kWriteFirstStamp = 0x0168;
inline constexpr Site kCloseTempAfterFirstStamp = 0x016C;

inline constexpr Site kCloseProtocolForRecovery = 0x0200;
/// The look at the temp file: open, length, comparison.
inline constexpr Site kTempLookBlock = 0x0204;
/// The read of the temp file's first line: close, open, read, close.
inline constexpr Site kTempReadBlock = 0x0210;
inline constexpr Site kCloseTempWhenEmpty = 0x0220;
inline constexpr Site kBackupLookBlock = 0x0224;
inline constexpr Site kBackupReadBlock = 0x0230;
inline constexpr Site kCloseBackupWhenEmpty = 0x0240;
inline constexpr Site kOpenProtocolForErrorRecord = 0x0244;
inline constexpr Site kWriteErrorLineFirstPart = 0x0248;
inline constexpr Site kWriteErrorLineSecondPart = 0x024C;
inline constexpr Site kCloseProtocolAfterErrorRecord = 0x0250;
inline constexpr Site kOpenProtocolForRestartRecord = 0x0260;
inline constexpr Site kWriteSwitchOffLine = 0x0264;
inline constexpr Site kWriteEmptyLineAfterSwitchOff = 0x0268;
inline constexpr Site kWriteRestartSwitchOnLine = 0x026C;
inline constexpr Site kCloseProtocolAfterRestartRecord = 0x0270;
/// This start's minute into the temp file, just before the restart record.
inline constexpr Site kOpenTempForSwitchOnStamp = 0x0280;
inline constexpr Site kWriteSwitchOnStamp = 0x0284;
inline constexpr Site kCloseTempAfterSwitchOnStamp = 0x0288;

inline constexpr Site kFloppyCopy = 0x0300;
inline constexpr Site kClearPreviousStamp = 0x0304;
inline constexpr Site kTakeCurrentStamp = 0x0308;
inline constexpr Site kCompareStamps = 0x030C;
inline constexpr Site kHeartbeatCopy = 0x0310;
inline constexpr Site kOpenTempForStamp = 0x0314;
inline constexpr Site kWriteStamp = 0x0318;
inline constexpr Site kCloseTempAfterStamp = 0x031C;
inline constexpr Site kShowStamp = 0x0320;
inline constexpr Site kKeepStamp = 0x0324;
inline constexpr Site kBackToLoopHead = 0x0328;

}  // namespace netzwach::site
