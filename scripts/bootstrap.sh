#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the main job need.
# Does nothing when they are all present; without root it only says what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang-format
  qt6-base-dev libgl-dev
  libsqlite3-dev libpq-dev postgresql
  libmicrohttpd-dev libgnutls28-dev libcurl4-openssl-dev nlohmann-json3-dev
  libsodium-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fontconfig fonts-liberation fonts-liberation2 fonts-dejavu-core
  poppler-utils xvfb xauth openssl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "bootstrap: these packages are missing; install them as root:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "bootstrap: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
