#!/usr/bin/env bash
# Builds the URL parser's libFuzzer target with clang and runs it for a while (a few seconds in
# the test suite; longer by hand, e.g. `tests/fuzz/run_url_fuzzer.sh . build/fuzz 600`).
# Usage: run_url_fuzzer.sh SOURCE_DIR WORK_DIR SECONDS
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work_dir=$2
seconds=$3
mkdir -p "$work_dir/url_corpus"
binary="$work_dir/url_fuzzer"

sources=("$source_dir/tests/fuzz/url_fuzzer.cpp" "$source_dir/src/common/url.cpp"
         "$source_dir/src/common/text.cpp")
rebuild=0
[ -x "$binary" ] || rebuild=1
for f in "${sources[@]}" "$source_dir/src/common/url.h" "$source_dir/src/common/text.h" "$0"; do
  [ "$f" -nt "$binary" ] && rebuild=1
done
if [ "$rebuild" = 1 ]; then
  # shellcheck disable=SC2046
  clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$source_dir/src" "${sources[@]}" $(pkg-config --cflags --libs icu-uc) -o "$binary.new"
  mv "$binary.new" "$binary"
fi

# New inputs go to the work folder's corpus; the seeds in the tree are only read.
exec "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict="$source_dir/tests/fuzz/url.dict" -artifact_prefix="$work_dir/" \
  "$work_dir/url_corpus" "$source_dir/tests/fuzz/url_seeds"
