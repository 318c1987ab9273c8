#include <QCoreApplication>
#include <gtest/gtest.h>

// The app's HTTP client answers through Qt's event loop.
int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
