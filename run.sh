#!/usr/bin/env bash
# Sets up what is missing, builds the game and starts it. The game runs in the
# player's data folder, which gets the freshly built content; the settings and
# career already there are kept, so a rebuild never loses a career.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

scripts/install-deps
# Only what the game needs: the binary and the content; the tests and
# benchmarks are ./test.sh's.
# The tests' build fails on a warning; a player's build of the same folder does not.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVESSA_WERROR=OFF >/dev/null
cmake --build build --parallel "$(nproc)" --target korvessa content

data="${XDG_DATA_HOME:-$HOME/.local/share}/korvessa"
mkdir -p "$data/base"
# Copy everything but the player's own files.
(cd build/base && find . -type f ! -name menu.inf ! -name career.inf -print0) |
  while IFS= read -r -d '' f; do
    mkdir -p "$data/base/$(dirname "$f")"
    cp -p "build/base/$f" "$data/base/$f"
  done
for own in menu.inf career.inf; do
  [[ -e "$data/base/$own" || ! -e "build/base/$own" ]] || cp "build/base/$own" "$data/base/$own"
done

cd "$data"
exec "$root/build/korvessa"
