# lighting_use_wine_server(): every test of the calling directory, also
# those added after the call, waits for the shared Wine server (see
# wine_server.cmake). Each directory that adds tests calls it once; it does
# nothing unless the tests run under Wine.
function(lighting_use_wine_server)
  if(CMAKE_CROSSCOMPILING AND LIGHTING_WINESERVER)
    cmake_language(DEFER CALL lighting_require_wine_server)
  endif()
endfunction()

function(lighting_require_wine_server)
  get_directory_property(tests TESTS)
  list(FILTER tests EXCLUDE REGEX "^wine_server_")
  if(tests)
    set_property(TEST ${tests} APPEND PROPERTY FIXTURES_REQUIRED wine_server)
  endif()
endfunction()
