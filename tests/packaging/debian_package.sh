#!/usr/bin/env bash
# Builds the Release configuration in a scratch folder, makes the .deb with
# CPack, reads its control fields, unpacks it into a scratch root and checks
# what a user gets: the two programs, the menu entry, the icons and the
# copyright file. The Maintainer is set as a packager would set it.
# Usage: debian_package.sh SOURCE_DIR SCRATCH_DIR CMAKE CPACK CXX NAME VERSION
set -euo pipefail
src=$1 scratch=$2 cmake=$3 cpack=$4 cxx=$5 name=$6 version=$7
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in dpkg-deb dpkg-shlibdeps desktop-file-validate; do
    command -v "$tool" >/dev/null || fail "$tool not found (see TEST_PACKAGES in scripts/packages.sh)"
done

maintainer='A. Packager <packager@example.org>'
"$cmake" -S "$src" -B "$scratch" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" \
    -DTESSORA_BUILD_TESTS=OFF -DTESSORA_BUILD_BENCHMARKS=OFF \
    -DTESSORA_PACKAGE_MAINTAINER="$maintainer" >/dev/null
"$cmake" --build "$scratch" -j2 >/dev/null || fail "the Release build failed"
rm -f "$scratch"/*.deb
(cd "$scratch" && "$cpack" -G DEB >/dev/null) || fail "cpack -G DEB failed"
debs=("$scratch"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $scratch, found: ${debs[*]}"
deb=${debs[0]}

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tessora ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', expected $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer is '$(field Maintainer)', expected '$maintainer'"
[ -n "$(field Section)" ] || fail "no Section"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
# One dependency a line, without version bounds; compared whole, so that
# libqt6widgets6-dbg would not pass for libqt6widgets6.
dependency_lines=$(sed 's/, /\n/g; s/ ([^)]*)//g' <<<"$depends")
for dep in libqt6widgets6 libqt6gui6 'fonts-noto-cjk | fonts-wqy-microhei' qt6-translations-l10n; do
    grep -Fxq "$dep" <<<"$dependency_lines" || fail "Depends lacks '$dep': $depends"
done

root=$(mktemp -d "$scratch/root.XXXXXX")
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

for program in tessora tessora-calc; do
    [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program missing or not executable"
done
if ldd "$root/usr/bin/tessora" | grep -q 'not found'; then
    fail "tessora needs libraries that are not installed: $(ldd "$root/usr/bin/tessora" | grep 'not found')"
fi
# The window's feature modules, where it looks for them: ../lib/tessora from
# the program. They carry the large libraries, so the package must depend on
# those.
for module in tessora-chart tessora-print tessora-workbook; do
    file=$root/usr/lib/tessora/$module.so
    [ -f "$file" ] || fail "/usr/lib/tessora/$module.so missing"
    if ldd "$file" | grep -q 'not found'; then
        fail "$module needs libraries that are not installed: $(ldd "$file" | grep 'not found')"
    fi
done
for dep in libqt6charts6 libqt6printsupport6 libxlsxwriter4; do
    grep -q "^$dep\b" <<<"$dependency_lines" || fail "Depends lacks '$dep': $depends"
done

desktop=$root/usr/share/applications/tessora.desktop
[ -f "$desktop" ] || fail "/usr/share/applications/tessora.desktop missing"
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate rejects the entry: $report"
grep -Eq 'error|warning' <<<"$report" && fail "desktop-file-validate: $report"
grep -qx "Exec=tessora %f" "$desktop" || fail "the desktop entry does not start tessora with the file"
grep -qx "MimeType=application/x-tessora-project;" "$desktop" || fail "the desktop entry takes no project files"
mime=$root/usr/share/mime/packages/tessora.xml
[ -f "$mime" ] || fail "/usr/share/mime/packages/tessora.xml missing"
grep -q 'type="application/x-tessora-project"' "$mime" || fail "the MIME type is not declared"
grep -q '<glob pattern="\*.tessora"/>' "$mime" || fail "the .tessora pattern is not declared"
grep -qx "Icon=tessora" "$desktop" || fail "the desktop entry's icon is not tessora"

# Each hicolor size holds a PNG of that size (the width and height in its IHDR).
for size in 16 22 24 32 48 64 128 200 256; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/tessora.png
    [ -f "$png" ] || fail "icon ${size}x${size} missing"
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
    w=$(( (w0 << 24) | (w1 << 16) | (w2 << 8) | w3 )) h=$(( (h0 << 24) | (h1 << 16) | (h2 << 8) | h3 ))
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "icon ${size}x${size} is ${w}x${h}"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/tessora.svg" ] || fail "scalable icon missing"

# The copyright file in Debian's machine-readable format, carrying the licence.
copyright=$root/usr/share/doc/tessora/copyright
[ -f "$copyright" ] || fail "/usr/share/doc/tessora/copyright missing"
head -n1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'Copyright: 2026 Tessora contributors' "$copyright" || fail "the copyright file names no holder"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no licence"
grep -q '^ Permission is hereby granted, free of charge' "$copyright" || fail "the copyright file lacks the licence text"
licence=$(awk '/^License: Expat$/ { n++ } n == 2' "$copyright")
grep -q '^$' <<<"$licence" && fail "the licence text has an empty line, which ends its paragraph"

out=$("$root/usr/bin/tessora-calc" --version) || fail "tessora-calc --version failed"
[ "$out" = "$name $version" ] || fail "tessora-calc --version printed '$out', expected '$name $version'"

# The window starts (offscreen) and stays up until it is stopped.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/tessora" >/dev/null 2>&1 || status=$?
[ "$status" = 124 ] || fail "the packaged tessora ended with status $status instead of running"

echo "$(basename "$deb"): Depends: $depends"
echo "Debian package: OK"
