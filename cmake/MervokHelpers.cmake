# Precompiled Qt headers. Parsing the Qt headers is most of the compile time of a file here, so
# each header set is compiled once per build and reused by every target that has the same kind
# of code and flags: libraries (-fPIC) and programs (-fPIE) get their own, and only the widget
# code sees the widget headers. Qt Sql is left out on purpose: only bot/store may include it, and
# a header the PCH brings in would hide a missing #include from that rule. Qt Test is left out
# too: its headers read QT_TESTCASE_BUILDDIR, which differs for every test folder, and GCC rejects
# a precompiled header when such a macro differs.
# -DMERVOK_PCH=OFF builds without them (to check that every file includes what it uses).
option(MERVOK_PCH "Precompile the Qt headers" ON)
set(MERVOK_PCH_CORE
    <QObject> <QString> <QStringList> <QByteArray> <QList> <QHash> <QMap> <QSet> <QVariant>
    <QDateTime> <QDir> <QFile> <QFileInfo> <QSaveFile> <QTimer> <QPointer> <QRegularExpression>
    <QCoreApplication> <QTextStream> <QJsonDocument> <QJsonObject> <QJsonArray> <QUrl>
    <QElapsedTimer> <QRandomGenerator> <QStringEncoder> <QStringDecoder> <QProcess> <QTemporaryDir>
    <QTemporaryFile> <QSettings> <QMetaObject> <QSharedPointer> <QThread> <QMutex>
    <functional> <memory> <vector> <algorithm> <optional>)
set(MERVOK_PCH_WIDGETS ${MERVOK_PCH_CORE}
    <QApplication> <QWidget> <QDialog> <QMainWindow> <QLabel> <QPushButton> <QToolButton>
    <QCheckBox> <QRadioButton> <QComboBox> <QLineEdit> <QSpinBox> <QPlainTextEdit> <QTextEdit>
    <QVBoxLayout> <QHBoxLayout> <QFormLayout> <QGridLayout> <QGroupBox> <QTabWidget>
    <QStackedWidget> <QTableView> <QTreeWidget> <QListWidget> <QHeaderView> <QMenu> <QAction>
    <QToolBar> <QDialogButtonBox> <QMessageBox> <QFileDialog> <QAbstractTableModel>
    <QStandardItemModel> <QScreen> <QPainter> <QIcon>)

# The targets that own each precompiled header set; the others reuse theirs. A library host is a
# static library, a program host a program, so that -fPIC and -fPIE each match.
if(MERVOK_PCH)
    set(pch_dir ${CMAKE_CURRENT_LIST_DIR}/pch)
    add_library(mervok_pch_core STATIC ${pch_dir}/host.cpp)
    target_link_libraries(mervok_pch_core PRIVATE Qt6::Core)
    target_precompile_headers(mervok_pch_core PRIVATE ${MERVOK_PCH_CORE})
    add_library(mervok_pch_widgets STATIC ${pch_dir}/host.cpp)
    target_link_libraries(mervok_pch_widgets PRIVATE Qt6::Widgets)
    target_precompile_headers(mervok_pch_widgets PRIVATE ${MERVOK_PCH_WIDGETS})
    set_target_properties(mervok_pch_core mervok_pch_widgets PROPERTIES POSITION_INDEPENDENT_CODE ON)
    add_executable(mervok_pch_test_core ${pch_dir}/main.cpp)
    target_link_libraries(mervok_pch_test_core PRIVATE Qt6::Core)
    target_precompile_headers(mervok_pch_test_core PRIVATE ${MERVOK_PCH_CORE})
    add_executable(mervok_pch_test_widgets ${pch_dir}/main.cpp)
    target_link_libraries(mervok_pch_test_widgets PRIVATE Qt6::Widgets)
    target_precompile_headers(mervok_pch_test_widgets PRIVATE ${MERVOK_PCH_WIDGETS})
endif()

# mervok_use_pch(TARGET core|widgets|test_core|test_widgets)
# test_core and test_widgets serve every program (tests, benchmarks, the main programs).
# Compiles TARGET with the precompiled header set of that kind.
function(mervok_use_pch target kind)
    if(MERVOK_PCH AND TARGET mervok_pch_${kind})
        target_precompile_headers(${target} REUSE_FROM mervok_pch_${kind})
    endif()
endfunction()

# The sanitizer build looks for leaks in every test and in the programs the tests start (they
# inherit the environment); what Qt and the libraries below it leak is named in tests/lsan.supp.
set(MERVOK_SANITIZER_TEST_ENV "ASAN_OPTIONS=detect_leaks=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")

# mervok_add_qtest(NAME SOURCES ... [LIBS ...] [ENV ...] [TIMEOUT s] [PEER])
# One QtTest executable, registered with CTest and run offscreen. PEER: the program needs an
# outside peer and ends with the code of tests/support/peerskip.h when the peer is missing, which
# CTest reports as not run.
function(mervok_add_qtest name)
    if(NOT MERVOK_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "PEER" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    if(ARG_LIBS MATCHES "Widgets|mervok_console|mervok_app|quillon_core")
        mervok_use_pch(${name} test_widgets)
    else()
        mervok_use_pch(${name} test_core)
    endif()
    set(peer)
    if(ARG_PEER)
        set(peer PEER)
    endif()
    mervok_add_qtest_run(${name} TARGET ${name} TIMEOUT "${ARG_TIMEOUT}" ENV ${ARG_ENV} ${peer})
endfunction()

# mervok_add_qtest_run(NAME TARGET program [ARGS ...] [ENV ...] [TIMEOUT s] [PEER])
# A CTest entry that runs a QtTest program of mervok_add_qtest, e.g. one of its test functions
# on its own, with the same environment.
function(mervok_add_qtest_run name)
    if(NOT MERVOK_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "PEER" "TARGET;TIMEOUT" "ARGS;ENV" ${ARGN})
    add_test(NAME ${name} COMMAND ${ARG_TARGET} ${ARG_ARGS})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MERVOK_STRICT_NAMES=1;MERVOK_SOURCE_DIR=${PROJECT_SOURCE_DIR};MERVOK_BIN_DIR=${CMAKE_BINARY_DIR}/bin;${MERVOK_SANITIZER_TEST_ENV};${ARG_ENV}")
    if(ARG_PEER)
        set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
    endif()
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt.
function(mervok_add_subfolders)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# mervok_add_fuzzer(NAME SOURCES ... [LIBS ...] [SECONDS n] [CORPUS dir] [ARGS libFuzzer options...])
# A libFuzzer target, built only in the Clang fuzz build (-DMERVOK_FUZZ=ON), registered with
# CTest under the label "fuzz" and run for a bounded time. CORPUS is the seed inputs kept in the
# tree; what the run finds goes to a corpus in the build folder, the seeds are only read.
if(MERVOK_FUZZ AND NOT TARGET mervok_fuzzers)
    add_custom_target(mervok_fuzzers)
endif()
function(mervok_add_fuzzer name)
    if(NOT MERVOK_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "SECONDS;CORPUS" "SOURCES;LIBS;ARGS" ${ARGN})
    if(NOT ARG_SECONDS)
        set(ARG_SECONDS 20)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    add_dependencies(mervok_fuzzers ${name})
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
    file(MAKE_DIRECTORY ${corpus})
    add_test(NAME ${name} COMMAND ${name} -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 ${ARG_ARGS} ${corpus} ${ARG_CORPUS})
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()

# mervok_bot_library(FOLDER [DEPENDS target ...] [EXCLUDE file ...])
# One folder of the bot as a library of its own: bot/FOLDER/**.cpp|h become mervok_FOLDER, which
# links only DEPENDS (mervok_* folders below it, Qt or other targets). A feature folder is one line
# in bot/CMakeLists.txt, placed after the folders it builds on and before mervok_core, e.g.
#     mervok_bot_library(rooms DEPENDS mervok_engine mervok_users)
# Every library made before mervok_core becomes part of it (the core that tests, the window and
# the application root link); its service is then created in bot/app/wiring.cpp.
# The layering is enforced twice: configure stops when a file of the folder includes a bot folder
# that is neither its own nor one of its (transitive) dependencies, and the build links the library
# on its own with --no-undefined, so a call into a folder above it fails to link.
function(mervok_bot_library folder)
    cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
    set(target mervok_${folder})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
    foreach(excluded ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${excluded})
    endforeach()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    if(ARG_DEPENDS MATCHES "Widgets|mervok_console|mervok_app")
        mervok_use_pch(${target} widgets)
    else()
        mervok_use_pch(${target} core)
    endif()
    set_property(GLOBAL APPEND PROPERTY MERVOK_BOT_LIBRARIES ${target})

    set(allowed ${folder})
    foreach(dep ${ARG_DEPENDS})
        if(dep MATCHES "^mervok_(.+)$")
            list(APPEND allowed ${CMAKE_MATCH_1})
            get_property(below TARGET ${dep} PROPERTY MERVOK_BOT_FOLDERS)
            list(APPEND allowed ${below})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    set_property(TARGET ${target} PROPERTY MERVOK_BOT_FOLDERS ${allowed})
    foreach(source ${sources})
        file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"bot/[a-z_]+/")
        foreach(line ${includes})
            string(REGEX REPLACE ".*\"bot/([a-z_]+)/.*" "\\1" used "${line}")
            if(NOT used IN_LIST allowed)
                file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${source})
                message(FATAL_ERROR "${shown} includes bot/${used}/, which ${target} may not use "
                                    "(it builds on: ${allowed})")
            endif()
        endforeach()
    endforeach()

    # The link check: the whole library as a shared object that must resolve every symbol from
    # its own dependencies. Sanitizer runtimes leave symbols open by design, so not there.
    if(NOT MERVOK_SANITIZE AND NOT MERVOK_FUZZ)
        add_library(${target}_layering SHARED ${PROJECT_SOURCE_DIR}/cmake/layering.cpp)
        target_link_libraries(${target}_layering PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
        target_link_options(${target}_layering PRIVATE -Wl,--no-undefined)
        set_target_properties(${target}_layering PROPERTIES
            LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layering)
    endif()
endfunction()

# Stops configure when a library or anything it links pulls in the widget toolkit.
function(mervok_forbid_widgets target)
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(lib ${links})
        if(lib MATCHES "Widgets|Charts|PrintSupport")
            message(FATAL_ERROR "${target} must not link ${lib}: only the console uses widgets")
        endif()
        if(TARGET ${lib} AND lib MATCHES "^mervok_")
            mervok_forbid_widgets(${lib})
        endif()
    endforeach()
endfunction()
