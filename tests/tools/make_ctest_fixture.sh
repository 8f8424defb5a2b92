#!/bin/sh
# Makes the fixture of test_summary_test.sh by running this machine's ctest on
# one program of each kind: GoogleTest with skipped, failed and passed cases,
# a program that ends with the skip code as tools/netns-run.sh does, Qt Test
# with a skipped data row whose name has a space, and a skip that ctest finds
# in the output. Writes last_test.log (ctest's Testing/Temporary/LastTest.log)
# and ctest_output.log (what ctest printed) next to this script.
# Usage: make_ctest_fixture.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/CMakeLists.txt" <<'END'
cmake_minimum_required(VERSION 3.25)
project(fixture CXX)
enable_testing()
find_package(GTest REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Test)
set(CMAKE_AUTOMOC ON)
add_executable(x x_test.cpp)
target_link_libraries(x GTest::gtest GTest::gtest_main)
add_executable(z z_test.cpp)
target_link_libraries(z Qt6::Test)
add_test(NAME net.x COMMAND x)
add_test(NAME net.y COMMAND sh -c "echo 'SKIPPED y: no network namespace can be made here: unshare failed'; exit 77")
add_test(NAME app.z COMMAND z)
set_tests_properties(net.x net.y app.z PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME net.w COMMAND sh -c "echo 'Skipping: no display'")
set_tests_properties(net.w PROPERTIES SKIP_REGULAR_EXPRESSION "Skipping:")
END
cat >"$work/x_test.cpp" <<'END'
#include <gtest/gtest.h>
TEST(A, B) { GTEST_SKIP() << "needs root: no CAP_NET_ADMIN"; }
TEST(A, C) { GTEST_SKIP() << "needs root: no CAP_NET_ADMIN"; }
TEST(A, D) { EXPECT_EQ(1, 2); }
TEST(A, E) { SUCCEED(); }
END
cat >"$work/z_test.cpp" <<'END'
#include <QTest>
class Z : public QObject {
    Q_OBJECT
private slots:
    void a() {}
    void b_data() {
        QTest::addColumn<int>("v");
        QTest::newRow("row one") << 1;
    }
    void b() { QSKIP("no display here"); }
};
QTEST_APPLESS_MAIN(Z)
#include "z_test.moc"
END
cmake -S "$work" -B "$work/build" -G Ninja >/dev/null
cmake --build "$work/build" >/dev/null
(cd "$work/build" && ctest --output-on-failure -j 4 >"$here/ctest_output.log" 2>&1) || true
cp "$work/build/Testing/Temporary/LastTest.log" "$here/last_test.log"
