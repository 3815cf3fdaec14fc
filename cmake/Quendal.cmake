# Helpers shared by every folder's CMakeLists.txt.

find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
include(GoogleTest)

# quendal_test(NAME src... LIBS lib...): one GoogleTest program registered with CTest, run from the
# source tree so that fixtures are found by relative path.
function(quendal_test name)
  if(QUENDAL_FUZZ)
    return()  # a fuzzing build makes the fuzz targets only
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE QUENDAL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             QUENDAL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # A parameterised case is named by what it tests (its name generator), never by a dump of its bytes.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# quendal_fuzz(NAME src... LIBS lib...): a libFuzzer target, built only with QUENDAL_FUZZ (clang).
function(quendal_fuzz name)
  if(NOT QUENDAL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# quendal_bench(NAME src... LIBS lib...): a Google Benchmark program.
function(quendal_bench name)
  find_package(benchmark REQUIRED)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt, so that a subsystem's tests,
# benchmarks or fuzz targets appear as soon as its folder exists.
function(quendal_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# quendal_cli_link(lib...): a subsystem's libraries that quendal-cli (tools/) links with.
function(quendal_cli_link)
  set_property(GLOBAL APPEND PROPERTY QUENDAL_CLI_LIBS ${ARGN})
endfunction()

# quendal_embed(TARGET SYMBOL FILE): compiles FILE's bytes into TARGET as
#   extern const std::span<const uint8_t> SYMBOL;
# regenerated whenever FILE changes.
function(quendal_embed target symbol file)
  get_filename_component(abs ${file} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${abs})
  file(READ ${abs} hex HEX)
  string(LENGTH "${hex}" hexlen)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
  if(hexlen EQUAL 0)
    set(bytes "0")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embed_${symbol}.cpp)
  file(WRITE ${out}.new "#include <cstddef>\n#include <cstdint>\n#include <span>\n"
    "extern const std::span<const uint8_t> ${symbol};\n"
    "alignas(4) static const uint8_t k_${symbol}[] = {\n${bytes}\n};\n"
    "const std::span<const uint8_t> ${symbol}(k_${symbol}, ${hexlen} / 2);\n")
  file(COPY_FILE ${out}.new ${out} ONLY_IF_DIFFERENT)
  target_sources(${target} PRIVATE ${out})
endfunction()
