#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the asset scripts need,
# only when some are missing. Safe to run again.
set -euo pipefail
PKGS=(cmake g++ make pkg-config libx11-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libbox2d-dev
      nlohmann-json3-dev libfontconfig-dev fonts-noto-cjk libgtest-dev libgmock-dev
      libbenchmark-dev libopenal-dev sox espeak-ng xvfb xauth xdotool openbox)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
