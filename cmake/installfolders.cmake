# The first step of an install: every folder it puts files in is made here,
# each one missing on the way given the folder modes, and the program's own
# folders (which an earlier install may have made under a stricter umask)
# given them again. CMake would make a missing folder with the mode the umask
# leaves (750 or 700 under 027 or 077), closed to other users. Set by the
# install rules:
#   M8_FOLDERS       the folders files go into, below the prefix or absolute
#   M8_OWN_FOLDERS   the program's own folders among them
#   M8_FOLDER_MODES  the modes (PERMISSIONS of file(CHMOD))
function(m8_made_folder path)
  if(path STREQUAL "" OR IS_DIRECTORY "${path}")
    return()
  endif()
  get_filename_component(parent "${path}" DIRECTORY)
  if(NOT parent STREQUAL path)
    m8_made_folder("${parent}")
  endif()
  file(MAKE_DIRECTORY "${path}")
  file(CHMOD "${path}" PERMISSIONS ${M8_FOLDER_MODES})
endfunction()

foreach(folder IN LISTS M8_FOLDERS)
  # (The install script runs under CMake's oldest policies: no IN_LIST.)
  list(FIND M8_OWN_FOLDERS "${folder}" own)
  if(NOT IS_ABSOLUTE "${folder}")
    set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
  endif()
  set(path "$ENV{DESTDIR}${folder}")
  m8_made_folder("${path}")
  if(own GREATER -1)
    file(CHMOD "${path}" PERMISSIONS ${M8_FOLDER_MODES})
  endif()
endforeach()
