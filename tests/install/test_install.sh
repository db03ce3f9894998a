#!/usr/bin/env bash
# Installs the build tree BUILD into a temporary prefix and makes a Debian
# package of it; both give working programs, gzipped manual pages, the
# copyright and the changelog; the package's programs are stripped and
# lintian finds no error in it.
#   test_install.sh BUILD SOURCE VERSION
set -euo pipefail
build="$1" source="$2" version="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# The version line: the project's version, and the commit in a checkout.
expected_version() {
  local commit=""
  if [ -e "$source/.git" ] && commit="$(git -C "$source" rev-parse --short=12 HEAD 2>/dev/null)"; then
    echo "$1 $version (commit $commit)"
  else
    echo "$1 $version"
  fi
}

# PREFIX/bin holds programs that run a scripted session and report on it;
# PREFIX/share/man/man1 holds both pages.
check_tree() {
  local prefix="$1" what="$2" run="$work/run-$2"
  for p in vantorel vantorel-report; do
    [ -x "$prefix/bin/$p" ] || fail "$what: no $prefix/bin/$p"
    [ "$("$prefix/bin/$p" --version)" = "$(expected_version $p)" ] ||
      fail "$what: $p --version printed '$("$prefix/bin/$p" --version)', expected '$(expected_version $p)' (a build older than the checkout? build again)"
    # The manual pages gzipped, and readable as such.
    local page="$prefix/share/man/man1/$p.1.gz"
    [ -f "$page" ] || fail "$what: no $page"
    gzip -dc "$page" | grep -q "^\.TH \"\?${p^^}\"\? 1" || fail "$what: $page is not the gzipped manual page of $p"
  done
  [ -f "$prefix/share/doc/vantorel/copyright" ] || fail "$what: no share/doc/vantorel/copyright"
  gzip -dc "$prefix/share/doc/vantorel/changelog.Debian.gz" | head -1 | grep -q "^vantorel ($version-1) " ||
    fail "$what: share/doc/vantorel/changelog.Debian.gz does not start with version $version-1"
  mkdir "$run"
  # Case 1, Cassegrain, main diameter 10 to 12: three rows; then stop.
  (cd "$run" && printf '1\n1\n-1\n1\n1\n3\n20\n10,12,1\nno\n0\n0\n' | "$prefix/bin/vantorel" > console.txt) ||
    fail "$what: vantorel did not run"
  grep -q '^  12.0000   4.8563      2.3746     1.0719    1.9281   4.2621$' "$run/vantorel.out" ||
    fail "$what: vantorel.out has no row for a 12.0000 main diameter"
  (cd "$run" && "$prefix/bin/vantorel-report" > report.txt 2>&1) || fail "$what: vantorel-report failed: $(cat "$run/report.txt")"
  [ -s "$run/vantorel-report.html" ] || fail "$what: no vantorel-report.html"
  echo "$what: both programs run, version $version, manual pages in place"
}

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
check_tree "$work/prefix" install

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/package/*.deb)"
info="$(dpkg-deb -I "$deb")"
depends="$(printf '%s\n' "$info" | sed -n 's/^ Depends: //p')"
echo "$(basename "$deb"): Depends: $depends"
for lib in libc6 libedit2 libhwy1 libstdc++6; do
  printf '%s\n' "$depends" | grep -q "\b$lib\b" || fail "the package does not depend on $lib"
done
dpkg-deb -x "$deb" "$work/root"
# Everything is under /usr, nothing elsewhere.
[ "$(ls "$work/root")" = usr ] || fail "the package installs outside /usr: $(ls "$work/root")"
check_tree "$work/root/usr" package
# The programs are stripped; the maintainer is the configured one.
for p in vantorel vantorel-report; do
  file -b "$work/root/usr/bin/$p" | grep -q ', stripped' || fail "the package's $p is not stripped: $(file -b "$work/root/usr/bin/$p")"
done
maintainer="$(printf '%s\n' "$info" | sed -n 's/^ Maintainer: //p')"
configured="$(sed -n 's/^VANTOREL_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")"
[ -n "$maintainer" ] && [ "$maintainer" = "$configured" ] ||
  fail "the package's maintainer '$maintainer' is not the configured VANTOREL_MAINTAINER '$configured'"
# Debian's own checks: no error (E:) on the package.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/deps test installs it)"
lintian --tag-display-limit 0 "$deb" > "$work/lintian.txt" 2>&1 || true
if grep -q '^E:' "$work/lintian.txt"; then
  cat "$work/lintian.txt"
  fail "lintian reports errors on $(basename "$deb")"
fi
echo "lintian: no error, $(grep -c '^W:' "$work/lintian.txt" || true) warnings"
