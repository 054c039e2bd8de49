# An install gives its folders and files the modes a package gives them
# (folders 755, files 644, programs 755) whatever the umask of the one who
# installs, and another user starts the tools from it and reads every file:
#   - umask 027 (a hardened host), into a fresh prefix (`--prefix`);
#   - umask 077 (a user's, kept by sudo), staged for the configured prefix
#     (DESTDIR) over the program's folders as an earlier install under that
#     umask left them (700).
# Run as: cmake -DBUILD_DIR=<build tree> -DWORK=<new folder> -DBINDIR=bin
#           -DPROGRAMDIR=lib/morventa8 -DDATADIR=share
#           -DCONFIGURED_PREFIX=<the build tree's CMAKE_INSTALL_PREFIX>
#           -DAPP=ON|OFF -P tests/installmodes.cmake
# Switching to another user takes root; run by another user, the test checks
# the modes alone and says that it leaves the other user out.
cmake_minimum_required(VERSION 3.22)
foreach(var BUILD_DIR WORK BINDIR PROGRAMDIR DATADIR CONFIGURED_PREFIX)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(failures "")
macro(fail text)
  string(APPEND failures "\n  ${text}")
endmacro()

if(EXISTS "${WORK}")
  execute_process(COMMAND chmod -R u+w "${WORK}")
  file(REMOVE_RECURSE "${WORK}")
endif()
file(MAKE_DIRECTORY "${WORK}")

set(programs morventa8-perft morventa8-pdn morventa8-analyse)
if(APP)
  list(APPEND programs morventa8)
endif()

# The other user is nobody, switched to with setpriv, when the test runs as
# root and nobody can reach the work folder.
set(as_other "")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(SETPRIV setpriv)
if(NOT uid STREQUAL "0" OR NOT SETPRIV)
  message(STATUS "Not root, or no setpriv: the modes are checked, another user's start is left out")
else()
  set(as_other "${SETPRIV}" --reuid=65534 --regid=65534 --clear-groups)
  execute_process(COMMAND ${as_other} test -x "${WORK}" RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(STATUS "User 65534 cannot reach ${WORK} (a folder above it is closed to others): another user's start is left out")
    set(as_other "")
  endif()
endif()

# Checks the install below `root`: the modes of every entry, then another user's start of the tools and reading of every
# file.
function(check_install root what)
  execute_process(COMMAND find "${root}" ! -type l -printf "%m %y %P\n"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    fail("${what}: ${root} cannot be listed")
  endif()
  string(REPLACE "\n" ";" listing "${listing}")
  set(seen_program "")
  foreach(line IN LISTS listing)
    if(NOT line MATCHES "^([0-7]+) (.) (.*)$")
      continue()
    endif()
    set(mode "${CMAKE_MATCH_1}")
    set(kind "${CMAKE_MATCH_2}")
    set(entry "${CMAKE_MATCH_3}")
    get_filename_component(name "${entry}" NAME)
    set(wanted 644)
    if(kind STREQUAL "d")
      set(wanted 755)
    elseif(name IN_LIST programs AND entry STREQUAL "${PROGRAMDIR}/${name}")
      set(wanted 755)
      list(APPEND seen_program "${name}")
    endif()
    if(NOT mode STREQUAL wanted)
      fail("${what}: ${root}/${entry} has mode ${mode}, not ${wanted}")
    endif()
  endforeach()
  list(LENGTH seen_program seen)
  list(LENGTH programs all)
  if(NOT seen EQUAL all)
    fail("${what}: of the programs only ${seen_program} are in ${PROGRAMDIR}")
  endif()
  if(as_other)
    # The system's own verdict for that user: every entry readable, every
    # folder open.
    execute_process(COMMAND ${as_other} find "${root}" "(" ! -readable -o -type d ! -executable ")" -print
                    OUTPUT_VARIABLE closed ERROR_VARIABLE errors)
    if(closed OR errors)
      fail("${what}: closed to another user:\n    ${closed}${errors}")
    endif()
    execute_process(COMMAND ${as_other} env ASAN_OPTIONS=detect_leaks=0 "${root}/${BINDIR}/morventa8-pdn" --help
                    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text
                    TIMEOUT 120)
    if(NOT code EQUAL 0 OR NOT text MATCHES "^usage: morventa8-pdn")
      fail("${what}: morventa8-pdn --help as another user gave (${code}):\n${text}")
    endif()
    # A variant read from the data through the program folder's links.
    execute_process(COMMAND ${as_other} env ASAN_OPTIONS=detect_leaks=0 "${root}/${BINDIR}/morventa8-perft"
                            --variant "Turkish Checkers" 2
                    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text
                    TIMEOUT 120)
    if(NOT code EQUAL 0 OR NOT text MATCHES "\n2 [0-9]+")
      fail("${what}: morventa8-perft --variant \"Turkish Checkers\" 2 as another user gave (${code}):\n${text}")
    endif()
  endif()
  if(APP)
    if(NOT EXISTS "${root}/${DATADIR}/applications/morventa8.desktop" OR
       NOT EXISTS "${root}/${PROGRAMDIR}/install_manifest.txt")
      fail("${what}: the desktop entry or the list of installed files is missing")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# umask 027, a fresh prefix.
set(prefix "${WORK}/prefix 027")
execute_process(COMMAND sh -c [[umask 027 && exec "$0" --install "$1" --prefix "$2"]]
                        "${CMAKE_COMMAND}" "${BUILD_DIR}" "${prefix}"
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
if(NOT code EQUAL 0)
  fail("cmake --install under umask 027 failed (${code}):\n${text}")
else()
  check_install("${prefix}" "umask 027")
endif()

# umask 077, staged, over the program's folders as an earlier install under
# that umask left them.
set(stage "${WORK}/stage 077")
# The folders down to the configured prefix are the test's, opened as a
# system's are.
set(folder "${stage}")
file(MAKE_DIRECTORY "${stage}${CONFIGURED_PREFIX}")
string(REPLACE "/" ";" parts "${CONFIGURED_PREFIX}")
foreach(part "" ${parts})
  string(APPEND folder "/${part}")
  execute_process(COMMAND chmod 755 "${folder}")
endforeach()
foreach(folder "${PROGRAMDIR}" "${DATADIR}/morventa8")
  file(MAKE_DIRECTORY "${stage}${CONFIGURED_PREFIX}/${folder}")
  execute_process(COMMAND chmod 700 "${stage}${CONFIGURED_PREFIX}/${folder}")
endforeach()
execute_process(COMMAND sh -c [[umask 077 && DESTDIR="$2" exec "$0" --install "$1"]]
                        "${CMAKE_COMMAND}" "${BUILD_DIR}" "${stage}"
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
if(NOT code EQUAL 0)
  fail("cmake --install under umask 077 with DESTDIR failed (${code}):\n${text}")
else()
  check_install("${stage}${CONFIGURED_PREFIX}" "umask 077, staged")
endif()

execute_process(COMMAND chmod -R u+w "${WORK}")
file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "The install under a strict umask:${failures}")
endif()
message(STATUS "Installed under umask 027 and 077: folders 755, files 644, programs 755")
