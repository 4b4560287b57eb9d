#!/usr/bin/env bash
# Cross-compiles the model and tessora-calc for 64-bit Windows with mingw-w64,
# warnings as errors, so that code that only builds with this machine's
# compiler and library shows up here. Then checks the .exe: a console PE32+
# with the icon, version and manifest resources, needing no DLL beyond
# Windows' own. Runs it under wine only where wine is already installed.
# Usage: windows_cross_build.sh SOURCE_DIR SCRATCH_DIR CMAKE NAME VERSION
set -euo pipefail
src=$1 scratch=$2 cmake=$3 name=$4 version=$5
fail() { echo "FAIL: $*" >&2; exit 1; }

objdump=x86_64-w64-mingw32-objdump
for tool in x86_64-w64-mingw32-windres "$objdump"; do
    command -v "$tool" >/dev/null || fail "$tool not found (Debian package binutils-mingw-w64-x86-64)"
done
command -v x86_64-w64-mingw32-g++-posix >/dev/null || command -v x86_64-w64-mingw32-g++ >/dev/null ||
    fail "no mingw-w64 g++ (Debian package g++-mingw-w64-x86-64-posix)"

# The JSON library is header-only and the same for every target: a folder
# with just its headers, so the host's other headers stay out of the build.
json_headers=$scratch/json-include
mkdir -p "$json_headers"
[ -d /usr/include/nlohmann ] || fail "nlohmann/json.hpp not found (Debian package nlohmann-json3-dev)"
ln -sfn /usr/include/nlohmann "$json_headers/nlohmann"

"$cmake" -S "$src" -B "$scratch" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64.cmake" \
    -DTESSORA_BUILD_UI=OFF -DTESSORA_BUILD_TESTS=OFF -DTESSORA_BUILD_BENCHMARKS=OFF \
    -DTESSORA_JSON_INCLUDE_DIR="$json_headers" -DTESSORA_WARNINGS_AS_ERRORS=ON >/dev/null
"$cmake" --build "$scratch" -j2 || fail "the Windows build failed"

exe=$scratch/app/tessora-calc.exe
[ -f "$exe" ] || fail "$exe was not built"
headers=$("$objdump" -p "$exe")
grep -q 'file format pei-x86-64' <<<"$headers" || fail "tessora-calc.exe is not a PE32+ x86-64 file"
grep -Eq '^Subsystem[[:space:]]+00000003' <<<"$headers" || fail "tessora-calc.exe is not a console program"

# Linked statically: only DLLs that come with Windows.
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
[ -n "$dlls" ] || fail "no imported DLLs listed"
while read -r dll; do
    case $dll in
        kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | shell32.dll | ucrtbase.dll | api-ms-win-*) ;;
        *) fail "tessora-calc.exe needs $dll, which Windows does not have" ;;
    esac
done <<<"$dlls"

# Resource types in the .rsrc directory: 3 icon, 0xe icon group, 0x10 version, 0x18 manifest.
rsrc=$(sed -n '/The .rsrc Resource Directory section/,$p' <<<"$headers")
for type in 0x000003 0x00000e 0x000010 0x000018; do
    grep -Eq "^[0-9a-f]{3}   Entry: ID: $type," <<<"$rsrc" || fail "resource type $type missing from tessora-calc.exe"
done

if command -v wine >/dev/null; then
    out=$(WINEDEBUG=-all wine "$exe" --version | tr -d '\r')
    [ "$out" = "$name $version" ] || fail "wine tessora-calc.exe --version printed '$out'"
    echo "ran under wine: $out"
else
    echo "wine is not installed: tessora-calc.exe built and checked, not run"
fi
echo "Windows cross build: OK"
