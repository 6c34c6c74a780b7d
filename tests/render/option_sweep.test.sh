#!/bin/bash
# A random sweep of every kind's options (fuzz/option_sweep.py, a fixed
# seed): every run ends with its paper written, or refused in one line with
# status 2 and no file; never a signal, another status or a hang. Under a
# build with -fsanitize=address,undefined it counts the sanitizers' reports
# too.
set -u
BUILD="$1"
SOURCE="$2"
exec python3 "$SOURCE/fuzz/option_sweep.py" --renderer "$BUILD/rulivane-render" --runs 300 \
    --seed 1 --jobs 2 --timeout 240
