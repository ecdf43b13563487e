#!/bin/sh
# The continuous-integration fuzzing pass: every fuzz target a short while (CROSSWAY_FUZZ_SECONDS,
# default 20) from its seeds, as many at a time as there are cores to spare. Without clang or
# libFuzzer it is skipped in one line rather than failing a machine that cannot build it.
set -eu
cd "$(dirname "$0")/../.."
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
if ! command -v clang++ >/dev/null 2>&1 ||
   ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1; then
  echo "fuzz: skipped (clang++ with libFuzzer and the sanitizers is not installed)"
  exit 0
fi
cores=$(nproc)
CROSSWAY_FUZZ_JOBS=$(( cores > 6 ? 6 : cores )) CROSSWAY_FUZZ_BUILD_JOBS=$cores \
  exec tools/fuzz/run.sh "${CROSSWAY_FUZZ_SECONDS:-20}"
