#!/usr/bin/env bash
# Counts, times and ports that the scripts take from the command line or the
# environment, read whole: a bad one ("0" where one is the least, "-1",
# "12abc", "007") stops the script before it does anything, with one line
# saying what the setting accepts and status 2.
#   source scripts/numbers.sh; check_number WHO SETTING VALUE LEAST MOST
#   scripts/numbers.sh WHO SETTING VALUE LEAST MOST   (the Makefile's way; WHO may be empty)

check_number() {
  local who=$1 setting=$2 value=$3 least=$4 most=$5
  # Digits alone, with no leading zero (bash would read 010 as eight), and
  # few enough for bash's 64-bit arithmetic.
  if [[ $value =~ ^(0|[1-9][0-9]{0,17})$ ]] && ((value >= least && value <= most)); then
    return 0
  fi
  echo "${who:+$who: }$setting must be a whole number from $least to $most, not '$value'" >&2
  exit 2
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  if (($# != 5)); then
    echo "usage: numbers.sh WHO SETTING VALUE LEAST MOST" >&2
    exit 2
  fi
  check_number "$@"
fi
