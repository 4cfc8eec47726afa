# The completion scripts: real script files here, embedded into the program
# as char arrays by cmake/embed_text.cmake, so that the native and the cross
# build need no shell tool to carry them.
set(TVANE_COMPLETION_TEMPLATES
  bash ${CMAKE_CURRENT_LIST_DIR}/bash.sh kBashScript
  zsh ${CMAKE_CURRENT_LIST_DIR}/zsh.zsh kZshScript
  fish ${CMAKE_CURRENT_LIST_DIR}/fish.fish kFishScript
  powershell ${CMAKE_CURRENT_LIST_DIR}/powershell.ps1 kPowerShellScript)
# Packaging fills the same templates for the cross build.
set_property(GLOBAL PROPERTY TVANE_COMPLETION_TEMPLATES ${TVANE_COMPLETION_TEMPLATES})

set(generatedDir ${CMAKE_CURRENT_BINARY_DIR}/generated)
set(generatedHeaders "")
set(templates ${TVANE_COMPLETION_TEMPLATES})
while(templates)
  list(POP_FRONT templates shell template symbol)
  set(header ${generatedDir}/cli/completion_scripts/${shell}_script.h)
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${template} -DOUTPUT=${header}
            -DNAMESPACE=tvane::cli::scripts -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
    DEPENDS ${template} ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
    COMMENT "Embedding the ${shell} completion script"
    VERBATIM)
  list(APPEND generatedHeaders ${header})
endwhile()

target_sources(tvane_cli PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../completion_request.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../completion_script.cpp
  ${generatedHeaders})
target_include_directories(tvane_cli PRIVATE ${generatedDir})
