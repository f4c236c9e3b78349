#!/usr/bin/env bash
# Installs the Debian packages the build needs. Idempotent: apt-get runs only
# when a package is missing. With --fuzz it also installs what the optional
# fuzz target needs (clang with its libFuzzer runtime); with --libreoffice,
# LibreOffice Calc, which the optional check of saved files in another
# application uses (it skips without it).
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libzip-dev libpugixml-dev zlib1g-dev libssl-dev libcurl4-openssl-dev libcpp-httplib-dev
  python3-openpyxl
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev fonts-liberation fonts-dejavu-core xvfb xauth
)

for flag in "$@"; do
  case "$flag" in
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --libreoffice) packages+=(libreoffice-calc-nogui) ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
$sudo_cmd apt-get update
DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
