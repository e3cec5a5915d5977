# Installs the Windows build into a scratch prefix and makes an import
# library of each DLL in LIBRARIES from its installed module-definition
# file with DLLTOOL, as a host without the MinGW import libraries does;
# then links HOST_SOURCE with C_COMPILER against those alone and runs it
# (through EMULATOR, when cross-compiled) beside the installed DLLs.
include(${CMAKE_CURRENT_LIST_DIR}/../abi/run_checked.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(host_dir ${WORK_DIR}/host)
lighting_run_checked("install" COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
file(MAKE_DIRECTORY ${host_dir})
set(import_libraries)
foreach(lib IN LISTS LIBRARIES)
  lighting_run_checked("${DLLTOOL} on lib/${lib}.def"
    COMMAND ${DLLTOOL} -m i386:x86-64 -d ${prefix}/lib/${lib}.def -l ${host_dir}/${lib}.lib)
  list(APPEND import_libraries ${host_dir}/${lib}.lib)
  file(COPY ${prefix}/bin/${lib}.dll DESTINATION ${host_dir})
endforeach()
get_filename_component(source_dir ${HOST_SOURCE} DIRECTORY)
lighting_run_checked("the host's build"
  COMMAND ${C_COMPILER} -std=c11 -Wall -Wextra -Werror -static -I${prefix}/include -I${source_dir}
          ${HOST_SOURCE} ${import_libraries} -o ${host_dir}/def_import_host.exe)
lighting_run_checked("the host" COMMAND ${EMULATOR} ${host_dir}/def_import_host.exe WORKING_DIRECTORY ${host_dir})
