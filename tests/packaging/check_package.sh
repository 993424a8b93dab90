#!/usr/bin/env bash
# Builds the Debian package twice and checks that both are the same bytes,
# then checks what it holds and declares, unpacks it into a scratch root,
# validates it, checks its programs' hardening and starts the unpacked
# program, with a display and without one.
# Arguments: the source tree, a scratch folder.
set -euo pipefail
source=$1 work=$2
app=double-entry-verifier
app_id=invalid.double_entry_verifier.DoubleEntryVerifier
sizes=(16 22 24 32 48 64 128 256)

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work"
# As from a shell that sets neither: the timestamps are the last commit's
# and every hardening feature is asked for.
package() { env -u SOURCE_DATE_EPOCH -u DEB_BUILD_MAINT_OPTIONS "$source/scripts/package.sh" "$@"; }
deb=$(package "$work/build") || fail "package.sh"
# The second build, in a folder of another name and under a umask that
# keeps everything private, gives the same bytes.
again=$(umask 077 && package "$work/again/elsewhere") || fail "package.sh, built again"
if ! cmp "$deb" "$again"; then
  diff <(dpkg-deb --contents "$deb") <(dpkg-deb --contents "$again") || true
  mkdir -p "$work/differ"
  dpkg-deb -x "$deb" "$work/differ/first"
  dpkg-deb -x "$again" "$work/differ/again"
  diff -r "$work/differ/first" "$work/differ/again" || true
  fail "two builds of one commit differ"
fi

# Contents: every expected file, and nothing outside /usr.
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
expected=(
  "./usr/bin/$app"
  "./usr/libexec/$app/$app-screens"
  "./usr/share/applications/$app_id.desktop"
  "./usr/share/metainfo/$app_id.metainfo.xml"
  "./usr/share/icons/hicolor/scalable/apps/$app.svg"
  "./usr/share/man/man1/$app.1.gz"
  "./usr/share/man/ja/man1/$app.1.gz"
  "./usr/share/doc/$app/copyright"
  "./usr/share/doc/$app/changelog.gz"
)
for s in "${sizes[@]}"; do expected+=("./usr/share/icons/hicolor/${s}x${s}/apps/$app.png"); done
for f in "${expected[@]}"; do
  grep -qxF "$f" <<<"$contents" || fail "package lacks $f"
done
stray=$(grep -vE '^\./(usr/.*)?$' <<<"$contents" || true)
[ -z "$stray" ] || fail "package installs outside /usr: $stray"

# Declared dependencies that a fresh machine must pull in.
depends=$(dpkg-deb --field "$deb" Depends)
for d in libqt6widgets6 libqt6gui6 libqt6core6 fonts-ipafont-gothic qt6-translations-l10n; do
  grep -qE "(^|, )$d( |,|$)" <<<"$depends" || fail "Depends lacks $d: $depends"
done

# On a machine with nothing installed, apt resolves every dependency from
# the archive (where this machine has package lists).
if apt-cache show libqt6widgets6 >/dev/null 2>&1; then
  : >"$work/empty-status"
  apt-get -s -o Dir::State::status="$work/empty-status" install "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt cannot install the package on a fresh machine"; }
  grep -q "^Inst $app " "$work/apt.log" || { cat "$work/apt.log"; fail "apt would not install it"; }
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin/$app
screens=$root/usr/libexec/$app/$app-screens
desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml

# Every file is stamped with the last commit's time.
commit_time=$(git -C "$source" log -1 --format=%ct)
stamps=$(find "$root/usr" -printf '%T@ %p\n' | grep -v "^$commit_time\(\.0*\)\? " || true)
[ -z "$stamps" ] || fail "not stamped with the last commit's time $commit_time: $stamps"

# Both programs are built with Debian's hardening: position independent,
# stack protector, fortified functions, read-only relocations bound at
# start. Debian 12's dpkg-buildflags asks for no control flow protection.
hardening-check --nocfprotection "$bin" "$screens" >"$work/hardening.log" ||
  { cat "$work/hardening.log"; fail "hardening-check"; }

# Each icon is the size its folder says.
for s in "${sizes[@]}"; do
  png=$root/usr/share/icons/hicolor/${s}x${s}/apps/$app.png
  grep -q "^PNG image data, $s x $s," <<<"$(file -b "$png")" || fail "$png: $(file -b "$png")"
done
svg=$root/usr/share/icons/hicolor/scalable/apps/$app.svg
grep -q "^SVG Scalable Vector Graphics image" <<<"$(file -b "$svg")" || fail "$svg: $(file -b "$svg")"

# The menu entry validates and names the packaged program and icon.
desktop-file-validate "$desktop" || fail "desktop-file-validate"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = "$app %F" ] || fail "Exec is $(entry Exec)"
[ "$(entry Icon)" = "$app" ] || fail "Icon is $(entry Icon)"
grep -q '^Categories=.*Utility;' "$desktop" || fail "not in Utility"
[ "$(entry NoDisplay)" != true ] || fail "the menu entry is hidden from the menu"
for key in 'Name\[ja\]' 'Comment\[ja\]'; do
  [ -n "$(entry "$key")" ] || fail "desktop entry lacks $key"
done

# The entry is no file type's handler: on a desktop where it is the only
# application, installed as dpkg's trigger leaves it (update-desktop-database),
# text files have no default. The same entry claiming text/plain is their
# default there, so that an entry the desktop ignores cannot pass.
[ -z "$(entry MimeType)" ] || fail "the menu entry claims $(entry MimeType)"
handlers_of_text() {  # ENTRY FOLDER: what gio tells of text/plain with only ENTRY installed
  mkdir -p "$2/applications"
  cp "$1" "$2/applications/$app_id.desktop"
  update-desktop-database "$2/applications"
  # gio ignores an entry whose program is not on the PATH; it speaks English
  # in this locale whatever the machine's.
  LC_ALL=C.UTF-8 PATH="$root/usr/bin:$PATH" XDG_DATA_HOME=$2 XDG_DATA_DIRS=$2/none \
    XDG_CONFIG_HOME=$2/none XDG_CONFIG_DIRS=$2/none gio mime text/plain
}
handlers=$(handlers_of_text "$desktop" "$work/desktop-as-packaged")
! grep -qF "$app_id" <<<"$handlers" || fail "a handler of text files: $handlers"
{ cat "$desktop" && echo 'MimeType=text/plain;'; } >"$work/claiming.desktop"
handlers=$(handlers_of_text "$work/claiming.desktop" "$work/desktop-claiming")
grep -qx "Default application for .*: $app_id.desktop" <<<"$handlers" ||
  fail "gio does not see the entry that claims text files: $handlers"

# The metainfo validates, names this menu entry and the program, and tells
# the packaged version.
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -qF "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "metainfo does not launch $app_id.desktop"
grep -qF "<binary>$app</binary>" "$metainfo" || fail "metainfo does not provide $app"
version=$(dpkg-deb --field "$deb" Version)
grep -qF "<release version=\"$version\"" "$metainfo" || fail "metainfo lacks release $version"

# Both manual pages tell the batch mode and its exit statuses, and point
# to the related commands.
declare -A see_also=([man/man1]='SEE ALSO' [man/ja/man1]='関連項目')
for page in man/man1 man/ja/man1; do
  text=$(zcat "$root/usr/share/$page/$app.1.gz")
  see=$(sed -n "/^\.SH ${see_also[$page]}\$/,/^\.SH/p" <<<"$text")
  grep -qxF '.BR cmp (1),' <<<"$see" || fail "$page/$app.1 has no ${see_also[$page]} naming cmp(1)"
  for option in '\-\-batch' '\-\-log\-encoding'; do
    grep -qF -e "$option" <<<"$text" || fail "$page/$app.1 lacks $option"
  done
  for status in 0 1 2; do
    grep -qxF ".B $status" <<<"$text" || fail "$page/$app.1 lacks exit status $status"
  done
done

# Every library the program links resolves on this machine. The program
# itself links no Qt, so that the batch mode starts without loading it, and
# has the C++ runtime linked in; its screens' program links Qt.
missing=$(ldd "$bin" "$screens" | grep 'not found' || true)
[ -z "$missing" ] || fail "unresolved libraries: $missing"
# Read whole first: grep -q leaving a pipe early fails ldd with SIGPIPE.
bin_libraries=$(ldd "$bin")
screens_libraries=$(ldd "$screens")
! grep -q libQt6 <<<"$bin_libraries" || fail "$app links Qt: $(grep libQt6 <<<"$bin_libraries")"
! grep -q libstdc++ <<<"$bin_libraries" || fail "$app links the shared C++ runtime"
grep -q libQt6Widgets <<<"$screens_libraries" || fail "$app-screens does not link Qt Widgets"

# The unpacked program starts away from the build and source trees and keeps
# running; it has no way to end by itself, so it is stopped after a while.
(cd "$work" && QT_QPA_PLATFORM=offscreen exec "$bin" >"$work/run.log" 2>&1) &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; cat "$work/run.log"; fail "program ended at start"; }
# The program has handed its process over to the screens' program.
[ "$(readlink "/proc/$pid/exe")" = "$screens" ] ||
  fail "the screens run as $(readlink "/proc/$pid/exe"), not as $screens"
kill "$pid"
wait "$pid" || true

# Without a display, as from a script over ssh: help, version and the batch
# mode answer, the screens say why they cannot start.
nodisplay() { (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" "$@"); }
[[ $(nodisplay --help) == *--batch* ]] || fail "--help without a display"
[ "$(nodisplay --version)" = "$app $version" ] || fail "--version without a display"
printf 'abc\r\n' >"$work/a.txt"
printf 'abd\r\n' >"$work/b.txt"
status=0
nodisplay --batch a.txt b.txt >"$work/batch.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || { cat "$work/batch.log"; fail "batch of a differing pair ended with $status"; }
[ "$(cat "$work/cmp_out.txt")" = $'ab*\r' ] || fail "batch marked copy: $(od -c "$work/cmp_out.txt")"
status=0
nodisplay >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "screens without a display ended with $status"

# Lintian where this machine has it: errors fail, the rest is shown.
if command -v lintian >/dev/null; then
  lintian --fail-on error --info "$deb" || fail "lintian"
fi
echo "package ok: $(basename "$deb")"
