# cmake -DBUILD=<build dir> -DWORK=<scratch dir> -DBINDIR=games -DAPP_ID=... -DVERSION=... -P InstallRun.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere ${WORK}/data)
set(prefix ${WORK}/prefix)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(f ${BINDIR}/crossway share/crossway/Scenes/Main.scene.json share/applications/${APP_ID}.desktop
          share/icons/hicolor/48x48/apps/crossway.png share/icons/hicolor/256x256/apps/crossway.png
          share/man/man6/crossway.6.gz share/metainfo/${APP_ID}.metainfo.xml)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# From another folder, with no hint where the assets are: the binary looks beside itself.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=CROSSWAY_ASSETS
                        ${prefix}/${BINDIR}/crossway --headless --frames 600 --report --data-dir ${WORK}/data
                WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}):\n${err}")
endif()
string(JSON frames GET "${out}" frames)
string(JSON scene GET "${out}" scene)
if(NOT frames EQUAL 600 OR NOT scene STREQUAL "Main")
  message(FATAL_ERROR "unexpected report: ${out}")
endif()
file(REAL_PATH ${prefix}/share/crossway assets)
string(FIND "${err}" "assets: ${assets}" at)
if(at LESS 0)
  message(FATAL_ERROR "the installed game did not take the installed assets:\n${err}")
endif()
string(FIND "${err}" "[error]" at)
if(NOT at LESS 0)
  message(FATAL_ERROR "the installed game logged errors:\n${err}")
endif()

execute_process(COMMAND ${prefix}/${BINDIR}/crossway --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT version STREQUAL "crossway ${VERSION}")
  message(FATAL_ERROR "--version printed '${version}'")
endif()

# The desktop's own checkers, where Debian's packages of them are installed.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/${APP_ID}.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE msg ERROR_VARIABLE msg)
  if(NOT rc EQUAL 0 OR NOT msg STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${msg}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${prefix}/share/metainfo/${APP_ID}.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE msg ERROR_VARIABLE msg)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${msg}")
  endif()
endif()
file(REMOVE_RECURSE ${WORK})
