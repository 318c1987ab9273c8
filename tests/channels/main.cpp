#include <QCoreApplication>
#include <gtest/gtest.h>

// No display and no keyring: the channels need neither, and CI has neither.
int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
