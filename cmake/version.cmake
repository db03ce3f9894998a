# Writes OUT, a header with the program version VERSION and, when SRC is a
# git checkout, the commit it was built from.  Run at every build; the
# header is rewritten only when its text changes.
set(commit "")
if(GIT AND EXISTS "${SRC}/.git")
  execute_process(COMMAND "${GIT}" -C "${SRC}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    set(commit "")
  endif()
endif()
file(WRITE "${OUT}.new"
  "// Written by cmake/version.cmake at build time.\n"
  "#pragma once\n"
  "#define VANTOREL_VERSION \"${VERSION}\"\n"
  "#define VANTOREL_COMMIT \"${commit}\"\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
