# Compiler and linker settings of the browser build (Emscripten).
# Exceptions are WebAssembly's own (settings files and stores throw and catch); without them
# Emscripten would turn every throw into an abort.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# cc_web_page(TARGET): links TARGET as the page's module: comboclimb.js and comboclimb.wasm,
# started by web/index.html after the data package and the saved data folder are in place.
function(cc_web_page target)
  set(pre "${PROJECT_SOURCE_DIR}/web/pre.js")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS "${pre}")
  target_link_options(${target} PRIVATE
    "SHELL:--pre-js ${pre}"
    -lidbfs.js
    "SHELL:-s FORCE_FILESYSTEM=1"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=67108864"
    "SHELL:-s MAXIMUM_MEMORY=268435456"
    "SHELL:-s FULL_ES2=1"
    "SHELL:-s MIN_WEBGL_VERSION=1"
    "SHELL:-s FETCH=1"
    # Requests go straight to the network; fetch's IndexedDB cache is never used.
    "SHELL:-s FETCH_SUPPORT_INDEXEDDB=0"
    "SHELL:-s EXIT_RUNTIME=0"
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','ccall','cwrap','UTF8ToString']"
    "SHELL:-s EXPORTED_FUNCTIONS=['_main']"
    # SDL2's Emscripten code calls these library helpers (Emscripten's own SDL2 port adds them;
    # this SDL2 is built from Debian's source): autoResumeAudioContext starts sound on the
    # first tap or key, as browsers require.
    # (A file, since a "$" on the command line would be the shell's.)
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl-library-funcs.json")
endfunction()

# CMake knows no whole-archive linking for Emscripten; its linker (wasm-ld) has GNU ld's flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# cc_node_program(TARGET): links TARGET to run under Node.js with the host's files (NODERAWFS),
# as the replay check runs headless: `node --no-experimental-fetch TARGET.js --headless ...`
# (Node's own fetch would make the loader take the .wasm's path for a URL).
function(cc_node_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    "SHELL:-s ENVIRONMENT=node"
    "SHELL:-s NODERAWFS=1"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=67108864"
    "SHELL:-s MAXIMUM_MEMORY=268435456"
    "SHELL:-s FETCH=1"
    "SHELL:-s FETCH_SUPPORT_INDEXEDDB=0"
    "SHELL:-s EXIT_RUNTIME=1"
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl-library-funcs.json")
endfunction()
