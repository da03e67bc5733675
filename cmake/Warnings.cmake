# Warnings as errors for our own targets; third-party headers are included as system headers.
function(yanuva_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
  # GCC 12 reports overlapping copies inside std::string concatenation at -O3 that cannot
  # happen (a known false positive of that release).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# A shared library of ours with its tests' and users' include root at the project root.
function(yanuva_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  # Calls inside one of our libraries bind directly (and inline) instead of through the PLT.
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  # What the library offers is what its export header's marks say; the rest stays inside.
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # Versioned like the product (libyrtl.so.1 → libyrtl.so.1.0.0); installed, a library finds
  # the others in its own folder.
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "$ORIGIN")
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  yanuva_warnings(${target})
endfunction()

# The client statements that the tests driving the module, the suite and the value lists
# make the server run (server/ClientStatementLog.h), logged into a folder of this build's
# test run and checked against the statement checker once they are all done
# (tests/server/ClientStatementCoverageTest.cpp). Each build has its own log; the tests of
# one run append to it concurrently.
set(YANUVA_CLIENT_STATEMENT_FOLDER ${CMAKE_BINARY_DIR}/Testing/client-statements)
set(YANUVA_CLIENT_STATEMENT_LOG ${YANUVA_CLIENT_STATEMENT_FOLDER}/statements.jsonl)
# What such a test needs besides the log named in its environment: the folder made (and
# emptied) before it runs, and the check run after it, as a setup of the fixture the check
# requires, so that running it alone does not run the check and running the check runs all
# of them.
set(YANUVA_CLIENT_STATEMENT_FIXTURES
  FIXTURES_REQUIRED yanuva_client_statement_folder FIXTURES_SETUP yanuva_client_statements)

# Gives the tests gtest_discover_tests found (the CTest variable `list` names them) the
# environment variables ENVIRONMENT, and with SENDS_CLIENT_STATEMENTS the statement log
# above. Set once CTest has read the tests, as gtest_discover_tests' own PROPERTIES option
# splits a list into words (CMake 3.25): only the first variable would reach a test.
function(yanuva_discovered_tests_environment list)
  cmake_parse_arguments(ARG "SENDS_CLIENT_STATEMENTS" "" "ENVIRONMENT" ${ARGN})
  set(environment ${ARG_ENVIRONMENT})
  set(fixtures)
  if(ARG_SENDS_CLIENT_STATEMENTS)
    list(APPEND environment YANUVA_CLIENT_STATEMENT_LOG=${YANUVA_CLIENT_STATEMENT_LOG})
    set(fixtures ${YANUVA_CLIENT_STATEMENT_FIXTURES})
  endif()
  list(JOIN fixtures " " fixtures)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${list}_environment.cmake)
  file(WRITE ${script} "if(${list})\n  set_tests_properties(\${${list}} PROPERTIES\n"
    "    ENVIRONMENT [==[${environment}]==] ${fixtures})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# A GoogleTest executable registered with CTest; tests run headless. SENDS_CLIENT_STATEMENTS:
# its tests drive the module, the suite or the value lists against a server, and log the
# client statements they send for the coverage check above.
function(yanuva_test target)
  cmake_parse_arguments(ARG "SENDS_CLIENT_STATEMENTS" "" "SOURCES;LIBS" ${ARGN})
  # Every test program links the shared test support, which also tells the sanitizers'
  # leak checker what to leave alone.
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} yanuva_test_support GTest::gtest
    GTest::gtest_main GTest::gmock)
  yanuva_warnings(${target})
  set(logged)
  if(ARG_SENDS_CLIENT_STATEMENTS)
    set(logged SENDS_CLIENT_STATEMENTS)
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_LIST ${target}_TESTS)
  yanuva_discovered_tests_environment(${target}_TESTS ${logged}
    ENVIRONMENT QT_QPA_PLATFORM=offscreen YANUVA_BIN_DIR=${CMAKE_BINARY_DIR}/bin)
endfunction()
