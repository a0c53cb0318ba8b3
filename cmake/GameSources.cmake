# The game library's sources, shared by the desktop and the browser build: every .cpp of the game folders,
# plus the piece data built into the game (what it falls back on when assets/data is broken), made from
# the files themselves; editing one of them re-runs this step.
file(GLOB_RECURSE BW_GAME_SRC CONFIGURE_DEPENDS
  src/data/*.cpp src/rules/*.cpp src/play/*.cpp src/screens/*.cpp src/services/*.cpp src/scenes/*.cpp)
set(BW_PIECE_FILES shapes.json DataPercentChallenger.txt DataPercentChallengerQuestScore.txt DataPercentClassic.txt)
foreach(piece_file ${BW_PIECE_FILES})
  string(MAKE_C_IDENTIFIER "${piece_file}" piece_var)
  file(READ "${CMAKE_SOURCE_DIR}/assets/data/${piece_file}" "BW_PIECES_${piece_var}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/data/${piece_file}")
endforeach()
configure_file(src/data/BuiltinPieceData.cpp.in "${CMAKE_BINARY_DIR}/generated/BuiltinPieceData.cpp" @ONLY)
list(APPEND BW_GAME_SRC "${CMAKE_BINARY_DIR}/generated/BuiltinPieceData.cpp")
