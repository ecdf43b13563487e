#!/bin/sh
# Builds the fuzz targets (clang, -DCROSSWAY_FUZZ=ON) into build-fuzz/, seeds each from the
# shipped assets and runs it; exits non-zero when a target finds a fault (its input is kept as
# build-fuzz/<target>-crash-*). Usage: tools/fuzz/run.sh [seconds per target, default 600] [target...]
# CROSSWAY_FUZZ_JOBS targets run at a time (default 1); CROSSWAY_FUZZ_RUNS caps the executions
# of each; CROSSWAY_FUZZ_BUILD_JOBS is the build's parallelism (default 5).
set -eu
cd "$(dirname "$0")/../.."
seconds=${1:-600}
[ $# -gt 0 ] && shift
targets=${*:-"fuzz_input_script fuzz_store fuzz_settings fuzz_config fuzz_locale fuzz_template"}
jobs=${CROSSWAY_FUZZ_JOBS:-1}
runs=${CROSSWAY_FUZZ_RUNS:--1}
CXX=clang++ CC=clang cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCROSSWAY_FUZZ=ON \
  -DCROSSWAY_TESTS=OFF -DCROSSWAY_BENCH=OFF -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
# shellcheck disable=SC2086
cmake --build build-fuzz -j"${CROSSWAY_FUZZ_BUILD_JOBS:-5}" --target $targets >build-fuzz/build.log ||
  { tail -40 build-fuzz/build.log; exit 1; }
seed() {  # target -> folder of seeds from the shipped assets
  dir=build-fuzz/corpus/$1
  mkdir -p "$dir"
  case $1 in
    fuzz_input_script) cp tests/*/data/*.json tests/app/*.json "$dir" 2>/dev/null || true ;;
    fuzz_store) [ -x build/crossway ] || return 0
                d=$(mktemp -d); build/crossway --headless --bot --frames 600 --data-dir "$d" >/dev/null 2>&1 || true
                cp "$d/prefs.sqlite3" "$dir/" 2>/dev/null || true; rm -rf "$d" ;;
    fuzz_settings) printf '{"store":{"password":"Q7mK2xP9vR4tL8wN3bY6cZ1d","salt":"H5jT0sF8gA3kE6uW9nM2pV4q"},"ads.enabled":true}' >"$dir/settings.json" ;;
    fuzz_config) cp assets/Config/*.json "$dir" ;;
    fuzz_locale) cp assets/Localization/*.json "$dir" ;;
    fuzz_template) cp assets/UI/*.prefab.json "$dir" ;;
  esac
}
fuzz() {  # target -> its summary line; the full output is build-fuzz/<target>.log
  log=build-fuzz/$1.log
  if ASAN_OPTIONS=detect_leaks=0 build-fuzz/fuzz/$1 -max_total_time="$seconds" -runs="$runs" -max_len=65536 \
       -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/$1-" \
       "build-fuzz/corpus/$1" >"$log" 2>&1; then
    echo "$1: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") executions in" \
      "$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log") s, no finding"
  else
    echo "$1: FINDING, see $log:"
    grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -5
    return 1
  fi
}
for t in $targets; do seed "$t"; done
failed=0
running=0
pids=""
for t in $targets; do
  fuzz "$t" >"build-fuzz/$t.summary" &
  pids="$pids $!"
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    for p in $pids; do wait "$p" || failed=1; done
    pids=""
    running=0
  fi
done
for p in $pids; do wait "$p" || failed=1; done
for t in $targets; do cat "build-fuzz/$t.summary"; done
exit "$failed"
