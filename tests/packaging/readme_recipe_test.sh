#!/bin/sh
# The README's console-only recipe installs exactly the console set of
# scripts/install-deps.sh (its first lines are what --recipe console prints),
# and builds without the tests, which need packages the set leaves out.
# Usage: readme_recipe_test.sh SCRIPTS_FOLDER README
set -eu
scripts=$1
readme=$2
recipe=$(sh "$scripts/readme-recipe.sh" "$readme")
expected=$(sh "$scripts/install-deps.sh" --recipe console)
lines=$(printf '%s\n' "$expected" | wc -l)
actual=$(printf '%s\n' "$recipe" | head -n "$lines")
if [ "$actual" != "$expected" ]; then
    printf 'the README installs\n%s\nbut install-deps.sh --recipe console is\n%s\n' \
        "$actual" "$expected" >&2
    exit 1
fi
if ! printf '%s\n' "$recipe" | grep -q -- '-DBUILD_TESTING=OFF' &&
    ! sh "$scripts/install-deps.sh" --list console | grep -qx libgtest-dev; then
    echo "the README's recipe builds the tests without installing GoogleTest" >&2
    exit 1
fi
echo "the README's console-only recipe matches install-deps.sh console"
