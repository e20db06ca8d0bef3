#!/bin/sh
# Prints the README's console-only recipe: the lines of the code block between
# the console-recipe marker comments of README.md (or the file given), as a
# user copies them. scripts/check-readme.sh runs them in a fresh root.
# Usage: scripts/readme-recipe.sh [README]
set -eu
readme=${1:-$(dirname "$0")/../README.md}
awk '
    /^<!-- console-recipe/ { inside = 1; next }
    /^<!-- \/console-recipe -->/ { inside = 0; ended = 1; next }
    inside && /^```/ { fence = !fence; next }
    inside && fence { print; found = 1 }
    END { if (!found || !ended) exit 1 }' "$readme" || {
    echo "readme-recipe.sh: no console-recipe block in $readme" >&2
    exit 1
}
