#!/usr/bin/env bash
# The Debian packages made from a build, unpacked into a scratch root (dpkg-deb -x) and run
# from there as an administrator runs them: the server's version, `init` on a new SQLite
# file, `serve` on loopback answering /health until SIGTERM, and the host writing the plan
# report from the installed module. Also checked: the three packages share no file, each
# depends on the common one, our libraries carry versioned SONAMEs and find each other
# through their RUNPATH alone, and the server's postinst makes its user and state folder.
#
# usage: PackagesTest.sh CPACK BUILD_DIR VERSION SYSTEMD_SOURCE_FOLDER
# Everything it makes lies in one temporary folder, removed at the end.
set -uo pipefail

cpack=$1 build=$2 version=$3 systemd_source=$4
scratch=$(mktemp -d "${TMPDIR:-/tmp}/yanuva-packages.XXXXXX")
root=$scratch/root
serve_pid=
cleanup() {
  [ -z "$serve_pid" ] || kill -KILL "$serve_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# The installed programs run with nothing of the build on their library path.
unset LD_LIBRARY_PATH

# The packages, made into the scratch folder.
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/packages" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  fail "cpack failed"
  exit 1
fi
declare -A deb
for package in yanuva-common zuvararu-server yanuva; do
  deb[$package]=$(ls "$scratch/packages/${package}_${version}_"*.deb 2>/dev/null)
  [ -n "${deb[$package]}" ] || { fail "no package $package $version"; exit 1; }
done
[ "$(ls "$scratch/packages"/*.deb | wc -l)" -eq 3 ] || fail "packages besides the three: $(ls "$scratch/packages")"

# Installed side by side: no file (or link) in two packages.
for package in "${!deb[@]}"; do
  dpkg-deb --fsys-tarfile "${deb[$package]}" | tar -t | grep -v '/$'
done | sort | uniq -d >"$scratch/shared-files"
[ ! -s "$scratch/shared-files" ] || fail "files in two packages: $(cat "$scratch/shared-files")"

# Dependencies: the common package at the same version; Qt only for the desktop.
declare -A depends
for package in "${!deb[@]}"; do
  depends[$package]=$(dpkg-deb --field "${deb[$package]}" Depends)
done
for package in zuvararu-server yanuva; do
  grep -qF "yanuva-common (= $version)" <<<"${depends[$package]}" ||
    fail "$package does not depend on yanuva-common (= $version): ${depends[$package]}"
done
grep -q libqt6widgets6 <<<"${depends[yanuva]}" || fail "yanuva lacks Qt among its dependencies: ${depends[yanuva]}"
for package in zuvararu-server yanuva-common; do
  ! grep -q libqt6 <<<"${depends[$package]}" || fail "$package depends on Qt: ${depends[$package]}"
done

for package in "${!deb[@]}"; do
  dpkg-deb -x "${deb[$package]}" "$root" || fail "dpkg-deb -x ${deb[$package]}"
done
for path in usr/bin/zuvararu-server usr/bin/yanuva-host usr/lib/yanuva/ZIrIrida.ymdl \
    usr/lib/yanuva/libzuvararu_embedded.so.1 usr/share/man/man1/zuvararu-server.1 \
    usr/share/man/man1/yanuva-host.1 usr/share/applications/yanuva-host.desktop \
    usr/share/icons/hicolor/scalable/apps/yanuva-host.svg \
    usr/share/icons/hicolor/48x48/apps/yanuva-host.png \
    usr/share/bash-completion/completions/yanuva-host \
    usr/share/bash-completion/completions/zuvararu-server; do
  [ -e "$root/$path" ] || fail "not installed: /$path"
done

# Our libraries: versioned SONAMEs, found through RUNPATH inside the root and nowhere else.
dynamic() { readelf --dynamic "$1" | sed -n "s/.*($2).*\[\(.*\)\]/\1/p"; }
for program in "$root"/usr/bin/*; do
  [ "$(dynamic "$program" RUNPATH)" = '$ORIGIN/../lib/yanuva' ] ||
    fail "RUNPATH of ${program#$root}: $(dynamic "$program" RUNPATH)"
done
for library in "$root"/usr/lib/yanuva/*; do
  [ -L "$library" ] && continue
  [ "$(dynamic "$library" RUNPATH)" = '$ORIGIN' ] || fail "RUNPATH of ${library#$root}: $(dynamic "$library" RUNPATH)"
  name=$(basename "$library")
  case $name in
    ZIrIrida.ymdl) ;;
    *.so.$version)
      soname=$(dynamic "$library" SONAME)
      [ "$soname" = "${name%.so.*}.so.${version%%.*}" ] && [ -L "$root/usr/lib/yanuva/$soname" ] ||
        fail "SONAME of ${library#$root}: $soname" ;;
    *) fail "a library without the version in its name: ${library#$root}" ;;
  esac
done
for file in "$root"/usr/bin/* "$root"/usr/lib/yanuva/*; do
  ldd "$file" >"$scratch/ldd" 2>&1 || { fail "ldd ${file#$root}: $(cat "$scratch/ldd")"; continue; }
  ! grep -q "not found" "$scratch/ldd" || fail "${file#$root} misses: $(grep "not found" "$scratch/ldd")"
  while read -r needed _ path _; do
    case $needed in
      lib[yY]*.so.* | libzuvararu*.so.*)
        path=$(realpath -m "$path")
        [ "${path#$root/usr/lib/yanuva/}" != "$path" ] || fail "${file#$root} takes $needed from $path" ;;
    esac
  done <"$scratch/ldd"
done

# The server's postinst, run with systemd's tools pointed at the scratch root: the user and
# the state folder from the installed entries; the service neither enabled nor started.
dpkg-deb -e "${deb[zuvararu-server]}" "$scratch/control"
if [ ! -d "$systemd_source" ]; then
  echo "server/systemd is not in the source tree: the unit, user and state folder go unchecked"
elif [ "$(id -u)" -ne 0 ]; then
  echo "not root: the postinst's user and state folder go unchecked"
else
  for path in usr/lib/systemd/system/zuvararu-server.service usr/lib/sysusers.d/zuvararu-server.conf \
      usr/lib/tmpfiles.d/zuvararu-server.conf; do
    [ -e "$root/$path" ] || fail "not installed: /$path"
  done
  mkdir -p "$scratch/tools" "$root/etc"
  for tool in systemd-sysusers systemd-tmpfiles; do
    printf '#!/bin/sh\nexec %s --root=%s "$@"\n' "$(command -v $tool)" "$root" >"$scratch/tools/$tool"
  done
  printf '#!/bin/sh\necho "$@" >>%s\n' "$scratch/systemctl-calls" >"$scratch/tools/systemctl"
  chmod +x "$scratch/tools"/*
  PATH="$scratch/tools:$PATH" "$scratch/control/postinst" configure >"$scratch/postinst.log" 2>&1 ||
    fail "postinst configure: $(cat "$scratch/postinst.log")"
  # The user is the scratch root's own: its number, not its name, is what the folder shows.
  uid=$(awk -F: '$1 == "zuvararu" { print $3 }' "$root/etc/passwd" 2>/dev/null)
  [ -n "$uid" ] || fail "postinst made no user zuvararu"
  [ -n "$uid" ] && [ "$(stat -c %u "$root/var/lib/zuvararu" 2>/dev/null)" = "$uid" ] ||
    fail "postinst made no state folder /var/lib/zuvararu of zuvararu"
  ! grep -qvx daemon-reload "$scratch/systemctl-calls" 2>/dev/null ||
    fail "postinst called systemctl $(cat "$scratch/systemctl-calls")"
fi

# The installed server: its version, a new database, one /health answer, SIGTERM.
server=$root/usr/bin/zuvararu-server
database=sqlite:$scratch/plan.sqlite
out=$("$server" --version 2>&1)
[ "$(head -n 1 <<<"$out")" = "zuvararu-server $version" ] || fail "zuvararu-server --version: $out"
YANUVA_DEMO_PASSWORD=demo "$server" init --database "$database" --demo >"$scratch/init.log" 2>&1 ||
  fail "zuvararu-server init: $(cat "$scratch/init.log")"

"$server" serve --database "$database" --listen 127.0.0.1:0 >"$scratch/serve.log" 2>&1 &
serve_pid=$!
port=
for _ in $(seq 600); do
  port=$(grep -o '127\.0\.0\.1:[1-9][0-9]*' "$scratch/serve.log" | head -n 1 | cut -d: -f2)
  [ -n "$port" ] || ! kill -0 "$serve_pid" 2>/dev/null && break
  sleep 0.1
done
if [ -z "$port" ]; then
  fail "serve never said where it listens: $(cat "$scratch/serve.log")"
else
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&3
  answer=$(cat <&3)
  exec 3<&-
  head -n 1 <<<"$answer" | grep -q '^HTTP/1\.[01] 200' && grep -q '"status": *"up"' <<<"$answer" ||
    fail "GET /health: $answer"
fi
kill -TERM "$serve_pid"
wait "$serve_pid"
status=$?
serve_pid=
[ "$status" -eq 0 ] || fail "serve ended with $status after SIGTERM: $(cat "$scratch/serve.log")"

# The installed host: the module found in the private folder, the report of company 1.
mkdir -m 700 "$scratch/home" "$scratch/run"
printf 'demo\n' >"$scratch/password"
chmod 600 "$scratch/password"
host() {
  HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_RUNTIME_DIR=$scratch/run \
    QT_QPA_PLATFORM=offscreen "$root/usr/bin/yanuva-host" "$@"
}
out=$(host --version 2>&1)
grep -qx "Módulo: $root/usr/lib/yanuva/ZIrIrida.ymdl" <<<"$out" || fail "yanuva-host --version: $out"
pdf=$scratch/planes.pdf
out=$(host --server "$scratch/plan.sqlite" --alias YANUVA --user DEMO --company 1 \
  --password-file "$scratch/password" --report-pdf "$pdf" 2>&1)
[ "$out" = "Informe guardado en: $pdf" ] || fail "yanuva-host --report-pdf: $out"
grep -q "Industrias Andinas S.A." <<<"$(pdftotext "$pdf" - 2>/dev/null)" || fail "the report lacks company 1"

[ "$failures" -eq 0 ] || exit 1
echo "the packages install and run"
