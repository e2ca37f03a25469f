# What makes a build of Corvane quicker without changing what it builds; included from the
# top-level CMakeLists.txt before the targets are made.
#
# lld, where it is installed, links in about half the time of the default linker (a test
# program links the whole program's code with its debug information).
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" CORVANE_LINKER_LLD)
if(CORVANE_LINKER_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Precompiled headers: the Qt headers of the window platform and the forms are read once per
# library instead of once per source file, which halves their sources' compile time. Not
# for the tests: their time goes into GoogleTest's templates, and reading the headers back
# cost a test source as much as parsing them. Off by default when the compiler runs through
# ccache, which cannot reuse its results for files compiled with a precompiled header.
set(corvane_pch_default ON)
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(corvane_pch_default OFF)
endif()
option(CORVANE_PRECOMPILE_HEADERS "Precompile the Qt headers" ${corvane_pch_default})

set(CORVANE_PCH_QT
  <QApplication> <QWidget> <QString> <QStringList> <QHash> <QPointer> <QDir> <QFile> <QFileInfo>
  <QCheckBox> <QComboBox> <QDateEdit> <QGroupBox> <QLabel> <QLineEdit> <QProgressBar> <QPushButton>
  <QRadioButton> <QTextEdit> <QTreeWidget> <QMainWindow> <QMdiArea> <QMdiSubWindow> <QKeyEvent>
  <functional> <memory> <optional> <vector>)

# corvane_precompile_qt(target [from]): the target's sources start from the precompiled Qt
# headers, its own or those of the target `from` (the parts of app/ share the base's).
function(corvane_precompile_qt target)
  if(NOT CORVANE_PRECOMPILE_HEADERS)
    return()
  endif()
  if(ARGC GREATER 1)
    target_precompile_headers(${target} REUSE_FROM ${ARGV1})
  else()
    target_precompile_headers(${target} PRIVATE ${CORVANE_PCH_QT})
  endif()
endfunction()

# Line tables only (-g1) in place of full debug information: a stack trace still names
# files and lines, and compiling and linking the tests take much less. CI's first pass.
option(CORVANE_LINE_TABLES_ONLY "Debug information as line tables only (-g1)" OFF)
if(CORVANE_LINE_TABLES_ONLY)
  add_compile_options(-g1)
endif()

# Unity builds: each target compiles its sources a few at a time as one, so the Qt and
# GoogleTest headers, which take a third to a half of a source's compile time, are read once
# for each few files instead of once for each; CI's two builds take far less. Names at file
# scope (an unnamed namespace's too) must then differ between one target's sources.
# -DCORVANE_UNITY_BUILD=OFF compiles each source alone, so that a change recompiles only its
# own file.
option(CORVANE_UNITY_BUILD "Compile each target's sources a few at a time as one" ON)
if(CORVANE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
  # A type of a source's unnamed namespace is right in a source of its own (a test's fixture,
  # a form's helper); the warning is for headers, and each source is now read as one.
  add_compile_options(-Wno-subobject-linkage)
endif()
