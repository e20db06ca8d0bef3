#!/bin/sh
# The same four shards spread over several machines that see IN and OUT
# under the same paths (a shared file system): GNU parallel logs in to each
# with ssh. MACHINES is a comma-separated list such as "node1,node2".
set -eu
parallel --sshlogin "$MACHINES" ziridudadu -q -i "$IN" -o "$OUT" \
    --shard={}/4 --report="$OUT/report-{}.jsonl" ::: 0 1 2 3
