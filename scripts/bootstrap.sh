#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the main job need.
# Does nothing when they are all present; without root it only says what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang-format clang llvm
  qt6-base-dev libgl-dev libqt6sql6-sqlite
  libsqlite3-dev libpq-dev postgresql postgresql-client
  libmicrohttpd-dev libgnutls28-dev libcurl4-openssl-dev nlohmann-json3-dev
  libsodium-dev libxlsxwriter-dev libsystemd-dev systemd
  libgtest-dev libgmock-dev libbenchmark-dev help2man
  fontconfig fonts-liberation fonts-liberation2 fonts-dejavu-core fonts-freefont-ttf
  poppler-utils xvfb openbox locales openssl python3-openpyxl
  qt6-translations-l10n adwaita-icon-theme
  dbus at-spi2-core python3-pyatspi
)

# Locales the tests read the process's format settings from.
locales=(en_US es_CO)
missing_locales=()
for l in "${locales[@]}"; do
  locale -a 2>/dev/null | grep -qi "^$l\.utf-\?8$" || missing_locales+=("$l")
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  [ ${#missing[@]} -eq 0 ] || {
    echo "bootstrap: these packages are missing; install them as root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
  }
  for l in "${missing_locales[@]}"; do
    echo "bootstrap: locale $l.UTF-8 is missing; as root: localedef -i $l -f UTF-8 $l.UTF-8" >&2
  done
  exit 1
fi

if [ ${#missing[@]} -ne 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
for l in "${missing_locales[@]}"; do
  echo "bootstrap: generating the locale $l.UTF-8"
  localedef -i "$l" -f UTF-8 "$l.UTF-8"
done
