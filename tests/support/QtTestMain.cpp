#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>
#include <clocale>

// The main of every test program that builds widgets: headless, in the application's own
// style, and reading and writing numbers with a "." whatever the user's locale.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
