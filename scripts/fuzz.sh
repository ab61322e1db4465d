#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for its share of a
# bounded time: the archive decoder, the date parser, the settings property
# list and the music-library reader.
#   scripts/fuzz.sh [SECONDS]        (default 60, split among the targets)
# FUZZ_BUILD_DIR chooses the build folder (default: build-fuzz in the repository).
# Exits non-zero when a fuzzer finds a crash; the crashing input is kept in
# the build folder's artifacts/<target>/.
set -euo pipefail

SECONDS_TO_RUN="${1:-60}"
if ! [[ "$SECONDS_TO_RUN" =~ ^[0-9]+$ ]] || [ "$SECONDS_TO_RUN" -eq 0 ]; then
  echo "usage: $0 [SECONDS]" >&2
  exit 2
fi

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${FUZZ_BUILD_DIR:-$REPO/build-fuzz}"
JOBS="${FUZZ_BUILD_JOBS:-2}"

# target, corpus folder, dictionary, longest input
TARGETS=(
  "archive_fuzzer archive archive.dict 4096"
  "date_parser_fuzzer dates dates.dict 256"
  "property_list_fuzzer settings settings.dict 16384"
  "music_library_fuzzer music-library music-library.dict 16384"
)

cmake -G Ninja -S "$REPO" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVEKKARO_APP=OFF -DVEKKARO_TESTS=OFF -DVEKKARO_FUZZ=ON >/dev/null
names=()
for entry in "${TARGETS[@]}"; do
  read -r name _ <<<"$entry"
  names+=("$name")
done
ninja -C "$BUILD" -j "$JOBS" "${names[@]}"

# Each target gets an equal share, at least a second.
SHARE=$(( SECONDS_TO_RUN / ${#TARGETS[@]} ))
[ "$SHARE" -ge 1 ] || SHARE=1

for entry in "${TARGETS[@]}"; do
  read -r name corpus dict maxlen <<<"$entry"
  # New inputs go to a working corpus in the build folder; the committed seeds
  # are only read.
  work="$BUILD/fuzz-corpus/$corpus"
  artifacts="$BUILD/artifacts/$corpus"
  mkdir -p "$work" "$artifacts"
  echo "== $name for ${SHARE}s"
  "$BUILD/fuzz/$name" "$work" "$REPO/fuzz/corpus/$corpus" \
    -max_total_time="$SHARE" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 \
    -dict="$REPO/fuzz/$dict" -print_final_stats=1 -artifact_prefix="$artifacts/"
done
