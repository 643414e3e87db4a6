# What a fuzz target's folder sets up when it is configured as a project of its own (by
# scripts/fuzz.sh): the language level of the tree, and the tree's strict warnings. Included right
# after the folder's own project() call; sets _root to the tree's root.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(_root ${CMAKE_CURRENT_SOURCE_DIR}/../../..)
include(${_root}/cmake/Strict.cmake)
