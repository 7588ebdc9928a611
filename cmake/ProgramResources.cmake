# orvane_program_resources(TARGET DESCRIPTION text PRODUCT text [VERSION x.y.z] [ICON file]
#                          [DPI_AWARE value] [COMMON_CONTROLS_6])
# Gives a shipped program its version information, its application manifest (run as the
# invoking user, Windows 7 to 11; DPI_AWARE: the dpiAware element's value, none without it;
# COMMON_CONTROLS_6: the themed common controls) and, where named, its icon. Texts may be
# Chinese (the resource script is UTF-8).
set(ORVANE_PROGRAM_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})

function(orvane_program_resources target)
  cmake_parse_arguments(P "COMMON_CONTROLS_6" "DESCRIPTION;PRODUCT;VERSION;ICON;DPI_AWARE" "" ${ARGN})
  set(version 1.0.0)
  if(P_VERSION)
    set(version ${P_VERSION})
  endif()
  string(REPLACE "." "," version_numbers "${version},0")
  get_target_property(file_name ${target} OUTPUT_NAME)
  if(NOT file_name)
    set(file_name ${target})
  endif()
  set(description "${P_DESCRIPTION}")
  set(product "${P_PRODUCT}")

  set(manifest_extra "")
  if(DEFINED P_DPI_AWARE)
    string(APPEND manifest_extra
      "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
      "    <windowsSettings>\n"
      "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">${P_DPI_AWARE}</dpiAware>\n"
      "    </windowsSettings>\n"
      "  </application>\n")
  endif()
  if(P_COMMON_CONTROLS_6)
    string(APPEND manifest_extra
      "  <dependency>\n"
      "    <dependentAssembly>\n"
      "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"\n"
      "                        processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>\n"
      "    </dependentAssembly>\n"
      "  </dependency>\n")
  endif()
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${file_name}.exe.manifest)
  configure_file(${ORVANE_PROGRAM_RESOURCES_DIR}/ProgramManifest.xml.in ${manifest} @ONLY)

  set(icon_line "")
  if(P_ICON)
    set(icon_line "1 ICON \"${P_ICON}\"")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${file_name}_program.rc)
  configure_file(${ORVANE_PROGRAM_RESOURCES_DIR}/ProgramResources.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc} ${P_ICON})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${manifest};${P_ICON}")
endfunction()

# orvane_program_icon(OUTPUT_VARIABLE doravel|connect): the program's icon, drawn at build time.
function(orvane_program_icon variable program)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(icon ${CMAKE_CURRENT_BINARY_DIR}/${program}.ico)
  add_custom_command(OUTPUT ${icon}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/make_program_icon.py ${program} ${icon}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_program_icon.py ${PROJECT_SOURCE_DIR}/tools/shape_canvas.py
    COMMENT "Drawing ${program}'s icon")
  set(${variable} ${icon} PARENT_SCOPE)
endfunction()
