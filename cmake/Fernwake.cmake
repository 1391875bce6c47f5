# Build helpers: every folder is picked up by globbing, so adding a source or a test needs no edit here.

set(FERNWAKE_SUBSYSTEMS "" CACHE INTERNAL "")

# A precompiled header: most of a source's compile time went to parsing the same few hundred
# headers again in every file. The library declared PRECOMPILED provides src/<name>/precompiled.h;
# it is compiled once for the libraries (fernwake_pch) and once with the tests' options
# (fernwake_test_pch), and every library from that one on, its tests, the benchmarks and the fuzz
# targets reuse it (FERNWAKE_PCH). The libraries before it have too few sources to gain.
set(FERNWAKE_PCH_HEADER "" CACHE INTERNAL "")
set(FERNWAKE_PCH_SUBSYSTEMS "" CACHE INTERNAL "")

# _fernwake_precompiled(TARGET HEADER DEPS...): an object library that only compiles HEADER, with the
# usage requirements of DEPS, for other targets to reuse.
function(_fernwake_precompiled target header)
  add_library(${target} OBJECT ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_compile_features(${target} PRIVATE cxx_std_20)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARGN})
  target_precompile_headers(${target} PRIVATE ${header})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without its build time inside, a precompiled header is the same file on every build, which
    # the compiler cache needs to reuse the compiles that include it.
    target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()

# fernwake_use_precompiled(TARGET [TESTS]): TARGET reuses the libraries' precompiled header, or the
# tests' one. Nothing when there is none.
function(fernwake_use_precompiled target)
  if(NOT FERNWAKE_PCH_HEADER)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports these two inside the standard library's string code once that code comes from
    # a precompiled header (std::string concatenations, "writing 23 bytes into a region of size
    # 16"); the same sources compile clean when the headers are parsed as system headers. The
    # sanitizer tree's clang build keeps its own checks, and AddressSanitizer checks every access as
    # the suite runs.
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
  if(ARGN STREQUAL "TESTS")
    target_precompile_headers(${target} REUSE_FROM fernwake_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM fernwake_pch)
  endif()
endfunction()

# One static library per top-level folder of src/, declared in link order: every .cpp under
# src/<name>/. KIND is "model" for a subsystem's model library (the layering check keeps models free
# of the UI toolkit, the popups and the views); the other libraries are their own kind.
function(fernwake_subsystem name)
  cmake_parse_arguments(ARG "MODEL;PRECOMPILED" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(fernwake_${name} STATIC ${sources})
  # What links a library compiles its headers as C++20 too.
  target_compile_features(fernwake_${name} PUBLIC cxx_std_20)
  target_include_directories(fernwake_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(fernwake_${name} PUBLIC ${ARG_DEPS})
  if(ARG_MODEL)
    set(FERNWAKE_KIND_${name} model CACHE INTERNAL "")
  else()
    set(FERNWAKE_KIND_${name} ${name} CACHE INTERNAL "")
  endif()
  set(FERNWAKE_SUBSYSTEMS ${FERNWAKE_SUBSYSTEMS} ${name} CACHE INTERNAL "")
  if(FERNWAKE_PCH AND ARG_PRECOMPILED)
    set(FERNWAKE_PCH_HEADER ${PROJECT_SOURCE_DIR}/src/${name}/precompiled.h CACHE INTERNAL "")
    _fernwake_precompiled(fernwake_pch ${FERNWAKE_PCH_HEADER} ${ARG_DEPS})
  endif()
  if(FERNWAKE_PCH_HEADER)
    set(FERNWAKE_PCH_SUBSYSTEMS ${FERNWAKE_PCH_SUBSYSTEMS} ${name} CACHE INTERNAL "")
    fernwake_use_precompiled(fernwake_${name})
  endif()
endfunction()

# After every subsystem is declared: the generated protobuf code of each (its .proto files live
# beside its sources), and the list of libraries the layering check judges includes by.
function(_fernwake_finish)
  set(layers "")
  foreach(name ${FERNWAKE_SUBSYSTEMS})
    string(APPEND layers "${name} ${FERNWAKE_KIND_${name}}\n")
    file(GLOB_RECURSE owned CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.proto)
    if(owned)
      target_link_libraries(fernwake_${name} PUBLIC protobuf::libprotobuf)
      protobuf_generate(TARGET fernwake_${name} PROTOS ${owned}
        IMPORT_DIRS ${PROJECT_SOURCE_DIR}/src PROTOC_OUT_DIR ${PROJECT_BINARY_DIR}/gen)
      # protoc names the files from the project root (gen/src/host/...); the second folder lets code
      # include them by the same path as the sources ("host/assets/....pb.h").
      target_include_directories(fernwake_${name} PUBLIC ${PROJECT_BINARY_DIR}/gen ${PROJECT_BINARY_DIR}/gen/src)
    endif()
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/layering.txt "${layers}")
  # The check needs no build, so it runs in every tree that has tests.
  if(FERNWAKE_TESTS)
    add_test(NAME layering
      COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-layering.sh ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/layering.txt)
    # The check itself, on a small tree with one upward include and one model that includes the UI
    # toolkit.
    set(fixture ${PROJECT_SOURCE_DIR}/tests/layering_fixture)
    add_test(NAME layering_catches_upward_includes
      COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-layering.sh ${fixture}/src ${fixture}/layers.txt)
    set_tests_properties(layering_catches_upward_includes PROPERTIES PASS_REGULAR_EXPRESSION
      "base/top.h:4: includes model/m.h, but model comes after base[^\n]*\nmodel/bad.h:3: includes ui/u.h, but a model \\(model\\) never includes[^\n]*\n[^\n]*2 upward includes")
  endif()
endfunction()
cmake_language(DEFER CALL _fernwake_finish)

# Collects the folders below `root` that directly hold files matching `pattern`.
function(_fernwake_dirs_with out root pattern)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/${pattern})
  set(dirs "")
  foreach(f ${files})
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# Compile options for the test executables' own sources, not for the libraries they test: the test
# command builds the tests' code with less optimisation than the code under test.
set(FERNWAKE_TEST_COMPILE_OPTIONS "" CACHE STRING "Extra compile options of the test executables' own sources")

# Test support shared by all test executables (tests/support/*.cpp), then one executable per folder:
# tests/foundation/collections/*.cpp becomes foundation_collections_tests, linked with the library
# that owns src/foundation/collections/.
function(fernwake_tests)
  file(GLOB support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  add_library(fernwake_test_support STATIC ${support} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(fernwake_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(fernwake_test_support PUBLIC GTest::gtest GTest::gmock fernwake_host)
  if(FERNWAKE_PCH_HEADER)
    # With the tests' own options and definitions, which a precompiled header must match.
    _fernwake_precompiled(fernwake_test_pch "${FERNWAKE_PCH_HEADER};<gtest/gtest.h>;<gmock/gmock.h>"
      fernwake_persistence GTest::gtest GTest::gmock)
    target_compile_definitions(fernwake_test_pch PRIVATE FERNWAKE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_compile_options(fernwake_test_pch PRIVATE ${FERNWAKE_TEST_COMPILE_OPTIONS})
  endif()

  _fernwake_dirs_with(dirs ${PROJECT_SOURCE_DIR}/tests "*.cpp")
  foreach(d ${dirs})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${d})
    if(rel STREQUAL "support" OR rel MATCHES "^support/")
      continue()
    endif()
    string(REPLACE "/" "_" exe ${rel})
    set(exe ${exe}_tests)
    string(REGEX REPLACE "/.*$" "" subsystem "${rel}")
    if(NOT subsystem IN_LIST FERNWAKE_SUBSYSTEMS)
      message(FATAL_ERROR "tests/${rel}/ matches no library under src/")
    endif()
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    add_executable(${exe} ${srcs})
    target_link_libraries(${exe} PRIVATE fernwake_${subsystem} fernwake_test_support GTest::gtest_main GTest::gmock)
    target_compile_definitions(${exe} PRIVATE FERNWAKE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    # A folder's test files compile together, up to eight in one unit: most of a test file's compile
    # time goes to the project's and the standard headers and the templates they instantiate, which
    # a batch parses and instantiates once. So file-local helpers of two test files in one folder
    # need distinct names.
    set_target_properties(${exe} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_compile_options(${exe} PRIVATE ${FERNWAKE_TEST_COMPILE_OPTIONS})
    if(subsystem IN_LIST FERNWAKE_PCH_SUBSYSTEMS)
      fernwake_use_precompiled(${exe} TESTS)
    endif()
    if(TARGET PkgConfig::HTTPLIB)
      target_link_libraries(${exe} PRIVATE PkgConfig::HTTPLIB)
    endif()
    # Tests that talk to the backend stand-in start this program (tests/support/backend_standin.h).
    if(TARGET backend-standin AND subsystem MATCHES "^(ads|analytics|backend|root)$")
      target_compile_definitions(${exe} PRIVATE FERNWAKE_BACKEND_STANDIN="$<TARGET_FILE:backend-standin>")
      add_dependencies(${exe} backend-standin)
    endif()
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "FERNWAKE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endforeach()
endfunction()

# One benchmark executable per bench/*.cpp, linked with every subsystem.
function(fernwake_benchmarks)
  set(benchTargets "")
  file(GLOB benches CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
  # Reference messages that benchmarks compare our formats against (bench/*.proto).
  file(GLOB protos CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.proto)
  add_library(fernwake_bench_protos STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(fernwake_bench_protos PUBLIC protobuf::libprotobuf)
  target_include_directories(fernwake_bench_protos PUBLIC ${PROJECT_BINARY_DIR}/bench_gen)
  if(protos)
    target_sources(fernwake_bench_protos PRIVATE ${protos})
    protobuf_generate(TARGET fernwake_bench_protos PROTOS ${protos} APPEND_PATH
      IMPORT_DIRS ${PROJECT_SOURCE_DIR}/bench PROTOC_OUT_DIR ${PROJECT_BINARY_DIR}/bench_gen)
  endif()
  foreach(b ${benches})
    get_filename_component(n ${b} NAME_WE)
    add_executable(bench_${n} ${b})
    foreach(s ${FERNWAKE_SUBSYSTEMS})
      target_link_libraries(bench_${n} PRIVATE fernwake_${s})
    endforeach()
    target_link_libraries(bench_${n} PRIVATE benchmark::benchmark fernwake_bench_protos)
    fernwake_use_precompiled(bench_${n})
    target_include_directories(bench_${n} PRIVATE ${PROJECT_SOURCE_DIR}/bench ${PROJECT_BINARY_DIR}/bench_gen)
    list(APPEND benchTargets bench_${n})
  endforeach()
  # `ninja benchmarks` builds them and the libraries they need, without the tests.
  add_custom_target(benchmarks DEPENDS ${benchTargets})
endfunction()

# One libFuzzer executable per fuzz/*.cpp; a seed corpus is fuzz/corpus/<name>/.
function(fernwake_fuzzers)
  file(GLOB fuzzers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(f ${fuzzers})
    get_filename_component(n ${f} NAME_WE)
    add_executable(fuzz_${n} ${f})
    foreach(s ${FERNWAKE_SUBSYSTEMS})
      target_link_libraries(fuzz_${n} PRIVATE fernwake_${s})
    endforeach()
    target_link_options(fuzz_${n} PRIVATE -fsanitize=fuzzer)
    fernwake_use_precompiled(fuzz_${n})
  endforeach()
endfunction()
