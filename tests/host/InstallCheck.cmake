# Installs the build into a fresh folder, as `cmake --install build --prefix DIR` does, and
# checks what a desktop needs: the command, the module beside the host, the desktop entry
# and the icons; the installed command then runs (its libraries found where they lie).
# Run with -DBUILD_DIR=<build folder>; the folder is removed at the end.
string(RANDOM LENGTH 8 suffix)
set(prefix "$ENV{TMPDIR}")
if(NOT prefix)
  set(prefix /tmp)
endif()
set(prefix "${prefix}/yanuva-install-${suffix}")

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE installed OUTPUT_QUIET ERROR_VARIABLE install_errors)
set(failures "")
if(NOT installed EQUAL 0)
  string(APPEND failures "cmake --install failed: ${install_errors}\n")
endif()
foreach(path
    bin/yanuva-host
    share/applications/yanuva-host.desktop
    share/icons/hicolor/scalable/apps/yanuva-host.svg
    share/icons/hicolor/48x48/apps/yanuva-host.png)
  if(NOT EXISTS ${prefix}/${path})
    string(APPEND failures "missing ${path}\n")
  endif()
endforeach()
file(GLOB modules ${prefix}/lib*/yanuva/ZIrIrida.ymdl ${prefix}/lib/*/yanuva/ZIrIrida.ymdl)
if(NOT modules)
  string(APPEND failures "missing the module file beside the host\n")
endif()
if(EXISTS ${prefix}/share/applications/yanuva-host.desktop)
  file(READ ${prefix}/share/applications/yanuva-host.desktop entry)
  foreach(line "Name=Plan Educacional" "Exec=yanuva-host" "Icon=yanuva-host" "Type=Application")
    string(FIND "${entry}" "${line}\n" at)
    if(at EQUAL -1)
      string(APPEND failures "the desktop entry lacks ${line}\n")
    endif()
  endforeach()
endif()
execute_process(COMMAND ${prefix}/bin/yanuva-host --version
  RESULT_VARIABLE ran OUTPUT_VARIABLE version ERROR_VARIABLE version_errors)
if(NOT ran EQUAL 0 OR NOT version MATCHES "FileVersion=18.0.1.1")
  string(APPEND failures "the installed yanuva-host --version: ${ran} ${version}${version_errors}\n")
endif()

file(REMOVE_RECURSE ${prefix})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
