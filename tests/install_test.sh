#!/usr/bin/env bash
# Installation checks, each a CTest test of its own:
#   install_test.sh destdir BUILD MAKE_SAMPLE_BBS   cmake --install into a DESTDIR, then the
#                                                    installed echogrid runs from PATH
#   install_test.sh deb BUILD MAKE_SAMPLE_BBS       cpack -G DEB, the package's fields and
#                                                    contents, its echogrid runs from PATH
#   install_test.sh lintian BUILD                   lintian finds no error and no warning in
#                                                    the package
#   install_test.sh manual SOURCE                   the manual page renders without warnings
# Exits 0 when every check holds, 1 when one fails and 77 (skipped) when a tool it needs
# is missing.
set -uo pipefail

mode=${1:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/echogrid-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED $mode: $*"
  exit 1
}

skip() {
  echo "SKIPPED $mode: $*"
  exit 77
}

# Runs the echogrid found along PATH (with bin_folder first) in a fresh sample BBS folder.
run_from_path() {
  local bin_folder=$1 make_sample_bbs=$2
  "$make_sample_bbs" "$work/bbs" || fail "make_sample_bbs failed"
  local found
  found=$(PATH="$bin_folder:/usr/bin:/bin" command -v echogrid)
  [ "$found" = "$bin_folder/echogrid" ] || fail "echogrid along PATH is '$found'"
  (cd "$work/bbs" && PATH="$bin_folder:/usr/bin:/bin" echogrid >"$work/screen.txt")
  local status=$?
  [ $status -eq 0 ] || fail "the installed echogrid ended with status $status"
  grep -q "Writing output file:  ECHOGRID.RPT" "$work/screen.txt" ||
    fail "the final screen lacks the report line: $(cat "$work/screen.txt")"
  head -1 "$work/bbs/ECHOGRID.RPT" | grep -q "THE HARBOR LIGHTS BBS" ||
    fail "no report written by the installed echogrid"
  rm -rf "$work/bbs"
}

check_manual_installed() {
  local page=$1
  [ -f "$page" ] || fail "no manual page at $page"
  gzip -t "$page" || fail "$page is not gzip data"
  zcat "$page" | grep -q '^\.TH ECHOGRID 1' || fail "$page is not the echogrid(1) page"
}

case "$mode" in
  destdir)
    build=$2
    DESTDIR="$work/root" cmake --install "$build" --prefix /usr/local >"$work/install.log" ||
      fail "cmake --install failed: $(cat "$work/install.log")"
    [ -x "$work/root/usr/local/bin/echogrid" ] || fail "no program in bin"
    check_manual_installed "$work/root/usr/local/share/man/man1/echogrid.1.gz"
    run_from_path "$work/root/usr/local/bin" "$3"
    ;;

  deb)
    build=$2
    for tool in cpack dpkg-deb; do
      command -v $tool >/dev/null 2>&1 || skip "$tool is not installed"
    done
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
      fail "cpack failed: $(cat "$work/cpack.log")"
    debs=("$work"/package/echogrid_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single echogrid_*.deb"
    deb=${debs[0]}
    [ "$(dpkg-deb -f "$deb" Package)" = echogrid ] || fail "wrong package name"
    maintainer=$(sed -n 's/^ECHOGRID_MAINTAINER:[A-Z]*=//p' "$build/CMakeCache.txt")
    [ -n "$maintainer" ] || fail "no ECHOGRID_MAINTAINER in the build's cache"
    [ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] ||
      fail "the maintainer is '$(dpkg-deb -f "$deb" Maintainer)', not '$maintainer'"
    dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "the package does not depend on libc6"
    dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
    for file in ./usr/bin/echogrid ./usr/share/man/man1/echogrid.1.gz \
                ./usr/share/doc/echogrid/copyright ./usr/share/doc/echogrid/changelog.gz; do
      grep -qx "$file" "$work/contents" || fail "the package lacks $file: $(cat "$work/contents")"
    done
    dpkg-deb -x "$deb" "$work/unpacked" || fail "dpkg-deb -x failed"
    check_manual_installed "$work/unpacked/usr/share/man/man1/echogrid.1.gz"
    docs="$work/unpacked/usr/share/doc/echogrid"
    trailer=$(zcat "$docs/changelog.gz" | grep '^ -- ')
    [[ "$trailer" == " -- $maintainer  "* ]] ||
      fail "the changelog's trailer '$trailer' does not name '$maintainer'"
    grep -qx 'License: Expat' "$docs/copyright" &&
      grep -qx 'Copyright: 2026 The ECHOGRID developers' "$docs/copyright" ||
      fail "the copyright file does not give the MIT (Expat) licence: $(cat "$docs/copyright")"
    run_from_path "$work/unpacked/usr/bin" "$3"
    ;;

  lintian)
    build=$2
    for tool in cpack dpkg-deb lintian; do
      command -v $tool >/dev/null 2>&1 || skip "$tool is not installed (apt-get install $tool)"
    done
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
      fail "cpack failed: $(cat "$work/cpack.log")"
    tags=$(lintian --fail-on error,warning "$work"/package/echogrid_*.deb 2>"$work/lintian.err")
    status=$?
    [ $status -eq 0 ] && ! grep -q '^[EW]: ' <<<"$tags" ||
      fail "lintian (status $status): $tags $(grep -v 'root privileges' "$work/lintian.err")"
    ;;

  manual)
    source=$2
    command -v groff >/dev/null 2>&1 || skip "groff is not installed (apt-get install groff-base)"
    warnings=$(groff -man -Tutf8 -ww -z "$source/man/echogrid.1" 2>&1)
    [ -z "$warnings" ] || fail "groff warns: $warnings"
    groff -man -Tutf8 -P-cbou "$source/man/echogrid.1" 2>/dev/null | grep -q "EXIT STATUS" ||
      fail "the page does not render its sections"
    ;;

  *)
    echo "usage: install_test.sh destdir|deb BUILD MAKE_SAMPLE_BBS, lintian BUILD or" \
      "manual SOURCE" >&2
    exit 2
    ;;
esac
echo "passed: $mode"
