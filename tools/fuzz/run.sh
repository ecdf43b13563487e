#!/bin/sh
# Builds the fuzz targets (clang, -DCROSSWAY_FUZZ=ON) into build-fuzz/, seeds each from the
# shipped assets and runs it. Usage: tools/fuzz/run.sh [seconds per target, default 600] [target...]
set -eu
cd "$(dirname "$0")/../.."
seconds=${1:-600}
[ $# -gt 0 ] && shift
targets=${*:-"fuzz_input_script fuzz_store fuzz_settings fuzz_config fuzz_locale fuzz_template"}
CXX=clang++ CC=clang cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCROSSWAY_FUZZ=ON \
  -DCROSSWAY_TESTS=OFF -DCROSSWAY_BENCH=OFF -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build build-fuzz -j5 --target $targets
seed() {  # target -> folder of seeds from the shipped assets
  dir=build-fuzz/corpus/$1
  mkdir -p "$dir"
  case $1 in
    fuzz_input_script) cp tests/*/data/*.json tests/app/*.json "$dir" 2>/dev/null || true ;;
    fuzz_store) d=$(mktemp -d); build/crossway --headless --bot --frames 600 --data-dir "$d" >/dev/null 2>&1 || true
                cp "$d/prefs.sqlite3" "$dir/" 2>/dev/null || true; rm -rf "$d" ;;
    fuzz_settings) printf '{"store":{"password":"Q7mK2xP9vR4tL8wN3bY6cZ1d","salt":"H5jT0sF8gA3kE6uW9nM2pV4q"},"ads.enabled":true}' >"$dir/settings.json" ;;
    fuzz_config) cp assets/Config/*.json "$dir" ;;
    fuzz_locale) cp assets/Localization/*.json "$dir" ;;
    fuzz_template) cp assets/UI/*.prefab.json "$dir" ;;
  esac
}
for t in $targets; do
  seed "$t"
  echo "== $t: $seconds s"
  ASAN_OPTIONS=detect_leaks=0 build-fuzz/fuzz/$t -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="build-fuzz/$t-" "build-fuzz/corpus/$t" 2>&1 | grep -E "^#[0-9]+ *DONE|Done [0-9]+ runs|ERROR|SUMMARY" || true
done
