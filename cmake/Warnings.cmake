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
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  yanuva_warnings(${target})
endfunction()

# A GoogleTest executable registered with CTest; tests run headless.
function(yanuva_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  # Every test program links the shared test support, which also tells the sanitizers'
  # leak checker what to leave alone.
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} yanuva_test_support GTest::gtest
    GTest::gtest_main GTest::gmock)
  yanuva_warnings(${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen\\;YANUVA_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
