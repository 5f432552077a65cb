# Sourced by the scripts of this folder: what several of them need, written once.
#   . "$(dirname "$0")/common.sh"
# sets `repo` (the source tree) and `jobs`, and defines `fail`, `time_limit` and
# `wine_environment`.

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Parallel jobs: one per processor this process may run on (taskset narrows nproc too).
# NETZWACH_JOBS overrides it.
jobs=${NETZWACH_JOBS:-$(nproc)}

# fail MESSAGE: the message, with the script's name, to standard error; exit 1.
fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# time_limit SECONDS: a bound set for fifteen processors, stretched for fewer (at most four
# times, two processors), so that it stops a hang, never a small machine's honest run.
time_limit() {
  local processors
  processors=$(nproc)
  [ "$processors" -lt 15 ] || processors=15
  [ "$processors" -gt 3 ] || processors=4
  echo $(($1 * 15 / processors))
}

# wine_environment: no debug output (unless the caller set WINEDEBUG), no .NET or Gecko
# installer at a prefix's first start, and no display, so that wine opens no window.
wine_environment() {
  export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
  unset DISPLAY WAYLAND_DISPLAY
}

# stage NAME COMMAND...: runs the command as one stage of a run, its wall time written to the
# file NETZWACH_STAGE_TIMES names (when it does), so that .ci/run can end with a table of them.
# A stage that fails is written down by stage_failed, from the script's EXIT trap.
stage_owner=$(basename "$0")
[ "$stage_owner" != run ] || stage_owner=""
stage_running="" stage_begun=0
stage() {
  stage_running=${stage_owner:+$stage_owner: }$1 stage_begun=$SECONDS
  shift
  "$@"
  stage_written "$stage_running" ok
  stage_running=""
}
stage_written() {
  [ -z "${NETZWACH_STAGE_TIMES:-}" ] ||
    printf '%s\t%s\t%s\n' "$1" $((SECONDS - stage_begun)) "$2" >>"$NETZWACH_STAGE_TIMES"
}
stage_failed() {
  [ -z "$stage_running" ] || stage_written "$stage_running" FAILED
}

# require_release BUILD: fails unless the configured build folder is a Release build.
require_release() {
  local build_type
  build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$1/CMakeCache.txt")
  [ "$build_type" = Release ] || fail "$1 is a ${build_type:-plain} build, not a Release one"
}

# plain_build TARGET...: configures the plain build (build: Release, with the tests and the
# benchmarks, as scripts/test makes it) where it is not, and builds the targets (all without
# any); fails where that folder holds a build of another type.
plain_build() {
  local build=$repo/build
  [ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$repo" -B "$build" -G Ninja -DBUILD_TESTING=ON >/dev/null
  require_release "$build"
  if [ $# -gt 0 ]; then
    cmake --build "$build" -j"$jobs" --target "$@" >/dev/null
  else
    cmake --build "$build" -j"$jobs" >/dev/null
  fi
}
