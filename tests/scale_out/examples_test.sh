#!/bin/sh
# Runs the scale-out examples of the manual on this machine and checks that
# their shards together write exactly what one run writes. The Slurm and
# Kubernetes examples need their schedulers; their command lines are run
# here with the variables those schedulers set.
# Usage: examples_test.sh BINARY EXAMPLES_FOLDER SAMPLES_FOLDER
set -eu
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
examples=$(cd "$2" && pwd)
samples=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR"

whole="$work/whole"
mkdir "$whole"
"$binary" -q -i "$samples" -o "$whole" || true

same_as_whole() {
    # Reports are the shards' own; the pictures must match one run's.
    rm -f "$1"/report-*.jsonl
    if ! diff -r "$whole" "$1" >/dev/null; then
        echo "$2: the shards differ from one run" >&2
        diff -r "$whole" "$1" >&2 || true
        exit 1
    fi
}

# GNU parallel, four shards.
out="$work/parallel"
mkdir "$out"
IN="$samples" OUT="$out" ZIRIDUDADU="$binary" sh "$examples/parallel-shards.sh"
test "$(cat "$out"/report-*.jsonl | grep -c '"summary"')" -eq 4
same_as_whole "$out" "GNU parallel"

# Slurm: each array task as sbatch would start it.
out="$work/slurm"
mkdir "$out"
for task in 0 1 2 3; do
    SLURM_ARRAY_TASK_ID=$task SLURM_ARRAY_TASK_COUNT=4 IN="$samples" OUT="$out" \
        ZIRIDUDADU="$binary" sh "$examples/slurm-array.sh"
done
same_as_whole "$out" "Slurm"

# Kubernetes: the container's command line of each index, with the batch
# volume in place of /batch.
out="$work/kubernetes"
mkdir -p "$work/batch"
ln -s "$samples" "$work/batch/pictures"
mkdir "$work/batch/converted"
line=$(sed -n '/- >-/,/--skip-existing/p' "$examples/kubernetes-indexed-job.yaml" |
    sed '1d' | tr -s ' \n' '  ')
for index in 0 1 2 3; do
    command=$(echo "$line" | sed "s#ziridudadu#$binary#; s#/batch#$work/batch#g")
    JOB_COMPLETION_INDEX=$index sh -c "$command"
done
mv "$work/batch/converted" "$out"
same_as_whole "$out" "Kubernetes"
echo "scale-out examples: the shards of each give one run's output"
