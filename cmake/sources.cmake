# The program's sources and tests, by name, for the POSIX and the Windows build alike.
# Folders stand in layers: each includes only from the folders before it in this list
# (tools/check_layers.py checks it).
# host/ is what both platforms share (the host's interfaces, the error value, the wrappers,
# the fake, DOS names, text files, the code page); posix/ and win32/ are each one platform's.
set(ECHOGRID_FOLDERS host posix win32 base console files table bbsdata hubs run)

# The host layer: what both platforms share, then each platform's own files.
set(host_sources
    src/host/cp437.cpp
    src/host/dir_listing.cpp
    src/host/dos_text.cpp
    src/host/file_system.cpp
    src/host/host.cpp
    src/host/host_error.cpp
    src/host/line_scan.cpp
    src/host/listing_snapshot.cpp
    src/host/output_guard.cpp
    src/host/read_ahead.cpp
    src/host/replaced_file.cpp
    src/host/runtime_error.cpp
    src/host/size_bound_file_system.cpp
    src/host/terminal_output.cpp
    src/host/text_file.cpp
    src/host/text_screen.cpp)
set(host_posix_sources
    src/posix/clock_posix.cpp
    src/posix/descriptors_posix.cpp
    src/posix/display_posix.cpp
    src/posix/dos_names_posix.cpp
    src/posix/file_system_posix.cpp
    src/posix/host_error_posix.cpp
    src/posix/host_posix.cpp
    src/posix/keyboard_posix.cpp
    src/posix/output_files_posix.cpp
    src/posix/path_rules_posix.cpp
    src/posix/pending_files_posix.cpp
    src/posix/standard_output_posix.cpp)
# The POSIX host's directory reader: getdents64 on Linux, readdir on every other system and
# wherever ECHOGRID_PORTABLE_DIR_READER is on.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT ECHOGRID_PORTABLE_DIR_READER)
  list(APPEND host_posix_sources src/posix/dir_reader_linux.cpp)
else()
  list(APPEND host_posix_sources src/posix/dir_reader_posix.cpp)
endif()
set(host_win32_sources
    src/win32/clock_win32.cpp
    src/win32/console_win32.cpp
    src/win32/dos_names_win32.cpp
    src/win32/file_system_win32.cpp
    src/win32/host_win32.cpp
    src/win32/path_rules_win32.cpp)
# The Windows host's rules for its errors, and its standard output (the help, the version),
# which the tests over the fakes run with too.
set(host_win32_error_sources
    src/win32/host_error_win32.cpp
    src/win32/standard_output_win32.cpp)
# How a host that is not DOS takes DOS names and PATH: the rules that the fake file system
# of the tests, with its POSIX paths, is made for.
set(host_emulated_sources
    src/posix/dos_names_posix.cpp
    src/posix/path_rules_posix.cpp)

# The Parts, from the ground floor up.
set(logic_sources
    src/base/notice.cpp
    src/console/diagnostics.cpp
    src/console/error_trap.cpp
    src/console/status_screen.cpp
    src/files/data_file_locator.cpp
    src/files/file_services.cpp
    src/table/claims.cpp
    src/table/conference_table.cpp
    src/table/report.cpp
    src/table/string_table.cpp
    src/bbsdata/confdesc.cpp
    src/bbsdata/makewild.cpp
    src/bbsdata/record_fields.cpp
    src/bbsdata/record_file.cpp
    src/hubs/gomail.cpp
    src/hubs/hub_description.cpp
    src/hubs/lenient_number.cpp
    src/hubs/postlink.cpp
    src/hubs/tnet.cpp
    src/hubs/tnet_line_scan.cpp
    src/hubs/tomcat.cpp
    src/hubs/wildmail.cpp
    src/run/command_line.cpp
    src/run/control_entry.cpp
    src/run/control_file.cpp
    src/run/control_line.cpp
    src/run/grid_page.cpp
    src/run/grid_page_text.cpp
    src/run/guarded_files.cpp
    src/run/run_sequence.cpp)
# The grid page's style and script, embedded into the program when it is built.
set(grid_page_assets
    src/run/grid_page.css
    src/run/grid_page.js)

# Fakes and fixture builders, for the tests, the fuzz targets and the BBS writers.
set(testing_sources
    src/host/fake_host.cpp
    src/testing/bbs_files.cpp
    src/testing/bytes.cpp
    src/testing/claims_check.cpp
    src/testing/full_bbs.cpp
    src/testing/hub_reader_run.cpp
    src/testing/large_bbs.cpp
    src/testing/multi_fed_bbs.cpp
    src/testing/sample_bbs.cpp
    src/testing/sha256.cpp
    src/testing/test_run.cpp)

# One test binary per folder. The portable tests run on both platforms; *_posix_test.cpp
# only on POSIX (posix/'s in the binary tests_host), *_win32_test.cpp only on Windows (in
# the binary tests_win32).
set(tests_host
    src/host/cp437_test.cpp
    src/host/dir_listing_test.cpp
    src/host/fd_table_test.cpp
    src/host/dos_names_test.cpp
    src/host/dos_text_test.cpp
    src/host/host_error_test.cpp
    src/host/line_scan_test.cpp
    src/host/listing_snapshot_test.cpp
    src/host/output_guard_test.cpp
    src/host/read_ahead_test.cpp
    src/host/size_bound_file_system_test.cpp
    src/host/terminal_output_test.cpp
    src/host/text_file_test.cpp
    src/host/text_screen_test.cpp)
set(tests_host_posix
    src/posix/dir_reader_posix_test.cpp
    src/posix/file_system_posix_test.cpp
    src/posix/host_error_posix_test.cpp
    src/posix/keyboard_posix_test.cpp
    src/posix/replaced_file_posix_test.cpp)
set(tests_base
    src/base/notice_test.cpp)
set(tests_files
    src/files/data_file_locator_test.cpp
    src/files/file_services_test.cpp)
set(tests_console
    src/console/diagnostics_test.cpp
    src/console/error_trap_test.cpp
    src/console/status_screen_test.cpp)
set(tests_table
    src/table/claims_test.cpp
    src/table/conference_table_test.cpp
    src/table/report_test.cpp
    src/table/string_table_test.cpp)
set(tests_bbsdata
    src/bbsdata/confdesc_test.cpp
    src/bbsdata/makewild_test.cpp
    src/bbsdata/record_fields_test.cpp
    src/bbsdata/record_file_test.cpp)
set(tests_hubs
    src/hubs/gomail_test.cpp
    src/hubs/hub_reader_test.cpp
    src/hubs/lenient_number_test.cpp
    src/hubs/postlink_test.cpp
    src/hubs/tnet_line_scan_test.cpp
    src/hubs/tnet_test.cpp
    src/hubs/tomcat_test.cpp
    src/hubs/wildmail_test.cpp)
set(tests_run
    src/run/claims_table_test.cpp
    src/run/bad_input_test.cpp
    src/run/command_line_test.cpp
    src/run/control_file_test.cpp
    src/run/control_line_test.cpp
    src/run/diagnostics_run_test.cpp
    src/run/fault_test.cpp
    src/run/grid_page_test.cpp
    src/run/large_bbs_test.cpp
    src/run/output_guard_test.cpp
    src/run/run_sequence_test.cpp)
set(tests_run_posix
    src/run/claims_table_posix_test.cpp
    src/run/bad_input_posix_test.cpp
    src/run/output_guard_posix_test.cpp
    src/run/program_process_posix_test.cpp
    src/run/shared_folder_posix_test.cpp)
set(tests_windows
    src/files/data_file_locator_win32_test.cpp
    src/win32/dos_names_win32_test.cpp
    src/files/file_services_win32_test.cpp
    src/win32/host_error_win32_test.cpp
    src/win32/file_system_win32_test.cpp
    src/win32/path_rules_win32_test.cpp)
