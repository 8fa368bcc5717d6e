# cmake -DFROM=<qml output folder> -DTO=<data folder> -P copyqmlmodules.cmake
# Copies what the QML engine reads of the compiled-in modules (qmldir, type information, and the QML
# files that tools open), leaving out the static plugin archives beside them.
file(COPY ${FROM}/ DESTINATION ${TO}
     FILES_MATCHING PATTERN "qmldir" PATTERN "*.qmltypes" PATTERN "*.qml" PATTERN "*.js")
