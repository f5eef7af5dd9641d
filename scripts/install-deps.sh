#!/usr/bin/env bash
# Installs every Debian package that building and testing Morvane needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  clang libclang-rt-14-dev
  libxml2-dev libxslt1-dev xsltproc libxml2-utils
  unixodbc-dev libpcre3-dev zlib1g-dev libzstd-dev libboost1.81-all-dev
  rapidjson-dev libutfcpp-dev libminizip-dev libastyle-dev
  libgtest-dev libgmock-dev libbenchmark-dev libglib2.0-dev
  locales-all flex bison
  postgresql postgresql-client mariadb-server mariadb-client
  libecpg-dev libpq-dev libmariadb-dev
  firebird3.0-server firebird3.0-utils mono-mcs openjdk-17-jdk-headless
  postgresql-15-postgis-3
  gnucobol fp-compiler
  unixodbc odbc-postgresql odbc-mariadb libsqliteodbc sqlite3 libsqlite3-dev
  shellcheck jq unzip astyle pgloader python3-sqlglot
  qt6-base-dev qt6-5compat-dev qt6-l10n-tools xvfb xauth
  libqt6svg6
  libjs-jquery libjs-chart.js chromium
  wine wine64 gcc-mingw-w64-x86-64-win32
)

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
