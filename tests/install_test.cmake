# Installs the build into a scratch root the way the Debian package does (prefix /usr) and checks
# what a desktop relies on: the program, a launcher entry that starts it and names its icon, the
# icon itself, and software-centre data pointing at the launcher; both Freedesktop validators
# must accept the installed files.
# Run as: cmake -DBUILD_DIR=<build tree> -DSTAGE=<scratch folder> -DAPP_ID=<id> -P install_test.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${STAGE}")
set(ENV{DESTDIR} "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(usr "${STAGE}/usr")
set(desktop "${usr}/share/applications/${APP_ID}.desktop")
set(metainfo "${usr}/share/metainfo/${APP_ID}.metainfo.xml")
foreach(path bin/tavelin2_P share/applications/${APP_ID}.desktop
             share/icons/hicolor/scalable/apps/${APP_ID}.svg
             share/icons/hicolor/16x16/apps/${APP_ID}.png
             share/icons/hicolor/128x128/apps/${APP_ID}.png share/metainfo/${APP_ID}.metainfo.xml
             share/doc/tavelin2/handbuch.md share/doc/tavelin2/bilder/seite1.png)
    if(NOT EXISTS "${usr}/${path}")
        message(FATAL_ERROR "not installed: /usr/${path}")
    endif()
endforeach()
execute_process(COMMAND test -x "${usr}/bin/tavelin2_P" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "/usr/bin/tavelin2_P is not executable")
endif()

# The validators check the entry's form, not that it starts what was installed.
file(STRINGS "${desktop}" exec REGEX "^Exec=")
file(STRINGS "${desktop}" icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=tavelin2_P")
    message(FATAL_ERROR "desktop entry starts '${exec}', not the installed tavelin2_P")
endif()
string(REPLACE "Icon=" "" icon "${icon}")
if(NOT EXISTS "${usr}/share/icons/hicolor/scalable/apps/${icon}.svg")
    message(FATAL_ERROR "desktop entry names icon '${icon}', which is not installed")
endif()

file(READ "${metainfo}" component)
string(REGEX MATCH "<id>([^<]*)</id>" _ "${component}")
if(NOT CMAKE_MATCH_1 STREQUAL APP_ID)
    message(FATAL_ERROR "metainfo has id '${CMAKE_MATCH_1}', expected '${APP_ID}'")
endif()
string(REGEX MATCH "<launchable type=\"desktop-id\">([^<]*)</launchable>" _ "${component}")
if(NOT EXISTS "${usr}/share/applications/${CMAKE_MATCH_1}")
    message(FATAL_ERROR "metainfo launches '${CMAKE_MATCH_1}', which is not installed")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
# desktop-file-validate exits 0 on warnings and hints; any remark at all counts as a failure.
execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop}"
                RESULT_VARIABLE result OUTPUT_VARIABLE remarks ERROR_VARIABLE remarks)
if(NOT result EQUAL 0 OR NOT remarks STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate rejects the desktop entry:\n${remarks}")
endif()
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${metainfo}"
                RESULT_VARIABLE result OUTPUT_VARIABLE remarks ERROR_VARIABLE remarks)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli rejects the metainfo:\n${remarks}")
endif()
message(STATUS "installed files complete; desktop-file-validate and appstreamcli accept them")
