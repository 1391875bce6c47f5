#!/usr/bin/env bash
# Fails when a library includes a header of a library later in the link order.
#
#   scripts/check-layering.sh SOURCE_DIR LAYERS
#
# LAYERS lists the libraries in link order, one "name folder" line each (folder relative to
# SOURCE_DIR; the build writes it as build/<tree>/layering.txt). Every file belongs to the library
# with the deepest folder that holds it, so a folder such as app/root/ that is a library of its own
# is judged as that library, not as app. Includes are resolved against the including file's folder,
# then against SOURCE_DIR (every library's include root); includes of anything outside SOURCE_DIR
# are not judged.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 SOURCE_DIR LAYERS" >&2
  exit 2
fi
src=$1
layers=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
cd "$src"

files=$(find . -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inc' \) | sed 's|^\./||' | LC_ALL=C sort)
{
  echo "$files" | sed 's/^/file /'
  if [ -n "$files" ]; then
    # shellcheck disable=SC2086
    echo "$files" | tr '\n' '\0' | xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' | sed 's/^/include /' || true
  fi
} | LC_ALL=C awk -v layers="$layers" '
  # a/b/../c -> a/c
  function normal(path,    n, parts, out, i, k, stack) {
    n = split(path, parts, "/")
    k = 0
    for (i = 1; i <= n; ++i) {
      if (parts[i] == "" || parts[i] == ".") continue
      if (parts[i] == "..") { if (k > 0) --k; continue }
      stack[++k] = parts[i]
    }
    out = ""
    for (i = 1; i <= k; ++i) out = out (i > 1 ? "/" : "") stack[i]
    return out
  }
  function owner(path,    i, best, bestLength) {
    best = ""; bestLength = -1
    for (i = 1; i <= count; ++i) {
      if (index(path "/", dir[i] "/") == 1 && length(dir[i]) > bestLength) { best = i; bestLength = length(dir[i]) }
    }
    return best
  }
  BEGIN {
    while ((getline line < layers) > 0) {
      if (split(line, f, " ") == 2) { ++count; name[count] = f[1]; dir[count] = f[2] }
    }
    if (count == 0) { print "layering: no libraries listed in " layers; failed = 1; exit 1 }
  }
  $1 == "file" {
    path = substr($0, 6)
    exists[path] = 1
    ++files
    if (owner(path) == "") { print path ": belongs to no library (no library folder holds it)"; ++problems }
    next
  }
  $1 == "include" {
    rest = substr($0, 9)
    at = index(rest, ":"); path = substr(rest, 1, at - 1); rest = substr(rest, at + 1)
    at = index(rest, ":"); number = substr(rest, 1, at - 1); text = substr(rest, at + 1)
    if (!match(text, /["<][^">]+[">]/)) next
    target = substr(text, RSTART + 1, RLENGTH - 2)
    here = path; sub(/\/?[^\/]*$/, "", here)
    resolved = ""
    if (here != "" && (normal(here "/" target) in exists)) resolved = normal(here "/" target)
    else if (normal(target) in exists) resolved = normal(target)
    if (resolved == "") next
    ++includes
    from = owner(path); to = owner(resolved)
    if (from != "" && to != "" && to > from) {
      print path ":" number ": includes " resolved ", but " name[to] " comes after " name[from] " in the link order"
      ++problems
    }
  }
  END {
    if (failed) exit 1
    if (problems > 0) { print "layering: " problems " upward includes or unowned files in " files " files"; exit 1 }
    print "layering: " files " files, " includes " includes of their own headers, none upward"
  }'
