# The Windows build: echogrid.exe over the Windows host (the *_win32.cpp files in place of
# the POSIX host's), and the tests, which run under wine when cross-built.

add_library(echogrid_core STATIC ${host_sources} ${host_win32_sources} ${host_win32_error_sources}
                                 ${logic_sources})
target_include_directories(echogrid_core PUBLIC ${PROJECT_SOURCE_DIR}/src
                                                ${PROJECT_BINARY_DIR}/generated)
add_dependencies(echogrid_core grid_page_assets)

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

# The tests over the fakes run the same logic with the Windows host's error rules; DOS names
# and PATH are taken as a POSIX host takes them, since the fake file system has POSIX paths.
add_library(echogrid_emulated STATIC ${host_sources} ${host_win32_error_sources}
                                     ${host_emulated_sources} ${logic_sources})
target_include_directories(echogrid_emulated PUBLIC ${PROJECT_SOURCE_DIR}/src
                                                    ${PROJECT_BINARY_DIR}/generated)
add_dependencies(echogrid_emulated grid_page_assets)

add_library(echogrid_testing STATIC ${testing_sources})
target_link_libraries(echogrid_testing PUBLIC echogrid_emulated)

# One test binary per folder of the portable tests, run once each.
foreach(folder ${ECHOGRID_FOLDERS})
  if(tests_${folder})
    add_executable(tests_${folder} ${tests_${folder}})
    target_link_libraries(tests_${folder} PRIVATE echogrid_testing gtest_main gmock)
    add_test(NAME tests_${folder} COMMAND tests_${folder})
  endif()
endforeach()

# The Windows host's own tests, on the real file system: the program's library with the
# fake display, keyboard and clock.
add_executable(tests_win32 ${tests_windows} src/host/fake_host.cpp src/testing/test_run.cpp)
target_link_libraries(tests_win32 PRIVATE echogrid_core gtest_main gmock)
add_test(NAME tests_win32 COMMAND tests_win32)
