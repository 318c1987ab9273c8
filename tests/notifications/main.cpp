#include <QCoreApplication>
#include <ctime>
#include <gtest/gtest.h>

// No display: the scheduler and --deliver-due need none. The local time is Berlin's, whose
// daylight-saving changes the tests cross; set before Qt reads the zone.
int main(int argc, char** argv) {
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
