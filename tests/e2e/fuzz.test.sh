#!/bin/bash
# Fuzz smoke run: builds the profile fuzz target with clang (on its own, no
# Qt) under the build directory and runs it for 30 seconds on the seed
# corpus. Fails on any crash, sanitizer report or failed check.
#   tests/e2e/fuzz.test.sh BUILD SOURCE
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
SRC="$(cd "$2" && pwd)"
DIR="$BUILD/fuzz-smoke"
command -v clang++ >/dev/null || { echo "fuzz.test.sh: clang++ is missing (scripts/install-deps)" >&2; exit 1; }
mkdir -p "$DIR"
rm -rf "$DIR/fuzz-corpus" "$DIR/fuzz-artifacts"
if ! { cmake -S "$SRC/fuzz" -B "$DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ &&
       cmake --build "$DIR" --target fuzz-profile -j 2; } >"$DIR/build.log" 2>&1; then
    cat "$DIR/build.log" >&2
    echo "fuzz.test.sh: cannot build the fuzz target" >&2
    exit 1
fi
"$SRC/scripts/run-fuzz" "$DIR" 30
