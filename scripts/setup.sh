#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run,
# when they are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config
  libncurses-dev ncurses-term
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  libtomlplusplus-dev libpng-dev libexpat1-dev
  libsodium-dev
  libcups2-dev
  libchafa-dev libglib2.0-dev zlib1g-dev chafa
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  clang libclang-rt-dev
  clang-format clang-tidy
  tmux less
  xvfb xterm x11-apps xdotool xfonts-base
  kitty libgl1-mesa-dri libfontconfig1 fonts-dejavu-core
  python3
  scdoc man-db groff-base
  dpkg-dev file lintian
  openssh-server openssh-client
  libwebsockets-dev openssl
  nodejs chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with some builds of nodejs (NodeSource's) and is a package of
# its own in Debian's: only asked for when there is none.
command -v npm >/dev/null 2>&1 || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
