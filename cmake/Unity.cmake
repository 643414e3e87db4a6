# Files compiled together in batches (CMake's unity builds): each test file's own lines cost little
# next to the toolkit and fixture headers every one of them parses again, so a fresh build spends
# most of its time on the same headers. Eight files to a batch keeps both processors busy and a
# change to one file from recompiling too much. A name defined twice in the same batch (two files'
# helpers in unnamed namespaces) is a compile error, so it is found at once.
option(TAVELIN_UNITY "Compile each target's files in batches" ON)
set(CMAKE_UNITY_BUILD ${TAVELIN_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
