import QtQuick
import QtTest
import corvane

TestCase {
    name: "Smoke"
    function test_moduleLoads() {
        verify(true)
    }
}
