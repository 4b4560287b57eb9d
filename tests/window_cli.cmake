# Runs the window program's command line as a user would: the texts it prints
# without opening a window, and what it says where there is no display.
include(${CMAKE_CURRENT_LIST_DIR}/clichecks.cmake)

# Without any display: Qt would abort, so these show that the options are read
# before Qt starts.
set(no_display ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
    --unset=QT_QPA_PLATFORM)

run_program("${no_display};${APP}" 0 --help)
expect_contains("${out}" "Usage: tessora [--help] [--version]" "help")
expect_contains("${out}" "tessora-calc" "help")
if(NOT err STREQUAL "")
  message(FATAL_ERROR "--help wrote on stderr: ${err}")
endif()

run_program("${no_display};${APP}" 0 --version)
if(NOT out STREQUAL "Tessora 1.0.0.0\n")
  message(FATAL_ERROR "--version printed '${out}'")
endif()

run_program("${no_display};${APP}" 1)
expect_contains("${err}" "tessora: no display to open the window on" "no display")
expect_one_line("${err}" "no display")
if(NOT out STREQUAL "")
  message(FATAL_ERROR "without a display, printed on stdout: ${out}")
endif()

expect_unwritable_texts(${APP} tessora)
