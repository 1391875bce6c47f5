#!/usr/bin/env bash
# Fails when a library includes a header of a library later in the link order, or when a model
# includes the UI toolkit, the popup framework or a view.
#
#   scripts/check-layering.sh SOURCE_DIR LAYERS
#
# LAYERS lists the libraries in link order, one "folder kind" line each: every top-level folder of
# SOURCE_DIR is one library, and its kind is "model" for a subsystem's model, else the folder's
# own name (the build writes it as build/<tree>/layering.txt). Includes are resolved against the
# including file's folder, then against SOURCE_DIR (every library's include root); includes of
# anything outside SOURCE_DIR are not judged.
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
  # The library of a path: the rank of its top-level folder, empty when no library has that folder.
  function owner(path,    top) {
    top = path; sub(/\/.*$/, "", top)
    if (index(path, "/") == 0 || !(top in rank)) return ""
    return rank[top]
  }
  BEGIN {
    while ((getline line < layers) > 0) {
      if (split(line, f, " ") == 2) { ++count; name[count] = f[1]; kind[count] = f[2]; rank[f[1]] = count }
    }
    if (count == 0) { print "layering: no libraries listed in " layers; failed = 1; exit 1 }
  }
  $1 == "file" {
    path = substr($0, 6)
    exists[path] = 1
    ++files
    if (owner(path) == "") { print path ": belongs to no library (its top-level folder is not one)"; ++problems }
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
    if (from == "" || to == "") next
    if (kind[from] == "model" && (kind[to] == "ui" || kind[to] == "popups" || kind[to] == "views")) {
      print path ":" number ": includes " resolved ", but a model (" name[from] ") never includes the UI toolkit, the popups or a view"
      ++problems
    } else if (to > from) {
      print path ":" number ": includes " resolved ", but " name[to] " comes after " name[from] " in the link order"
      ++problems
    }
  }
  END {
    if (failed) exit 1
    if (problems > 0) { print "layering: " problems " upward includes or unowned files in " files " files"; exit 1 }
    print "layering: " files " files, " includes " includes of their own headers, none upward"
  }'
