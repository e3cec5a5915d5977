# Installs the kit into a scratch prefix, then configures, builds and runs
# a separate project that finds it with find_package.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "consumer configure failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "consumer build failed")
endif()
execute_process(COMMAND ${WORK_DIR}/build/consumer RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "consumer run failed")
endif()

# The pkg-config file must point into the prefix it was installed to.
find_program(PKG_CONFIG NAMES pkg-config pkgconf)
if(PKG_CONFIG)
  file(GLOB_RECURSE pc_files ${WORK_DIR}/prefix/*/lightingkit.pc)
  list(GET pc_files 0 pc_file)
  get_filename_component(pc_dir ${pc_file} DIRECTORY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir}
      ${PKG_CONFIG} --cflags lightingkit
    OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  file(REAL_PATH ${WORK_DIR}/prefix/include expected)
  string(REGEX REPLACE "^-I" "" actual "${cflags}")
  file(REAL_PATH "${actual}" actual)
  if(NOT result EQUAL 0 OR NOT actual STREQUAL expected)
    message(FATAL_ERROR "pkg-config gives '${cflags}', expected -I${expected}")
  endif()

  # The README's pkg-config command: the libraries found at run time
  # through an rpath to the libdir that pkg-config names.
  if(C_COMPILER)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir}
        ${PKG_CONFIG} --cflags --libs lightingkit
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir}
        ${PKG_CONFIG} --variable=libdir lightingkit
      OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    execute_process(COMMAND ${C_COMPILER} ${CONSUMER_SOURCE}/consumer.c ${flags} -Wl,-rpath,${libdir}
        -o ${WORK_DIR}/pkg_config_consumer
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "the pkg-config consumer did not build")
    endif()
    execute_process(COMMAND ${WORK_DIR}/pkg_config_consumer RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "the pkg-config consumer failed: ${result}")
    endif()
  endif()
endif()
