#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts the program, its desktop entry, icons, AppStream
# metadata and manual page where desktops look for them, each valid by its own validator; the
# installed program answers --version and --help without a display; CPack makes a .deb whose
# dependencies dpkg-shlibdeps found.
# Usage: run_install_test.sh <build folder> <version>
set -euo pipefail
build="$1"
version="$2"
id=org.tavelin.Tavelin
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log"

# The files, where desktops look for them.
[ -x "$prefix/bin/tavelin" ] || fail "bin/tavelin is missing or not executable"
for file in "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$id.svg" "share/man/man1/tavelin.1.gz"; do
  [ -s "$prefix/$file" ] || fail "$file is missing"
done
for size in 16 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  file -b "$png" 2>/dev/null | grep -q "^PNG image data, $size x $size," ||
    fail "$png is not a $size x $size PNG: $(file -b "$png" 2>&1)"
done
grep -q '<svg ' "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "the SVG icon is no SVG"
zcat "$prefix/share/man/man1/tavelin.1.gz" | grep -q '^\.TH TAVELIN 1' || fail "no manual page"

# The desktop entry and the metadata, as their validators read them.
desktop="$prefix/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
for line in 'Exec=tavelin %F' "Icon=$id" 'Name=Tavelin' 'Categories=Development;WebDevelopment;TextEditor;' \
  'MimeType=text/html;text/css;application/javascript;text/rtf;text/plain;'; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks: $line"
done
grep -q '^Name\[zh_CN\]=.' "$desktop" || fail "the desktop entry has no Chinese name"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli rejects the metadata"

# The installed program answers without a window, so without a display too.
answer="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/tavelin" --version)" ||
  fail "tavelin --version failed"
[ "$answer" = "Tavelin $version" ] || fail "tavelin --version says: $answer"
help="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/tavelin" --help)" ||
  fail "tavelin --help failed"
grep -q -- '--version' <<<"$help" && grep -q '用法' <<<"$help" || fail "tavelin --help says: $help"

# The package.
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$work"/package/tavelin_*.deb 2>/dev/null | head -n 1)"
if [ -z "$deb" ]; then
  fail "no .deb was made"
else
  depends="$(dpkg-deb -f "$deb" Depends)"
  echo "Depends: $depends"
  for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6webenginewidgets6; do
    grep -q "\b$library (>= " <<<"$depends" || fail "Depends does not name $library with a version"
  done
  # Qt's platform interface, which the browser view uses, holds only within one Qt release;
  # dpkg-shlibdeps names that release for the private symbols the program uses.
  grep -qE "\bqt6-base-abi \(= [0-9]+\.[0-9]+\.[0-9]+\)" <<<"$depends" ||
    fail "Depends does not name the Qt release the program was built with"
  contents="$(dpkg-deb -c "$deb")"
  for file in ./usr/bin/tavelin "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" "./usr/share/icons/hicolor/scalable/apps/$id.svg"; do
    grep -qF " $file" <<<"$contents" || fail "the package lacks $file"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "1 passed, 0 failed"
