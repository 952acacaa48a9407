#!/usr/bin/env bash
# Checks that every folder of the program includes and links only folders of lower layers.
# The order is the "layers" block of docs/architecture.md: one line a layer, bottom first; folders
# on one line may not use each other.
# Usage: scripts/check-layers.sh [--report] [--root DIR]
#   --report    print a count per pair of folders instead of every line, and exit 0
#   --root DIR  check the tree at DIR instead of this one
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
report_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --report) report_only=1 ;;
    --root) [ $# -ge 2 ] || { echo "--root needs a folder" >&2; exit 2; }
            root="$(cd "$2" && pwd)"; shift ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
  shift
done

doc="$root/docs/architecture.md"
layers="$(awk '/^```layers$/{on=1; next} on && /^```$/{exit} on' "$doc")"
if [ -z "$layers" ]; then
  echo "check-layers: no \`\`\`layers block in docs/architecture.md" >&2
  exit 2
fi

# folder -> layer number (1 is the bottom)
declare -A layer_of
n=0
while IFS= read -r line; do
  line="${line%%#*}"
  [ -z "${line// /}" ] && continue
  n=$((n + 1))
  for folder in $line; do
    if [ -n "${layer_of[$folder]:-}" ]; then
      echo "check-layers: folder $folder is listed twice" >&2
      exit 2
    fi
    layer_of[$folder]=$n
  done
done <<< "$layers"

status=0
count=0
declare -A pairs
note() { # message folder other
  count=$((count + 1))
  pairs["$2 -> $3"]=$(( ${pairs["$2 -> $3"]:-0} + 1 ))
  [ "$report_only" -eq 1 ] || echo "$1"
}
for dir in "$root"/corvane/*/; do
  folder="$(basename "$dir")"
  if [ -z "${layer_of[$folder]:-}" ]; then
    echo "corvane/$folder: folder not in the layer order"
    status=1
  fi
done
[ "$status" -eq 0 ] || exit 1

explain() { # folder used
  local a="$1" b="$2"
  if [ "${layer_of[$b]}" -gt "${layer_of[$a]}" ]; then echo "up"; else echo "sideways"; fi
}

# Includes: corvane/<folder>/... "#include \"corvane/<other>/...\""
while IFS=: read -r file line text; do
  rel="${file#"$root"/}"
  folder="$(echo "$rel" | cut -d/ -f2)"
  other="$(echo "$text" | sed -nE 's@.*#[[:space:]]*include[[:space:]]*"corvane/([A-Za-z_]+)/.*@\1@p')"
  [ -z "$other" ] || [ "$other" = "$folder" ] && continue
  if [ -z "${layer_of[$other]:-}" ]; then
    note "$rel:$line: includes corvane/$other, which is not in the layer order" "$folder" "$other"
    continue
  fi
  if [ "${layer_of[$other]}" -ge "${layer_of[$folder]}" ]; then
    note "$rel:$line: $folder (layer ${layer_of[$folder]}) includes $other (layer ${layer_of[$other]}): $(explain "$folder" "$other")" "$folder" "$other"
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"corvane/' "$root/corvane" \
           --include='*.h' --include='*.cpp' | grep -v "^$root/corvane/[^/]*:")

# Link dependencies: corvane_<other> named in corvane/<folder>/CMakeLists.txt (nested folders too)
while IFS=: read -r file line text; do
  rel="${file#"$root"/}"
  folder="$(echo "$rel" | cut -d/ -f2)"
  for other in $(echo "$text" | grep -oE 'corvane_[A-Za-z]+' | sed 's/^corvane_//' | sort -u); do
    [ "$other" = "$folder" ] || [ "$other" = "all" ] && continue
    [ -z "${layer_of[$other]:-}" ] && continue
    if [ "${layer_of[$other]}" -ge "${layer_of[$folder]}" ]; then
      note "$rel:$line: $folder (layer ${layer_of[$folder]}) links corvane_$other (layer ${layer_of[$other]}): $(explain "$folder" "$other")" "$folder" "$other"
    fi
  done
done < <(grep -rnE 'corvane_[A-Za-z]+' "$root/corvane" --include=CMakeLists.txt | grep -v "^$root/corvane/CMakeLists.txt:")

if [ "$count" -eq 0 ]; then
  echo "check-layers: every include and link goes down the layer order"
  exit 0
fi
if [ "$report_only" -eq 1 ]; then
  for pair in "${!pairs[@]}"; do
    a="${pair%% -> *}"; b="${pair##* -> }"
    printf '  %-32s %4d  %s\n' "$pair" "${pairs[$pair]}" "$(explain "$a" "$b" 2>/dev/null || echo unknown)"
  done | sort
  echo "check-layers: $count includes or links go up or sideways (${#pairs[@]} pairs of folders)"
  exit 0
fi
echo "check-layers: $count includes or links go up or sideways"
exit 1
