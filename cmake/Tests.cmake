# How a test program is declared. Every test folder's CMakeLists.txt uses these, so the way tests
# are built, found and run in parallel is decided here once.
#
#   tavelin_add_test(<name> <WINDOW | QT | PLAIN>
#                    SOURCES <files>...
#                    [LIBRARIES <what the tests exercise>...]
#                    [PREFIX <prefix of the test names>]
#                    [LOCK <resource>]
#                    [TIMEOUT <seconds>]
#                    [COST <seconds>]
#                    [SHARDS <processes>])
#
#   WINDOW  the real main window: links tests/support's editor fixture, scripted dialogs and the
#           QApplication main, with the whole editor.
#   QT      a QApplication main and the platform's widgets, without the window (a pane, a file
#           binding); add LIBRARIES for anything beyond tavelin_platform.
#   PLAIN   GoogleTest's own main; LIBRARIES names the library under test.
#
# Each test case becomes a CTest test of its own, found by running the program once after it is
# built. CTest runs tests side by side (scripts/test.sh passes -j): a test that needs something only
# one process may have at a time (an X display from xvfb-run, a fixed port, a fixed folder) names it
# in LOCK, and CTest never runs two tests holding the same lock together. COST, about how long one
# of the program's tests takes, lets a fresh build's first run start the long ones first rather
# than leave them for last (later runs use the times CTest recorded).
#
# SHARDS: the program's tests run in that many processes, each taking its share (GoogleTest's own
# sharding), rather than one process a test. For programs of quick tests: a process of the window
# takes a tenth of a second to start, ten times what most of their tests take, and 600 such starts
# were half of a whole test run. CTest then lists the shares, named <program>.<i>of<n>, and a
# failure's output names the test; run one test with the program's --gtest_filter.
include(GoogleTest)

function(tavelin_add_test name kind)
  cmake_parse_arguments(PARSE_ARGV 2 _t "" "PREFIX;TIMEOUT;LOCK;COST;SHARDS" "SOURCES;LIBRARIES")
  if(NOT _t_SOURCES)
    message(FATAL_ERROR "tavelin_add_test(${name}): no SOURCES")
  endif()
  add_executable(${name} ${_t_SOURCES})
  if(kind STREQUAL "WINDOW")
    target_link_libraries(${name} PRIVATE tavelin_test_support ${_t_LIBRARIES})
  elseif(kind STREQUAL "QT")
    target_link_libraries(${name} PRIVATE tavelin_test_main ${_t_LIBRARIES})
  elseif(kind STREQUAL "PLAIN")
    target_link_libraries(${name} PRIVATE ${_t_LIBRARIES} GTest::gtest_main)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  else()
    message(FATAL_ERROR "tavelin_add_test(${name}): kind is WINDOW, QT or PLAIN, not ${kind}")
  endif()
  tavelin_strict(${name})

  set(_timeout 300)
  if(_t_TIMEOUT)
    set(_timeout ${_t_TIMEOUT})
  endif()
  set(_properties TIMEOUT ${_timeout})
  if(_t_LOCK)
    list(APPEND _properties RESOURCE_LOCK ${_t_LOCK})
  endif()
  if(_t_COST)
    list(APPEND _properties COST ${_t_COST})
  endif()
  if(_t_SHARDS)
    # A share runs many tests: a fresh build's first run starts it among the long ones rather
    # than at the end, where it would run on with little beside it.
    if(NOT _t_COST)
      list(APPEND _properties COST 10)
    endif()
    foreach(_i RANGE 1 ${_t_SHARDS})
      math(EXPR _index "${_i} - 1")
      set(_test ${name}.${_i}of${_t_SHARDS})
      add_test(NAME ${_test} COMMAND ${name})
      set_tests_properties(${_test} PROPERTIES ${_properties}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${_t_SHARDS};GTEST_SHARD_INDEX=${_index}")
    endforeach()
    return()
  endif()
  set(_prefix)
  if(_t_PREFIX)
    set(_prefix TEST_PREFIX ${_t_PREFIX})
  endif()
  gtest_discover_tests(${name} ${_prefix} DISCOVERY_TIMEOUT 60 PROPERTIES ${_properties})
endfunction()

# tavelin_test_costs(<seconds> <test>...): tests of this folder known to take far longer than
# their program's others. A fresh build's first CTest run starts them among the first, rather
# than leave one of them running on alone at the end. Call after the tests' program is declared.
function(tavelin_test_costs seconds)
  set(_file ${CMAKE_CURRENT_BINARY_DIR}/tavelin_test_costs_${seconds}.cmake)
  set(_lines)
  foreach(_test IN LISTS ARGN)
    string(APPEND _lines "set_tests_properties(\"${_test}\" PROPERTIES COST ${seconds})\n")
  endforeach()
  file(WRITE ${_file} "${_lines}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_file})
endfunction()

# tavelin_window_test(<name> <sources>...): the short form for a test program on the real window.
function(tavelin_window_test name)
  tavelin_add_test(${name} WINDOW SOURCES ${ARGN})
endfunction()

# tavelin_add_script_test(<name> <timeout> [LOCK <resource>] COMMAND <command>...): a test that is
# a script or a command rather than a GoogleTest program.
function(tavelin_add_script_test name timeout)
  cmake_parse_arguments(PARSE_ARGV 2 _t "" "LOCK" "COMMAND")
  add_test(NAME ${name} COMMAND ${_t_COMMAND})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})
  if(_t_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${_t_LOCK})
  endif()
endfunction()

# Every program started under xvfb-run -a takes the first free display number; two started at once
# can pick the same one and one of them fails to start, so they take turns.
set(TAVELIN_XVFB_LOCK xvfb_display)
