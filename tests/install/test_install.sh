#!/usr/bin/env bash
# Installs the build tree BUILD into a temporary prefix and makes a Debian
# package of it; both give working programs, gzipped manual pages, the
# copyright and the changelog; the package's programs are stripped and
# lintian finds no error in it.  When the Python module is built, the
# install and the python3-vantorel package give a module that Debian's
# python3 imports, and lintian finds no error in that package either.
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

# The Python module, when built: importable by /usr/bin/python3 from the
# directory it was installed into, with its help text.
python_module=no
grep -q '^VANTOREL_PYTHON:BOOL=ON' "$build/CMakeCache.txt" && python_module=yes
check_module() {
  local dir="$1" what="$2"
  [ "$python_module" = yes ] || return 0
  ls "$dir"/vantorel/_vantorel.cpython-*.so "$dir"/vantorel/__init__.py "$dir"/vantorel/__init__.pyi \
     "$dir"/vantorel/_result.py "$dir"/vantorel/py.typed >/dev/null 2>&1 ||
    fail "$what: no vantorel package in $dir"
  (cd "$work" && PYTHONPATH="$dir" /usr/bin/python3 -c 'import vantorel; help(vantorel)' > "$work/help-$what.txt") ||
    fail "$what: /usr/bin/python3 cannot import vantorel from $dir"
  grep -q 'design(condition, case, type, vary, values' "$work/help-$what.txt" || fail "$what: help(vantorel) lacks design()"
  echo "$what: /usr/bin/python3 imports vantorel from $dir"
}

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
check_tree "$work/prefix" install
check_module "$(ls -d "$work"/prefix/lib/python3.*/dist-packages 2>/dev/null || echo "$work/prefix/lib/python3.X/dist-packages")" install

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/package/vantorel_*.deb)"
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
if [ "$python_module" = yes ]; then
  pydeb="$(ls "$work"/package/python3-vantorel_*.deb)"
  pydepends="$(dpkg-deb -f "$pydeb" Depends)"
  echo "$(basename "$pydeb"): Depends: $pydepends"
  for dep in python3 python3-numpy libstdc++6; do
    printf '%s\n' "$pydepends" | grep -q "\b$dep\b" || fail "python3-vantorel does not depend on $dep"
  done
  dpkg-deb -x "$pydeb" "$work/pyroot"
  [ "$(ls "$work/pyroot")" = usr ] || fail "python3-vantorel installs outside /usr: $(ls "$work/pyroot")"
  check_module "$work/pyroot/usr/lib/python3/dist-packages" package
  file -b "$work/pyroot/usr/lib/python3/dist-packages"/vantorel/_vantorel.cpython-*.so | grep -q ', stripped' ||
    fail "the python3-vantorel module is not stripped"
  lintian --tag-display-limit 0 "$pydeb" > "$work/lintian-python.txt" 2>&1 || true
  if grep -q '^E:' "$work/lintian-python.txt"; then
    cat "$work/lintian-python.txt"
    fail "lintian reports errors on $(basename "$pydeb")"
  fi
  echo "lintian: no error on $(basename "$pydeb"), $(grep -c '^W:' "$work/lintian-python.txt" || true) warnings"
fi
