#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and configures build dirs.
set -euo pipefail

PACKAGES=(
  build-essential pkg-config cmake ninja-build clang libclang-rt-14-dev
  libsdl2-dev libegl-dev libgles-dev libgl-dev libgl1-mesa-dri libegl-mesa0 libegl1-mesa-dev libepoxy-dev
  libbullet-dev libglm-dev nlohmann-json3-dev libssl-dev libsqlite3-dev
  libfreetype-dev libharfbuzz-dev libfribidi-dev libopenal-dev libsndfile1-dev libstb-dev
  fonts-noto-core fonts-noto-cjk
  libgtest-dev libgmock-dev libbenchmark-dev
  # The desktop checks: a virtual screen, a window manager, real X events and screenshots, the
  # desktop file and AppStream validators, and the Debian package's tools.
  xvfb xauth xdotool openbox x11-apps desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "crossway: installing ${missing[*]}" >&2
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
