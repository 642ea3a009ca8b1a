# Installs a build into an empty prefix and checks what a desktop needs: the program that the
# desktop file's Exec= starts in bin/, the desktop file in share/applications/, the icon that its
# Icon= names in the hicolor theme or in share/pixmaps, and nothing else (no test or developer
# programs); the desktop file must pass desktop-file-validate.
# cmake -DBUILD=<build folder> -DPREFIX=<folder> -DVALIDATE=<desktop-file-validate> -P this file
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

set(desktop "${PREFIX}/share/applications/kelvora.desktop")
if(NOT EXISTS "${desktop}")
  message(FATAL_ERROR "no share/applications/kelvora.desktop")
endif()
file(STRINGS "${desktop}" exec REGEX "^Exec=")
file(STRINGS "${desktop}" icon REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" program "${exec}")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
if(NOT program STREQUAL "kelvora" OR icon STREQUAL "" OR icon MATCHES "/")
  message(FATAL_ERROR "Exec= must start the program by name and Icon= name an icon: '${exec}', '${icon}'")
endif()

file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
file(GLOB icons RELATIVE "${PREFIX}" "${PREFIX}/share/icons/hicolor/*/apps/${icon}.png"
     "${PREFIX}/share/icons/hicolor/scalable/apps/${icon}.svg" "${PREFIX}/share/pixmaps/${icon}.png")
if(NOT icons)
  message(FATAL_ERROR "no icon '${icon}' installed; installed: ${installed}")
endif()
set(expected "bin/${program}" share/applications/kelvora.desktop ${icons})
list(SORT expected)
list(SORT installed)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed: ${installed}\nexpected: ${expected}")
endif()
execute_process(COMMAND test -x "${PREFIX}/bin/${program}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "bin/${program} is not executable")
endif()

if(NOT VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is missing (Debian package desktop-file-utils)")
endif()
execute_process(COMMAND "${VALIDATE}" "${desktop}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "desktop-file-validate:\n${out}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
