#!/bin/sh
# Four shards of one batch on this machine, through GNU parallel; each shard
# writes its own report. IN and OUT name the input and output folders.
set -eu
ZIRIDUDADU=${ZIRIDUDADU:-ziridudadu}
parallel "$ZIRIDUDADU" -q -i "$IN" -o "$OUT" --threads=1 \
    --shard={}/4 --report="$OUT/report-{}.jsonl" ::: 0 1 2 3
