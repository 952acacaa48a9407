#!/usr/bin/env bash
# Runs the layer check on small trees: a clean one, and one fault per case. Each case names what
# the check must print (a grep pattern) and its exit status.
set -uo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# Three layers: base (bottom), mid with two folders side by side, top.
make_tree() { # dir
  local t="$1"
  mkdir -p "$t/docs" "$t/corvane/base" "$t/corvane/left" "$t/corvane/right" "$t/corvane/top"
  cat > "$t/docs/architecture.md" <<'DOC'
# Layers

```layers
base                # the bottom
left right          # side by side
top                 # the composition
```
DOC
  printf '#pragma once\n' > "$t/corvane/base/Base.h"
  printf '#include "corvane/base/Base.h"\n' > "$t/corvane/left/Left.h"
  printf '#include "corvane/base/Base.h"\n' > "$t/corvane/right/Right.h"
  printf '#include "corvane/left/Left.h"\n#include "corvane/right/Right.h"\n' > "$t/corvane/top/Top.cpp"
  printf 'korvel_add_library(corvane_base STATIC)\n' > "$t/corvane/base/CMakeLists.txt"
  printf 'korvel_add_library(corvane_left STATIC DEPS corvane_base)\n' > "$t/corvane/left/CMakeLists.txt"
  printf 'korvel_add_library(corvane_right STATIC DEPS corvane_base)\n' > "$t/corvane/right/CMakeLists.txt"
  printf 'korvel_add_library(corvane_top STATIC DEPS corvane_left corvane_right)\n' > "$t/corvane/top/CMakeLists.txt"
  # The program's own list of folders is not a folder's dependency.
  printf 'set(F base left right top)\n# corvane_top corvane_base\n' > "$t/corvane/CMakeLists.txt"
}

# name | change made to a clean tree | expected status | text the output must hold
cases=(
  "clean|true|0|every include and link goes down the layer order"
  "include up|printf '#include \"corvane/top/Top.h\"\\n' >> corvane/base/Base.h|1|corvane/base/Base.h:2: base (layer 1) includes top (layer 3): up"
  "include sideways|printf 'int a;\\n#include \"corvane/right/Right.h\"\\n' >> corvane/left/Left.h|1|corvane/left/Left.h:3: left (layer 2) includes right (layer 2): sideways"
  "include with spaces|printf '  #  include \"corvane/top/Top.h\"\\n' > corvane/left/L2.cpp|1|corvane/left/L2.cpp:1: left (layer 2) includes top (layer 3): up"
  "link up|printf 'target_link_libraries(corvane_base PRIVATE corvane_top)\\n' >> corvane/base/CMakeLists.txt|1|corvane/base/CMakeLists.txt:2: base (layer 1) links corvane_top (layer 3): up"
  "link sideways|sed -i 's/corvane_base)/corvane_base corvane_left)/' corvane/right/CMakeLists.txt|1|corvane/right/CMakeLists.txt:1: right (layer 2) links corvane_left (layer 2): sideways"
  "folder not in the order|mkdir corvane/stray && printf 'x\\n' > corvane/stray/S.h|1|corvane/stray: folder not in the layer order"
  "include of an unknown folder|printf '#include \"corvane/nowhere/N.h\"\\n' >> corvane/top/Top.cpp|1|includes corvane/nowhere, which is not in the layer order"
  "folder listed twice|sed -i 's/^top  /base /' docs/architecture.md|2|folder base is listed twice"
  "no layer block|sed -i 's/^\`\`\`layers$/\`\`\`text/' docs/architecture.md|2|no \`\`\`layers block in docs/architecture.md"
  "own folder and other words|printf '#include \"corvane/base/Base.h\"\\n// #include \"corvane/top/Top.h\"\\n' > corvane/base/B2.cpp|0|every include and link goes down"
)

for c in "${cases[@]}"; do
  IFS='|' read -r name change want pattern <<< "$c"
  t="$work/$(echo "$name" | tr ' ' '_')"
  make_tree "$t"
  (cd "$t" && eval "$change")
  out="$(bash "$check" --root "$t" 2>&1)"; got=$?
  if [ "$got" != "$want" ] || ! grep -qF -- "$pattern" <<< "$out"; then
    echo "FAIL $name: status $got (want $want); output:"; echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done

# The report mode counts per pair and does not fail.
t="$work/report"; make_tree "$t"
printf '#include "corvane/top/Top.h"\n#include "corvane/top/Top.h"\n' >> "$t/corvane/left/Left.h"
out="$(bash "$check" --report --root "$t" 2>&1)"; got=$?
if [ "$got" != 0 ] || ! grep -qE '^  left -> top +2  up$' <<< "$out" \
   || ! grep -q 'check-layers: 2 includes or links go up or sideways (1 pairs of folders)' <<< "$out"; then
  echo "FAIL report: status $got; output:"; echo "$out" | sed 's/^/    /'
  failures=$((failures + 1))
else
  echo "ok   report"
fi

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
