# The Windows build: echogrid.exe over the Windows host (the *_win32.cpp files in place of
# the POSIX host's), and the tests, which run under wine when cross-built.

file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
set(posix_host_files "/src/host/(posix_[^/]*|terminal_display|terminal_keyboard|system_clock)\\.cpp$")
# How a host that is not DOS takes DOS names, PATH and its errors: the POSIX host's rules,
# which the fakes of the tests are made for.
set(emulated_rule_files "/src/host/(dos_names|error_codes|path_rules_posix)\\.cpp$")

set(logic_sources ${all_sources})
list(FILTER logic_sources EXCLUDE REGEX "_test\\.cpp$|/src/testing/|/fake_[^/]*\\.cpp$|/src/main(_win32)?\\.cpp$")
list(FILTER logic_sources EXCLUDE REGEX "_win32\\.cpp$|${posix_host_files}|${emulated_rule_files}")
set(win32_sources ${all_sources})
list(FILTER win32_sources INCLUDE REGEX "/src/host/[^/]*_win32\\.cpp$")

add_library(echogrid_core STATIC ${logic_sources} ${win32_sources})
target_include_directories(echogrid_core PUBLIC ${PROJECT_SOURCE_DIR}/src)

add_executable(echogrid src/main_win32.cpp)
target_link_libraries(echogrid PRIVATE echogrid_core)

option(ECHOGRID_TESTS "Build the tests" ON)
if(NOT ECHOGRID_TESTS)
  return()
endif()
enable_testing()

# GoogleTest built from its source, for the target system.
set(ECHOGRID_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source folder")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ECHOGRID_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The tests over the fakes run the same logic with the emulated rules. The fakes speak the
# errno values of a POSIX host; the two that the Windows C library lacks get numbers of
# their own.
set(emulated_sources ${all_sources})
list(FILTER emulated_sources INCLUDE REGEX "${emulated_rule_files}")
add_library(echogrid_emulated STATIC ${logic_sources} ${emulated_sources})
target_include_directories(echogrid_emulated PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(echogrid_emulated PUBLIC ENOMEDIUM=2001 EDQUOT=2002)

set(testing_sources ${all_sources})
list(FILTER testing_sources INCLUDE REGEX "/src/testing/[^/]*\\.cpp$|/fake_[^/]*\\.cpp$")
list(FILTER testing_sources EXCLUDE REGEX "_test\\.cpp$")
add_library(echogrid_testing STATIC ${testing_sources})
target_link_libraries(echogrid_testing PUBLIC echogrid_emulated)

# True when the test is about the POSIX host: it includes a POSIX system header or a header
# of the POSIX host. Such tests have no meaning here.
function(echogrid_posix_test file result)
  file(STRINGS ${file} posix_includes REGEX
       "#include [<\"](unistd|dirent|fcntl|poll|termios|sys/[a-z]+)\\.h|#include \"host/(posix_host|terminal_keyboard)\\.h\"")
  if(posix_includes)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# One test binary per folder, run once each.
foreach(folder host run bbsdata hubs table console files)
  file(GLOB folder_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*_test.cpp)
  list(FILTER folder_tests EXCLUDE REGEX "_win32_test\\.cpp$")
  foreach(test_file ${folder_tests})
    echogrid_posix_test(${test_file} posix_only)
    if(posix_only)
      list(REMOVE_ITEM folder_tests ${test_file})
    endif()
  endforeach()
  if(folder_tests)
    add_executable(tests_${folder} ${folder_tests})
    target_link_libraries(tests_${folder} PRIVATE echogrid_testing gtest_main gmock)
    add_test(NAME tests_${folder} COMMAND tests_${folder})
  endif()
endforeach()

# The Windows host's own tests, on the real file system: the program's library with the
# fake display, keyboard and clock.
file(GLOB win32_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*/*_win32_test.cpp)
add_executable(tests_win32 ${win32_tests} ${PROJECT_SOURCE_DIR}/src/host/fake_host.cpp)
target_link_libraries(tests_win32 PRIVATE echogrid_core gtest_main gmock)
add_test(NAME tests_win32 COMMAND tests_win32)
