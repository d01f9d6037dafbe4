# Writes OUT, the header that holds the grid page's style and script byte for byte, each
# with its SHA-256 in base64 as a Content-Security-Policy names it ('sha256-...'). Runs as a
# script on the machine that builds, so that a cross build makes the same header:
#   cmake -DCSS=FILE -DJS=FILE -DOUT=FILE -P cmake/embed_page_assets.cmake

set(base64_digits "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")

# The bytes that hex spells, in base64 with its "=" padding.
function(hex_to_base64 hex result)
  string(LENGTH "${hex}" hex_length)
  set(text "")
  set(at 0)
  while(at LESS hex_length)
    math(EXPR left "${hex_length} - ${at}")
    if(left GREATER 6)
      set(left 6)
    endif()
    string(SUBSTRING "${hex}" ${at} ${left} group)
    math(EXPR bytes "${left} / 2")
    while(left LESS 6)
      string(APPEND group "0")
      math(EXPR left "${left} + 1")
    endwhile()
    math(EXPR value "0x${group}")
    set(digits "")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${base64_digits}" ${index} 1 digit)
      string(APPEND digits "${digit}")
    endforeach()
    if(bytes EQUAL 1)
      string(SUBSTRING "${digits}" 0 2 digits)
      string(APPEND digits "==")
    elseif(bytes EQUAL 2)
      string(SUBSTRING "${digits}" 0 3 digits)
      string(APPEND digits "=")
    endif()
    string(APPEND text "${digits}")
    math(EXPR at "${at} + 6")
  endwhile()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

# The file's bytes as C++ string literals of 32 bytes each, every byte a hex escape, and
# its SHA-256 in base64.
function(embed file literal hash)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  set(lines "")
  set(at 0)
  while(at LESS hex_length)
    string(SUBSTRING "${hex}" ${at} 64 piece)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" piece "${piece}")
    string(APPEND lines "\n    \"${piece}\"")
    math(EXPR at "${at} + 64")
  endwhile()
  if(lines STREQUAL "")
    set(lines "\n    \"\"")
  endif()
  file(SHA256 "${file}" digest)
  hex_to_base64("${digest}" digest)
  set(${literal} "${lines}" PARENT_SCOPE)
  set(${hash} "${digest}" PARENT_SCOPE)
endfunction()

embed("${CSS}" css css_hash)
embed("${JS}" js js_hash)
set(header "// The grid page's style and script and their SHA-256 in base64, written by
// cmake/embed_page_assets.cmake from src/run/grid_page.css and src/run/grid_page.js.
#pragma once

#include <string_view>

namespace echogrid {

inline constexpr char kGridPageCssText[] =${css};
inline constexpr std::string_view kGridPageCss(kGridPageCssText, sizeof kGridPageCssText - 1);
inline constexpr char kGridPageCssSha256[] = \"${css_hash}\";

inline constexpr char kGridPageJsText[] =${js};
inline constexpr std::string_view kGridPageJs(kGridPageJsText, sizeof kGridPageJsText - 1);
inline constexpr char kGridPageJsSha256[] = \"${js_hash}\";

}  // namespace echogrid
")
file(WRITE "${OUT}" "${header}")
