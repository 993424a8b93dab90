#!/usr/bin/env bash
# Builds the unit and robustness tests with ThreadSanitizer (build-tsan) and
# with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan), and runs
# them under each; fails on a failing test and on any report, whether of a
# test or of a process it starts (their reports are written to files, since
# a test may keep a child's standard error to itself).
#   scripts/sanitize.sh [thread|address ...]   (default: both)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
read -r -a kinds <<<"${*:-thread address}"
jobs=$(nproc)
# The unit and robustness tests and the program that some of them start.
targets=(core_tests review_tests robustness_tests command_line_tests double-entry-verifier)
failed=()

# NAME FLAGS EXCLUDED_LABELS [PREFIX...]: builds in build-NAME and runs the
# tests not labelled EXCLUDED_LABELS, under PREFIX.
sanitized() {
  local name=$1 flags="$2 -fno-omit-frame-pointer" excluded=$3
  shift 3
  local build="build-$name"
  local reports="$PWD/$build/sanitizer-reports"
  echo "== $name: $flags"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
  cmake --build "$build" -j"$jobs" --target "${targets[@]}"
  rm -rf "$reports"
  mkdir -p "$reports"
  # Some tests start the program as another user.
  chmod 1777 "$reports"
  local status=0
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 log_path=$reports/tsan" \
    ASAN_OPTIONS="detect_leaks=1 log_path=$reports/asan" \
    UBSAN_OPTIONS="print_stacktrace=1 log_path=$reports/ubsan" \
    "$@" ctest --test-dir "$build" --output-on-failure -j"$jobs" -L 'unit|robustness' \
    -LE "$excluded" || status=$?
  if compgen -G "$reports/*" >/dev/null; then
    cat "$reports"/*
    status=1
  fi
  [ "$status" -eq 0 ] || failed+=("$name")
}

for kind in "${kinds[@]}"; do
  case "$kind" in
    thread)
      # Where the kernel spreads mappings wider than this runtime knows
      # (vm.mmap_rnd_bits above 28), it stops at start; without address
      # randomisation it runs on any kernel.
      no_randomisation=()
      if setarch "$(uname -m)" --addr-no-randomize true 2>/dev/null; then
        no_randomisation=(setarch "$(uname -m)" --addr-no-randomize)
      fi
      # The exhaustive tests would take most of the time allowed for the
      # pass (see tests/robustness/exhaustive_labels.cmake).
      sanitized tsan "-fsanitize=thread" 'fuzz|exhaustive' "${no_randomisation[@]}"
      ;;
    address)
      sanitized asan "-fsanitize=address,undefined -fno-sanitize-recover=undefined" fuzz
      ;;
    *)
      echo "usage: $0 [thread|address ...]" >&2
      exit 2
      ;;
  esac
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "sanitizers found faults: ${failed[*]}" >&2
  exit 1
fi
echo "sanitizers: no reports"
