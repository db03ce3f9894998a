#!/usr/bin/env bash
# The manual pages format without a single warning: groff prints nothing.
set -uo pipefail
status=0
for page in "$@"; do
  out="$(groff -man -Tutf8 -ww -z "$page" 2>&1)"
  if [ $? -ne 0 ] || [ -n "$out" ]; then
    echo "$page:"
    echo "$out"
    status=1
  fi
  # Every page has the sections a reader looks for.
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -q "^\.SH \"\?$section\"\?\$" "$page" || { echo "$page: no section $section"; status=1; }
  done
done
[ $status -eq 0 ] && echo "$# pages, no warnings"
exit $status
