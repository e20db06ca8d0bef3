#!/bin/sh
# A Slurm job array: one task per shard, each converting its part of the
# batch on one node. Submit with: sbatch slurm-array.sh
#SBATCH --job-name=ziridudadu
#SBATCH --array=0-3
#SBATCH --cpus-per-task=4
set -eu
IN=${IN:-/shared/pictures}
OUT=${OUT:-/shared/converted}
ZIRIDUDADU=${ZIRIDUDADU:-ziridudadu}
"$ZIRIDUDADU" -q -i "$IN" -o "$OUT" \
    --shard="$SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT" \
    --report="$OUT/report-$SLURM_ARRAY_TASK_ID.jsonl" --skip-existing
