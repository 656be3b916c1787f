# Installation of the suite's programs: the executables in bin/, the templates, help and schema
# in share/dorvane/, a desktop entry and an icon for every window program. The build folder's
# bin/ gets Report/ and Yardim/ as links to the checkout, so every program built there finds
# them as an installed one does.
#
#   dorvane_install_program(TARGET target NAME "Türkçe ad" COMMENT "Türkçe açıklama"
#                           [ICON file.svg] [CATEGORIES Office ...] [COMMAND_LINE])
#
# installs the target's executable; unless COMMAND_LINE is given it also writes
# share/applications/<target>.desktop (Name and Comment in Turkish, English as the default
# entry) and installs the icon (default: cmake/icons/<target>.svg, else cmake/icons/dorvane.svg)
# as share/icons/hicolor/scalable/apps/<target>.svg.
include(GNUInstallDirs)

set(DORVANE_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/dorvane)
# Programs find share/dorvane relative to their own folder, so a package can be relocated.
file(RELATIVE_PATH DORVANE_SHARE_FROM_BIN ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${DORVANE_SHARE_DIR})

set(DORVANE_DESKTOP_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/program.desktop.in)
set(DORVANE_ICON_DIR ${CMAKE_CURRENT_LIST_DIR}/icons)

function(dorvane_install_program)
  cmake_parse_arguments(P "COMMAND_LINE" "TARGET;NAME;COMMENT;ICON" "CATEGORIES" ${ARGN})
  install(TARGETS ${P_TARGET} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY DORVANE_INSTALLED_PROGRAMS ${P_TARGET})
  if(P_COMMAND_LINE)
    return()
  endif()
  if(NOT P_ICON)
    set(P_ICON ${DORVANE_ICON_DIR}/${P_TARGET}.svg)
    if(NOT EXISTS ${P_ICON})
      set(P_ICON ${DORVANE_ICON_DIR}/dorvane.svg)
    endif()
  endif()
  if(NOT P_CATEGORIES)
    set(P_CATEGORIES Office)
  endif()
  set(DESKTOP_NAME ${P_NAME})
  set(DESKTOP_COMMENT ${P_COMMENT})
  set(DESKTOP_EXEC ${P_TARGET})
  set(DESKTOP_ICON ${P_TARGET})
  set(DESKTOP_CATEGORIES "${P_CATEGORIES}") # a list: Office;Finance
  set(entry ${CMAKE_BINARY_DIR}/desktop/${P_TARGET}.desktop)
  configure_file(${DORVANE_DESKTOP_TEMPLATE} ${entry} @ONLY)
  install(FILES ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${P_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${P_TARGET}.svg)
endfunction()

# Report/, Yardim/ and the schema, shared by every program.
function(dorvane_install_shared_files)
  foreach(folder Report Yardim)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${folder})
      install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} DESTINATION ${DORVANE_SHARE_DIR}
              PATTERN "README.md" EXCLUDE)
    endif()
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/db/schema.sql ${PROJECT_SOURCE_DIR}/db/ililce.csv
          DESTINATION ${DORVANE_SHARE_DIR}/db)
endfunction()

# Every program built into the bin folder finds the templates and help beside it.
function(dorvane_link_shared_folders bin)
  file(MAKE_DIRECTORY ${bin})
  foreach(folder Report Yardim)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${folder} AND NOT EXISTS ${bin}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${bin}/${folder} SYMBOLIC)
    endif()
  endforeach()
endfunction()
