#!/usr/bin/env bash
# The Debian package, as a user gets it: made by CPack from the build, checked by lintian and the
# desktop's validators, unpacked into a throwaway root and run from there under Xvfb. The
# unpacked program must paint the same window as the build's, speak through its own audio module
# and write its settings under the session's XDG_CONFIG_HOME.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
src=$(realpath "$2")
source "$src/scripts/xvfb-session.sh"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { echo "FAIL: cpack"; cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/tessaro_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
root="$work/root"
dpkg-deb -x "$deb" "$root"
app=org.tessaro.Tessaro

# What the package holds and needs.
has() { [ -e "$root$1" ] && echo yes || echo no; }
for f in /usr/bin/tessaro /usr/share/applications/$app.desktop /usr/share/metainfo/$app.metainfo.xml \
  /usr/share/man/man1/tessaro.1.gz /usr/share/doc/tessaro/copyright /usr/share/doc/tessaro/changelog.gz; do
  check "the package holds $f" "$(has "$f")" yes
done
module=$(cd "$root" && find . -name libtessaro_audio.so | sed 's/^\.//')
check "the package holds one audio module ($module)" "$(echo "$module" | grep -c .)" 1
for size in 16 22 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x$size/apps/$app.png"
  check "a ${size}x$size icon" "$(identify -format '%wx%h' "$icon" 2>/dev/null)" "${size}x$size"
done
check "the menu entry's icon is in the package" \
  "$(has "/usr/share/icons/hicolor/256x256/apps/$(sed -n 's/^Icon=//p' "$root/usr/share/applications/$app.desktop").png")" yes
# Every library the program and its module load comes from a package it depends on; besides
# them a CJK font and Qt's Chinese translations.
depends_on() { tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g' | grep -qxF "$1" && echo yes || echo no; }
needed=$(for f in "$root/usr/bin/tessaro" "$root$module"; do
  names=$(readelf -d "$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  ldd "$f" | awk -v names=" $(echo $names) " '$2 == "=>" && index(names, " " $1 " ") { print $3 }'
done | sort -u)
check "the libraries the program and its module need are found" "$(wc -w <<<"$needed" | awk '{ print ($1 >= 10) }')" 1
for lib in $needed; do
  owner=$(dpkg -S "$lib" 2>/dev/null || dpkg -S "$(realpath "$lib")" 2>/dev/null || true)
  owner=${owner%%:*}
  check "the package depends on ${owner:-the owner of $lib}, which has $(basename "$lib")" \
    "$([ -n "$owner" ] && depends_on "$owner" || echo "no owner")" yes
done
check "the package depends on libxdo3" "$(depends_on libxdo3)" yes
check "the package depends on a CJK font" "$(grep -qF "fonts-wqy-zenhei | fonts-noto-cjk" <<<"$depends" && echo yes || echo no)" yes
check "the package depends on Qt's translations" "$(depends_on qt6-translations-l10n)" yes
check "no library path of the build left in the program" \
  "$(readelf -d "$root/usr/bin/tessaro" "$root$module" | grep -cE 'RPATH|RUNPATH' || true)" 0

# cmake --install puts the same files under any prefix, below DESTDIR.
DESTDIR="$work/staged" cmake --install "$build" --prefix /opt/tessaro >"$work/install.log" 2>&1
files() { (cd "$1" && find . -type f | sort); }
check "cmake --install under /opt/tessaro with DESTDIR: the package's files" \
  "$(diff <(files "$work/staged/opt/tessaro") <(files "$root/usr") && echo same)" same
check "nothing installed outside DESTDIR" "$(grep -E 'Installing|Up-to-date' "$work/install.log" | grep -vc "$work/staged")" 0

# The validators of the desktop, the manual and Debian.
check "desktop-file-validate" "$(desktop-file-validate "$root/usr/share/applications/$app.desktop" 2>&1)" ""
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" >"$work/appstream.log" 2>&1 &&
  check "appstreamcli validate" ok ok || { check "appstreamcli validate" failed ok; cat "$work/appstream.log"; }
check "a desktop's menu (icewm's) lists it under Utility, Calculator, with its icon" \
  "$(PATH="$root/usr/bin:$PATH" XDG_DATA_DIRS="$root/usr/share:/usr/share" icewm-menu-fdo |
    sed -n '/^menu "Utility"/,/^}/p' | sed -n '/^menu "Calculator"/,/^}/p' | grep -c "^prog \"Tessaro\" $app tessaro$")" 1
page="$root/usr/share/man/man1/tessaro.1.gz"
check "man renders the page without a warning" "$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" ""
check "the page's summary for whatis and apropos" "$(lexgrog "$page" | sed 's/^[^:]*: //')" \
  '"tessaro - a desktop calculator in the shape of a handheld one, with a Chinese voice"'
lintian --fail-on error --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 &&
  check "lintian finds no error" ok ok || { check "lintian finds no error" failed ok; cat "$work/lintian.log"; }
grep -E '^[WE]:' "$work/lintian.log" || true
version=$("$build/bin/tessaro" --version | cut -d' ' -f2)
check "CHANGELOG.md's newest release is this version" "$(sed -n 's/^## \([^ ]*\) .*/\1/p' "$src/CHANGELOG.md" | head -n 1)" "$version"
check "the package's version" "$(dpkg-deb -f "$deb" Version)" "$version"
check "the newest release of the metainfo is this version" \
  "$(grep -o '<release version="[^"]*"' "$root/usr/share/metainfo/$app.metainfo.xml" | head -n 1 | cut -d'"' -f2)" "$version"
check "the newest entry of the Debian changelog is this version" \
  "$(zcat "$root/usr/share/doc/tessaro/changelog.gz" | sed -n '1s/^tessaro (\([^)]*\)).*/\1/p')" "$version"
check "the unpacked program answers --version" "$(env -u DISPLAY "$root/usr/bin/tessaro" --version)" \
  "$("$build/bin/tessaro" --version)"

# `settled NAME`: the window's picture once two in a row are the same (the tape line's font comes
# after the first paint).
settled() {
  import -window "$calc" "$work/$1.png"
  for _ in $(seq 50); do
    import -window "$calc" "$work/$1-next.png"
    [ "$(rmse "$work/$1.png" "$work/$1-next.png")" = 0 ] && return 0
    mv "$work/$1-next.png" "$work/$1.png"
  done
}

# The build's program first: its window is the picture the unpacked one must paint.
start_calculator "$build" || { echo "FAIL: the build's window did not appear"; exit 1; }
settled build-window
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true
rm -rf "$XDG_CONFIG_HOME"

start_sound_server
start_calculator "$root/usr" || { echo "FAIL: the unpacked program's window did not appear"; cat "$work/tessaro.log"; exit 1; }
pid=${pids[-1]}
settled package-window
check "the unpacked program paints the build's window (RMSE $(rmse "$work/package-window.png" "$work/build-window.png"))" \
  "$(awk -v e="$(rmse "$work/package-window.png" "$work/build-window.png")" 'BEGIN { print (e != "" && e < 0.01) ? "same" : "differs" }')" same
# The window takes the keyboard focus; the voice reads out 1 + 1 = 2.
xdotool key --delay 300 1 plus 1 Return
for _ in $(seq 100); do grep -q "$root$module" "/proc/$pid/maps" 2>/dev/null && break; sleep 0.1; done
check "the unpacked program loaded its own audio module" \
  "$(grep -q "$root$module" "/proc/$pid/maps" && echo yes || echo no)" yes
# Sound recorded from the sound server's null sink, read as it comes.
loud=0
for _ in $(seq 50); do
  loud=$(python3 "$src/tests/gui/voice_bursts.py" "$work/voice.raw" | sed -n 's/^loud //p')
  awk -v t="${loud:-0}" 'BEGIN { exit !(t > 0.1) }' && break
  sleep 0.2
done
check "the keys were read out ($loud s of sound)" "$(awk -v t="${loud:-0}" 'BEGIN { print (t > 0.1) ? "yes" : "no" }')" yes
check "the settings were written under XDG_CONFIG_HOME" "$(grep -sc "^Device_AutoCopyTo=" "$XDG_CONFIG_HOME/Tessaro/Lumeric.ini")" 1
finish package
