#!/bin/bash
# A whole batch as one Slurm job array: task I of N converts the I-th of N shards of the
# sorted input list with quillon-batch, on as many nodes as the cluster gives it.
# Every path must be on a file system that all nodes share.
#
#   sbatch --array=1-50 --cpus-per-task=16 \
#     --export=ALL,QUILLON_BATCH=/shared/quillon/quillon-batch,QUILLON_INPUT=/shared/drawings,QUILLON_OUT=/shared/pdf,QUILLON_REPORTS=/shared/reports \
#     scripts/slurm/convert.sbatch
#
# Afterwards, on any node:
#   quillon-batch --merge-reports --report all.jsonl /shared/reports/shard-*-of-50.jsonl
# tells which files are missing or failed; submitting the same array again converts
# only those (--skip-existing), because every other file already has its output.
#
#SBATCH --job-name=quillon-convert
#SBATCH --array=1-4
#SBATCH --cpus-per-task=4
#SBATCH --output=quillon-convert-%A_%a.log
set -euo pipefail

: "${QUILLON_BATCH:?the installed quillon-batch on the shared file system}"
: "${QUILLON_INPUT:?the folder of drawings}"
: "${QUILLON_OUT:?the folder that receives the outputs, in the input's tree}"
: "${QUILLON_REPORTS:?the folder for the shards' reports}"
: "${QUILLON_MODE:=cad2pdf}"
# Further options in the window's words, such as: --page "1920 * 1080" --gray
: "${QUILLON_OPTIONS:=}"

# Shards count from 1 whatever the array's first index.
count=${SLURM_ARRAY_TASK_COUNT:?not run as a job array}
index=$((SLURM_ARRAY_TASK_ID - SLURM_ARRAY_TASK_MIN + 1))
mkdir -p "$QUILLON_OUT" "$QUILLON_REPORTS"

# shellcheck disable=SC2086  # the options are words to split
exec "$QUILLON_BATCH" --mode "$QUILLON_MODE" $QUILLON_OPTIONS \
  --recursive --skip-existing --jobs "${SLURM_CPUS_PER_TASK:-1}" \
  --shard "$index/$count" --out "$QUILLON_OUT" \
  --report "$QUILLON_REPORTS/shard-$index-of-$count.jsonl" \
  "$QUILLON_INPUT"
