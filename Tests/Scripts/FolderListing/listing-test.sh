#!/usr/bin/env bash
# scripts/folder-listing against the changes a test might make to the build's folders: each case
# changes one thing in a fresh copy of a small layout of bin/ and tests/, and its listing must
# differ from the listing taken before; reading every file must leave the listing as it was.
set -euo pipefail
listing="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

make_layout() {
  rm -rf "$work/tree" && mkdir -p "$work/tree/bin/Layouts" "$work/tree/tests"
  printf 'layout A\n' >"$work/tree/bin/Layouts/Results.lst"
  printf 'layout B\n' >"$work/tree/bin/Layouts/Pilots.lst"
  printf 'program' >"$work/tree/bin/vexal"
  printf 'test program' >"$work/tree/tests/SomeTest"
  ln -s vexal "$work/tree/bin/vexal-link"
}

# name|commands run in the copy (bin/ and tests/ below the current folder)
cases=(
  "a shipped layout deleted|rm bin/Layouts/Results.lst"
  "a shipped layout renamed|mv bin/Layouts/Results.lst bin/Layouts/Results.old"
  "an empty folder made|mkdir tests/Scratch"
  "a new file|printf x >tests/left-over.txt"
  "a rewrite of the same size that keeps the time|t=\$(stat -c %y bin/Layouts/Pilots.lst); printf 'layout C\\n' >bin/Layouts/Pilots.lst; touch -d \"\$t\" bin/Layouts/Pilots.lst"
  "a rewrite to the same bytes that keeps the time|t=\$(stat -c %y bin/vexal); printf 'program' >bin/vexal; touch -d \"\$t\" bin/vexal"
  "a file touched|touch -d '2001-01-01' bin/vexal"
  "permissions changed|chmod 0444 bin/vexal"
  "a link pointed elsewhere|ln -sfn Layouts bin/vexal-link"
  "an empty folder removed|rmdir tests/Scratch2"
)
failed=0
for case in "${cases[@]}"; do
  name="${case%%|*}"
  change="${case#*|}"
  make_layout
  [ "$name" = "an empty folder removed" ] && mkdir "$work/tree/tests/Scratch2"
  before="$(cd "$work/tree" && "$listing" bin tests)"
  (cd "$work/tree" && eval "$change")
  after="$(cd "$work/tree" && "$listing" bin tests)"
  if [ "$before" = "$after" ]; then
    echo "NOT SEEN: $name"
    failed=1
  else
    echo "seen: $name"
  fi
done

make_layout
before="$(cd "$work/tree" && "$listing" bin tests)"
(cd "$work/tree" && cat bin/Layouts/*.lst bin/vexal tests/SomeTest >/dev/null && ls -R >/dev/null)
after="$(cd "$work/tree" && "$listing" bin tests)"
if [ "$before" != "$after" ]; then
  echo "CHANGED BY READING ONLY:"
  diff <(echo "$before") <(echo "$after") || true
  failed=1
else
  echo "unchanged: every file read"
fi
exit "$failed"
