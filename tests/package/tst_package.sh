#!/usr/bin/env bash
# The Debian package as a user gets it:
#
#   tst_package.sh BUILD_DIR VERSION PROBE_PLUGINS
#
# makes the package from the build folder (CPack), checks its name, its
# dependencies and its files, validates the menu entries and the AppStream
# metainfo, then unpacks it into a throw-away root and starts the unpacked
# vorn off-screen with a new HOME, twice: the first start makes the data folder
# in ~/.local/share/Vorn and says where, the second uses it; both show the main
# window. The probe plug-in answers the dialogs and reports what it saw.
# VORN_KEEP_TEST_ROOT=1 keeps the work folder (the grabbed main windows).
set -uo pipefail

build="$1"
version="$2"
probe="$3"
work="$(mktemp -d)"
trap '[[ -n "${VORN_KEEP_TEST_ROOT:-}" ]] || rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
check() {  # check DESCRIPTION COMMAND...
  local what="$1"
  shift
  if "$@"; then echo "PASS: $what"; else fail "$what"; fi
}

# --- The package
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
deb="$work/cpack/vorn_${version}_$(dpkg --print-architecture).deb"
check "package named vorn_<version>_<arch>.deb" test -f "$deb"
[[ -f "$deb" ]] || exit 1

depends="$(dpkg-deb -f "$deb" Depends)"
for dep in libqt6widgets6 libqt6printsupport6 libsqlite3-0 libpq5 libicu72 libqscintilla2-qt6-15 \
  libzip4 libxlsxwriter4 pxlib1 libfreexl1 libsodium23 qt6-translations-l10n \
  libqt6charts6 fonts-liberation fonts-dejavu-core; do
  check "depends on $dep" grep -Eq "(^|, )$dep( |,|$)" <<<"$depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
expected="$work/expected"
{
  printf '%s\n' usr/bin/vorn usr/bin/vorn-upd \
    usr/share/applications/hu.vorn.Vorn.desktop usr/share/applications/hu.vorn.VornUpd.desktop \
    usr/share/metainfo/hu.vorn.Vorn.metainfo.xml usr/share/icons/hicolor/scalable/apps/vorn.svg \
    usr/share/vorn/irsz.csv usr/share/vorn/tagok-minta.csv usr/share/doc/vorn/copyright usr/share/doc/vorn/changelog.gz
  for size in 16 22 24 32 48 64 128 256; do
    echo "usr/share/icons/hicolor/${size}x${size}/apps/vorn.png"
  done
} | sort >"$expected"
(cd "$root" && find . -type f -printf '%P\n' | sort) >"$work/files"
check "the package holds exactly the expected files" diff -u "$expected" "$work/files"
check "the programs are executable" test -x "$root/usr/bin/vorn" -a -x "$root/usr/bin/vorn-upd"
for size in 16 22 24 32 48 64 128 256; do
  check "icon ${size}x${size} is ${size} px" \
    test "$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/vorn.png")" = "${size}x${size}"
done

# --- Menu entries and metainfo
check "desktop-file-validate" desktop-file-validate "$root"/usr/share/applications/*.desktop
check "appstreamcli validate" appstreamcli validate --no-net "$root/usr/share/metainfo/hu.vorn.Vorn.metainfo.xml"
for entry in hu.vorn.Vorn:vorn hu.vorn.VornUpd:vorn-upd; do
  file="$root/usr/share/applications/${entry%%:*}.desktop"
  check "${entry%%:*} starts ${entry#*:}" grep -qx "Exec=${entry#*:}" "$file"
  check "${entry%%:*} shows the vorn icon" grep -qx "Icon=vorn" "$file"
done
check "Hungarian name of the register" \
  grep -qx "Name\[hu\]=Vorn – Horgászegyesületi nyilvántartó" "$root/usr/share/applications/hu.vorn.Vorn.desktop"
check "Hungarian name of the maintenance program" \
  grep -qx "Name\[hu\]=Vorn karbantartó" "$root/usr/share/applications/hu.vorn.VornUpd.desktop"

# --- The unpacked program under a new HOME
home="$work/home"
data="$home/.local/share/Vorn/Data"
mkdir -p "$home"
start() {  # start NAME: runs the unpacked vorn once, the probe's findings in $work/NAME
  mkdir -p "$work/$1"
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
    QT_PLUGIN_PATH="$probe" QT_QPA_GENERIC_PLUGINS=vornprobe VORN_PROBE_OUT="$work/$1" \
    timeout 60 "$root/usr/bin/vorn" >"$work/$1/output" 2>&1
  echo "$?" >"$work/$1/rc"
  echo "--- $1 start:"
  cat "$work/$1/probe.log" 2>/dev/null
}
title="foablak: Vorn V5.0.1.158: [Horgászegyesület]"

start first
check "first start ends normally" test "$(cat "$work/first/rc")" = 0
check "first start makes the data folder" test -s "$data/vorn.sqlite"
check "first start says where the data folder is" grep -qxF \
  "uzenet: Üzenet | Új adatmappa készült: $data / Belépés: rendszergazda felhasználó, jelszó: vorn. / Közös (hálózati) adatmappát a Beállításokban lehet választani." \
  "$work/first/probe.log"
check "first start asks for the login" grep -qx "belepes: .*" "$work/first/probe.log"
check "first start shows the main window" grep -qxF "$title" "$work/first/probe.log"
check "first start grabbed the main window" test -s "$work/first/foablak.png"
check "closing writes the settings into the data root" grep -qxF "Utvonal=$data" "$home/.local/share/Vorn/Vorn.ini"

start second
check "second start ends normally" test "$(cat "$work/second/rc")" = 0
check "second start makes nothing new" test "$(grep -c '^uzenet' "$work/second/probe.log")" = 0
check "second start shows the main window" grep -qxF "$title" "$work/second/probe.log"

if ((failures)); then
  echo "--- program output"
  cat "$work"/first/output "$work"/second/output
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
