#!/usr/bin/env bash
# Builds the sound generator and writes the game's music and effects into assets/.
#   tools/sounds/make_sounds.sh [name...]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
c++ -std=c++20 -O2 -Wall -Wextra -Werror tools/sounds/synth.cpp $(pkg-config --cflags --libs sndfile) -o "$out/synth"
"$out/synth" assets "$@"
