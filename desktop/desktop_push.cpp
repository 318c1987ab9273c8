/*
 * Answers each dependency check from a zero-delay timer, never before check_dependencies() has
 * returned.
 */
#include "desktop/desktop_push.h"

#include <QTimer>

void DesktopPush::check_dependencies(Checked checked) {
    QTimer::singleShot(0, &lifetime_, [checked = std::move(checked)] {
        checked(platform::PushStatus{false, QString::fromLatin1(kStatus)});
    });
}
