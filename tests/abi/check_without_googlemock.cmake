# Configures the kit where GoogleTest is found without GoogleMock, as
# libgtest-dev installs it alone: a package config of GoogleTest's own
# targets (those of GTEST_DIR) and none of GoogleMock's. The libraries and
# the example build and run, and the test run fails naming the package
# that is missing. Without a build type the kit builds as RelWithDebInfo.
include(${CMAKE_CURRENT_LIST_DIR}/run_checked.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(config_dir ${WORK_DIR}/gtest-without-gmock)
file(WRITE ${config_dir}/GTestConfig.cmake
  "include(CMakeFindDependencyMacro)\nfind_dependency(Threads)\ninclude(\"${GTEST_DIR}/GTestTargets.cmake\")\n")
set(build ${WORK_DIR}/build)
# The default build type's flags left out: what matters is what builds,
# and it builds in half the time unoptimised.
lighting_run_checked("configure" COMMAND ${CMAKE_COMMAND} -S ${KIT_SOURCE_DIR} -B ${build} -G ${GENERATOR}
  -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DGTest_DIR=${config_dir}
  -DCMAKE_C_FLAGS_RELWITHDEBINFO= -DCMAKE_CXX_FLAGS_RELWITHDEBINFO= -DLIGHTING_BUILD_BENCHMARKS=OFF)
load_cache(${build} READ_WITH_PREFIX cached_ CMAKE_BUILD_TYPE)
if(NOT cached_CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  message(FATAL_ERROR "the kit on its own without a build type builds as '${cached_CMAKE_BUILD_TYPE}'")
endif()
lighting_run_checked("build" COMMAND ${CMAKE_COMMAND} --build ${build} --parallel ${JOBS})
lighting_run_checked("the example" COMMAND ${build}/examples/orvo_host --list)

execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${build} --output-on-failure
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the test run passed without GoogleMock:\n${output}")
endif()
if(NOT output MATCHES "GoogleMock not found \\(Debian: libgmock-dev\\)")
  message(FATAL_ERROR "the failed test run does not name libgmock-dev alone:\n${output}")
endif()
