#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>
#include <clocale>
#include <cstdlib>
#include <filesystem>

// The main of every test program that builds widgets: headless, in the application's own
// style, and reading and writing numbers with a "." whatever the user's locale. What the modes
// keep between runs goes to a folder of the test program's own, never the user's.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char state[] = "/tmp/tav-test-state-XXXXXX";
    if (::mkdtemp(state) != nullptr) {
        ::setenv("XDG_STATE_HOME", state, 1);
    }
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(state, ignored);
    return result;
}
